// The look of the floor-is-lava room: each item's detailed mesh by its kind, and the room's story
// (windows, pictures, shelves of books, a floor lamp) with the world's ground and decor outside.
// Nothing here collides; every random draw is made even when the decor is switched off.
#include <array>
#include <cmath>

#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/party/lava/level_lava.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;

constexpr glm::vec4 WHITE{0.96f, 0.96f, 0.94f, 1.0f};
constexpr glm::vec4 LEG{0.42f, 0.28f, 0.16f, 1.0f};
constexpr glm::vec4 GOLD{0.95f, 0.78f, 0.3f, 1.0f};
constexpr glm::vec4 GLASS{0.7f, 0.88f, 1.0f, 1.0f};
constexpr glm::vec4 FRAME{0.95f, 0.93f, 0.9f, 1.0f};
constexpr glm::vec4 LAMP{0.2f, 0.2f, 0.22f, 1.0f};
constexpr glm::vec4 SHADE{1.0f, 0.9f, 0.65f, 1.0f};
constexpr std::array<glm::vec4, 4> BOOKS = {{
    {0.85f, 0.25f, 0.25f, 1.0f},
    {0.25f, 0.5f, 0.9f, 1.0f},
    {0.3f, 0.75f, 0.35f, 1.0f},
    {0.95f, 0.8f, 0.25f, 1.0f},
}};
// Indexed by wall in _wall_decor: entry 0 is the picture at -x, entry 1 the one at +x.
constexpr std::array<glm::vec4, 2> PAINT = {{{0.35f, 0.7f, 0.95f, 1.0f}, {0.95f, 0.55f, 0.35f, 1.0f}}};
constexpr int PIECES = 22;

// Four legs under a top at height `under` (local, the foot at y0).
void legs(Props& p, glm::vec3 size, float y0, float under, float r) {
    // A leg's axis stands r + 0.05 in from the edges of the top, so its outer side stays 5 cm
    // inside them. With r = 0.08 on a top 2 m wide, the axes are at x = -0.87 and +0.87.
    for (const float sx : {-1.0f, 1.0f}) {
        for (const float sz : {-1.0f, 1.0f}) {
            p.cyl({sx * (size.x * 0.5f - r - 0.05f), y0, sz * (size.z * 0.5f - r - 0.05f)}, r, r, under - y0, LEG, 6);
        }
    }
}

}  // namespace

