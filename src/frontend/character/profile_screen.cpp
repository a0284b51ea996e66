/*
 * Builds the character screen when it enters the tree and keeps its nodes in step with the state
 * behind them. enter_tree copies the profile into fields, builds stage, labels and swatches, adds
 * the preview racer and ends by refreshing. _refresh packs the fields into a ProfileRows::State,
 * lets ProfileRows::build work out _shown and writes that to the nodes, so a changed field shows
 * only after another _refresh. The preview takes colour, skin and look when it is made, so a
 * change to those needs _make_jelly as well.
 */
#include "frontend/character/profile_screen.h"

#include <algorithm>
#include <numbers>

#include "engine/core/node3d.h"
#include "engine/core/os.h"
#include "engine/input/input.h"
#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/world_environment.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "engine/ui/translator.h"
#include "round/brains/input_setup.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"
#include "round/services/gfx.h"
#include "round/services/sound_sink.h"
#include "round/services/touch.h"
#include "round/show/roster_tables.h"
#include "round/show/show.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec4 SHADOW{0.0f, 0.0f, 0.0f, 0.6f};
constexpr float ROW_X = 14.0f;
constexpr float ROW_Y = 86.0f;
constexpr float ROW_STEP = 30.0f;
constexpr glm::vec2 ROW_SIZE{372.0f, 28.0f};
constexpr glm::vec2 SWATCH_AT{396.0f, 92.0f};
constexpr glm::vec2 SWATCH{34.0f, 26.0f};
constexpr float SWATCH_STEP = 38.0f;
constexpr float SWATCH_LINE = 32.0f;
// The frame reaches 3 past a swatch on each side. Swatches lie 38 - 34 = 4 apart across and 32 -
// 26 = 6 apart down, so it stays clear of the neighbours.
constexpr float FRAME_GROW = 3.0f;

Label* add_label(Node& parent, std::string name, glm::vec2 pos, glm::vec2 size, HAlign h) {
    auto* label = parent.make_child<Label>(std::string(), std::move(name));
    label->set_position(pos);
    label->set_size(size);
    label->set_align(h, VAlign::CENTER);
    label->set_shadow_color(SHADOW);
    label->set_shadow_offset({1.0f, 1.0f});
    // Every text arrives translated; the name must not be looked up.
    label->set_translated(false);
    return label;
}

Panel* add_swatch(Node& parent, glm::vec2 pos, glm::vec3 rgb) {
    auto* p = parent.make_child<Panel>("swatch");
    p->set_position(pos);
    p->set_size(SWATCH);
    p->set_corner_radius(5.0f);
    p->set_fill_color(glm::vec4(rgb, 1.0f));
    p->set_border_color({0.1f, 0.1f, 0.15f, 0.9f});
    p->set_border_width(2.0f);
    return p;
}

}  // namespace

// _svc is declared before _touch_ref, so it is already filled when the handle reads its touch
// pointer.
ProfileScreen::ProfileScreen(Services services)
    : Node("profile"),
      _svc(std::move(services)),
      _kb([this](std::string_view name) { _play(name); }),
      _touch_ref(_svc.touch) {
    // Kept as a handle: the layer may go first when the program ends.
    _svc.touch = nullptr;
}

ProfileScreen::~ProfileScreen() {
    // The touch callbacks capture this, so they must be taken off before the screen is gone. If
    // the layer went first, the handle gives null and there is nothing left to disconnect.
    if (Touch* t = _touch()) {
        for (int h : _touch_handles) t->disconnect(h);
    }
}

Touch* ProfileScreen::_touch() const { return _touch_ref.get(); }

