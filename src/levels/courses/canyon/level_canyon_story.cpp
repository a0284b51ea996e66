// The canyon's scenery: cliffs and mesas, fences with banners, paving, volcanoes, bones, a dragon
// and embers. Nothing here collides; every draw happens even with the decor off, so the geyser
// timings drawn after the cliffs agree on every peer.
#include <array>
#include <cmath>

#include "kit/anim.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/canyon/level_canyon.h"

namespace {

using prop_kit::darkened;
using prop_kit::PI;

constexpr int CLIFFS = 16;
// Sixteen sections of 20 run from z = 4 to -316, past the end of the last floor at -294.
constexpr float CLIFF_EVERY = 20.0f;
// Deeper than the spacing by 0.8, so neighbouring sections overlap and leave no slit between them.
constexpr float CLIFF_DEPTH = 20.8f;
constexpr float CLIFF_FOOT = -4.0f;
constexpr int MESA_PAIRS = 10;
constexpr float PAVE_TILE = 1.9f;
// Uses the same 0.25 margin outside the edge as _fences, which keeps slope fences in line with
// those of full-width floors.
constexpr float FENCE_HALF = LevelCanyon::WIDTH * 0.5f + 0.25f;
constexpr glm::vec4 CACTUS{0.35f, 0.6f, 0.3f, 1.0f};
constexpr glm::vec4 DARK_ROCK{0.35f, 0.25f, 0.22f, 1.0f};
constexpr glm::vec4 SMOKE{0.2f, 0.18f, 0.18f, 1.0f};
constexpr glm::vec4 GLOW{1.0f, 0.5f, 0.12f, 1.0f};
constexpr glm::vec4 BONE{0.95f, 0.92f, 0.82f, 1.0f};
constexpr glm::vec4 DRAGON{0.8f, 0.15f, 0.12f, 1.0f};
constexpr glm::vec4 EMBER{1.0f, 0.55f, 0.15f, 1.0f};

}  // namespace

// Each cliff takes ten values: height, position, width, five layer widths and two cactus sizes.
// Each mesa takes three. Adding, removing or reordering a draw here changes the geyser timings
// that come later.
void LevelCanyon::_canyon_walls() {
    Props p = props();
    for (int k = 0; k < CLIFFS; ++k) {
        const float z = 4.0f - CLIFF_EVERY * static_cast<float>(k);
        for (float side : SIDES_BOTH) {
            // From k = 7, at z = -136, cliffs are 6 taller to match the height the course has
            // gained by the second lap.
            const float h = _rand(10.0f, 16.0f) + (k >= 7 ? 6.0f : 0.0f);
            const float x = side * _rand(11.5f, 13.0f);
            const float w = _rand(5.0f, 7.0f);
            const float layer = h / 5.0f;
            for (int s = 0; s < 5; ++s) {
                const float sw = w + _rand(-0.5f, 0.7f) - 0.15f * static_cast<float>(s);
                // The y given is the middle of the layer, hence the added half. With h = 15 each
                // layer is 3 thick, the first centred on -2.5 and the last ending at 11.
                const float y = CLIFF_FOOT + layer * (static_cast<float>(s) + 0.5f);
                // The shift keeps the outer faces flush and leaves the side toward the track
                // ragged. With w = 6 and sw = 5.5 the centre moves out by 0.25: the outer face
                // stays 3 from x while the inner one is 2.5 from it.
                p.box({x + side * 0.5f * (w - sw), y, z - CLIFF_EVERY * 0.5f}, {sw, layer, CLIFF_DEPTH},
                      STRATA[static_cast<size_t>(k + s) % STRATA.size()]);
            }
            // Inner face for the undisturbed width w. The rocks are set slightly nearer the track
            // than this, at the cliff's foot.
            const float inner = x - side * w * 0.5f;
            p.sphere({inner - side * 0.6f, -3.4f, z - 6.0f}, 1.0f, DARK_ROCK, 7, 4);
            p.sphere({inner - side * 0.4f, -3.6f, z - 14.0f}, 0.7f, DARK_ROCK, 7, 4);
            const float top = CLIFF_FOOT + h;
            p.cactus({x, top, z - 5.0f}, _rand(1.8f, 3.2f), CACTUS);
            p.cactus({x + side * 1.2f, top, z - 15.0f}, _rand(1.8f, 3.2f), CACTUS);
        }
    }
    for (int k = 0; k < MESA_PAIRS; ++k) {
        for (float side : SIDES_BOTH) {
            const float x = side * _rand(26.0f, 38.0f);
            const float h = _rand(14.0f, 26.0f);
            const float r = _rand(6.0f, 10.0f);
            const float z = 10.0f - 32.0f * static_cast<float>(k);
            for (int s = 0; s < 4; ++s) {
                const float fs = static_cast<float>(s);
                // Each piece's top radius equals the next one's bottom radius, so the four form
                // one smooth taper: r = 10 goes 10, 9.4, 8.8, 8.2, 7.6. Only the colour changes at
                // the joints.
                p.cyl({x, -4.0f + h * 0.25f * fs, z}, r * (1.0f - 0.06f * fs), r * (0.94f - 0.06f * fs), h * 0.25f,
                      STRATA[static_cast<size_t>(k + s) % STRATA.size()], 12);
            }
        }
    }
    p.commit(*this);
}

