#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/core/node_ref.h"
#include "frontend/character/name_keyboard.h"
#include "frontend/character/profile_services.h"
#include "frontend/character/profile_rows.h"
#include "frontend/character/shot_sequence.h"
#include "kit/look_dict.h"

class CanvasItem;
class Label;
class Panel;
class Racer;
class SoundSink;
class Touch;

// The character screen: the name, colour, hat, look, voice, googly eyes and team of the local
// profile in a column of rows, a turning preview of the racer, the experience level whose looks
// are unlocked, and the name keyboard. Leaving saves through the show and goes back to the menu.
class ProfileScreen final : public Node {
public:
    using Services = ProfileServices;

    static constexpr float YAW_SPEED = 0.9f;
    static constexpr glm::vec3 PREVIEW_POS{1.25f, 0.0f, 0.0f};

    explicit ProfileScreen(Services services);
    ~ProfileScreen() override;

    // The text model.
    [[nodiscard]] const ProfileRows::Shown& shown() const { return _shown; }
    [[nodiscard]] const std::vector<ProfileRow>& rows() const { return _rows; }
    [[nodiscard]] int sel() const { return _sel; }
    [[nodiscard]] bool editing() const { return _editing; }
    [[nodiscard]] const NameEdit& name() const { return _name; }
    [[nodiscard]] const NameKeyboard& keyboard() const { return _kb; }
    [[nodiscard]] int color_idx() const { return _color_idx; }
    [[nodiscard]] int skin_idx() const { return _skin_idx; }
    [[nodiscard]] const LookDict& look() const { return _look; }
    [[nodiscard]] const std::string& level_text() const { return _level_text; }
    [[nodiscard]] const std::string& title_text() const { return _title_text; }
    [[nodiscard]] bool has_left() const { return _left; }
    [[nodiscard]] Racer* jelly() const;
    // Row lines, swatches and keys as drawn, for taps (null before the interface is built).
    [[nodiscard]] Label* line_label(int k) const;
    [[nodiscard]] Panel* color_swatch(int i) const;
    [[nodiscard]] Panel* cloth_swatch(int i) const;
    [[nodiscard]] Panel* key_cell(int x, int y) const;

    void process(double delta) override;

protected:
    void enter_tree() override;

private:
    // Building.
    void _fill_from_show();
    void _build_scene();
    void _build_ui();
    void _build_keyboard(Node& layer);
    void _make_jelly();
    // Refreshing.
    [[nodiscard]] ProfileRows::State _state() const;
    void _refresh();
    void _draw_keyboard();
    void _place_frame();
    // Controls.
    void _animate(double delta);
    void _typing();
    void _browse();
    [[nodiscard]] bool _pressed(std::string_view action) const;
    void _step_value(int dir);
    void _open_keyboard();
    void _activate();
    void _save_and_leave();
    void _quit();
    void _flip_googly();
    // Touch.
    void _on_tapped(glm::vec2 p);
    void _on_dragged(glm::vec2 rel);
    void _on_released(glm::vec2 p, bool moved);
    void _tap(glm::vec2 p);
    void _tap_keyboard(glm::vec2 p);
    // Picture switches.
    void _screenshot_switches();
    void _shot(std::string_view name);
    void _preview_pose(float yaw);

    void _play(std::string_view name, float pitch = 1.0f);
    [[nodiscard]] ProfileRow _row() const;
    [[nodiscard]] KeyPlatform _platform() const;
    [[nodiscard]] Touch* _touch() const;

    Services _svc;
    std::vector<ProfileRow> _rows;
    NameEdit _name;
    NameKeyboard _kb;
    int _color_idx = 0;
    int _skin_idx = 0;
    LookDict _look;
    int _sel = 0;
    bool _editing = false;
    int _top = 0;
    std::optional<glm::vec2> _press_pos;
    float _drag_acc = 0.0f;
    double _blink = 0.0;
    bool _typed = false;
    bool _left = false;
    bool _built = false;
    ProfileRows::Shown _shown;
    std::string _level_text;
    std::string _title_text;
    ShotSequence _shots;
    // The scene and the interface.
    NodeRef<Node> _stage;
    NodeRef<Racer> _jelly;
    std::unique_ptr<SoundSink> _quiet;
    std::vector<NodeRef<Label>> _lines;
    NodeRef<Label> _help;
    std::vector<NodeRef<Panel>> _colors;
    std::vector<NodeRef<Panel>> _cloths;
    NodeRef<Panel> _frame;
    NodeRef<CanvasItem> _kb_panel;
    std::vector<NodeRef<Panel>> _keys;
    std::vector<NodeRef<Label>> _key_labels;
    NodeRef<Touch> _touch_ref;
    std::array<int, 3> _touch_handles{};
};
