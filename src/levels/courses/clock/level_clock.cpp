/*
 * Lays the clock course along -z: a start floor, one lap section placed twice, then a ramp and
 * finish floor. The lap methods take a z offset `o` that moves them and a lap index `h` that
 * speeds up their hazards and, for the pendulums, adds one more. `_walk` notes its floors in
 * `walks`, which `_story` reads, so the scenery has to come after the floors. The discs stored by
 * `_deco_wheels` are turned later by `process`.
 */
#include "levels/courses/clock/level_clock.h"

#include <cmath>
#include <numbers>
#include <span>

#include "engine/core/node3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_env.h"
#include "hazards/mover.h"
#include "hazards/pendulum.h"
#include "hazards/pusher.h"
#include "hazards/sweeper.h"
#include "kit/prop_catalogue.h"
#include "levels/course_bot/bot_brain.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec4 BACKDROP{0.34f, 0.22f, 0.14f, 1.0f};
// Relative to the lap offset. With WHEEL_R at 4.2, the 8.8 spacing leaves a 0.4 gap between
// neighbouring wheels, so the two have to change together.
constexpr std::array<float, 3> WHEEL_Z = {-17.0f, -25.8f, -34.6f};
constexpr std::array<float, 3> PISTON_Z = {-67.0f, -74.0f, -81.0f};
constexpr std::array<float, 3> PISTON_PHASE = {0.0f, 1.9f, 3.7f};
constexpr std::array<float, 2> SWING_Z0 = {-91.0f, -98.5f};
constexpr std::array<float, 3> SWING_Z1 = {-90.0f, -96.5f, -103.0f};
constexpr float HAND_HEIGHT = 0.6f;
constexpr float MARK_R = 7.9f;

struct DecoWheel {
    float x, z, r;
};
// World positions: the last two are the first two moved on by LAP, as in -60 - 93.5 = -153.5, and
// do not follow if LAP changes.
constexpr std::array<DecoWheel, 4> DECO_WHEELS = {{
    {-12.0f, -60.0f, 7.0f},
    {13.0f, -95.0f, 8.0f},
    {-12.0f, -153.5f, 7.0f},
    {13.0f, -188.5f, 8.0f},
}};

}  // namespace

std::unique_ptr<LevelBase> make_level_clock() { return std::make_unique<LevelClock>(); }

std::unique_ptr<Brain> LevelClock::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

void LevelClock::build() {
    apply_row(ID);
    // What a falling racer sees below the works; it is respawned before it gets there.
    box({0.0f, -105.0f}, -14.0f, {80.0f, 1.0f, 270.0f}, BACKDROP, false);
    _start();
    _lap(0.0f, 0);
    // A lap's last floor ends at o - 106 and the start floor at -12.5; LAP is the difference,
    // 93.5, so both laps begin with the same 0.3 gap before the first wheel.
    _lap(-LAP, 1);
    _finish();
    _deco_wheels();
    _story();
}

void LevelClock::_walk(float z0, float z1, float width, float top, bool walls) {
    platform(z0, z1, width, top, C_PLANK, walls);
    // Walk lists `top` before `width`, the reverse of this method's parameters; swapping them
    // still compiles but gives wrong scenery.
    walks.push_back({z0, z1, top, width});
}

