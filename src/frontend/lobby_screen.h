#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "frontend/lobby_text.h"

class FontCache;
class Input;
class Label;
class Net;
class Panel;
class RoomFlow;
class Os;
class Sfx;
class Show;
class Translator;

// The screen on which network games are set up: create or find a LAN game, join an online room
// by its code, then list the players with their team preferences and let the one who may start
// switch bots and start a show, a tournament or a party. The dedicated room server waits here;
// in automatic tests the screen hosts, joins and starts by itself.
class LobbyScreen final : public Node {
public:
    static constexpr size_t ROW_LINES = 8;
    static constexpr int LOGO_PX = 30;  // the title logo in the top left corner
    static constexpr int DEDICATED_FPS = 15;
    static constexpr int DEFAULT_WS_PORT = 47700;
    static constexpr std::string_view DEFAULT_CODE = "0000";

    struct Services {
        Input& input;
        Show& show;
        Net& net;
        const Os& os;
        const Translator& tr;
        Sfx* sfx = nullptr;
        std::function<void(int)> cap_fps{};  // the loop's frame-rate cap
        FontCache* fonts = nullptr;           // null: no title logo (headless)
        // Touch play: the tap hints, keypad and start buttons, and pressing an action briefly.
        bool touch_on = false;
        std::function<void(std::string_view)> pulse{};
    };
    // A touch button: its label and, for a start button, the action it presses.
    struct TouchKey {
        std::string label;
        std::string action;
        Panel* button = nullptr;
    };

    explicit LobbyScreen(Services services);
    ~LobbyScreen() override;

    [[nodiscard]] LobbyStage stage() const { return _stage; }
    [[nodiscard]] int selected() const { return _sel; }
    [[nodiscard]] const LobbyText::Shown& shown() const { return _shown; }
    [[nodiscard]] const std::string& info() const { return _info; }
    [[nodiscard]] const std::array<int, 4>& digits() const { return _digits; }
    [[nodiscard]] int dpos() const { return _dpos; }
    [[nodiscard]] std::string line(size_t i) const;
    [[nodiscard]] const std::string& hint() const { return _hint; }
    // Touch controls only; empty otherwise.
    [[nodiscard]] const std::vector<TouchKey>& pad() const { return _pad; }
    [[nodiscard]] const std::vector<TouchKey>& starts() const { return _starts; }
    [[nodiscard]] const Label* line_label(size_t i) const { return i < _lines.size() ? _lines[i] : nullptr; }

    // A touch report, on the canvas: a tap that hit none of the touch layer's buttons.
    void tapped(glm::vec2 pos);

    void process(double delta) override;

protected:
    void enter_tree() override;

private:
    void _build_ui();
    void _build_touch(Node& layer);
    void _touch_refresh();
    void _pad_tap(const TouchKey& key);
    void _pulse(std::string_view action);
    void _dedicated_start();
    void _autotest_start();
    void _auto_tick();
    void _refresh();
    void _set_stage(LobbyStage stage);
    void _play(std::string_view name);
    [[nodiscard]] bool _pressed(std::string_view action) const;
    [[nodiscard]] std::string _t(std::string_view text) const;

    void _keys();
    bool _code_keys();
    bool _team_keys();
    bool _bot_keys();
    bool _leader_keys();
    bool _select_keys();
    void _confirm();
    void _menu();

    void _host();
    void _join(const std::string& address);
    void _online_new();
    void _online_join(const std::string& code);
    void _online_fail(std::string_view text);
    [[nodiscard]] std::string _start_kind(std::string_view mode) const;
    [[nodiscard]] LobbyText::Facts _facts() const;

    Services _svc;
    LobbyStage _stage = LobbyStage::CHOOSE;
    int _sel = 0;
    std::array<int, 4> _digits{};
    int _dpos = 0;
    LobbyText::Shown _shown;
    std::string _info;
    std::string _wait_info;
    Label* _info_label = nullptr;
    std::vector<Label*> _lines;
    Label* _hint_label = nullptr;
    std::string _hint;
    std::vector<TouchKey> _pad;
    std::vector<TouchKey> _starts;
    int _lobby_handle = 0;
    int _hosts_handle = 0;
    std::unique_ptr<RoomFlow> _flow;
    // Automatic tests.
    int _want_clients = 1;
    std::string _auto_start;
    bool _auto_done = false;
};
