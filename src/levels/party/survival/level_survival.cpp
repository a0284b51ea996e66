/*
 * Runs the island round from a single clock, _t. build() lays the sea, the centre, the ring of
 * tiles and both bars, with the high bar hidden and at rest. physics_process then speeds the bars
 * up and fires the timed changes, each behind a flag so that it happens once. net_level sends the
 * clock out, and net_level_set takes one in and passes the same thresholds through the same flags.
 * The bot reads the outcome through the SurvivalArena queries.
 */
#include "levels/party/survival/level_survival.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/render/mesh_instance.h"
#include "hazards/falling_tile.h"
#include "hazards/hazard_env.h"
#include "hazards/sweeper.h"
#include "kit/props.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "levels/party/survival/survival_brain.h"
#include "round/controller/round_controller.h"
#include "round/services/sound_sink.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec4 SEA{0.16f, 0.5f, 0.78f, 1.0f};
constexpr glm::vec4 WOOD_DARK{0.42f, 0.27f, 0.15f, 1.0f};
constexpr glm::vec4 RED_DISC{0.86f, 0.22f, 0.2f, 1.0f};
constexpr glm::vec4 SAND_A{0.86f, 0.74f, 0.52f, 1.0f};
constexpr glm::vec4 SAND_B{0.78f, 0.65f, 0.45f, 1.0f};
constexpr glm::vec4 BAR_RED{0.92f, 0.25f, 0.25f, 1.0f};
constexpr glm::vec4 BAR_BLUE{0.25f, 0.42f, 0.95f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 HUB{0.15f, 0.15f, 0.18f, 1.0f};

// The middle of the ring, (6.5 + 9.5) / 2 = 8, where the tiles are centred.
constexpr float RING_MID = (LevelSurvival::R_INNER + LevelSurvival::R_OUTER) * 0.5f;
constexpr float BAR_KNOCK = 8.0f;
constexpr float STRIPE_CELL = 0.9f;

}  // namespace

std::unique_ptr<LevelBase> make_level_survival() { return std::make_unique<LevelSurvival>(); }

// The level passes itself as the bot's SurvivalArena. The brain keeps a reference, so it must not
// outlive the level.
std::unique_ptr<Brain> LevelSurvival::make_brain(Main& main, double skill) {
    return std::make_unique<SurvivalBrain>(main, *this, skill);
}

void LevelSurvival::build() {
    apply_row(ID);
    _sea();
    _centre();
    _ring();
    auto* low = _bar(1.0f, 0.6f, BAR_RED, 0.0f, true);
    low_bar = low;
    sweepers.emplace_back(low);
    auto* high = _bar(-0.8f, 1.7f, BAR_BLUE, PI * 0.5f, false);
    // The high bar exists from the start but is neither shown nor stepped. Both are undone
    // separately: _start_high_bar shows it, and physics_process lets it step.
    high->hide();
    high->set_stepping(false);
    high_bar = high;
    // The hub rod over the post, drawn only.
    disc({0.0f, 0.0f}, 1.95f, 0.2f, 1.0f, HUB, false, 10);
    _spawns();
    // By convention an arena holds one checkpoint; nothing reads it.
    cp(0.0f, {0.0f, 1.0f, 0.0f});
    _scenery();
}

void LevelSurvival::_sea() {
    // Not solid: a racer off the island sinks through it to the kill line.
    deco({0.0f, -6.5f, 0.0f}, {110.0f, 1.0f, 110.0f}, glow(SEA));
}

void LevelSurvival::_centre() {
    Node3D* solid = disc({0.0f, 0.0f}, 0.0f, R_INNER, 1.0f, WOOD_DARK, true, 24);
    // The body keeps its straight collision cylinder; the island is drawn tapering below.
    if (auto* own = dynamic_cast<MeshInstance*>(solid)) own->hide();
    // The drawn mesh may be the disc node itself or one of its children, so both are hidden.
    for (const auto& c : solid->children()) {
        if (auto* mesh = dynamic_cast<MeshInstance*>(c.get())) mesh->hide();
    }
    Props p(Props::Options{.single = true});
    p.cyl({0.0f, -1.0f, 0.0f}, R_INNER - 0.4f, R_INNER, 1.0f, WOOD_DARK, 24);
    p.commit(*this);
    disc({0.0f, 0.0f}, 0.045f, 2.5f, 0.02f, RED_DISC, false, 32);
}

void LevelSurvival::_ring() {
    // The side of a 24-sided polygon drawn round the middle radius, plus 0.15 of overlap to close
    // the seams: 16 * tan(7.5 degrees) is about 2.11, so w is about 2.26.
    const float w = 2.0f * RING_MID * std::tan(PI / static_cast<float>(SEGMENTS)) + 0.15f;
    for (int i = 0; i < SEGMENTS; ++i) {
        const float a = 2.0f * PI * static_cast<float>(i) / static_cast<float>(SEGMENTS);
        auto* t = make_child<FallingTile>(HazardEnv::from(context()));
        // Odd tiles sit 1 cm lower, so overlapping tops don't share a plane. That and the two sand
        // colours close up round the ring only while SEGMENTS is even. The depth of 3.0 below is
        // R_OUTER - R_INNER written out.
        t->set_position({std::sin(a) * RING_MID, -0.01f * static_cast<float>(i % 2), std::cos(a) * RING_MID});
        t->set_rotation({0.0f, a, 0.0f});
        t->setup(i % 2 == 0 ? SAND_A : SAND_B, {w, 0.6f, 3.0f}, false, false, static_cast<float>(SHRINK_WARN));
        ring.emplace_back(t);
    }
}

