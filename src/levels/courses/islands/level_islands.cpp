/*
 * Builds the course from round islands, movers, trampolines and swept bridges, each lap placed by
 * an offset along z, an index that sets the difficulty and a base height. A lap climbs 3 m at its
 * trampolines and stays up there, so its bridge ends level with the start of the next lap, or with
 * the finish island at 6. _island() lays the collision, hides its plain mesh and records the
 * island in `isles`. The constants and the waypoints are tied to the same positions, so an
 * obstacle moved alone leaves the bots' route behind.
 */
#include "levels/courses/islands/level_islands.h"

#include <array>

#include "engine/core/node3d.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bouncer.h"
#include "hazards/hazard_env.h"
#include "hazards/mover.h"
#include "hazards/sweeper.h"
#include "kit/props.h"
#include "levels/course_bot/bot_brain.h"

namespace {

constexpr float ISLE_THICK = 0.8f;
constexpr std::array<float, 4> BOB_Z = {-15.5f, -22.5f, -29.5f, -36.5f};
// The first lap has two sliders, so its third entry is padding that the SLIDERS count keeps out of
// the loops. BAR_Z is padded the same way.
constexpr std::array<std::array<float, 3>, 2> SLIDE_Z = {{{-68.5f, -75.5f, 0.0f}, {-68.5f, -75.0f, -81.5f}}};
constexpr std::array<size_t, 2> SLIDERS = {2, 3};
constexpr std::array<std::array<float, 2>, 2> BAR_Z = {{{-92.0f, 0.0f}, {-91.0f, -97.5f}}};
constexpr float SLIDER_SIZE = 5.2f;
constexpr float BRIDGE_W = 3.0f;

// A holder's meshes hidden; a holder that is itself the mesh (no physics) is hidden whole.
void hide_meshes(Node3D& n) {
    if (auto* m = dynamic_cast<MeshInstance*>(&n)) {
        m->set_visible(false);
        return;
    }
    // Looks at direct children only; a mesh nested deeper would stay visible.
    for (const auto& c : n.children()) {
        if (auto* m = dynamic_cast<MeshInstance*>(c.get())) m->set_visible(false);
    }
}

}  // namespace

std::unique_ptr<LevelBase> make_level_islands() { return std::make_unique<LevelIslands>(); }

std::unique_ptr<Brain> LevelIslands::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

Props LevelIslands::shapes(bool single) const {
    return Props(Props::Options{.single = single, .off = context().dedicated});
}

void LevelIslands::build() {
    apply_row(ID);
    _clouds();
    Props sea = props();
    sea.box({0.0f, -22.5f, -110.0f}, {160.0f, 1.0f, 320.0f}, {0.2f, 0.45f, 0.85f, 1.0f});
    sea.commit(*this);
    _start();
    _lap(0.0f, 0, 0.0f);
    _lap(-LAP, 1, LAP_RISE);
    _finish();
    _story();
}

void LevelIslands::_island(glm::vec2 centre_xz, float top, float r) {
    // The collision is the plain cylinder; the island's look is drawn with the scenery.
    hide_meshes(*disc(centre_xz, top, r, ISLE_THICK, C_GRASS, true, 20));
    // The y of `centre_xz` is the world's z, hence the swapped order.
    isles.push_back({{centre_xz.x, top, centre_xz.y}, r});
}

void LevelIslands::_start() {
    _island({0.0f, -3.0f}, 0.0f, 8.0f);
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    wp(-9.0f, 3.0f);
}

void LevelIslands::_lap(float o, int h, float y) {
    _bobbing(o, h, y);
    _trampolines(o, y);
    _sliders(o, h, y);
    _bridge(o, h, y);
}

void LevelIslands::_bobbing(float o, int h, float y) {
    const float hf = static_cast<float>(h);
    // The first lap needs no island here, as its respawn at z -8 is still on the start island,
    // which reaches to -11. In the second lap this one catches racers coming off the first bridge,
    // which ends at -100.
    if (h == 1) _island({0.0f, o - 8.0f}, y, 3.0f);
    cp(o - 10.5f, {0.0f, y + 1.0f, o - 8.0f});
    // The islands are 7 m apart, so the gaps grow from 1.4 m to 1.8 m in the second lap.
    const float d = 5.6f - 0.4f * hf;
    const HazardEnv env = HazardEnv::from(context());
    for (size_t k = 0; k < BOB_Z.size(); ++k) {
        const float x = k % 2 == 0 ? 0.0f : 1.2f;
        auto* m = make_child<Mover>(env);
        m->set_position({x, y, o + BOB_Z[k]});
        // The phase differs by 1.6 from one island to the next, so they don't bob in step.
        m->setup_slide({0.0f, 0.75f + 0.15f * hf, 0.0f}, 1.2f + 0.15f * hf, 1.6f * static_cast<float>(k),
                       {d, ISLE_THICK, d}, C_GRASS, true);
        _rock_under(*m, d * 0.5f);
    }
    for (size_t k = 0; k < BOB_Z.size(); ++k) wp(o + BOB_Z[k], 1.0f, k % 2 == 0 ? 0.0f : 1.2f, y);
}