// Needs the finished lists of floors and slopes. The volcanoes and bones add to the shared
// batches, so they must come before the commits, while the dragon and the smoke have batches of
// their own.
void LevelCanyon::_story() {
    Props p = props();
    Props g = props();
    for (const Floor& f : floors) {
        if (f.paved) pave(p, f.z0, f.z1, f.top, f.width, PAVE, PAVE_TILE);
    }
    _fences(p, floors);
    for (const Slope& s : slopes) {
        fence(p, s.z0, s.z1, s.y0 + 1.0f, s.y1 + 1.0f, FENCE_HALF, C_WOOD2, C_WOOD);
        const bool left = static_cast<int>(std::abs(s.z0) / 10.0f) % 2 == 0;
        _banner(p, {left ? -FENCE_HALF : FENCE_HALF, (s.y0 + s.y1) * 0.5f + 1.0f, (s.z0 + s.z1) * 0.5f},
                left ? -1.0f : 1.0f);
    }
    // Cacti and boulders at lava level beside each lap's stepping rocks.
    for (float o : {0.0f, -LAP}) {
        for (int i = 0; i < 3; ++i) {
            // Cacti go left, right, left, and each boulder lies on the opposite side 3 further on.
            // In the first lap the cacti stand at z = -116, -123 and -130.
            const float side = i % 2 == 0 ? -1.0f : 1.0f;
            const float z = o - 116.0f - 7.0f * static_cast<float>(i);
            p.cactus({side * 8.0f, -3.5f, z}, 2.2f + 0.4f * static_cast<float>(i), CACTUS);
            p.sphere({-side * 7.5f, -3.3f, z - 3.0f}, 0.9f, DARK_ROCK, 7, 4);
        }
    }
    _volcanoes(p, g);
    _bones(p);
    p.commit(*this);
    g.commit(*this, true);
    _dragon();
    snow(EMBER, 90, 0.15f, -1.2f);
}

void LevelCanyon::_fences(Props& p, std::span<const Floor> spans) const {
    for (const Floor& f : spans) {
        const float half = f.width * 0.5f + 0.25f;
        fence(p, f.z0, f.z1, f.top + 1.0f, f.top + 1.0f, half, C_WOOD2, C_WOOD);
        // The tens of z0 choose the side, with no random draw: -48 gives 4, which is even, so
        // left; -58 gives 5, so right. The sign of face must agree with the side, because it also
        // sets the direction of the banner's offset.
        const bool left = static_cast<int>(std::abs(f.z0) / 10.0f) % 2 == 0;
        _banner(p, {left ? -half : half, f.top + 1.0f, (f.z0 + f.z1) * 0.5f}, left ? -1.0f : 1.0f);
    }
}

void LevelCanyon::_banner(Props& p, glm::vec3 pos, float face) const {
    // The cloth hangs outward, away from the track.
    banner(p, pos + glm::vec3(face * 0.3f, 0.0f, 0.0f), face, C_BANNER, C_GOLD, C_WOOD2, 6.0f);
}