void LevelClock::_start() {
    _walk(4.0f, -12.5f, 12.0f, 0.0f, true);
    box({0.0f, 4.25f}, 3.0f, {12.5f, 3.0f, 0.5f}, C_WOOD2);
    for (int i = 0; i < 8; ++i) {
        // Two rows of four: x is -4.5, -1.5, 1.5 and 4.5, and z is -1 in the first row and -3.5 in
        // the second.
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    wp(-10.0f, 3.0f);
}

void LevelClock::_lap(float o, int h) {
    _gears(o, h);
    _dial(o, h);
    _pistons(o, h);
    _pendulums(o, h);
}

void LevelClock::_gears(float o, int h) {
    const float hf = static_cast<float>(h);
    for (size_t i = 0; i < WHEEL_Z.size(); ++i) {
        const bool middle = i == 1;
        const float s = middle ? -1.0f : 1.0f;
        auto* wheel = make_child<Mover>(HazardEnv::from(context()));
        wheel->set_position({0.0f, 0.0f, o + WHEEL_Z[i]});
        // The middle wheel turns against its neighbours. Lap 0 turns at 0.62 rad/s and lap 1 at
        // 0.62 * 1.3 = 0.806.
        wheel->setup_spin(WHEEL_R, 0.6f, s * 0.62f * (1.0f + 0.3f * hf), middle ? C_COPPER : C_BRASS, 14,
                          0.4f * static_cast<float>(i));
        box({0.0f, o + WHEEL_Z[i]}, -0.6f, {0.8f, 14.0f, 0.8f}, C_IRON, false);
    }
    // The point lies at o - 11, ahead of the line at o - 13, because the floor ends at o - 12.5
    // and only wheels follow. The other sections have floor past their lines.
    cp(o - 13.0f, {0.0f, 1.0f, o - 11.0f});
    for (float z : WHEEL_Z) wp(o + z, 1.0f);
}

void LevelClock::_dial(float o, int h) {
    const float hf = static_cast<float>(h);
    const float zc = o + DIAL_Z;
    _walk(o - 38.6f, o - 43.6f, 5.0f, 0.0f, false);
    disc({0.0f, zc}, 0.0f, DIAL_R, 0.8f, C_FACE, true, 28);
    const MaterialPtr mark = material_for(C_HAND);
    for (int k = 0; k < 12; ++k) {
        const float a = 2.0f * PI * static_cast<float>(k) / 12.0f;
        const float len = k % 3 == 0 ? 1.0f : 0.6f;
        // Angle 0 points to +z, and the yaw of `a` turns each mark's long side along the radius.
        // Quarter marks reach 7.9 + 0.5 = 8.4, inside the rim at 9.
        MeshInstance* m = deco({MARK_R * std::sin(a), 0.03f, zc + MARK_R * std::cos(a)}, {0.35f, 0.04f, len}, mark);
        m->set_rotation({0.0f, a, 0.0f});
    }
    auto* long_hand = make_child<Sweeper>(HazardEnv::from(context()));
    long_hand->set_position({0.0f, 0.0f, zc});
    // The hands turn in opposite directions, so the gaps between them keep shifting; lap 1 is 15
    // percent faster.
    long_hand->setup(8.4f, 0.95f * (1.0f + 0.15f * hf), HAND_HEIGHT, C_HAND, 0.0f, true);
    sweepers.emplace_back(long_hand);
    auto* short_hand = make_child<Sweeper>(HazardEnv::from(context()));
    short_hand->set_position({0.0f, 0.0f, zc});
    short_hand->setup(6.0f, -1.5f * (1.0f + 0.15f * hf), HAND_HEIGHT, C_COPPER, 1.7f, false);
    sweepers.emplace_back(short_hand);
    cp(o - 44.0f, {0.0f, 1.0f, o - 45.0f});
    wp(o - 46.0f, 4.0f);
    // The route weaves past the hub, first at x = 3.5 and then at x = -3.5.
    wp(o - 50.0f, 4.0f, 3.5f);
    wp(o - 55.0f, 4.0f, -3.5f);
    wp(o - 60.0f, 2.0f);
}

void LevelClock::_pistons(float o, int h) {
    const float hf = static_cast<float>(h);
    _walk(o - 61.5f, o - 86.0f, 6.0f, 0.0f, false);
    for (size_t i = 0; i < PISTON_Z.size(); ++i) {
        auto* piston = make_child<Pusher>(HazardEnv::from(context()));
        piston->set_position({0.0f, 0.0f, o + PISTON_Z[i]});
        piston->setup(3.4f, 1.85f + 0.45f * hf, PISTON_PHASE[i], C_COPPER);
        // The block's first mesh is its body, the last its stripe.
        if (Node3D* b = piston->block.get()) {
            MeshInstance* body = nullptr;
            MeshInstance* stripe = nullptr;
            for (const auto& c : b->children()) {
                auto* m = dynamic_cast<MeshInstance*>(c.get());
                if (!m) continue;
                if (!body) body = m;
                stripe = m;
            }
            // With a single mesh, body and stripe are the same object, and the block keeps its
            // colours.
            if (body && body != stripe) {
                Material& mat = body->own_material();
                mat.roughness = 0.3f;
                mat.metallic = 0.4f;
                stripe->own_material().albedo = C_BRASS;
            }
        }
        // Pistons share the `pendulums` list with the swinging hazards, so code that walks the
        // list meets both.
        pendulums.emplace_back(piston);
    }
    cp(o - 62.0f, {0.0f, 1.0f, o - 63.0f});
    for (float z : {-66.0f, -76.0f, -85.0f}) wp(o + z, 1.2f);
}

void LevelClock::_pendulums(float o, int h) {
    const float hf = static_cast<float>(h);
    _walk(o - 86.0f, o - 106.0f, 6.0f, 0.0f, false);
    // Lap 0 hangs two pendulums and lap 1 three; the span lets one loop serve both array lengths.
    const std::span<const float> zs = h == 0 ? std::span<const float>(SWING_Z0) : std::span<const float>(SWING_Z1);
    for (size_t i = 0; i < zs.size(); ++i) {
        auto* p = make_child<Pendulum>(HazardEnv::from(context()));
        p->set_position({0.0f, 0.0f, o + zs[i]});
        p->setup(0.95f, 1.9f + 0.3f * hf, 2.4f * static_cast<float>(i), C_BRASS);
        pendulums.emplace_back(p);
    }
    cp(o - 87.0f, {0.0f, 1.0f, o - 88.0f});
    for (float z : {-90.0f, -97.0f, -105.0f}) wp(o + z, 1.2f);
}

void LevelClock::_finish() {
    const float end = -106.0f - LAP;
    // The ramp is not entered in `walks`, so it gets no plank paving.
    ramp(end, 8.0f, 8.0f, 0.0f, 3.0f, C_PLANK);
    _walk(end - 8.0f, end - 28.0f, 10.0f, 3.0f, true);
    cp(-208.0f, {0.0f, 4.0f, -210.5f});
    box({0.0f, -228.0f}, 6.0f, {10.5f, 3.0f, 1.0f}, C_WOOD2);
    finish_arch(FINISH_Z, 10.0f, 3.0f);
    wp(-201.5f, 3.0f, 0.0f, 0.5f);
    wp(-206.5f, 3.0f, 0.0f, 2.5f);
    wp(-215.5f, 3.0f, 0.0f, 3.0f);
    wp(-225.5f, 3.0f, 0.0f, 3.0f);
}

void LevelClock::_deco_wheels() {
    _deco_gears.clear();
    const glm::vec4 c = prop_kit::darkened(C_BRASS, 0.3f);
    for (const DecoWheel& w : DECO_WHEELS) {
        Node3D* d = disc({w.x, w.z}, -3.0f, w.r, 0.6f, c, false);
        // Stood upright about its centre, its axle across the course.
        d->set_rotation({0.0f, 0.0f, PI * 0.5f});
        _deco_gears.emplace_back(d);
    }
}

void LevelClock::process(double delta) {
    // A NaN or infinite delta would stay in the stored angle and spoil later frames too.
    if (!std::isfinite(delta)) return;
    const float step = DECO_TURN * static_cast<float>(delta);
    for (const NodeRef<Node3D>& ref : _deco_gears) {
        Node3D* d = ref.get();
        if (!d) continue;
        // The quarter turn about z comes first in the Euler order, so a turn about world x is a turn
        // about the wheel's own axle. Wrapped so long rounds keep their precision.
        glm::vec3 r = d->rotation();
        // The result lies within half a turn of zero: -3.14 less a step of 0.01 becomes about
        // 3.13, which is the same pose.
        r.x = std::remainder(r.x - step, 2.0f * PI);
        d->set_rotation(r);
    }
}
