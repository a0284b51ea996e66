// The haunted castle's scenery: graveyard hills, lanterns, the witch's corner, the castle and the
// moon, bats and ghosts, and the castle style of the floors and bridges. Nothing here collides;
// every draw happens even with the decor off, so the peers' generators stay in step.
#include <array>
#include <cmath>

#include "engine/render/mesh_instance.h"
#include "kit/anim.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/halloween/level_halloween.h"

namespace {

using prop_kit::darkened;
using prop_kit::PI;

constexpr std::array<glm::vec4, 4> FLAGS = {{
    {0.42f, 0.4f, 0.46f, 1.0f}, {0.48f, 0.46f, 0.52f, 1.0f}, {0.38f, 0.36f, 0.42f, 1.0f}, {0.52f, 0.5f, 0.56f, 1.0f},
}};
constexpr glm::vec4 HILL{0.22f, 0.24f, 0.22f, 1.0f};
constexpr glm::vec4 GLOW{1.0f, 0.75f, 0.25f, 1.0f};
constexpr glm::vec4 SLIME{0.2f, 0.45f, 0.2f, 1.0f};
constexpr glm::vec4 SLIME_GLOW{0.55f, 1.0f, 0.4f, 1.0f};
constexpr glm::vec4 IRON{0.15f, 0.14f, 0.17f, 1.0f};
constexpr glm::vec4 BANNER{0.45f, 0.2f, 0.6f, 1.0f};
constexpr glm::vec4 ROOF{0.4f, 0.2f, 0.55f, 1.0f};
constexpr glm::vec4 MOON{1.0f, 0.97f, 0.82f, 1.0f};
constexpr glm::vec4 BREW{0.5f, 1.0f, 0.35f, 1.0f};

// Rows stand 11 apart, so the last one is at z -1 - 11 * 21 = -232, beside the finish floor.
constexpr int GRAVE_ROWS = 22;
constexpr int BAT_FLOCKS = 5;
constexpr int GHOSTS = 9;

}  // namespace

// Static scenery is gathered into two batches, p for plain parts and g mainly for glowing ones,
// and each is committed once after the helpers have filled it. The creatures follow separately
// because they hang on animated nodes of their own.
void LevelHalloween::_story() {
    Props p = props();
    Props g = props();
    _castle_style(p, g);
    _graves(p, g);
    _castle(p, g);
    p.commit(*this);
    g.commit(*this, true);
    _creatures();
    snow(SLIME_GLOW, 60, 0.1f, 0.4f);
}

// Dresses whatever build() recorded in floors, so it has to run after the last _floor call.
// Bridges get strips, torch posts and a pool; other floors get paving, and the walled ones
// railings and a banner too.
void LevelHalloween::_castle_style(Props& p, Props& g) const {
    int span = 0;
    for (const Floor& f : floors) {
        const float zc = (f.z0 + f.z1) * 0.5f;
        const float len = std::abs(f.z1 - f.z0);
        if (!f.bridge) pave(p, f.z0, f.z1, f.top, f.width, FLAGS, 1.6f);
        if (f.bridge) {
            // Twelve strips sit at the middle of equal sections, so on a 24-long bridge they are 2
            // apart, the first 1 unit in. They lie 0.4 narrower than the deck.
            for (int i = 0; i < 12; ++i)
                p.box({0.0f, f.top + 0.01f, f.z0 - len * (static_cast<float>(i) + 0.5f) / 12.0f},
                      {f.width - 0.4f, 0.03f, 0.12f}, darkened(C_STONE, 0.35f));
            // Post pairs keep 2 units from both ends and share the rest evenly: on a 24-long
            // bridge they stand 2, 8.67, 15.33 and 22 in.
            for (int i = 0; i < 4; ++i) {
                const float z = f.z0 - 2.0f - (len - 4.0f) * static_cast<float>(i) / 3.0f;
                for (float side : SIDES_BOTH) {
                    // The posts start 1 below the deck and are 3.2 tall, so their tops, where the
                    // torches sit, are 2.2 above it.
                    const glm::vec3 base{side * (f.width * 0.5f + 0.4f), f.top - 1.0f, z};
                    p.box(base + glm::vec3(0.0f, 1.6f, 0.0f), {0.6f, 3.2f, 0.6f}, C_STONE);
                    p.torch(base + glm::vec3(0.0f, 3.2f, 0.0f), 0.8f, &g);
                }
            }
            // The slime pool below the bridge.
            p.box({0.0f, f.top - 6.0f, zc}, {26.0f, 0.2f, 26.0f}, SLIME);
            for (int i = 0; i < 6; ++i) {
                // Steps of 1.05 radians are about 60 degrees, so six blobs make one turn. Their x
                // reach grows from 4 to 9 and z reaches 8, inside the pool's half width of 13.
                const float a = static_cast<float>(i) * 1.05f;
                g.sphere({std::cos(a) * (4.0f + static_cast<float>(i)), f.top - 5.85f, zc + std::sin(a) * 8.0f}, 0.4f,
                         SLIME_GLOW, 6, 4, {1.0f, 0.5f, 1.0f});
            }
            continue;
        }
        if (!f.walls) continue;
        // Iron railings with spiked posts every metre, on the side walls.
        const float half = f.width * 0.5f + 0.25f;
        for (float side : SIDES_BOTH) {
            const float x = side * half;
            // The small margin keeps the post at the far end when len comes out a hair short. A
            // floor 16 long gets 17 posts per side.
            for (float d = 0.0f; d <= len + 0.01f; d += 1.0f) {
                const float z = f.z0 - d;
                // The post runs from 1.0 to 1.9 above the floor, and the spike starts exactly
                // where it ends.
                p.box({x, f.top + 1.45f, z}, {0.07f, 0.9f, 0.07f}, IRON);
                p.cyl({x, f.top + 1.9f, z}, 0.06f, 0.0f, 0.2f, IRON, 4);
            }
            p.box({x, f.top + 1.8f, zc}, {0.05f, 0.05f, len}, IRON);
            p.box({x, f.top + 1.2f, zc}, {0.05f, 0.05f, len}, IRON);
        }
        // Banners swap sides from one walled floor to the next. The counter skips bridges and open
        // floors, so these do not disturb the alternation.
        const float side = span % 2 == 0 ? -1.0f : 1.0f;
        banner(p, {side * (half + 0.5f), f.top, zc}, side, BANNER, C_PUMPKIN, IRON, 5.0f);
        ++span;
    }
}