// Picks the mesh by the item's kind; a kind that matches no branch becomes a plain box with a
// white band. Backs, arms and pillows rise above y1, so the drawn shape can be taller than
// it.size.
void LevelLava::_detail(Item& it, Props& p) const {
    // In the body's frame: the foot at y0, the top at y1.
    const glm::vec3 s = it.size;
    const float y0 = -s.y * 0.5f;
    const float y1 = s.y * 0.5f;
    const glm::vec4 c = it.col;
    const glm::vec4 dark = darkened(c, 0.25f);
    const std::string& k = it.kind;
    if (k == "canapea") {
        // The base stops 0.15 below y1 and the cushion fills that gap exactly. With s.y = 0.8 the
        // base spans -0.4 to 0.25 and the cushion 0.25 to 0.4, so the seat ends level with the top
        // of the item.
        p.box({0.0f, (y0 + y1 - 0.15f) * 0.5f, 0.0f}, {s.x, s.y - 0.15f, s.z}, dark);
        p.box({0.0f, y1 - 0.075f, 0.1f}, {s.x - 0.9f, 0.15f, s.z - 0.3f}, c);
        p.box({0.0f, y1 + 0.25f, -s.z * 0.5f + 0.2f}, {s.x, 0.5f, 0.4f}, dark);
        for (const float sx : {-1.0f, 1.0f}) p.box({sx * (s.x * 0.5f - 0.22f), y1 + 0.1f, 0.0f}, {0.44f, 0.2f, s.z}, c);
    } else if (k == "pat") {
        p.box({0.0f, (y0 + y1 - 0.3f) * 0.5f, 0.0f}, {s.x, s.y - 0.3f, s.z}, LEG);
        p.box({0.0f, y1 - 0.15f, 0.0f}, {s.x - 0.1f, 0.3f, s.z - 0.1f}, c);
        p.box({-s.x * 0.5f + 0.45f, y1 + 0.06f, 0.0f}, {0.6f, 0.12f, s.z * 0.6f}, WHITE);
        // The headboard starts at mid-height of the bed, y = 0, and ends 0.6 + s.y / 2 above y1.
        // With s.y = 0.6 it spans 0 to 1.2.
        p.box({-s.x * 0.5f - 0.05f, y1 + 0.3f, 0.0f}, {0.12f, s.y + 0.6f, s.z}, LEG);
    } else if (k == "masa") {
        p.box({0.0f, y1 - 0.05f, 0.0f}, {s.x, 0.1f, s.z}, c);
        // The legs end at y1 - 0.1, the underside of the 0.1 thick top; change both numbers
        // together.
        legs(p, s, y0, y1 - 0.1f, 0.08f);
        p.cyl({s.x * 0.2f, y1, s.z * 0.15f}, 0.1f, 0.12f, 0.16f, WHITE, 8);
    } else if (k == "scaun" || k == "taburet") {
        p.box({0.0f, y1 - 0.06f, 0.0f}, {s.x, 0.12f, s.z}, c);
        legs(p, s, y0, y1 - 0.12f, 0.07f);
        if (k == "scaun") p.box({0.0f, y1 + 0.4f, -s.z * 0.5f + 0.08f}, {s.x, 0.8f, 0.12f}, c);
    } else if (k == "dulap") {
        p.box({0.0f, 0.0f, 0.0f}, s, c);
        p.box({0.0f, 0.0f, s.z * 0.5f + 0.01f}, {0.04f, s.y - 0.2f, 0.02f}, dark);
        for (const float sx : {-1.0f, 1.0f}) p.sphere({sx * 0.18f, 0.0f, s.z * 0.5f + 0.05f}, 0.07f, GOLD, 6, 4);
    } else if (k == "perna") {
        const float r = std::max(s.x, s.z) * 0.5f;
        // The scale turns the sphere into an ellipsoid that fills s. For s = (1.2, 0.4, 0.8), r is
        // 0.6 and the scale (1, 0.33, 0.67), giving half extents 0.6, 0.2 and 0.4.
        p.sphere({0.0f, 0.0f, 0.0f}, r, c, 12, 7, {s.x / (2.0f * r), s.y / (2.0f * r), s.z / (2.0f * r)});
    } else {
        p.box({0.0f, 0.0f, 0.0f}, s, c);
        // The band is 2 cm wider than the body, so it stands 1 cm proud on the four sides instead
        // of sharing their planes.
        p.box({0.0f, y1 * 0.2f, 0.0f}, {s.x + 0.02f, 0.18f, s.z + 0.02f}, WHITE);
        if (k == "fotoliu") p.box({0.0f, y1 + 0.35f, -s.z * 0.5f + 0.2f}, {s.x, 0.7f, 0.4f}, dark);
    }
}

