#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/switch_row.h"

class Os;

// The game's command line, read once from its table of switches (game_switches.cpp): a switch is
// one field here and one row there. Values refused by their rules are left unset.
struct GameSwitches {
    bool help = false;
    // Unattended play and where it starts.
    bool autotest = false;
    std::optional<std::string> level;
    std::optional<int> variant;
    bool cup = false;
    bool party = false;
    std::optional<int> showcat;
    std::optional<std::string> only;
    bool post_score = false;
    bool xptest = false;
    // Pictures.
    bool shots = false;
    bool menushot = false;
    bool settingsshot = false;
    bool levelsshot = false;
    std::vector<int> catopen;
    bool topshot = false;
    bool profileshot = false;
    bool kbshot = false;
    bool lookshot = false;
    bool skinshots = false;
    bool dinoshot = false;
    bool fxshots = false;
    bool touch = false;
    std::optional<std::string> taps;
    // Quality.
    bool hq = false;
    bool lq = false;
    bool nodecor = false;
    // Network play.
    bool host = false;
    std::optional<std::string> join;
    bool dedicated = false;
    std::optional<std::string> code;
    std::optional<int> ws_port;
    bool more_rooms = false;
    bool online_new = false;
    std::optional<std::string> online_code;
    std::optional<int> clients;
    bool faraboti = false;
    std::optional<std::string> server;
    std::optional<std::string> lang;
    // The bubble game.
    bool bubtest = false;
    bool bubdaily = false;
    bool bubtop = false;
    bool bubsnap = false;
    bool bubshot = false;
    bool bubwin = false;
    bool bubfire = false;
    bool bubpost = false;
    std::optional<glm::ivec2> window;

    // What was wrong on the command line, one message per word, naming the switch and its range.
    std::vector<std::string> problems;
    // A switch of a run nobody watches was given (autotest, a room server, a picture).
    bool unattended = false;

    // The record of an Os's command line, read once and kept by that Os (and its copies).
    [[nodiscard]] static const GameSwitches& of(const Os& os);
    [[nodiscard]] static GameSwitches read(const Os& os);
    // Every switch with its value, range and what it does, for "--help".
    [[nodiscard]] static std::string help_text();
    [[nodiscard]] static std::span<const SwitchRow<GameSwitches>> rows();

    // Any character-screen picture.
    [[nodiscard]] bool profile_picture() const {
        return profileshot || kbshot || lookshot || skinshots || dinoshot || fxshots;
    }
    // Online or LAN play by switch.
    [[nodiscard]] bool networked() const { return host || join || online_new || online_code; }
};
