/*
 * Builds a course of one lap laid twice, between a start floor and a raised finish. _lap passes an
 * offset o, added to the z of whatever it places, and a lap index h that varies the hazards on the
 * second round. A lap runs over trampolines, gum with sweepers, a conveyor, falling tiles and a
 * bridge with pushers, and each section adds its own checkpoint and waypoints. Hazards are created
 * as child nodes, set up and only then recoloured, because the recolouring works on the meshes
 * they hold by that time.
 */
#include "levels/courses/candy/level_candy.h"

#include <cmath>

#include "engine/core/node3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bouncer.h"
#include "hazards/conveyor.h"
#include "hazards/falling_tile.h"
#include "hazards/gum.h"
#include "hazards/hazard_env.h"
#include "hazards/pusher.h"
#include "hazards/sweeper.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/course_bot/bot_brain.h"

namespace {

constexpr float W = 12.0f;
constexpr float FINISH_TOP = 3.0f;
constexpr glm::vec4 PAD_BASE{0.45f, 0.25f, 0.14f, 1.0f};
constexpr glm::vec4 BELT_BARS{0.55f, 0.32f, 0.18f, 1.0f};
constexpr glm::vec4 STICK_POST{0.97f, 0.95f, 0.9f, 1.0f};
constexpr glm::vec4 FINISH_PINK{1.0f, 0.75f, 0.82f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr std::array<float, 3> PAD_ROWS = {-15.5f, -21.0f, -26.5f};
constexpr std::array<float, 3> PAD_X = {-3.6f, 0.0f, 3.6f};
constexpr std::array<float, 3> PUSHER_Z = {-101.0f, -107.0f, -113.0f};
constexpr int STICK_PARTS = 10;

// The meshes directly under a node, in order.
std::vector<MeshInstance*> meshes_of(Node& n) {
    std::vector<MeshInstance*> out;
    // Goes one level deep, so meshes under a child node are left out; _swirl relies on this to
    // tell the post from the bar. The pointers are not owned and last only as long as the children
    // do.
    for (const auto& c : n.children()) {
        if (auto* m = dynamic_cast<MeshInstance*>(c.get())) out.push_back(m);
    }
    return out;
}

}  // namespace

std::unique_ptr<LevelBase> make_level_candy() { return std::make_unique<LevelCandy>(); }

std::unique_ptr<Brain> LevelCandy::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

glm::vec4 LevelCandy::pad_color(int k, float x) {
    // The cast cuts toward zero: x -3.6, 0 and 3.6 give 0, 4 and 7.
    const int i = 3 * k + static_cast<int>(x + 4.0f);
    // % keeps the sign of its left side, so adding 5 and reducing again keeps the index within 0
    // to 4 for a negative i too. Row 2 at x 3.6 gives 6 + 7 = 13, which is colour 3.
    return CANDY[static_cast<size_t>(((i % 5) + 5) % 5)];
}

void LevelCandy::build() {
    apply_row(ID);
    // The chocolate sea, below the fall line; glossy, and shared with the conveyor's belt.
    box({0.0f, -110.0f}, -14.0f, {120.0f, 1.0f, 300.0f}, C_CHOC, false);
    Material& choc = *material_for(C_CHOC);
    choc.roughness = 0.25f;
    choc.specular = 0.8f;
    _start();
    _lap(0.0f, 0);
    _lap(-LAP, 1);
    _finish();
    _story();
}

void LevelCandy::_walled_floor(float z0, float z1, float width, float top, glm::vec4 c) {
    platform(z0, z1, width, top, c, true);
    // Records the extent of the floor with half its width: a width of 12 is stored as 6.
    _walled.push_back({z0, z1, top, width * 0.5f});
}

void LevelCandy::_start() {
    _walled_floor(4.0f, -12.0f, W, 0.0f, C_COOKIE);
    box({0.0f, 4.25f}, 2.0f, {12.5f, 2.0f, 0.5f}, CANDY[0]);
    // Two rows of four: i = 6 gives x 1.5 and z -3.5.
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    wp(-10.0f, 3.0f);
}

void LevelCandy::_lap(float o, int h) {
    // The second lap starts from a junction floor at the end of the first lap's bridge.
    if (h == 1) _walled_floor(o - 10.0f, o - 12.0f, W, 0.0f, C_COOKIE);
    _trampolines(o);
    _gum(o, h);
    _conveyor(o, h);
    _tiles(o, h);
    _bridge(o, h);
}

void LevelCandy::_trampolines(float o) {
    for (size_t k = 0; k < PAD_ROWS.size(); ++k) {
        for (float x : PAD_X) {
            auto* b = make_child<Bouncer>(HazardEnv::from(context()));
            b->set_position({x, 0.0f, o + PAD_ROWS[k]});
            b->setup({3.4f, 3.4f}, 14.0f, pad_color(static_cast<int>(k), x), {0.0f, 0.0f, -1.0f}, true);
            const MeshInstance* pad = b->pad.get();
            // The pad keeps the colour given in setup; the other meshes directly under the bouncer
            // take the base colour.
            for (MeshInstance* m : meshes_of(*b)) {
                if (m != pad) m->own_material().albedo = PAD_BASE;
            }
        }
    }
    // The trigger is 2 past the spawn, and both come before the first pads, whose near edge is at
    // o - 13.8. A racer comes back to solid floor, not onto a pad.
    cp(o - 11.0f, {0.0f, 1.0f, o - 9.0f});
    for (float z : PAD_ROWS) wp(o + z, 3.0f);
}

void LevelCandy::_gum(float o, int h) {
    _walled_floor(o - 29.0f, o - 56.0f, 14.0f, 0.0f, C_COOKIE2);
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            // A checkerboard of five patches out of nine: the corners and the centre. No row is
            // blocked right across, so there is a way round.
            if ((row + col) % 2 != 0) continue;
            auto* g = make_child<Gum>(HazardEnv::from(context()));
            g->set_position({-4.6f + 4.6f * static_cast<float>(col), 0.0f, o - 35.0f - 4.5f * static_cast<float>(row)});
            g->setup({3.6f, 3.6f}, CANDY[static_cast<size_t>((row + col) % 5)]);
        }
    }
    // The first lap has one sweeper. The second has two with slightly shorter arms, and the sign
    // below turns the second one the other way.
    const std::vector<float> zs = h == 0 ? std::vector<float>{-50.0f} : std::vector<float>{-46.0f, -52.5f};
    const float arm = h == 0 ? 6.4f : 6.0f;
    for (size_t k = 0; k < zs.size(); ++k) {
        auto* sw = make_child<Sweeper>(HazardEnv::from(context()));
        sw->set_position({0.0f, 0.0f, o + zs[k]});
        const float s = k == 0 ? 1.0f : -1.0f;
        sw->setup(arm, s * (1.3f + 0.2f * static_cast<float>(h)), 0.55f, CANDY[k], 1.6f * static_cast<float>(k));
        // Has to follow setup, since it reads the sweeper's pivot and arm length.
        _swirl(*sw, CANDY[k]);
        sweepers.emplace_back(sw);
    }
    cp(o - 30.0f, {0.0f, 1.0f, o - 32.0f});
    for (float z : {-33.0f, -40.0f, -47.0f, -54.0f}) wp(o + z, 4.0f);
}

