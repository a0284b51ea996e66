/*
 * Runs a stage whose tiles drop unless they wear the called colour. The phase hooks on_call,
 * on_drop and on_back change the stage and send an event, while received events go through the
 * same _call, _recolor and _back without sending again. A colouring is prepared one round ahead:
 * _recolor stores the indices, resting colours and next target, and _back paints them once the
 * call is over. tiles, tile_col and tile_centre share one index, so they must stay in step.
 */
#include "levels/party/colors/level_colors.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/environment.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/world_environment.h"
#include "hazards/falling_tile.h"
#include "hazards/hazard_env.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/colors/colors_brain.h"
#include "round/controller/round_controller.h"
#include "round/services/sound_sink.h"

namespace {

constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 C_POST{0.45f, 0.3f, 0.2f, 1.0f};
// Bound on the phase clock accepted from the network; the longest phase time set for this level is
// 4.5 s.
constexpr double MAX_PHASE = 10.0;

}  // namespace

// _tiles has to run before _recolor, which writes into both tiles[i] and tile_col[i]; until then
// each tile wears COLS[0].
void LevelColors::build() {
    apply_row(ID);
    ArenaParts::sea(*this);
    _tiles();
    // Drawn from the level seed on every peer, so clients show the host's first colouring.
    _recolor(_random_colors(5), true);
    _sign();
    ArenaParts::spawn_circle(*this, SPAWN_R, 0.5f, 0.3f);
    _scenery();
}

// Row by row from the corner at -6.6, so the grid is centred on the origin: tile 0 is at (-6.6,
// -6.6), tile 12 (row 2, column 2) at (0, 0) and tile 24 at (6.6, 6.6).
glm::vec3 LevelColors::tile_centre(int i) const {
    const int row = i / GRID, col = i % GRID;
    return {-6.6f + STEP * static_cast<float>(col), 0.0f, -6.6f + STEP * static_cast<float>(row)};
}

void LevelColors::_tiles() {
    for (int i = 0; i < TILE_COUNT; ++i) {
        auto* t = make_child<FallingTile>(HazardEnv::from(context()));
        t->set_position(tile_centre(i));
        t->setup(COLS[0], {TILE, 0.5f, TILE}, false, true, SHAKE);
        t->warn_color = WHITE;
        if (Material* m = t->mat()) m->shading = Material::Shading::UNSHADED;
        tiles.emplace_back(t);
        tile_col.push_back(0);
    }
}

void LevelColors::_sign() {
    box({0.0f, -11.6f}, 5.5f, {0.5f, 11.5f, 0.5f}, C_POST, false);
    // The height is 7.0 plus half of the board's 3.5 m; the scenery centres the gold frame on that
    // same 7.0.
    Node3D* board = box({0.0f, -11.6f}, 7.0f + 1.75f, {9.0f, 3.5f, 0.4f}, C_SIGN_IDLE, false);
    sign_mats = std::make_shared<Material>();
    sign_mats->shading = Material::Shading::UNSHADED;
    sign_mats->albedo = C_SIGN_IDLE;
    // The board shares this material with sign_mats, so _sign_color recolours it later by changing
    // the albedo alone.
    if (auto* mesh = dynamic_cast<MeshInstance*>(board->child(0))) mesh->set_material(sign_mats);
}

std::vector<int> LevelColors::_random_colors(int g) const {
    Random& rng = *context().rng;
    const int n = static_cast<int>(rng.below(COLOR_COUNT));
    std::vector<int> out(TILE_COUNT);
    for (int& c : out) {
        const int other = static_cast<int>(rng.below(COLOR_COUNT - 1));
        // Skips the next colour n: with n = 2 the draws 0, 1, 2, 3 become 0, 1, 3, 4. No tile has
        // n yet, so the g shuffled places below give exactly g of them.
        c = other >= n ? other + 1 : other;
    }
    std::array<int, TILE_COUNT> order{};
    for (int i = 0; i < TILE_COUNT; ++i) order[i] = i;
    rng.shuffle(std::span<int>(order));
    for (int i = 0; i < std::clamp(g, 0, TILE_COUNT); ++i) out[order[i]] = n;
    out.push_back(n);
    return out;
}

void LevelColors::_recolor(const std::vector<int>& colors, bool paint) {
    // Needs 25 tile colours and the next target, 26 numbers in all; a list of another size changes
    // nothing.
    if (colors.size() != TILE_COUNT + 1) return;
    for (int i = 0; i < TILE_COUNT; ++i) {
        tile_col[i] = colors[i];
        FallingTile* t = tiles[i].get();
        if (!t) continue;
        t->color = COLS[colors[i]];
        // Without paint the new colour waits in t->color, and the material keeps the old one until
        // _paint_all.
        if (paint)
            if (Material* m = t->mat()) m->albedo = t->color;
    }
    _pending_target = colors.back();
}

void LevelColors::physics_process(double delta) {
    if (!ArenaParts::run_clock(*this, _t, delta)) return;
    phase_step(delta, ArenaParts::ramp(_t, round_time));
}

void LevelColors::on_call() {
    // Sets target first, since the event below sends target.
    _call(_pending_target);
    net_emit({Value("call"), Value(target)});
}