void LevelHalloween::_lantern(Props& p, Props& g, glm::vec3 pos, float s, float yaw) const {
    p.pumpkin(pos, s, C_PUMPKIN);
    // Yaw 0 looks towards positive z, and a quarter turn towards positive x. The across vector is
    // level and at right angles to it, so eyes and mouth stay on the front at any yaw.
    const glm::vec3 face{std::sin(yaw), 0.0f, std::cos(yaw)};
    const glm::vec3 across{face.z, 0.0f, -face.x};
    const glm::vec3 front = pos + glm::vec3(0.0f, s, 0.0f) + face * (s * 0.92f);
    // The eighth of a turn about the last axis stands the square eyes on their corners. Their size
    // and place scale with s.
    for (float e : {-1.0f, 1.0f})
        g.box(front + across * (e * 0.35f * s) + glm::vec3(0.0f, 0.2f * s, 0.0f), glm::vec3(0.22f * s),
              GLOW, {0.0f, yaw, PI * 0.25f});
    g.box(front - glm::vec3(0.0f, 0.3f * s, 0.0f), {0.6f * s, 0.14f * s, 0.14f * s}, GLOW, {0.0f, yaw, 0.0f});
}

// The random draws happen in a fixed order of rows, sides and cases. Adding, removing or
// reordering one shifts the values of those that follow, so it must be the same on all peers.
void LevelHalloween::_graves(Props& p, Props& g) const {
    for (int row = 0; row < GRAVE_ROWS; ++row) {
        const float z = -1.0f - 11.0f * static_cast<float>(row);
        const float top = _hgt(z) - 0.8f;
        int k = 0;
        for (float side : SIDES_BOTH) {
            const float x = side * _rand(12.0f, 14.5f);
            // The hill rises from the ground at -14, so its height is top + 14; a top of 4.2 needs
            // 18.2.
            p.hill({x, -14.0f, z}, 4.0f, top + 14.0f, HILL);
            // Counting k up per side gives the two sides of a row different scenery: in row 0 the
            // first gets a dead tree and the second three tombstones.
            switch ((row + k++) % 3) {
                case 0: p.dead_tree({x, top, z}, _rand(3.0f, 4.5f)); break;
                case 1:
                    for (int t = 0; t < 3; ++t)
                        p.tombstone({x - 1.0f + static_cast<float>(t), top, z + 0.6f * static_cast<float>(t - 1)},
                                    0.8f, -side * PI * 0.5f, _rand(-0.2f, 0.2f));
                    break;
                default:
                    _lantern(p, g, {x, top, z}, 0.6f, -side * PI * 0.5f);
                    p.dead_tree({x + side * 1.2f, top, z - 0.8f}, 1.8f);
                    break;
            }
        }
    }
    for (int i = 0; i < 6; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        p.tombstone({side * 7.4f, 1.0f, 1.5f - 5.0f * static_cast<float>(i / 2)}, 0.5f, -side * PI * 0.5f);
    }
    struct Lamp {
        glm::vec3 pos;
        float yaw;
    };
    // These are world positions, not lap offsets. The last pair repeats the landing's pair one lap
    // on, -63 - 104 = -167 and 5 higher, so it must be moved by hand if LAP changes. Lamps at the
    // sides have a yaw that turns them towards the track.
    static constexpr std::array<Lamp, 8> LAMPS = {{
        {{-6.8f, 0.0f, -13.0f}, 0.0f},  {{6.8f, 0.0f, -13.0f}, 0.0f},    {{-6.2f, 5.0f, -63.0f}, PI * 0.5f},
        {{6.2f, 5.0f, -69.0f}, -PI * 0.5f}, {{-5.2f, 5.0f, -117.0f}, PI * 0.5f}, {{5.2f, 5.0f, -117.0f}, -PI * 0.5f},
        {{-6.2f, 10.0f, -167.0f}, PI * 0.5f}, {{6.2f, 10.0f, -173.0f}, -PI * 0.5f},
    }};
    for (const Lamp& l : LAMPS) _lantern(p, g, l.pos, 0.45f, l.yaw);
    // The witch's corner on a hill left of the first landing.
    const glm::vec3 w{-16.0f, 5.2f, -66.0f};
    p.hill({w.x, -14.0f, w.z}, 5.0f, w.y + 14.0f, HILL);
    p.cauldron(w, 1.0f, &g);
    g.cyl(w + glm::vec3(0.0f, 0.9f, 0.0f), 0.55f, 0.55f, 0.06f, BREW, 10);
    p.witch_hat(w + glm::vec3(1.4f, 0.0f, 0.8f), 0.8f);
    // A slanted stick with a cone around its foot, wide end down, forms the broom.
    p.segment(w + glm::vec3(-1.2f, 0.0f, 1.0f), w + glm::vec3(-0.8f, 1.6f, 1.2f), 0.05f, {0.5f, 0.35f, 0.2f, 1.0f});
    p.cyl(w + glm::vec3(-1.25f, 0.0f, 0.98f), 0.18f, 0.05f, 0.45f, {0.8f, 0.65f, 0.3f, 1.0f}, 6);
}

