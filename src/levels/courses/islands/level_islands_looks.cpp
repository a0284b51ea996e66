// The looks of the islands and the bridge bars: shapes the racers stand on or must dodge, so they
// are drawn with or without the decor (only the room server, where nobody looks, skips them).
#include <algorithm>
#include <cmath>

#include "engine/core/node3d.h"
#include "engine/render/mesh_instance.h"
#include "hazards/mover.h"
#include "hazards/sweeper.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/islands/level_islands.h"

namespace {

using prop_kit::PI;

constexpr float CAP_H = 0.35f;
constexpr float RIM_H = 0.3f;
constexpr float DIRT_H = 0.3f;
constexpr float TIP_SHARE = 0.35f;
constexpr float TUFT_H = 0.32f;
constexpr float TUFT_R = 0.16f;
constexpr float POLE_R = 0.24f;
constexpr float BALL_R = 0.28f;
constexpr int POLE_PARTS = 8;
constexpr float POLE_ROUGHNESS = 0.3f;
constexpr glm::vec4 RED{0.9f, 0.12f, 0.15f, 1.0f};
constexpr glm::vec4 WHITE{0.97f, 0.97f, 0.97f, 1.0f};

int sides_for(float r) { return std::clamp(static_cast<int>(6.0f + 2.5f * r), 12, 32); }

// The first mesh among a node's children.
MeshInstance* first_mesh(Node& n) {
    for (const auto& c : n.children()) {
        if (auto* m = dynamic_cast<MeshInstance*>(c.get())) return m;
    }
    return nullptr;
}

}  // namespace

// Stacks cylinders downward from the grass, whose surface is at `centre.y`. A cylinder is placed
// by its foot, so the foot is the current level less the height.
void LevelIslands::_isle_draw(Props& b, glm::vec3 centre, float r, glm::vec4 grass) const {
    const int sides = sides_for(r);
    const float top = centre.y;
    const glm::vec3 at{centre.x, 0.0f, centre.z};
    b.cyl(at + glm::vec3(0.0f, top - CAP_H, 0.0f), r, r, CAP_H, grass, sides);
    // A darker lip just under the grass edge.
    b.cyl(at + glm::vec3(0.0f, top - CAP_H - RIM_H * 0.5f, 0.0f), r * 0.96f, r + 0.03f, RIM_H,
          prop_kit::darkened(grass, 0.25f), sides);
    // The dirt starts at the foot of the lip, 0.5 below the grass. From here `y` is the level
    // reached so far and `rr` the radius there.
    float y = top - CAP_H - RIM_H * 0.5f;
    float rr = r * 0.95f;
    b.cyl(at + glm::vec3(0.0f, y - DIRT_H, 0.0f), rr * 0.96f, rr, DIRT_H, C_DIRT, sides);
    y -= DIRT_H;
    rr *= 0.96f;
    // A layer's foot radius becomes the next one's top radius, which leaves no step between them.
    // With r = 4 the first is 1.28 high and narrows from about 3.65 to 2.70. Heights shrink by
    // 0.05 r a layer, so an eighth layer would come out negative.
    for (size_t k = 0; k < STRATA.size(); ++k) {
        const float fk = static_cast<float>(k);
        const float h = r * (0.32f - 0.05f * fk);
        const float next = rr * (0.74f - 0.08f * fk);
        b.cyl(at + glm::vec3(0.0f, y - h, 0.0f), next, rr, h, STRATA[k], sides);
        y -= h;
        rr = next;
    }
    b.cyl(at + glm::vec3(0.0f, y - TIP_SHARE * r, 0.0f), 0.0f, rr, TIP_SHARE * r, STRATA.back(), sides);
    // A radius under 0.5 gives no tufts, and the loop that divides by their number is then not
    // entered.
    const int tufts = static_cast<int>(std::floor(2.0f * r));
    const glm::vec4 tuft = prop_kit::darkened(grass, 0.15f);
    for (int i = 0; i < tufts; ++i) {
        const float a = 2.0f * PI * (static_cast<float>(i) + 0.3f) / static_cast<float>(tufts);
        const glm::vec3 p = at + glm::vec3(std::sin(a) * (r - 0.35f), top, std::cos(a) * (r - 0.35f));
        b.cyl(p, TUFT_R, 0.0f, TUFT_H, tuft, 5);
        b.cyl(p + glm::vec3(0.12f, 0.0f, 0.05f), TUFT_R * 0.7f, 0.0f, TUFT_H * 0.8f, tuft, 5);
    }
}

// Drawn round the mover's own origin and committed to it, so the rock travels with it and its
// grass surface lies at the mover's origin.
void LevelIslands::_rock_under(Mover& m, float r) {
    if (MeshInstance* own = m.mesh.get()) own->set_visible(false);
    Props b = shapes(true);
    _isle_draw(b, glm::vec3(0.0f), r, m.color == C_GRASS ? C_GRASS : C_GRASS2);
    b.commit(m);
}

// The striped pole hangs on the pivot and turns with it. Without a pivot the sweeper keeps its own
// look.
void LevelIslands::_stripes(Sweeper& s) {
    Node3D* pivot = s.pivot.get();
    if (!pivot) return;
    if (MeshInstance* bar = first_mesh(*pivot)) bar->set_visible(false);
    if (s.with_post) {
        if (MeshInstance* post = first_mesh(s)) post->own_material().albedo = C_POST;
    }
    Props b = shapes(true);
    // For an arm of 4 the pole is 8 long in parts of 1, their feet at x = -4 to 3.
    const float len = 2.0f * s.arm_len;
    const float part = len / static_cast<float>(POLE_PARTS);
    // Each part a cylinder turned from up onto +x, its foot at the part's -x end.
    for (int k = 0; k < POLE_PARTS; ++k) {
        const float x0 = -s.arm_len + part * static_cast<float>(k);
        b.cyl({x0, 0.0f, 0.0f}, POLE_R, POLE_R, part, k % 2 == 0 ? RED : WHITE, 12, {0.0f, 0.0f, -0.5f * PI});
    }
    for (float side : SIDES_BOTH) b.sphere({side * s.arm_len, 0.0f, 0.0f}, BALL_R, RED, 10, 6);
    if (MeshInstance* pole = b.commit(*pivot)) pole->own_material().roughness = POLE_ROUGHNESS;
}