void LevelColors::on_drop(double k) {
    // The drop compares tile_col with target, so it must come before _recolor overwrites tile_col
    // with the next colouring.
    _drop();
    // Fewer safe tiles as k grows: 5 at k = 0, 4 at k = 0.5 (3.5 rounded up), 2 at k = 1.
    const int g = static_cast<int>(std::lround(ArenaParts::lerp(5.0, 2.0, k)));
    const std::vector<int> next = _random_colors(g);
    _recolor(next, false);
    Value::Array list;
    for (int c : next) list.emplace_back(c);
    net_emit({Value("colors"), Value(std::move(list))});
}

void LevelColors::on_back() {
    _back();
    net_emit({Value("back")});
}

void LevelColors::_call(int c) {
    target = c;
    _sign_color(COLS[c]);
    _play("alarm", 0.0f, 1.0f);
}

void LevelColors::_drop() {
    for (int i = 0; i < TILE_COUNT; ++i) {
        if (tile_col[i] == target) continue;
        if (FallingTile* t = tiles[i].get()) t->drop();
    }
    _play("door", -4.0f, 0.8f);
}

// Shows the colouring stored by the last _recolor, so on a receiving peer the colours event has to
// be handled before the back event.
void LevelColors::_back() {
    _paint_all();
    target = -1;
    _sign_color(C_SIGN_IDLE);
}

void LevelColors::_paint_all() {
    for (const NodeRef<FallingTile>& ref : tiles) {
        FallingTile* t = ref.get();
        if (!t) continue;
        if (Material* m = t->mat()) m->albedo = t->color;
    }
}

void LevelColors::_sign_color(glm::vec4 c) {
    if (sign_mats) sign_mats->albedo = c;
}

void LevelColors::_play(std::string_view name, float db, float pitch) const {
    Main* m = main();
    if (m && m->services().sound) m->services().sound->play(name, db, pitch);
}

std::optional<glm::vec3> LevelColors::safe_tile_near(glm::vec3 pos) const {
    if (target < 0) return std::nullopt;
    struct Near {
        float d;
        int i;
    };
    std::vector<Near> near;
    for (int i = 0; i < TILE_COUNT; ++i) {
        const FallingTile* t = tiles[i].get();
        // Only standing tiles count; one that is shaking or gone is no place to send a bot.
        if (tile_col[i] != target || !t || t->state != FallingTile::State::SOLID) continue;
        const glm::vec3 c = tile_centre(i);
        near.push_back({std::hypot(c.x - pos.x, c.z - pos.z), i});
    }
    if (near.empty()) return std::nullopt;
    std::sort(near.begin(), near.end(), [](const Near& a, const Near& b) { return a.d < b.d; });
    Random& rng = *context().rng;
    // With two or more tiles to choose from, the second nearest is taken 45% of the time, which
    // spreads the bots out.
    const int pick = near.size() >= 2 && rng.randf() < 0.45 ? near[1].i : near[0].i;
    // Up to 0.9 m off centre on a tile reaching 1.6 m each way, so the spot stays at least 0.7 m
    // from the edge.
    const float dx = static_cast<float>(rng.randf_range(-0.9, 0.9));
    const float dz = static_cast<float>(rng.randf_range(-0.9, 0.9));
    return tile_centre(pick) + glm::vec3(dx, 0.0f, dz);
}

std::string LevelColors::status_text() const {
    if (target >= 0) {
        if (phase != Phase::CALL) return {};
        return strf(tr("Stai pe: %s!  %d").c_str(), std::string(NAMES[target]).c_str(), call_seconds());
    }
    if (_t < 2.0) return tr("Fii atent la culoarea strigata!");
    return {};
}

Value LevelColors::net_level() const {
    // The order is fixed: race clock, phase clock, then 1 for a running call; net_level_set reads
    // them by position.
    return Value(Value::Array{Value(_t), Value(_phase_t), Value(phase == Phase::CALL ? 1.0 : 0.0)});
}

void LevelColors::net_level_set(const Value& v) {
    static constexpr EventArg LEVEL[] = {ArenaParts::CLOCK, {.min = -MAX_PHASE, .max = MAX_PHASE}, ArenaParts::ANY};
    const auto n = level_events::numbers(v, LEVEL);
    // Numbers that do not pass leave both clocks as they were.
    if (!n) return;
    _t = (*n)[0];
    phase_mirror((*n)[1], (*n)[2] > 0.5);
}

void LevelColors::net_event(const Value::Array& args) {
    // Whole numbers from 0 to 4, because the handlers use them directly as indices into COLS.
    static constexpr EventArg COLOUR{.min = 0.0, .max = COLOR_COUNT - 1, .whole = true};
    static constexpr EventArg COLOURING{.min = 0.0, .max = COLOR_COUNT - 1, .whole = true, .list = TILE_COUNT + 1};
    static const LevelEvents<LevelColors> EVENTS(ID, {{"call", {COLOUR}, &LevelColors::_on_call},
                                                      {"colors", {COLOURING}, &LevelColors::_on_colors},
                                                      {"back", {}, &LevelColors::_on_back}});
    EVENTS.dispatch(*this, args);
}

void LevelColors::_on_call(const EventValues& e) { _call(e.whole(0)); }

void LevelColors::_on_colors(const EventValues& e) { _recolor(e.wholes(0), false); }

void LevelColors::_on_back(const EventValues& /*e*/) { _back(); }

std::unique_ptr<Brain> LevelColors::make_brain(Main& m, double skill) {
    return std::make_unique<ColorsBrain>(m, *this, skill);
}

std::unique_ptr<LevelBase> make_level_colors() { return std::make_unique<LevelColors>(); }