// The order matters: _fill_from_show sets the title and level texts that _build_ui reads,
// _build_scene makes the stage that _make_jelly needs, and _refresh writes to labels that must
// exist by then. Entering the tree again does nothing, so nodes and touch callbacks are not made
// twice.
void ProfileScreen::enter_tree() {
    if (_built) return;
    _rows = ProfileRows::rows(_svc.voices);
    setup_input_map(_svc.input);
    _fill_from_show();
    _build_scene();
    _build_ui();
    if (Touch* t = _touch(); t && t->enabled) {
        _touch_handles = {t->connect_tapped([this](glm::vec2 p) { _on_tapped(p); }),
                          t->connect_dragged([this](glm::vec2 rel) { _on_dragged(rel); }),
                          t->connect_released([this](glm::vec2 p, bool moved) { _on_released(p, moved); })};
    }
    _make_jelly();
    if (_name.chars.empty() && !_svc.show.autotest()) _editing = true;
    _built = true;
    _refresh();
    _screenshot_switches();
}

void ProfileScreen::_fill_from_show() {
    const Profile& p = _svc.show.profile();
    _name = {};
    // A stored "TU" counts as no name and leaves the edit empty, which makes enter_tree open the
    // keyboard outside an autotest. Other names are copied char by char and cut at MAX_NAME.
    if (p.my_name != "TU") {
        for (char c : p.my_name) {
            if (_name.chars.size() < NameKeyboard::MAX_NAME) _name.chars.push_back(c);
        }
    }
    _name.cursor = _name.chars.size();
    _color_idx = wrap_index(p.my_color, COLOR_COUNT);
    _skin_idx = wrap_index(p.my_skin, SKIN_COUNT);
    _look = p.my_look;
    const int level = _svc.show.my_level();
    _title_text = _svc.tr.t("PERSONAJUL TAU");
    _level_text = ProfileRows::level_line(p.my_xp, level, _svc.tr);
}

void ProfileScreen::_build_scene() {
    auto* stage = make_child<Node3D>("stage");
    _stage = NodeRef<Node>(stage);
    auto* sun = stage->make_child<DirectionalLight>("sun");
    sun->set_rotation({glm::radians(-40.0f), glm::radians(-30.0f), 0.0f});
    sun->set_energy(1.0f);
    if (_svc.gfx) _svc.gfx->setup_sun(*sun);
    auto* world = stage->make_child<WorldEnvironment>("env");
    Environment& env = world->environment();
    env.background = Environment::Background::COLOR;
    env.background_color = {0.45f, 0.72f, 0.98f};
    env.ambient_color = {0.8f, 0.82f, 0.95f};
    env.ambient_energy = 0.6f;
    if (_svc.gfx) _svc.gfx->setup_env(env);
    auto mat = std::make_shared<Material>();
    mat->albedo = {1.0f, 0.88f, 0.5f, 1.0f};
    auto mesh = std::make_shared<Mesh>(PrimitiveMeshes::cylinder(0.9f, 1.0f, 0.3f));
    auto* pedestal = stage->make_child<MeshInstance>(mesh, mat, "pedestal");
    // Lowered by half its 0.3 height, the cylinder has its top at PREVIEW_POS, where the racer
    // stands.
    pedestal->set_position(PREVIEW_POS - glm::vec3(0.0f, 0.15f, 0.0f));
    auto* cam = stage->make_child<Camera3D>("camera");
    cam->set_fov(50.0f);
    cam->set_position({0.0f, 1.4f, 4.4f});
    // The camera aims at x = 0 while the preview stands at x = 1.25, which puts the racer right of
    // centre, away from the rows on the left.
    cam->look_at({0.0f, 0.75f, 0.0f});
    cam->set_current(true);
}

