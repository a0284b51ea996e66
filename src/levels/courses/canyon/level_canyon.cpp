/*
 * Lays out a two-lap course toward negative z and supplies its rolling boulders during play. One
 * lap routine is run twice with an offset in z and in height, and a lap index that selects
 * tighter, faster or narrower variants. Walled floors are recorded as they are laid, and the
 * scenery step reads that record afterwards, so it has to come last. Boulders take another path:
 * one method picks random values, hands them to the method that checks and builds, then emits the
 * same values over the network.
 */
#include "levels/courses/canyon/level_canyon.h"

#include <array>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/mesh_instance.h"
#include "hazards/boulder.h"
#include "hazards/geyser.h"
#include "hazards/hazard_env.h"
#include "hazards/hazard_parts.h"
#include "hazards/pendulum.h"
#include "hazards/pickup.h"
#include "round/racer/racer.h"

namespace {

constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 RING{1.0f, 0.5f, 0.12f, 1.0f};
constexpr glm::vec4 BLADE{0.45f, 0.42f, 0.45f, 1.0f};
constexpr std::array<float, 4> VENT_X = {-5.0f, -1.7f, 1.7f, 5.0f};
constexpr std::array<float, 3> GEYSERS0 = {-65.0f, -73.0f, -81.0f};
constexpr std::array<float, 4> GEYSERS1 = {-63.0f, -69.5f, -76.0f, -82.5f};
constexpr std::array<float, 3> BLADES0 = {-94.0f, -101.0f, -108.0f};
constexpr std::array<float, 4> BLADES1 = {-93.0f, -98.5f, -104.0f, -109.5f};
constexpr std::array<float, 4> SLOPE_WP_Z = {-20.0f, -30.0f, -40.0f, -46.0f};
// Heights follow the slope, which climbs 6 between -14 and -48. At -30 that is 6 * 16 / 34 = 2.8,
// close to the 2.7 here, so a change to the slope calls for new heights.
constexpr std::array<float, 4> SLOPE_WP_Y = {1.0f, 2.7f, 4.6f, 5.7f};
// Near edges of the rocks. With ROCK_LEN = 5 and a step of 7.5 each gap is 2.5, and so are the
// gaps from the walkway's end at -112 and to the landing at -137.
constexpr std::array<float, 3> ROCK_Z0 = {-114.5f, -122.0f, -129.5f};
constexpr float ROCK_LEN = 5.0f;

// Returns a view of one of the arrays, whose lengths may differ, so callers must loop over the
// span's own size.
std::span<const float> by_lap(int h, std::span<const float> first, std::span<const float> second) {
    return h == 0 ? first : second;
}

}  // namespace

std::unique_ptr<LevelBase> make_level_canyon() { return std::make_unique<LevelCanyon>(); }

// The cliffs must come before the laps because both take values from _rand. The second lap is
// raised by 6, the climb of the first, and its slope begins at -128 - 14 = -142, exactly where the
// first lap's landing ends.
void LevelCanyon::build() {
    apply_row(ID);
    finish_line_z = -158.0f - LAP;
    slope_color = {0.86f, 0.6f, 0.4f, 1.0f};
    _lava();
    _canyon_walls();
    _start();
    _lap(0.0f, 0.0f, 0);
    _lap(-LAP, 6.0f, 1);
    _finish();
    _story();
}

void LevelCanyon::_lava() {
    // The lava glows: its one material is made self-lit.
    MaterialPtr m = material_for(C_LAVA);
    m->shading = Material::Shading::UNSHADED;
    box({0.0f, -150.0f}, -3.5f, {80.0f, 1.0f, 360.0f}, C_LAVA, false);
}

void LevelCanyon::_floor(float z0, float z1, float width, float top, glm::vec4 c, bool walls, bool paved) {
    platform(z0, z1, width, top, c, walls);
    // Only walled floors are recorded, so the walkway and the stepping rocks get no fences,
    // banners or paving.
    if (walls) floors.push_back({z0, z1, top, width, paved});
}

