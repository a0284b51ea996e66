#pragma once

#include <array>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "frontend/menu_model.h"
#include "frontend/start_routing.h"

class CanvasLayer;
class FontCache;
class Gfx;
class Input;
class Label;
class Lang;
class Net;
class Os;
class Panel;
class Show;
class Sfx;

// The first screen: routes the start-up switches, else shows the start menu under the title: the
// modes of the show, the game categories down to one level and world, the network lobby, the
// leaderboard, the character screen and the settings. Keeps a text model of what it shows.
class MenuScreen final : public Node {
public:
    struct Services {
        Input& input;
        Show& show;
        const Os& os;
        Lang& lang;
        Sfx* sfx = nullptr;
        Gfx* gfx = nullptr;
        Net* net = nullptr;
        FontCache* fonts = nullptr;  // null: no logo and default fonts (headless)
        std::string records_path{};    // the records file; empty gives no record line
        // Whether a level id can be played in this build; unset: every level can.
        std::function<bool(std::string_view)> level_built{};
        // Saves the screen as "shot_" + name + ".png".
        std::function<bool(std::string_view)> save_shot{};
        // The other screens; an unset one shows the "not available" text.
        std::function<void()> to_lobby{};
        std::function<void()> to_leaderboard{};
        std::function<void()> to_profile{};
        // Builds the menu again from scratch (a language change).
        std::function<void()> reload{};
        // Touch play: the tap hint, and pressing an action briefly.
        bool touch_on = false;
        std::function<void(std::string_view)> pulse{};
    };

    // What the screen shows, for tests and tools.
    struct Shown {
        std::array<std::string, MenuModel::ROWS> lines;  // as drawn ("..." on markers)
        std::array<bool, MenuModel::ROWS> pills{};
        int selected_line = -1;
        std::string greeting;
        glm::vec4 greeting_color{1.0f};
        std::string record;  // empty: no record line
        bool record_visible = false;
        std::string message;  // the network message or a notice
        std::string hint;
    };

    static constexpr glm::vec2 PILL_SIZE{340.0f, 22.0f};
    static constexpr float ROW_X = 150.0f;
    static constexpr float ROW_Y = 118.0f;
    static constexpr float ROW_STEP = 25.0f;
    static constexpr int ROW_PX = 17;
    static constexpr int ROW_PX_MIN = 12;
    static constexpr int LOGO_PX = 58;
    static constexpr std::string_view NOT_AVAILABLE = "Nu este disponibil inca";

    explicit MenuScreen(Services services);
    ~MenuScreen() override;

    // Adds the sky background to `parent`, below everything else (the lobby and leaderboard too).
    static void _background(Node& parent);

    [[nodiscard]] bool is_built() const { return _built; }
    const MenuModel& model() const { return _model; }
    const Shown& shown() const { return _shown; }
    // The text a row shows, with its setting's value.
    std::string row_text(const MenuRow& row) const;

    // Touch reports, positions on the 640 x 480 canvas.
    void tapped(glm::vec2 pos);
    void dragged(glm::vec2 rel);
    void released(glm::vec2 pos, bool moved);

    // Activates the selected row, as "jump" or "restart" does.
    void activate();
    // The list operations the start-up switches use.
    void open_settings(int s);
    void open_langs(int s);
    void open_cats(int s);
    void _cat_open(int cat);

    void process(double delta) override;

protected:
    void enter_tree() override;

private:
    void _route();
    void _refuse_test(std::string_view why);
    void _build();
    void _build_lines(CanvasLayer& layer);
    void _build_texts(CanvasLayer& layer);
    std::string _hint() const;
    std::string _record_line() const;
    void _screenshot_switches();
    void _run(std::string_view id);
    void _play_level(std::string_view id, int world);
    void _random_of(int cat);
    void _open(std::function<void()>& screen);
    void _notice(std::string_view text);
    void _refresh();
    void _fit(Label& row, const std::string& text) const;
    void _play(std::string_view name);
    void _quit();
    [[nodiscard]] bool _pressed(std::string_view action) const;

    Services _svc;
    MenuModel _model;
    Shown _shown;
    std::vector<Panel*> _pills;
    std::vector<Label*> _rows;
    Label* _record = nullptr;
    Label* _message = nullptr;
    std::string _notice_text;
    bool _built = false;
    bool _pulsed = false;  // a touch lift pressed "jump" without a touch layer
    bool _leaving = false;
};
