// The build of slime tag: the world and its colours, the island's radius and mushrooms from the
// world's own generator, the mud island, the stems and the spawn points.
#include <cmath>
#include <numbers>

#include "engine/render/mesh_instance.h"
#include "kit/prop_catalogue.h"
#include "kit/themes.h"
#include "levels/party/tag/level_tag.h"
#include "round/level/level_world.h"

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;
constexpr glm::vec4 MUD0{0.6f, 0.47f, 0.32f, 1.0f};
constexpr glm::vec4 MOSS0{0.42f, 0.62f, 0.3f, 1.0f};
constexpr glm::vec4 STEM0{0.95f, 0.92f, 0.82f, 1.0f};
constexpr std::array<glm::vec4, 3> CAPS0 = {{
    {0.9f, 0.22f, 0.2f, 1.0f},
    {0.95f, 0.55f, 0.15f, 1.0f},
    {0.6f, 0.35f, 0.85f, 1.0f},
}};
constexpr float R_MIN = 15.0f;
constexpr float R_MAX = 21.0f;
constexpr int COUNT_MIN = 6;
constexpr int COUNT_MAX = 11;
constexpr float NEAREST = 4.5f;
constexpr float RIM_GAP = 3.0f;
constexpr float SPAWN_PHASE = 0.2f;
constexpr float SPAWN_Y = 0.5f;

void hide_meshes(Node3D& n) {
    for (const auto& c : n.children()) {
        if (auto* mesh = dynamic_cast<MeshInstance*>(c.get())) mesh->hide();
    }
}

}  // namespace

void LevelTag::build() {
    _world();
    _mushrooms();
    _island();
    _spawns();
    // By convention an arena holds one checkpoint; only race rules would read it.
    cp(0.0f, {0.0f, 1.0f, 0.0f});
    _scenery();
}

void LevelTag::_world() {
    v = LevelWorld::choose(context());
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    const ThemeColors& t = Themes::pick(v);
    const bool w0 = Themes::world(v) == 0;
    C_MUD = w0 ? MUD0 : t.floor;
    C_MOSS = w0 ? MOSS0 : t.floor2;
    C_STEM = w0 ? STEM0 : prop_kit::lightened(t.wood, 0.35f);
    C_CAP = w0 ? CAPS0 : std::array<glm::vec4, 3>{t.accent, t.wall, t.water};
    LevelWorld::apply(*this, ID, v);
    R = w0 ? R_WORLD0 : static_cast<float>(rng.randf_range(R_MIN, R_MAX));
}

void LevelTag::_mushrooms() {
    const bool w0 = Themes::world(v) == 0;
    MUSHROOMS.assign(1, glm::vec2(0.0f));
    // The bound is drawn afresh at every test of the loop, so every peer stops at the same test.
    const auto bound = [&] { return w0 ? MUSHROOMS_WORLD0 : static_cast<int>(rng.randi_range(COUNT_MIN, COUNT_MAX)); };
    int tries = 0;
    while (static_cast<int>(MUSHROOMS.size()) < bound() && tries < MUSHROOM_TRIES) {
        ++tries;
        const double a = TAU * rng.randf();
        const double d = rng.randf_range(NEAREST, R - RIM_GAP);
        const glm::vec2 c(static_cast<float>(std::sin(a) * d), static_cast<float>(std::cos(a) * d));
        bool free = true;
        for (const glm::vec2& m : MUSHROOMS) free = free && glm::length(m - c) >= MUSHROOM_GAP;
        if (free) MUSHROOMS.push_back(c);
    }
}

void LevelTag::_island() {
    disc({0.0f, 0.0f}, 0.0f, R, ISLAND_H, C_MUD, true, 32);
    obstacles.clear();
    for (size_t i = 0; i < MUSHROOMS.size(); ++i) {
        const glm::vec2 m = MUSHROOMS[i];
        const float radius = i == 0 ? CENTRE_STEM : STEM;
        // Only the stems collide, unseen; the scenery draws them and the caps above.
        hide_meshes(*disc(m, STEM_H, radius, STEM_H, C_STEM, true, 12));
        obstacles.push_back({{m.x, 0.0f, m.y}, radius});
    }
}

void LevelTag::_spawns() {
    for (int i = 0; i < 8; ++i) {
        const double b = TAU * static_cast<double>(i) / 8.0 + SPAWN_PHASE;
        const double d = R - SPAWN_IN;
        const glm::vec3 p(static_cast<float>(std::sin(b) * d), SPAWN_Y, static_cast<float>(std::cos(b) * d));
        spawn_points.push_back(clear_of_stems(p));
    }
}

glm::vec3 LevelTag::clear_of_stems(glm::vec3 p) const {
    // Stems stand at least 5 m apart, so one pass leaves the point clear of all of them.
    for (const Obstacle& o : obstacles) {
        const glm::vec2 off(p.x - o.pos.x, p.z - o.pos.z);
        const float d = glm::length(off);
        const float clear = o.radius + STEM_CLEAR;
        if (d >= clear) continue;
        // Straight out from the stem's axis; a point on the axis goes out from the island's centre.
        glm::vec2 dir = d > 1e-4f ? off / d : glm::vec2(o.pos.x, o.pos.z);
        dir = glm::length(dir) > 1e-4f ? glm::normalize(dir) : glm::vec2(0.0f, 1.0f);
        p.x = o.pos.x + dir.x * clear;
        p.z = o.pos.z + dir.y * clear;
    }
    return p;
}
