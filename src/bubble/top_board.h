#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "api/answer_handle.h"
#include "engine/core/node_ref.h"
#include "engine/core/value.h"

class BubbleWidgets;
class Input;
class Label;
class Node;
class Panel;
class ScoreServer;
struct ServerReply;

// The bubble game's online part: the score post of each level's end with its status line, and the
// leaderboard panel over the menus with its two boards ("bubble" and "bubble_d" + day) and three
// periods. Every answer is checked before use; without a server nothing can start and the panel
// says so.
class TopBoard {
public:
    struct Period {
        std::string_view key;
        std::string_view text;
    };
    static constexpr std::array<Period, 3> TOP_PERIODS = {{{"day", "Azi"}, {"week", "Saptamana asta"}, {"all", "Tot timpul"}}};
    static constexpr int ROWS = 10;
    static constexpr size_t SHOWN_NAME = 24;
    using Sound = std::function<void(std::string_view)>;
    using Text = std::function<void(const std::string&)>;

    TopBoard(const BubbleWidgets& widgets, ScoreServer* server, std::string day_id, std::string day_text, bool touch);
    ~TopBoard();
    TopBoard(const TopBoard&) = delete;
    TopBoard& operator=(const TopBoard&) = delete;

    // The post's body: {"level", "name", "points", "ver", "cc"}.
    static std::string post_body(const std::string& board, const std::string& name, int64_t points,
                                 const std::string& version, const std::string& cc);
    // A JSON text that holds an object, as a dictionary; none for anything else.
    static std::optional<Value> parse_object(std::string_view body);
    // A field read as a whole number in [0, 1e9]; 0 when missing or of another type.
    static int64_t count_of(const Value& v);

    // Posts a score; `rank` writes the status line. Refused posts say so at once.
    void post(const std::string& board, const std::string& name, int64_t points, const std::string& cc, bool daily,
              Text rank);

    void open(Node& parent, const std::string& board, const std::string& my_name);
    void close();
    bool is_open() const { return static_cast<bool>(_panel); }
    Panel* panel() const { return _panel.get(); }
    void keys(const Input& input, const Sound& sound);
    void press(glm::vec2 pos, const Sound& sound);
    void switch_board(const Sound& sound);
    void load();

    const std::string& board() const { return _board; }
    int period() const { return _period; }
    std::string row_text(int i) const;
    std::string row_points(int i) const;
    std::string title_text() const;
    std::string info_text() const;
    Label* back_label() const { return _back_label.get(); }
    Panel* back_button() const { return _back.get(); }
    Label* title() const { return _title.get(); }

private:
    bool _daily_board() const { return _board != "bubble"; }
    void _on_top(uint64_t seq, const ServerReply& reply);
    void _first_row(const std::string& text);
    void _step_period(int by, const Sound& sound);

    const BubbleWidgets& _w;
    ScoreServer* _server;
    std::string _day_id;
    std::string _day_text;
    bool _touch;
    AnswerHandle _answers;
    std::string _board = "bubble";
    int _period = 0;
    std::string _me;
    uint64_t _read = 0;  // the request in flight, 0 for none
    uint64_t _seq = 0;
    std::vector<uint64_t> _posts;
    NodeRef<Panel> _panel;
    NodeRef<Label> _title, _info;
    NodeRef<Panel> _back;
    NodeRef<Label> _back_label;
    std::array<NodeRef<Label>, ROWS> _left{};
    std::array<NodeRef<Label>, ROWS> _right{};
};