void ProfileScreen::_build_ui() {
    auto* layer = make_child<CanvasLayer>(0, "profile_layer");
    Label* title = add_label(*layer, "title", {0.0f, 8.0f}, {640.0f, 40.0f}, HAlign::CENTER);
    title->set_text(_title_text);
    if (_svc.fonts) _svc.fonts->big(*title, 2.0f, std::nullopt, std::nullopt, title->size() * 0.5f);
    add_label(*layer, "level", {0.0f, 48.0f}, {640.0f, 26.0f}, HAlign::CENTER)->set_text(_level_text);
    for (int k = 0; k < ProfileRows::VISIBLE; ++k) {
        const glm::vec2 at{ROW_X, ROW_Y + ROW_STEP * static_cast<float>(k)};
        _lines.emplace_back(add_label(*layer, "row", at, ROW_SIZE, HAlign::LEFT));
    }
    // The frame is a filled panel, made before the swatches so that they are drawn over it and
    // only a rim of it shows.
    auto* frame = layer->make_child<Panel>("swatch_frame");
    frame->set_size(SWATCH + 2.0f * FRAME_GROW);
    frame->set_corner_radius(7.0f);
    frame->set_fill_color({1.0f, 0.9f, 0.2f, 1.0f});
    frame->set_border_width(0.0f);
    _frame = NodeRef<Panel>(frame);
    for (int i = 0; i < COLOR_COUNT; ++i) {
        const glm::vec2 at = SWATCH_AT + glm::vec2(SWATCH_STEP * static_cast<float>(i % 6), SWATCH_LINE * static_cast<float>(i / 6));
        const PaletteColor& c = COLORS[static_cast<size_t>(i)];
        _colors.emplace_back(add_swatch(*layer, at, {c.r, c.g, c.b}));
    }
    for (int i = 0; i < static_cast<int>(CLOTH_COLORS.size()); ++i) {
        // Four to a line, from the same corner as the colours. The two palettes overlap, and the
        // flags in _shown decide which is visible.
        const glm::vec2 at = SWATCH_AT + glm::vec2(SWATCH_STEP * static_cast<float>(i % 4), SWATCH_LINE * static_cast<float>(i / 4));
        const auto& c = CLOTH_COLORS[static_cast<size_t>(i)];
        _cloths.emplace_back(add_swatch(*layer, at, {c[0], c[1], c[2]}));
    }
    Label* help = add_label(*layer, "help", {10.0f, 420.0f}, {620.0f, 56.0f}, HAlign::CENTER);
    help->set_autowrap(true);
    _help = NodeRef<Label>(help);
    _build_keyboard(*layer);
}

void ProfileScreen::_make_jelly() {
    // Freeing is only queued, so the handle is cleared at once, before any early return; otherwise
    // jelly() could still hand out the outgoing racer.
    if (Racer* old = _jelly.get()) old->queue_free();
    _jelly.reset();
    Node* stage = _stage.get();
    if (!stage || !_svc.physics || !_svc.rng || !_svc.clock) return;
    // Racer takes its sink by reference, so the silent one must live in a member, not on the
    // stack. It is made once and reused.
    if (!_quiet) _quiet = std::make_unique<NullSound>();
    SoundSink& sound = _svc.sound ? *_svc.sound : *_quiet;
    auto r = std::make_unique<Racer>(*_svc.physics, *_svc.rng, *_svc.clock, sound);
    const PaletteColor& c = COLORS[static_cast<size_t>(wrap_index(_color_idx, COLOR_COUNT))];
    r->color = {c.r, c.g, c.b, 1.0f};
    r->skin = _skin_idx;
    r->look = _look.to_value();
    r->set_collision_layer(0);
    r->set_position(PREVIEW_POS);
    if (_svc.draw_racer) {
        RacerVisualOptions vo;
        vo.meshes = _svc.meshes;
        vo.clock = _svc.clock;
        vo.googly_eyes = _svc.show.profile().googly_eyes;
        vo.hq = _svc.gfx && _svc.gfx->hq();
        vo.make_texture = _svc.make_texture;
        r->add(std::make_unique<RacerVisual>(*r, std::move(vo)));
    }
    Racer* jelly = stage->add(std::move(r));
    // The preview stands still on its pedestal; only its drawing runs on.
    jelly->set_physics_processing(false);
    jelly->pose.yaw = 0.85f * PI;
    // Starts thin and tall; _animate eases it back to 1, so each remake shows as a short stretch.
    jelly->pose.scale = {0.8f, 1.3f, 0.8f};
    _jelly = NodeRef<Racer>(jelly);
}

Racer* ProfileScreen::jelly() const { return _jelly.get(); }