void LevelCandy::_conveyor(float o, int h) {
    _walled_floor(o - 56.0f, o - 76.0f, 10.0f, 0.0f, C_COOKIE);
    auto* c = make_child<Conveyor>(HazardEnv::from(context()));
    c->set_position({0.0f, 0.0f, o - 66.0f});
    c->setup(8.0f, 16.0f, 3.6f + 0.3f * static_cast<float>(h));
    const std::vector<MeshInstance*> parts = meshes_of(*c);
    for (size_t i = 0; i < parts.size(); ++i) {
        // Relies on the conveyor's first mesh being the belt. It takes the shared chocolate
        // material, so it has the gloss set in build, while the bars are coloured one by one.
        if (i == 0) {
            parts[i]->set_material(material_for(C_CHOC));
        } else {
            parts[i]->own_material().albedo = BELT_BARS;
        }
    }
    cp(o - 57.0f, {0.0f, 1.0f, o - 58.0f});
    for (float z : {-60.0f, -68.0f, -75.0f}) wp(o + z, 3.0f);
}

void LevelCandy::_tiles(float o, int h) {
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 4; ++col) {
            auto* t = make_child<FallingTile>(HazardEnv::from(context()));
            // Tiles 2.9 wide stand 3.0 apart, which leaves a gap of 0.1. The six rows run from o -
            // 78.6 to o - 93.6, between the end of the conveyor floor at o - 76 and the start of
            // the bridge at o - 95.5.
            t->set_position({-4.5f + 3.0f * static_cast<float>(col), 0.0f, o - 78.6f - 3.0f * static_cast<float>(row)});
            // The last argument falls from 0.62 on the first lap to 0.50 on the second.
            t->setup((row + col) % 2 == 0 ? C_COOKIE : C_COOKIE2, {2.9f, 0.4f, 2.9f}, true, true,
                     0.62f - 0.12f * static_cast<float>(h));
        }
    }
    // The spawn lies on the conveyor floor behind the trigger: the tiles are no place to stand.
    cp(o - 76.5f, {0.0f, 1.0f, o - 74.0f});
    for (float z : {-81.0f, -88.0f, -94.0f}) wp(o + z, 4.0f);
}

