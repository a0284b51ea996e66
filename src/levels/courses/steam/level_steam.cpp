/*
 * Builds the steam course along falling z: a start deck, two laps of vents, gondolas and propeller
 * bars, then a ramp to the raised finish deck. The lap helpers add the offset o to their z values
 * and use the lap index h to pick tables or raise speeds. While laying the course they fill _decks
 * and _vents, which the scenery reads afterwards, so _story() must follow them. Vent timings come
 * from the level's shared random generator, which makes the order of calls in build() part of the
 * result.
 */
#include "levels/courses/steam/level_steam.h"

#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "engine/render/mesh_instance.h"
#include "hazards/geyser.h"
#include "hazards/hazard_env.h"
#include "hazards/mover.h"
#include "hazards/sweeper.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/course_bot/bot_brain.h"

namespace {

constexpr float DECK_THICK = 0.6f;
constexpr float RAIL_W = 0.3f;
constexpr float RAIL_H = 0.9f;
constexpr float GIRDER_W = 0.6f;
constexpr float GIRDER_H = 3.0f;
constexpr float GIRDER_DROP = 0.6f;
constexpr std::array<float, 4> VENT_X = {-4.2f, -1.4f, 1.4f, 4.2f};
// Lap 1 uses three rows, so its fourth entry is padding; VENT_ROWS must stay in step or a row
// would be built from that 0.0. Lap 2 packs four rows 5.5 apart in place of 7.
constexpr std::array<std::array<float, 4>, 2> VENT_Z = {{{-17.0f, -24.0f, -31.0f, 0.0f}, {-16.0f, -21.5f, -27.0f, -32.5f}}};
constexpr std::array<size_t, 2> VENT_ROWS = {3, 4};
constexpr std::array<std::array<double, 2>, 2> PERIODS = {{{3.6, 4.6}, {3.4, 4.3}}};
constexpr std::array<float, 2> GONDOLA_Z = {-41.5f, -49.5f};
constexpr glm::vec3 GONDOLA{5.5f, 0.6f, 5.0f};
constexpr std::array<float, 2> BAR_Z = {-62.0f, -74.0f};
constexpr std::array<float, 2> BAR_SPEED = {1.8f, -2.0f};
constexpr float BAR_ARM = 4.3f;
constexpr float BAR_KNOCK = 8.0f;
constexpr glm::vec3 BALLOON_SIZE{5.12f, 2.4f, 3.2f};
constexpr float BALLOON_UP = 6.5f;
constexpr glm::vec3 ROPE_SIZE{0.06f, 5.0f, 0.06f};
constexpr float ROPE_X = 2.4f;
constexpr float ROPE_UP = 3.2f;

}  // namespace

std::unique_ptr<LevelBase> make_level_steam() { return std::make_unique<LevelSteam>(); }

std::unique_ptr<Brain> LevelSteam::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

glm::vec4 LevelSteam::deck_color() { return prop_kit::darkened(C_WOOD2, 0.3f); }

void LevelSteam::build() {
    apply_row(ID);
    // The clouds' draws come first on every peer, so the vent timings drawn next agree.
    _clouds();
    _start();
    _lap(0.0f, 0);
    _lap(-LAP, 1);
    _finish();
    _hull();
    _story();
}

// The length accepts the ends in either order, but the scenery steps planks and posts from z0
// toward falling z, so z0 must be the larger.
void LevelSteam::_deck(float z0, float z1, float width, float top, bool rails) {
    const float zc = (z0 + z1) * 0.5f;
    const float len = std::abs(z1 - z0);
    box({0.0f, zc}, top, {width, DECK_THICK, len}, deck_color());
    if (rails) {
        const float x = width * 0.5f + RAIL_W * 0.5f;
        for (float side : SIDES_BOTH) box({side * x, zc}, top + RAIL_H, {RAIL_W, RAIL_H, len}, C_WOOD2);
    }
    // The girder that holds it up; it stops no one.
    box({0.0f, zc}, top - GIRDER_DROP, {GIRDER_W, GIRDER_H, len}, C_IRON, false);
    // Recorded for _steam_style(), which dresses exactly the decks listed here.
    _decks.push_back({z0, z1, width, top, rails});
}

void LevelSteam::_start() {
    _deck(4.0f, -12.0f, 12.0f, 0.0f);
    box({0.0f, 4.25f}, 3.0f, {12.5f, 3.0f, 0.5f}, C_WOOD2);
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    wp(-10.0f, 3.0f);
}

void LevelSteam::_lap(float o, int h) {
    _vent_rows(o, h);
    _gondolas(o, h);
    _propellers(o, h);
}

void LevelSteam::_vent_rows(float o, int h) {
    const size_t hi = static_cast<size_t>(h);
    _deck(o - 12.0f, o - 36.0f, 12.0f, 0.0f);
    cp(o - 12.5f, {0.0f, 1.0f, o - 14.0f});
    Random* rng = context().rng;
    const HazardEnv env = HazardEnv::from(context());
    for (size_t k = 0; k < VENT_ROWS[hi]; ++k) {
        std::array<float, 4> periods{};
        std::array<float, 4> phases{};
        for (size_t v = 0; v < VENT_X.size(); ++v) {
            // Period and phase are drawn in turn for each vent, eight draws a row. Swapping the
            // two lines or splitting the loop would give different timings for the same seed.
            // Without a generator the vents all run at period 4 and phase 0.
            periods[v] = rng ? static_cast<float>(rng->randf_range(PERIODS[hi][0], PERIODS[hi][1])) : 4.0f;
            phases[v] = rng ? static_cast<float>(rng->randf_range(0.0, 3.0)) : 0.0f;
        }
        const float z = o + VENT_Z[hi][k];
        auto* g = make_child<Geyser>(env);
        g->set_position({0.0f, 0.0f, z});
        // STEAM is a static member, so the pointer passed here stays valid for as long as the
        // program runs.
        g->setup(VENT_X, periods, phases, true, &STEAM);
        // Geysers are kept in pendulums, so a loop over that list meets them on this course.
        pendulums.emplace_back(g);
        _vents.push_back(z);
    }
    for (float z : {-14.0f, -21.0f, -28.0f, -34.0f}) wp(o + z, 4.0f);
}