void LevelCanyon::_start() {
    _floor(4.0f, -14.0f, WIDTH, 0.0f, C_PATH, true, true);
    box({0.0f, 4.25f}, 2.0f, {WIDTH + 0.5f, 2.0f, 0.5f}, C_STONE);
    // The trigger at 999 lies far behind the starting grid, so this checkpoint needs no line to be
    // crossed. The later ones trigger slightly before or after their own spawn point.
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    box({0.0f, -6.0f}, 0.02f, {WIDTH, 0.04f, 0.6f}, WHITE, false);
    wp(-10.0f, 4.0f);
}

void LevelCanyon::_lap(float o, float dy, int h) {
    const float y = 6.0f + dy;
    // 1: the boulder slope.
    slope(o - 14.0f, o - 48.0f, dy, dy + 6.0f, h == 0 ? 1.2f : 1.0f, h == 0 ? 6.2f : 6.8f, 0.0f);
    for (size_t i = 0; i < SLOPE_WP_Z.size(); ++i) wp(o + SLOPE_WP_Z[i], 4.0f, 0.0f, dy + SLOPE_WP_Y[i]);
    // 2: the pickup landing.
    _floor(o - 48.0f, o - 58.0f, WIDTH, y, C_PATH, true, true);
    for (float x : {-4.0f, 0.0f, 4.0f}) _pickup({x, y, o - 53.5f});
    cp(o - 49.0f, {0.0f, y + 1.0f, o - 53.0f});
    wp(o - 53.0f, 4.0f, 0.0f, y);
    // 3: the geyser field.
    _floor(o - 58.0f, o - 88.0f, WIDTH, y, C_PATH, true, true);
    cp(o - 59.0f, {0.0f, y + 1.0f, o - 60.0f});
    for (float z : by_lap(h, GEYSERS0, GEYSERS1)) {
        std::array<float, 4> periods{}, phases{};
        for (size_t v = 0; v < VENT_X.size(); ++v) {
            // Each vent takes a period and then a phase, eight draws per row. The second lap's
            // periods are 0.3 shorter, from 2.6 to 3.7.
            periods[v] = _rand(2.9f, 4.0f) - 0.3f * static_cast<float>(h);
            phases[v] = _rand(0.0f, 4.0f);
        }
        auto* g = make_child<Geyser>(HazardEnv::from(context()));
        g->set_position({0.0f, y, o + z});
        g->setup(VENT_X, periods, phases);
        pendulums.emplace_back(g);
    }
    for (float z : {-62.0f, -69.0f, -77.0f, -85.0f}) wp(o + z, 4.0f, 0.0f, y);
    // 4: the axe walkway.
    _floor(o - 88.0f, o - 112.0f, 5.0f, y, C_STONE, false, false);
    cp(o - 89.0f, {0.0f, y + 1.0f, o - 90.0f});
    const std::span<const float> blades = by_lap(h, BLADES0, BLADES1);
    for (size_t i = 0; i < blades.size(); ++i) {
        const float fi = static_cast<float>(i);
        auto* p = make_child<Pendulum>(HazardEnv::from(context()));
        p->blade = true;
        p->set_position({0.0f, y, o + blades[i]});
        // The second and third values differ from blade to blade so that neighbours do not move as
        // one. Blade 2 of the second lap gets 2.2 + 0.4 + 0.3 = 2.9 and 4.0.
        p->setup(1.0f, 2.2f + 0.2f * fi + 0.3f * static_cast<float>(h), 2.0f * fi, BLADE);
        pendulums.emplace_back(p);
    }
    for (float z : {-90.0f, -98.0f, -105.0f, -111.0f}) wp(o + z, 1.0f, 0.0f, y);
    // 5: three stepping rocks; the checkpoint's spawn stays on the walkway behind its trigger.
    cp(o - 111.5f, {0.0f, y + 1.0f, o - 110.0f});
    for (float z0 : ROCK_Z0) {
        _floor(o + z0, o + z0 - ROCK_LEN, h == 0 ? 7.0f : 5.5f, y, C_ROCK2, false, false);
        // One waypoint at the middle of the rock and one 0.3 before its far edge, which leads a
        // follower right up to the gap. The second argument shrinks with the narrower rocks.
        for (float d : {2.5f, 4.7f}) wp(o + z0 - d, h == 0 ? 2.0f : 1.4f, 0.0f, y);
    }
    // 6: the landing; lap 1's is laid by the finish.
    if (h != 0) return;
    _floor(o - 137.0f, o - 142.0f, WIDTH, y, C_PATH, true, true);
    cp(o - 137.5f, {0.0f, y + 1.0f, o - 139.0f});
    wp(o - 140.0f, 4.0f, 0.0f, y);
}