void LevelCandy::_bridge(float o, int h) {
    // Where the junction floor follows, the bridge stops at it so no two floors share a top.
    platform(o - 95.5f, o - (h == 0 ? 115.0f : 116.0f), 6.0f, 0.0f, C_CREAM, false);
    for (size_t k = 0; k < PUSHER_Z.size(); ++k) {
        auto* p = make_child<Pusher>(HazardEnv::from(context()));
        p->set_position({0.0f, 0.0f, o + PUSHER_Z[k]});
        const float kf = static_cast<float>(k);
        // The colour index reaches 2 + 1 + 1 = 4 on the second lap, the last of the five that
        // pad_color cycles through. A fourth pusher or a third lap would need the index wrapped.
        p->setup(3.0f, 1.7f + 0.15f * static_cast<float>(h), 2.0f * kf + static_cast<float>(h),
                 CANDY[k + 1 + static_cast<size_t>(h)]);
        pendulums.emplace_back(p);
    }
    // The spawn lies on the bridge, 4 before the first pusher and past the falling tiles.
    cp(o - 96.0f, {0.0f, 1.0f, o - 97.0f});
    for (float z : {-99.0f, -106.0f, -114.0f}) wp(o + z, 1.4f);
}

void LevelCandy::_finish() {
    // The ramp takes up where the second lap's bridge ends and rises by 3 over 8, so the finish
    // floor begins at -229.
    ramp(-221.0f, 8.0f, 10.0f, 0.0f, FINISH_TOP, C_CREAM);
    _walled_floor(-229.0f, -247.0f, W, FINISH_TOP, FINISH_PINK);
    cp(-229.5f, {0.0f, 4.0f, -231.0f});
    box({0.0f, -247.5f}, 6.0f, {12.5f, 3.0f, 1.0f}, CANDY[4]);
    finish_arch(FINISH_Z, W, FINISH_TOP);
    wp(-224.0f, 3.0f, 0.0f, 1.0f);
    wp(-233.0f, 3.0f, 0.0f, 3.0f);
    wp(-243.0f, 3.0f, 0.0f, 3.0f);
}

void LevelCandy::_swirl(Sweeper& sw, glm::vec4 col) {
    Node3D* pivot = sw.pivot.get();
    if (!pivot) return;
    // The plain bar is hidden before the stick is committed to the same pivot; done afterwards,
    // this loop would hide the stick as well.
    for (MeshInstance* m : meshes_of(*pivot)) m->hide();
    for (MeshInstance* m : meshes_of(sw)) m->own_material().albedo = STICK_POST;
    Props stick(Props::Options{.single = true});
    const float len = 2.0f * sw.arm_len;
    // An arm length of 6.4 gives a bar of 12.8 in ten parts of 1.28. The first starts at -6.4 and
    // the last ends at 6.4, with the colours alternating between col and white.
    const float part = len / static_cast<float>(STICK_PARTS);
    // Laid along the bar's x axis: the cylinder's up turned onto +x.
    const glm::vec3 along{0.0f, 0.0f, -0.5f * prop_kit::PI};
    for (int i = 0; i < STICK_PARTS; ++i) {
        const glm::vec3 base{-sw.arm_len + part * static_cast<float>(i), 0.0f, 0.0f};
        stick.cyl(base, 0.25f, 0.25f, part, i % 2 == 0 ? col : WHITE, 10, along);
    }
    // Spheres a little wider than the stick, 0.32 against 0.25, round off its open ends.
    for (float s : SIDES_BOTH) stick.sphere({s * sw.arm_len, 0.0f, 0.0f}, 0.32f, col, 10, 6);
    // The stick hangs under the pivot, so it turns with the sweeper. commit can return null, in
    // which case there is no material to adjust.
    if (MeshInstance* m = stick.commit(*pivot)) m->own_material().roughness = 0.25f;
}