void LevelSteam::_gondolas(float o, int h) {
    const float hf = static_cast<float>(h);
    const HazardEnv env = HazardEnv::from(context());
    for (size_t j = 0; j < GONDOLA_Z.size(); ++j) {
        auto* m = make_child<Mover>(env);
        m->set_position({0.0f, 0.0f, o + GONDOLA_Z[j]});
        // The phases keep neighbours out of step: 0 and 2.4 on lap 1, 1.2 and 3.6 on lap 2.
        m->setup_slide({2.2f + 0.2f * hf, 0.0f, 0.0f}, 1.05f + 0.12f * hf, 1.2f * hf + 2.4f * static_cast<float>(j),
                       GONDOLA, C_WOOD);
        _rig(*m, h);
    }
    for (float z : GONDOLA_Z) wp(o + z, 0.6f);
}

// The balloon over a gondola and its two ropes, one mesh moving with it; it stops no one.
void LevelSteam::_rig(Mover& m, int h) {
    Props p(Props::Options{.single = true});
    // The unit sphere is scaled by half of BALLOON_SIZE, since a radius of 1 already spans 2; the
    // balloon ends up 5.12 wide.
    p.sphere({0.0f, BALLOON_UP, 0.0f}, 1.0f, BALLOON[static_cast<size_t>(h) % BALLOON.size()], 16, 10,
             BALLOON_SIZE * 0.5f);
    for (float side : SIDES_BOTH) p.box({side * ROPE_X, ROPE_UP, 0.0f}, ROPE_SIZE, C_IRON);
    if (MeshInstance* rig = p.commit(m)) rig->set_name("rig");
}

void LevelSteam::_propellers(float o, int h) {
    const float hf = static_cast<float>(h);
    _deck(o - 54.0f, o - 84.0f, 7.0f, 0.0f, false);
    cp(o - 54.5f, {0.0f, 1.0f, o - 56.0f});
    const HazardEnv env = HazardEnv::from(context());
    for (size_t k = 0; k < BAR_Z.size(); ++k) {
        auto* s = make_child<Sweeper>(env);
        s->set_position({0.0f, 0.0f, o + BAR_Z[k]});
        // Lap 2 turns 10% faster, 1.98 and -2.2 in place of 1.8 and -2.0, and the opposite signs
        // make the two bars turn against each other.
        s->setup(BAR_ARM, BAR_SPEED[k] * (1.0f + 0.1f * hf), 0.6f, C_COPPER, 1.4f * static_cast<float>(k) + hf, true);
        // Assigned after setup(), so this value stands whatever setup() does to the field.
        s->knock_force = BAR_KNOCK;
        sweepers.emplace_back(s);
    }
    for (float z : {-58.0f, -68.0f, -80.0f}) wp(o + z, 1.2f);
}

// The decks and the back wall use written-out z values that fit LAP = 72, while the ramp and
// FINISH_Z are computed from it. A change of LAP therefore means moving the decks here by hand.
void LevelSteam::_finish() {
    _deck(-156.0f, -168.0f, 12.0f, 0.0f);
    // It starts at -96 - 72 = -168, where the low deck ends, and 8 further on meets the finish
    // deck at -176, having climbed from 0 to FINISH_TOP.
    ramp(-96.0f - LAP, 8.0f, 10.0f, 0.0f, FINISH_TOP, C_WOOD2);
    _deck(-176.0f, -204.0f, 12.0f, FINISH_TOP);
    cp(-176.5f, {0.0f, FINISH_TOP + 1.0f, -178.0f});
    box({0.0f, -204.5f}, FINISH_TOP + 3.0f, {12.5f, 3.0f, 1.0f}, C_WOOD2);
    finish_arch(FINISH_Z, 12.0f, FINISH_TOP);
    wp(-162.0f, 4.0f);
    wp(-171.0f, 3.0f, 0.0f, 1.0f);
    wp(-182.0f, 3.0f, 0.0f, FINISH_TOP);
    wp(-200.0f, 3.0f, 0.0f, FINISH_TOP);
}

// The airship beside the finish: part of the course's look, drawn with or without the decor.
void LevelSteam::_hull() {
    Props p(Props::Options{.single = true});
    p.capsule(glm::vec3(0.0f), 3.0f, 10.0f, C_HULL, 16, 6);
    // The mesh is placed only if commit() returned one.
    if (MeshInstance* m = p.commit(*this)) {
        m->set_position({14.0f, 12.0f, -192.0f});
        // The quarter turn about x lays what was upright along z, the direction of the course.
        m->set_rotation({0.5f * prop_kit::PI, 0.0f, 0.0f});
    }
}