void LevelCanyon::_finish() {
    // This is the second lap's landing: -137 - 128 = -265, at height 6 + 6 = 12. The ramp then
    // rises 3 over 9 and meets the last floor at -279, so these figures move together with LAP and
    // the climb.
    _floor(-265.0f, -270.0f, WIDTH, 12.0f, C_PATH, true, true);
    cp(-265.5f, {0.0f, 13.0f, -267.0f});
    wp(-268.0f, 4.0f, 0.0f, 12.0f);
    ramp(-270.0f, 9.0f, 10.0f, 12.0f, 3.0f, C_PATH);
    _floor(-279.0f, -294.0f, 10.0f, 15.0f, C_PATH, true, true);
    box({0.0f, -294.5f}, 18.0f, {10.5f, 3.0f, 1.0f}, C_STONE);
    finish_arch(finish_line_z, 10.0f, 15.0f);
    wp(-274.0f, 3.0f, 0.0f, 13.5f);
    wp(-281.0f, 3.0f, 0.0f, 15.0f);
    wp(-290.0f, 3.0f, 0.0f, 15.0f);
}

void LevelCanyon::_pickup(glm::vec3 pos) {
    auto* p = make_child<Pickup>(HazardEnv::from(context()));
    p->set_position(pos);
    p->setup(main());
}

void LevelCanyon::on_respawn(Racer& r) {
    // Fire ignores the protection the respawn has just given.
    r.effect(Racer::FX_FIRE, FIRE_TIME);
}

// Reads the slope before _make_log checks anything, so si must already be a valid index. The
// emitted values follow the order of _make_log's parameters.
void LevelCanyon::_spawn_log(int si) {
    const Slope& s = slopes[static_cast<size_t>(si)];
    const float r = _rand(0.8f, 1.1f);
    const float x = _rand(-(WIDTH * 0.5f - 1.5f), WIDTH * 0.5f - 1.5f);
    const float speed = s.speed * _rand(0.85f, 1.15f);
    _make_log(si, x, r, 0.8f * r, speed);
    net_emit({Value("log"), Value(si), Value(x), Value(r), Value(0.8f * r), Value(speed)});
}

void LevelCanyon::_make_log(int si, float x, float r, float half, float speed) {
    // The check precedes the lookup in slopes, so a bad index is never used. Rejected values are
    // logged and leave no boulder behind.
    if (!_log_values_ok(si, x, r, half, speed)) {
        zlog::warn("level", "boulder: values out of range dropped");
        return;
    }
    const Slope& s = slopes[static_cast<size_t>(si)];
    const HazardEnv env = HazardEnv::from(context());
    auto* b = make_child<Boulder>(env);
    b->set_position(glm::vec3(x, s.y1, s.z1) + r * s.n);
    b->setup(r, half, speed, s.down, s.len, C_BOULDER);
    if (Node3D* roll = b->roll.get(); roll && !roll->children().empty()) {
        // Hides the last existing child of the rolling node. This has to happen before the rings
        // are added, since a ring would then be the last child.
        if (auto* spot = dynamic_cast<MeshInstance*>(roll->children().back().get())) spot->set_visible(false);
        // Created with the first boulder and shared by the rings of all later ones.
        if (!_lava_mat) _lava_mat = glow(RING);
        const glm::vec3 size{1.01f * r, 0.05f, 1.01f * r};
        for (const glm::vec3 turn : {glm::vec3(0.6f, 0.0f, 0.4f), glm::vec3(1.8f, 1.3f, 0.4f)}) {
            // The rings hang on the rolling node, so they turn with the boulder.
            auto* ring = roll->make_child<MeshInstance>(hazard_parts::cylinder_mesh(env), _lava_mat, "ring");
            ring->set_scale(size);
            ring->set_rotation(turn);
        }
    }
    _track(b);
}
