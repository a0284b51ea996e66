#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "round/services/session_records.h"

// The stages of the lobby screen.
enum class LobbyStage { CHOOSE, CODE, ONLINE_WAIT, HOSTING, SEARCHING, JOINED };

// What one rebuild of the lobby shows: the info line, the rows (shown text and id) and the hint,
// all translated and filled, from the facts of the screen and the session.
class LobbyText {
public:
    using Translate = std::function<std::string(std::string_view)>;

    struct Row {
        std::string text;
        std::string id;
    };
    struct Host {
        std::string address;
        int players = 0;
    };
    struct Facts {
        LobbyStage stage = LobbyStage::CHOOSE;
        std::string last_msg;
        std::array<int, 4> digits{};
        int dpos = 0;
        std::string local_ip;
        std::string room_code;
        bool dedicated = false;
        bool online = false;
        bool leader = false;
        bool no_bots = false;
        int my_id = 1;
        std::vector<int> players;
        std::vector<std::pair<int, PeerProfile>> profiles;
        std::vector<Host> hosts;
        std::string wait_info;  // the room flow's own line in `online_wait`
    };
    struct Shown {
        std::string info;
        std::vector<Row> rows;
        std::string hint;  // before the key names are rewritten
    };

    // `translate` passes texts through unchanged when empty.
    [[nodiscard]] static Shown build(const Facts& f, const Translate& translate = {});
    // "%s" and "%d" filled in order; a text with fewer placeholders keeps the rest out.
    [[nodiscard]] static std::string fill(std::string_view text, const std::vector<std::string>& values);
    // A player's row: the name, its team tag, and " (tu)" for the local player.
    [[nodiscard]] static std::string player_row(const Facts& f, size_t i, bool mark_own, const Translate& tr);
    // The row as the selection shows it.
    [[nodiscard]] static std::string marked(std::string_view row) { return "> " + std::string(row) + " <"; }
};