Sweeper* LevelSurvival::_bar(float speed, float height, glm::vec4 color, float phase, bool post) {
    auto* s = make_child<Sweeper>(HazardEnv::from(context()));
    s->setup(R_OUTER, speed, height, color, phase, post);
    s->knock_force = BAR_KNOCK;
    _stripes(*s);
    return s;
}

void LevelSurvival::_stripes(Sweeper& bar) {
    // The stripes hang on the pivot so that they turn with the bar. Without a pivot the bar simply
    // stays plain.
    Node3D* pivot = bar.pivot.get();
    if (!pivot) return;
    const float len = 2.0f * R_OUTER;
    // 19 / 0.9 gives 21 whole cells. Every second one is painted, which makes 11 stripes centred
    // from x -9.05 to 8.95.
    const int cells = static_cast<int>(len / STRIPE_CELL);
    Props p(Props::Options{.single = true});
    for (int k = 0; k < cells; k += 2) {
        const float x = -R_OUTER + STRIPE_CELL * 0.5f + STRIPE_CELL * static_cast<float>(k);
        p.box({x, 0.0f, 0.0f}, {0.45f, 0.48f, 0.48f}, WHITE);
    }
    for (float side : {-1.0f, 1.0f}) p.sphere({side * R_OUTER, 0.0f, 0.0f}, 0.3f, WHITE);
    p.commit(*pivot);
}

void LevelSurvival::_spawns() {
    for (int i = 0; i < 8; ++i) {
        const float b = 2.0f * PI * static_cast<float>(i) / 8.0f + 0.2f;
        // A radius of 4.2 keeps all eight starts on the centre, inside R_INNER and off the tiles.
        spawn_points.push_back({std::sin(b) * 4.2f, 0.5f, std::cos(b) * 4.2f});
    }
}

const Sweeper* LevelSurvival::low_sweeper() const { return low_bar.get(); }

const Sweeper* LevelSurvival::high_sweeper() const { return high_bar.get(); }

// 8.0 at first and 5.3 from the warning on. It shrinks at the warning, not at the fall, so bots
// have SHRINK_WARN seconds to walk in.
float LevelSurvival::safe_radius() const { return (_warned || shrunk) ? R_INNER - 1.2f : R_OUTER - 1.5f; }

void LevelSurvival::physics_process(double delta) {
    if (!ArenaParts::run_clock(*this, _t, delta)) return;
    // The share of the round played, held to 0..1. Halfway through, the low bar turns at 1.7 and
    // the high bar, if on, at -1.15.
    const float k = static_cast<float>(std::clamp(_t / round_time, 0.0, 1.0));
    if (Sweeper* low = low_bar.get()) low->speed = std::lerp(1.0f, 2.4f, k);
    if (!_high_on && _t >= HIGH_BAR_AT) {
        _start_high_bar();
        if (Sweeper* high = high_bar.get()) high->set_stepping(true);
    }
    if (_high_on) {
        if (Sweeper* high = high_bar.get()) high->speed = -std::lerp(0.8f, 1.5f, k);
    }
    // Comes at 27.5 s. The tiles were set up with the same SHRINK_WARN, so the two uses have to
    // change together.
    if (!_warned && _t >= SHRINK_AT - SHRINK_WARN) {
        _warned = true;
        _alarm();
        for (const auto& ref : ring) {
            if (FallingTile* t = ref.get()) t->drop();
        }
    }
    if (_t >= SHRINK_AT) shrunk = true;
}

void LevelSurvival::_start_high_bar() {
    _high_on = true;
    _alarm();
    if (Sweeper* high = high_bar.get()) high->show();
}

void LevelSurvival::_alarm() {
    Main* m = main();
    if (m && m->services().sound) m->services().sound->play("alarm", 0.0f, 1.0f);
}

std::string LevelSurvival::status_text() const {
    // The texts appear ahead of their events, 2 s before the high bar and 1.5 s before the ring's
    // warning. The times are literals and don't follow HIGH_BAR_AT or SHRINK_AT.
    if (_t >= 13.0 && _t < 16.5) return tr("Atentie: bara de sus!");
    if (_t >= 26.0 && _t < 31.0) return tr("Insula se micsoreaza!");
    return {};
}

Value LevelSurvival::net_level() const { return Value(Value::Array{Value(_t)}); }

// A value that fails the check leaves the old clock in place. A first clock of 31 crosses all
// three thresholds in one call, and a later, smaller clock doesn't clear the flags.
void LevelSurvival::net_level_set(const Value& v) {
    static constexpr EventArg LEVEL[] = {{.min = 0.0, .max = NET_T_MAX}};
    const auto n = level_events::numbers(v, LEVEL);
    if (!n) return;
    _t = (*n)[0];
    if (!_high_on && _t >= HIGH_BAR_AT) _start_high_bar();
    if (!_warned && _t >= SHRINK_AT - SHRINK_WARN) {
        _warned = true;
        _alarm();
    }
    if (_t >= SHRINK_AT) shrunk = true;
}