void LevelCanyon::_volcanoes(Props& p, Props& g) {
    struct Volcano {
        glm::vec3 pos;
        float r, h;
    };
    static constexpr std::array<Volcano, 3> VOLCANOES = {{
        {{-38.0f, -3.5f, -115.0f}, 22.0f, 30.0f},
        {{42.0f, -3.5f, -40.0f}, 14.0f, 18.0f},
        {{40.0f, -3.5f, -230.0f}, 16.0f, 22.0f},
    }};
    for (const Volcano& v : VOLCANOES) {
        // The glowing disc is only 0.9 of the crater's radius, so it stays inside the rim. For r =
        // 22 that is 4.36 within 4.84.
        const float crater = v.r * 0.22f;
        p.cyl(v.pos, v.r, crater, v.h, darkened(STRATA[1], 0.25f), 14);
        g.cyl(v.pos + glm::vec3(0.0f, v.h, 0.0f), crater * 0.9f, crater * 0.9f, 0.1f, GLOW, 14);
    }
    // The largest one pours four lava streams and smokes.
    const Volcano& big = VOLCANOES[0];
    for (int i = 0; i < 4; ++i) {
        // Puts the streams at 45, 135, 225 and 315 degrees.
        const float a = PI * 0.25f + PI * 0.5f * static_cast<float>(i);
        const glm::vec3 top = big.pos + glm::vec3(std::cos(a) * big.r * 0.2f, big.h, std::sin(a) * big.r * 0.2f);
        const glm::vec3 foot =
            big.pos + glm::vec3(std::cos(a) * big.r * 0.85f, big.h * 0.12f, std::sin(a) * big.r * 0.85f);
        g.segment(top, foot, 0.7f, GLOW);
    }
    Anim* smoke = anim(big.pos + glm::vec3(0.0f, big.h + 3.0f, 0.0f), {0.0f, 0.2f, 0.0f}, 1.0f);
    Props s = props();
    for (int i = 0; i < 5; ++i) {
        const float fi = static_cast<float>(i);
        // Positions are relative to the smoke's node, 3 above the crater. Puffs grow from 2 to 4
        // in radius and rise by only 2.4 each, so they overlap into one column, and the sine and
        // cosine wind it around the axis.
        s.sphere({std::sin(fi * 1.7f) * 1.5f, 2.4f * fi, std::cos(fi * 1.7f) * 1.5f}, 2.0f + 0.5f * fi, SMOKE, 8, 5);
    }
    s.commit(*smoke);
}

void LevelCanyon::_bones(Props& p) const {
    p.skull({-13.0f, 8.2f, -36.0f}, 1.2f, PI * 0.5f);
    p.skull({13.5f, 16.0f, -196.0f}, 1.4f, -PI * 0.5f);
    // A rib cage of bones beside the left wall near the geyser field.
    const glm::vec3 base{-9.2f, 6.0f, -60.0f};
    p.segment(base + glm::vec3(0.0f, 0.3f, 1.8f), base + glm::vec3(0.0f, 0.3f, -1.8f), 0.12f, BONE);
    for (int i = 0; i < 5; ++i) {
        // Five pairs of ribs from 1.4 to -1.4, inside the 3.6-long spine.
        const float z = 1.4f - 0.7f * static_cast<float>(i);
        for (float s : {-1.0f, 1.0f})
            p.segment(base + glm::vec3(0.0f, 0.3f, z), base + glm::vec3(s * 0.7f, 1.3f, z), 0.08f, BONE);
    }
}

void LevelCanyon::_dragon() {
    Anim* circle = anim({0.0f, 22.0f, -80.0f}, {0.0f, 0.35f, 0.0f});
    Props d = props();
    // Flying tangent to its circle of 30 m.
    const glm::vec3 c{30.0f, 0.0f, 0.0f};
    d.sphere(c, 1.4f, DRAGON, 10, 6, {1.0f, 0.8f, 2.0f});
    d.sphere(c + glm::vec3(0.0f, 0.9f, -3.0f), 0.7f, DRAGON, 8, 5, {0.8f, 0.8f, 1.3f});
    d.segment(c + glm::vec3(0.0f, 0.3f, -1.6f), c + glm::vec3(0.0f, 0.9f, -2.6f), 0.45f, DRAGON);
    d.segment(c + glm::vec3(0.0f, 0.0f, 2.2f), c + glm::vec3(0.0f, -0.4f, 5.0f), 0.3f, darkened(DRAGON, 0.2f));
    for (float s : {-1.0f, 1.0f})
        d.box(c + glm::vec3(s * 2.6f, 0.4f, -0.2f), {4.0f, 0.12f, 2.2f}, darkened(DRAGON, 0.15f),
              {0.0f, 0.0f, s * 0.25f});
    d.commit(*circle);
}
