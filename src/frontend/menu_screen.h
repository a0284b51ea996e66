#pragma once

#include <functional>
#include <string_view>
#include <vector>

#include "engine/core/node.h"

class Input;
class Label;
class Net;
class Os;
class Show;
class Sfx;
class Translator;

// The first screen: routes the start-up switches, else lists the offline modes to start.
// A small stand-in for the full start menu: text rows chosen with up/down and confirmed.
class MenuScreen final : public Node {
public:
    struct Services {
        Input& input;
        Show& show;
        const Os& os;
        const Translator& tr;
        Sfx* sfx = nullptr;
        // Whether a level id can be played in this build.
        std::function<bool(std::string_view)> level_built;
        // Saves the screen as "shot_" + name + ".png"; empty without a renderer.
        std::function<bool(std::string_view)> save_shot;
        // The network session, whose status message the menu shows, and the way to the lobby.
        Net* net = nullptr;
        std::function<void()> to_lobby;
        // The online leaderboard screen.
        std::function<void()> to_top;
    };

    explicit MenuScreen(Services services);

    int selected() const { return _sel; }
    size_t row_count() const { return _rows.size(); }
    // Activates the selected row, as "jump" or "restart" does.
    void activate();

    void process(double delta) override;

protected:
    void enter_tree() override;

private:
    struct Row {
        std::string_view text;
        std::function<void()> run;
    };
    void _route();
    void _refuse_test(std::string_view why);
    void _build();
    void _move(int by);
    void _redraw();
    void _play(std::string_view name);
    void _screenshot_switches();

    Services _svc;
    std::vector<Row> _rows;
    std::vector<Label*> _labels;
    int _sel = 0;
    bool _built = false;
};