void LevelLava::_story() {
    dressing::still_scenery(*this, props(), props(), [&](Props& p, Props& glow) {
        _wall_decor(p, glow);
        // A floor lamp in the front corner.
        const glm::vec3 lamp{HX - 1.4f, 0.0f, HZ - 1.4f};
        p.cyl(lamp, 0.35f, 0.3f, 0.08f, LAMP, 10);
        p.cyl(lamp, 0.05f, 0.05f, 2.4f, LAMP, 6);
        p.cyl(lamp + glm::vec3(0.0f, 2.3f, 0.0f), 0.45f, 0.25f, 0.5f, SHADE, 10);
        // The bulb reaches down to 2.19, below the shade's lower rim at 2.3, so its glow shows
        // from beneath.
        glow.sphere(lamp + glm::vec3(0.0f, 2.35f, 0.0f), 0.16f, SHADE, 6, 4);
        // Outside: the world's ground in a chequerboard of 10 m tiles.
        const ThemeColors& t = Themes::pick(v);
        for (int i = 0; i < 6; ++i) {
            for (int j = 0; j < 6; ++j) {
                // Tile centres run from -25 to 25, so the six by six grid covers -30 to 30 on both
                // axes.
                const float x = -25.0f + 10.0f * static_cast<float>(i);
                const float z = -25.0f + 10.0f * static_cast<float>(j);
                // The test looks at the tile's centre, not its edges, so a drawn tile can reach 5
                // m back toward the room. Its top is at y = -0.05, just under the level the lamp
                // stands on.
                if (std::abs(x) < HX + 2.0f && std::abs(z) < HZ + 2.0f) continue;
                p.box({x, -0.1f, z}, {10.0f, 0.1f, 10.0f}, (i + j) % 2 == 0 ? t.ground : darkened(t.ground, 0.08f));
            }
        }
        Themes::scatter(p, glow, v, HX + 1.0f, HZ + 1.0f, rng, PIECES, 2.5f, 10.0f);
    });
}

void LevelLava::_wall_decor(Props& p, Props& glow) const {
    // Three windows in the back wall.
    const float back = -HZ + 0.02f;
    for (int i = -1; i <= 1; ++i) {
        const float x = static_cast<float>(i) * HX * 0.55f;
        // Frame, pane and bar are centred 4, 8 and 11 cm in front of back, so the front of each
        // layer stands clear of the one behind it.
        p.box({x, 2.3f, back + 0.04f}, {2.6f, 1.8f, 0.06f}, FRAME);
        glow.box({x, 2.3f, back + 0.08f}, {2.3f, 1.5f, 0.04f}, GLASS);
        p.box({x, 2.3f, back + 0.11f}, {0.08f, 1.5f, 0.04f}, FRAME);
    }
    // On each side wall a framed picture and a shelf of four books.
    for (const float sx : {-1.0f, 1.0f}) {
        const float x = sx * (HX - 0.05f);
        const glm::vec4 paint = PAINT[sx < 0.0f ? 0 : 1];
        p.box({x, 2.4f, -HZ * 0.3f}, {0.06f, 1.4f, 2.0f}, GOLD);
        // Subtracting sx * offset moves a part into the room on either wall. The canvas is 0.25
        // smaller than the frame both ways, which leaves a gold border 0.125 wide.
        p.box({x - sx * 0.04f, 2.4f, -HZ * 0.3f}, {0.04f, 1.15f, 1.75f}, paint);
        p.sphere({x - sx * 0.07f, 2.55f, -HZ * 0.3f + 0.3f}, 0.25f, lightened(paint, 0.4f), 8, 5, {0.2f, 1.0f, 1.0f});
        const float shelf_z = HZ * 0.35f;
        p.box({x - sx * 0.2f, 1.9f, shelf_z}, {0.4f, 0.06f, 1.6f}, LEG);
        for (int b = 0; b < 4; ++b) {
            const float h = 0.38f + 0.06f * static_cast<float>(b % 2);
            // 1.93 is the top of the shelf, 1.9 plus half its 0.06 thickness, and adding h / 2
            // stands books of both heights on it. Their centres lie at -0.5, -0.2, 0.1 and 0.4
            // from the shelf's middle, 0.1 apart at the sides.
            p.box({x - sx * 0.2f, 1.93f + h * 0.5f, shelf_z - 0.5f + 0.3f * static_cast<float>(b)}, {0.3f, h, 0.2f},
                  BOOKS[static_cast<size_t>(b)]);
        }
    }
}