void ProfileScreen::_animate(double delta) {
    Racer* r = _jelly.get();
    if (!r) return;
    const float dt = static_cast<float>(std::clamp(delta, 0.0, 1.0));
    r->pose.yaw += YAW_SPEED * dt;
    // Closes a share of the gap to 1 per call: at dt = 1/60 the share is 0.133, so a y scale of
    // 1.3 becomes 1.26. Capping the share at 1 keeps a long frame from overshooting.
    r->pose.scale += (glm::vec3(1.0f) - r->pose.scale) * std::min(1.0f, 8.0f * dt);
}

// Gives null for an index out of range, before _build_ui has run, or once the label is gone. The
// swatch getters below follow the same rule.
Label* ProfileScreen::line_label(int k) const {
    return k >= 0 && k < static_cast<int>(_lines.size()) ? _lines[static_cast<size_t>(k)].get() : nullptr;
}

Panel* ProfileScreen::color_swatch(int i) const {
    return i >= 0 && i < static_cast<int>(_colors.size()) ? _colors[static_cast<size_t>(i)].get() : nullptr;
}

Panel* ProfileScreen::cloth_swatch(int i) const {
    return i >= 0 && i < static_cast<int>(_cloths.size()) ? _cloths[static_cast<size_t>(i)].get() : nullptr;
}

ProfileRows::State ProfileScreen::_state() const {
    ProfileRows::State s;
    s.rows = _rows;
    s.sel = _sel;
    s.editing = _editing;
    s.touch = _touch() && _touch()->enabled;
    s.name = _name.text();
    if (_editing) s.name_shown = NameKeyboard::_name_text(_name, _blink, _svc.tr);
    s.color_idx = _color_idx;
    s.skin_idx = _skin_idx;
    s.look = _look;
    s.level = _svc.show.my_level();
    s.googly = _svc.show.profile().googly_eyes;
    s.team = _svc.show.profile().my_team;
    s.platform = _platform();
    return s;
}

void ProfileScreen::_refresh() {
    _shown = ProfileRows::build(_state(), _svc.tr);
    _top = _shown.top;
    // _lines is empty or holds VISIBLE labels, so k stays inside _shown.lines.
    for (size_t k = 0; k < _lines.size(); ++k) {
        Label* l = _lines[k].get();
        if (!l) continue;
        const ProfileRows::Line& line = _shown.lines[k];
        l->set_text(line.text);
        l->set_color(line.color);
        l->set_visible(line.visible);
    }
    for (auto& p : _colors) {
        if (Panel* panel = p.get()) panel->set_visible(_shown.color_swatches);
    }
    for (auto& p : _cloths) {
        if (Panel* panel = p.get()) panel->set_visible(_shown.cloth_swatches);
    }
    _place_frame();
    _draw_keyboard();
    if (Label* help = _help.get()) help->set_text(_shown.help);
}

// Reads _shown, so it must run after build. With neither palette shown, or an index that has no
// swatch, the frame is hidden. A swatch at (434, 124) puts it at (431, 121).
void ProfileScreen::_place_frame() {
    Panel* frame = _frame.get();
    if (!frame) return;
    Panel* around = nullptr;
    if (_shown.color_swatches) around = color_swatch(_color_idx);
    if (_shown.cloth_swatches) around = cloth_swatch(_look.get(LookKey::CC));
    frame->set_visible(around != nullptr);
    if (around) frame->set_position(around->position() - glm::vec2(FRAME_GROW));
}

void ProfileScreen::_play(std::string_view name, float pitch) {
    if (_svc.sound) _svc.sound->play(name, 0.0f, pitch);
}

ProfileRow ProfileScreen::_row() const {
    // An empty list must be caught first: the clamp below would get an upper bound of -1, under
    // its lower bound, which std::clamp does not allow.
    if (_rows.empty()) return ProfileRow::DONE;
    return _rows[static_cast<size_t>(std::clamp(_sel, 0, static_cast<int>(_rows.size()) - 1))];
}
