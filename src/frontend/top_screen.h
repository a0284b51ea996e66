#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string_view>

#include <string>

#include <glm/glm.hpp>

#include "engine/core/node.h"

class FontCache;
class Gfx;
class Input;
class Label;
class Net;
class Os;
class Sfx;
class Show;
class TopModel;
class Translator;

// The online leaderboard screen: one board per course and world, a period and the country
// filter, leafed through with the arrows; every view comes from the game server once and stays
// cached while the screen is open. "menu" or "dive" leave through `back`.
class TopScreen final : public Node {
public:
    static constexpr int LOGO_PX = 30;  // the title logo in the top left corner
    static constexpr double SHOT_BOARD_AFTER = 2.0;
    static constexpr double SHOT_AFTER = 2.0;
    static constexpr std::string_view SHOT_BOARD = "cloth";

    struct Services {
        Input& input;
        Show& show;
        Net& net;
        const Os& os;
        const Translator& tr;
        Sfx* sfx = nullptr;
        std::function<void()> back;                        // to the start menu
        std::function<bool(std::string_view)> save_shot;   // "shot_" + name + ".png"
        FontCache* fonts = nullptr;                        // null: no title logo (headless)
        const Gfx* gfx = nullptr;                          // null: the canvas is 640 wide
        // Touch play: the tap hint, and pressing an action briefly.
        bool touch_on = false;
        std::function<void(std::string_view)> pulse{};
    };

    explicit TopScreen(Services services);
    ~TopScreen() override;

    [[nodiscard]] const TopModel& board() const { return *_board; }
    [[nodiscard]] std::string line(size_t i) const;
    [[nodiscard]] const std::string& hint() const { return _hint; }
    // The action a tap at `pos` presses, x measured from the left of the 640 area; empty: none.
    [[nodiscard]] static std::string_view tap_action(glm::vec2 pos);
    // A touch report, on the canvas.
    void tapped(glm::vec2 pos);
    void process(double delta) override;

protected:
    void enter_tree() override;

private:
    void _build_ui();
    void _redraw();
    void _shot_plan();
    [[nodiscard]] bool _pressed(std::string_view action) const;

    Services _svc;
    std::unique_ptr<TopModel> _board;
    Label* _board_label = nullptr;
    Label* _info_label = nullptr;
    std::array<Label*, 10> _rows{};
    std::string _hint;
};
