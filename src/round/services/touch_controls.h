#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

class Input;

// One on-screen button of the touch layer: a round game button or a pill at a top corner.
struct TouchButton {
    std::string_view label;  // untranslated
    std::string_view action;
    float radius = 0.0f;     // drawn radius; 0 for pills
    glm::vec3 color{1.0f};
    bool game = false;       // shown only in a round
    glm::vec2 centre{0.0f};
    float hit_radius = 0.0f; // 0 for pills
    int finger = -1;
    uint64_t press_frame = 0;
    bool deferred = false;   // a pill's press waits for the next frame update
    uint64_t down_frame = 0; // the frame the deferred press was asked in
    bool early_lift = false;
};

// What the touch layer does with fingers, apart from drawing: the floating stick and its direction
// actions, the buttons and their presses (each seen for at least two frames), the free finger's
// notifications outside a round, pulses and late releases. Positions are canvas units.
class TouchControls {
public:
    static constexpr float STICK_R = 62.0f;
    static constexpr float DEAD = 0.22f;
    static constexpr float MOVED = 14.0f;       // a free finger farther than this from its landing has moved
    static constexpr float STICK_TOP = 150.0f;  // the stick starts only below this line
    static constexpr float PILL_W = 112.0f;
    static constexpr float PILL_H = 42.0f;
    static constexpr float PILL_GROW = 18.0f;
    static constexpr float HIT_FACTOR = 1.25f;
    static constexpr int PULSE_FRAMES = 3;
    static constexpr int MIN_FRAMES = 2;
    // A storm of fingers or pulses is held to this many at once; the rest are dropped.
    static constexpr size_t MAX_PENDING = 64;
    static constexpr std::array<std::string_view, 4> DIRECTIONS = {"move_left", "move_right", "move_fwd", "move_back"};

    struct Hooks {
        std::function<void(glm::vec2)> tapped;
        std::function<void(glm::vec2)> dragged;
        std::function<void(glm::vec2, bool)> released;
    };

    explicit TouchControls(Input& input);

    void set_hooks(Hooks hooks) { _hooks = std::move(hooks); }
    // Places the buttons and the stick home for a canvas `width` wide with side insets `margins`.
    void layout(float width, glm::vec2 margins);

    void down(int finger, glm::vec2 p);
    void drag(int finger, glm::vec2 q, glm::vec2 rel);
    void up(int finger, glm::vec2 p);
    // The layer's frame update; `in_game` is whether a round is being played (no results shown).
    void frame(bool in_game);
    void pulse(std::string_view action);

    [[nodiscard]] const std::array<TouchButton, 6>& buttons() const { return _buttons; }
    [[nodiscard]] bool is_shown(const TouchButton& b) const { return !b.game || _in_game; }
    [[nodiscard]] bool in_game() const { return _in_game; }
    [[nodiscard]] int stick_finger() const { return _stick_finger; }
    [[nodiscard]] glm::vec2 stick_centre() const { return _stick_centre; }
    [[nodiscard]] glm::vec2 knob() const { return _knob; }
    [[nodiscard]] glm::vec2 stick_home() const { return _stick_home; }
    [[nodiscard]] int free_finger() const { return _free_finger; }
    [[nodiscard]] float width() const { return _width; }
    [[nodiscard]] uint64_t frame_no() const { return _frame; }
    [[nodiscard]] size_t pending_pulses() const { return _pulses.size(); }
    [[nodiscard]] size_t late_releases() const { return _late.size(); }

private:
    [[nodiscard]] bool _hits(const TouchButton& b, glm::vec2 p) const;
    void _press(TouchButton& b);
    void _release_later(std::string_view action, uint64_t at);
    void _stick_to(glm::vec2 v);
    void _release_stick();
    void _leave_round();

    Input& _input;
    Hooks _hooks;
    std::array<TouchButton, 6> _buttons;
    float _width = 640.0f;
    glm::vec2 _margins{0.0f};
    glm::vec2 _stick_home{96.0f, 380.0f};
    glm::vec2 _stick_centre{96.0f, 380.0f};
    glm::vec2 _knob{96.0f, 380.0f};
    int _stick_finger = -1;
    int _free_finger = -1;
    glm::vec2 _free_from{0.0f};
    bool _free_moved = false;
    std::vector<std::pair<std::string, int>> _pulses;
    std::vector<std::pair<std::string_view, uint64_t>> _late;
    bool _in_game = true;
    uint64_t _frame = 0;
};