void LevelIslands::_trampolines(float o, float y) {
    _island({0.0f, o - 45.0f}, y, 4.2f);
    cp(o - 41.5f, {0.0f, y + 1.0f, o - 43.0f});
    const HazardEnv env = HazardEnv::from(context());
    for (float x : SIDES_BOTH) {
        auto* b = make_child<Bouncer>(env);
        // Two pads 3.2 m wide centred on 1.8 leave a slit of 0.4 m between them.
        b->set_position({1.8f * x, y, o - 47.0f});
        b->setup({3.2f, 3.2f}, 17.0f, C_PAD, {0.0f, 0.0f, -1.5f}, true);
    }
    _island({0.0f, o - 57.0f}, y + 3.0f, 6.0f);
    wp(o - 46.5f, 1.5f, 0.0f, y);
    wp(o - 57.0f, 3.0f, 0.0f, y + 3.0f);
}

void LevelIslands::_sliders(float o, int h, float y) {
    const float hf = static_cast<float>(h);
    const size_t hi = static_cast<size_t>(h);
    cp(o - 52.0f, {0.0f, y + 4.0f, o - 57.0f});
    const HazardEnv env = HazardEnv::from(context());
    for (size_t j = 0; j < SLIDERS[hi]; ++j) {
        auto* m = make_child<Mover>(env);
        m->set_position({0.0f, y + 3.0f, o + SLIDE_Z[hi][j]});
        m->setup_slide({2.4f + 0.2f * hf, 0.0f, 0.0f}, 0.95f + 0.05f * hf, 1.1f * hf + 2.2f * static_cast<float>(j),
                       {SLIDER_SIZE, ISLE_THICK, SLIDER_SIZE}, C_GRASS2, true);
        _rock_under(*m, SLIDER_SIZE * 0.5f);
    }
    for (size_t j = 0; j < SLIDERS[hi]; ++j) wp(o + SLIDE_Z[hi][j], 0.4f, 0.0f, y + 3.0f);
    // Both end islands reach the bridge's start at -84.5: the first spans -79 to -85, the smaller
    // second one -84.5 to -88.5.
    const float end_z = h == 0 ? -82.0f : -86.5f;
    _island({0.0f, o + end_z}, y + 3.0f, h == 0 ? 3.0f : 2.0f);
    cp(o + (h == 0 ? -80.0f : -85.0f), {0.0f, y + 4.0f, o + end_z});
}

void LevelIslands::_bridge(float o, int h, float y) {
    platform(o - 84.5f, o - 100.0f, BRIDGE_W, y + 3.0f, C_BRIDGE, false);
    const HazardEnv env = HazardEnv::from(context());
    const size_t bars = h == 0 ? 1 : 2;
    for (size_t k = 0; k < bars; ++k) {
        auto* s = make_child<Sweeper>(env);
        s->set_position({0.0f, y + 3.0f, o + BAR_Z[static_cast<size_t>(h)][k]});
        // The 3 m arm reaches past the bridge's half-width of 1.5, so there is no way round it. In
        // the second lap the hubs are 6.5 m apart, so the two arms, turning opposite ways, can't
        // touch.
        s->setup(3.0f, k == 0 ? 1.7f : -1.7f, 0.6f, C_BAR, 1.5f * static_cast<float>(k), true);
        _stripes(*s);
        sweepers.emplace_back(s);
    }
    wp(o - 86.0f, 0.5f, 0.0f, y + 3.0f);
    wp(o - 98.0f, 0.5f, 0.0f, y + 3.0f);
}

void LevelIslands::_finish() {
    // Its front edge is at -206 + 14 = -192, where the second bridge ends.
    _island({0.0f, -206.0f}, 6.0f, 14.0f);
    cp(-193.0f, {0.0f, 7.0f, -195.0f});
    finish_arch(FINISH_Z, 10.0f, 6.0f);
    wp(-202.0f, 3.0f, 0.0f, 6.0f);
    // Lies 3 m past the finish line at -216 and still on the island, which ends at -220.
    wp(-219.0f, 3.0f, 0.0f, 6.0f);
}