// Stands behind the finish: the main block's front is at z -263, 15 beyond the last floor's end at
// -248. It rises from the ground at -14 to height 18, and the towers go higher.
void LevelHalloween::_castle(Props& p, Props& g) const {
    const float z = -268.0f;
    const float base = -14.0f;
    p.box({0.0f, base + 16.0f, z}, {26.0f, 32.0f, 10.0f}, C_STONE);
    struct Tower {
        float x, h;
    };
    for (const Tower& t : {Tower{-14.0f, 34.0f}, Tower{0.0f, 40.0f}, Tower{14.0f, 34.0f}}) {
        p.cyl({t.x, base, z + 2.0f}, 3.6f, 3.4f, t.h, darkened(C_STONE, 0.08f), 12);
        p.cyl({t.x, base + t.h, z + 2.0f}, 4.2f, 0.0f, 7.0f, ROOF, 12);
        for (int i = 0; i < 3; ++i)
            g.box({t.x, base + t.h - 4.0f - 7.0f * static_cast<float>(i), z + 5.45f}, {0.9f, 1.5f, 0.1f}, GLOW);
    }
    // Six windows run from x -10 to 10 in steps of 4. Centred 0.05 in front of the wall, they
    // stick out enough not to be swallowed by it.
    for (int i = 0; i < 6; ++i)
        g.box({-10.0f + 4.0f * static_cast<float>(i), base + 24.0f, z + 5.05f}, {1.2f, 2.0f, 0.1f}, GLOW);
    g.sphere({32.0f, 42.0f, z - 20.0f}, 9.0f, MOON, 16, 10);
}

void LevelHalloween::_creatures() {
    for (int f = 0; f < BAT_FLOCKS; ++f) {
        const float dir = f % 2 == 0 ? 1.0f : -1.0f;
        Anim* a = anim({0.0f, 24.0f + 2.0f * static_cast<float>(f), -20.0f - 50.0f * static_cast<float>(f)},
                       {0.0f, 0.7f * dir, 0.0f});
        Props b = props();
        // Four bats stand a quarter turn apart, 9 from the flock's centre, with every second one
        // half a unit higher. They are committed to the flock's node, so they move with it as one
        // group.
        for (int i = 0; i < 4; ++i) {
            const float ang = PI * 0.5f * static_cast<float>(i);
            b.bat({std::cos(ang) * 9.0f, 0.5f * static_cast<float>(i % 2), std::sin(ang) * 9.0f}, 1.2f, -ang);
        }
        b.commit(*a);
    }
    for (int i = 0; i < GHOSTS; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        // Ghosts are 27 apart, from z -8 to -224. Their height comes from _hgt at that z, so they
        // follow the climb of the course.
        const float z = -8.0f - 27.0f * static_cast<float>(i);
        Anim* a = anim({side * 10.5f, _hgt(z) + 2.5f, z}, {0.0f, 0.3f, 0.0f}, 0.5f, 0.8f);
        Props gp = props();
        // The alpha of 0.75 goes together with the transparent flag set on the mesh's own material
        // below.
        gp.ghost(glm::vec3(0.0f), 1.0f, 0.0f, {C_GHOST.r, C_GHOST.g, C_GHOST.b, 0.75f});
        // Drawn three quarters opaque.
        if (MeshInstance* m = gp.commit(*a, true)) m->own_material().transparent = true;
    }
}
