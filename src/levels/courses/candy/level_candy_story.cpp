// The land of sweets: layer cakes with their treats beside the track, gummy bears, a giant cake
// beyond the finish, biscuit paving with chocolate chips and cream ropes, striped bridges,
// floating donuts and falling sprinkles. Nothing here collides; every draw happens even with the
// decor off, so the peers' generators stay in step.
#include <array>
#include <cmath>

#include "engine/core/random.h"
#include "kit/anim.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/candy/level_candy.h"

namespace {

using prop_kit::darkened;
using prop_kit::lightened;
using prop_kit::PI;

// Shared foot level of the layer cakes, the bears and the giant cake, so they all rise from one
// plane. A 13-high layer cake therefore tops out at y = -1.
constexpr float BASE = -14.0f;
// Pairs stand 11 apart in z, with the two cakes of a pair staggered by 3 either way. The last pair
// (k = 22) is centred on 2 - 242 = -240, at -237 and -243, so the row ends around the finish line.
// Raising the count adds one random draw per extra cake and shifts each later draw.
constexpr int CAKE_PAIRS = 23;
constexpr glm::vec4 CREAM_LAYER{1.0f, 0.92f, 0.85f, 1.0f};
constexpr glm::vec4 CHOC_LAYER{0.62f, 0.4f, 0.26f, 1.0f};
constexpr glm::vec4 BIG_PINK{1.0f, 0.75f, 0.82f, 1.0f};
constexpr glm::vec4 BIG_CHOC{0.6f, 0.4f, 0.25f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 CHIP{0.3f, 0.16f, 0.08f, 1.0f};
constexpr glm::vec4 STRIPE{1.0f, 0.6f, 0.75f, 1.0f};
constexpr glm::vec4 FLAME{1.0f, 0.75f, 0.3f, 1.0f};

struct Bear {
    glm::vec3 at;
    size_t color;
};
constexpr std::array<Bear, 4> BEARS = {{
    {{-20.0f, BASE, -40.0f}, 0},
    {{21.0f, BASE, -85.0f}, 2},
    {{-22.0f, BASE, -130.0f}, 3},
    {{21.0f, BASE, -185.0f}, 1},
}};

// Takes exactly one value from the generator per call. Without a generator it returns the middle
// of the range, so draw(rng, 12.0, 15.0) gives 13.5 and the scenery is still laid out, only
// without variation.
float draw(Random* rng, double a, double b) {
    return rng ? static_cast<float>(rng->randf_range(a, b)) : static_cast<float>(0.5 * (a + b));
}

}  // namespace

// Adds all the static pieces to two batches and commits them once they are full; g holds the
// flames and whatever the gingerbread puts in it. _candy_style reads _walled, so the walled floors
// must be recorded before this runs. Cakes, floor decoration and donuts draw from one generator in
// this order, and swapping the calls would give each of them different values.
void LevelCandy::_story() {
    Random* rng = context().rng;
    Props p = props();
    Props g = props();
    for (int k = 0; k < CAKE_PAIRS; ++k) {
        for (float s : SIDES_BOTH) {
            // The nearest centre is 12 from the middle line. With a radius of 4 and 0.08 of
            // frosting, a cake comes no closer than 7.92.
            const float x = s * draw(rng, 12.0, 15.0);
            const glm::vec3 c{x, BASE, 2.0f - 11.0f * static_cast<float>(k) + 3.0f * s};
            _cake(p, c, 4.0f, 13.0f, lightened(CANDY[static_cast<size_t>((k + 2) % 5)], 0.35f));
            // The 13 added here must equal the cake height passed above, or the treat floats or
            // sinks. The side shifts the kind by one so a pair never matches: k = 0 gives kinds 0
            // and 1, and k = 4 gives 4 and 0.
            _treat(p, g, c + glm::vec3(0.0f, 13.0f, 0.0f), (k + (s > 0.0f ? 1 : 0)) % 5);
        }
    }
    for (const Bear& b : BEARS) _gummy_bear(p, b.at, CANDY[b.color]);
    _big_cake(p, g);
    _candy_style(p);
    p.commit(*this);
    g.commit(*this, true);
    _donuts();
    snow(lightened(CANDY[0], 0.3f), 70, 0.1f, 1.0f);
}

void LevelCandy::_cake(Props& p, glm::vec3 c, float r, float h, glm::vec4 layer) const {
    const std::array<glm::vec4, 3> colors = {CREAM_LAYER, layer, CHOC_LAYER};
    const float part = h / 3.0f;
    for (int i = 0; i < 3; ++i) {
        // Each tier is 6 percent of r narrower than the one below: for r = 4 the radii are 4, 3.76
        // and 3.52.
        const float ri = r * (1.0f - 0.06f * static_cast<float>(i));
        const glm::vec3 base = c + glm::vec3(0.0f, part * static_cast<float>(i), 0.0f);
        p.cyl(base, ri, ri, part, colors[static_cast<size_t>(i)], 16);
        const glm::vec3 top = base + glm::vec3(0.0f, part, 0.0f);
        // The frosting band starts 0.35 below the tier's top and is 0.3 tall, so it ends 0.05
        // short of the top. Being 0.08 wider than the tier, it stands out from the side instead of
        // sharing its surface.
        p.cyl(top - glm::vec3(0.0f, 0.35f, 0.0f), ri + 0.08f, ri + 0.08f, 0.3f, C_FROST, 16);
        for (int d = 0; d < 8; ++d) {
            const float a = 2.0f * PI * static_cast<float>(d) / 8.0f;
            // Blobs sit every 45 degrees. On the lowest tier they reach 4 - 0.45 + 0.35 = 3.9,
            // which leaves them peeking out from under the next tier of radius 3.76.
            p.sphere(top + glm::vec3((ri - 0.45f) * std::sin(a), 0.1f, (ri - 0.45f) * std::cos(a)), 0.35f, C_FROST, 6, 4);
        }
    }
}

void LevelCandy::_treat(Props& p, Props& g, glm::vec3 top, int kind) const {
    switch (kind) {
        case 0:
            p.lollipop(top, 6.0f, CANDY[0]);
            break;
        case 1:
            p.cupcake(top, 1.6f, CANDY[2]);
            break;
        case 2: {
            const std::array<glm::vec4, 2> scoops = {CANDY[0], CANDY[3]};
            p.ice_cream(top, 4.5f, scoops);
            break;
        }
        case 3:
            p.candy_cane(top + glm::vec3(-0.8f, 0.0f, 0.0f), 4.5f, 0.4f);
            p.candy_cane(top + glm::vec3(0.9f, 0.0f, 0.3f), 3.2f, -1.2f);
            break;
        // Takes kind 4 and also any value outside 0 to 3, so an unexpected kind still gets a
        // treat. This is the one case that needs the second batch.
        default:
            p.gingerbread(top, 1.0f, 0.0f, &g);
            break;
    }
}

void LevelCandy::_gummy_bear(Props& p, glm::vec3 at, glm::vec4 col) const {
    // The sign of x picks the yaw, so bears on opposite sides of the course face opposite ways.
    // Snout and eyes are offset along f and turn with it.
    const float yaw = at.x < 0.0f ? PI * 0.5f : -PI * 0.5f;
    const glm::vec3 f = prop_kit::forward(yaw);
    const glm::vec3 side = prop_kit::right_of(yaw);
    // Scales every offset and radius below. The ears end at 4.3 * 3 + 0.35 * 3 = 13.95 above the
    // foot, just under y = 0 for a bear standing on BASE.
    const float s = 3.0f;
    for (float k : {-1.0f, 1.0f}) {
        p.sphere(at + side * (0.7f * s * k) + glm::vec3(0.0f, 0.6f * s, 0.0f), 0.6f * s, col, 8, 5);
        p.sphere(at + side * (1.1f * s * k) + glm::vec3(0.0f, 2.6f * s, 0.0f) + f * (0.2f * s), 0.45f * s, col, 8, 5);
        p.sphere(at + side * (0.6f * s * k) + glm::vec3(0.0f, 4.3f * s, 0.0f), 0.35f * s, col, 8, 5);
    }
    p.sphere(at + glm::vec3(0.0f, 2.2f * s, 0.0f), 1.3f * s, col, 10, 6, {1.0f, 1.2f, 1.0f});
    p.sphere(at + glm::vec3(0.0f, 3.8f * s, 0.0f), 0.9f * s, col, 10, 6);
    p.sphere(at + glm::vec3(0.0f, 3.6f * s, 0.0f) + f * (0.8f * s), 0.35f * s, lightened(col, 0.25f), 8, 5);
    for (float k : {-1.0f, 1.0f}) {
        // The eye centres lie about 0.9 * s from the head's centre, which is the head's radius, so
        // half of each eye shows. Changing the head's size means moving the eyes too.
        p.sphere(at + side * (0.35f * s * k) + glm::vec3(0.0f, 4.0f * s, 0.0f) + f * (0.8f * s), 0.1f * s,
                 darkened(col, 0.7f), 6, 4);
    }
}

void LevelCandy::_big_cake(Props& p, Props& g) const {
    // The widest tier has radius 9, so the near side is at z = -248, 11 beyond FINISH_Z.
    const glm::vec3 c{0.0f, BASE, -257.0f};
    const std::array<float, 3> radii = {9.0f, 7.0f, 5.0f};
    const std::array<glm::vec4, 3> colors = {BIG_PINK, C_CREAM, BIG_CHOC};
    for (size_t i = 0; i < 3; ++i) {
        const glm::vec3 base = c + glm::vec3(0.0f, 7.0f * static_cast<float>(i), 0.0f);
        p.cyl(base, radii[i], radii[i], 7.0f, colors[i], 24);
        for (int k = 0; k < 12; ++k) {
            const float a = 2.0f * PI * static_cast<float>(k) / 12.0f;
            const float r = radii[i] - 0.3f;
            p.sphere(base + glm::vec3(r * std::sin(a), 7.0f, r * std::cos(a)), 0.55f, WHITE, 6, 4);
        }
    }
    const glm::vec3 top = c + glm::vec3(0.0f, 21.0f, 0.0f);
    for (int k = 0; k < 5; ++k) {
        const float a = 2.0f * PI * static_cast<float>(k) / 5.0f;
        const glm::vec3 at = top + glm::vec3(2.8f * std::sin(a), 0.0f, 2.8f * std::cos(a));
        p.cyl(at, 0.3f, 0.3f, 2.5f, CANDY[static_cast<size_t>(k)], 8);
        // The flame is stretched to a half-height of about 0.45 around 2.8, so its lower end dips
        // into the 2.5-high candle and no gap shows.
        g.sphere(at + glm::vec3(0.0f, 2.8f, 0.0f), 0.28f, FLAME, 6, 4, {1.0f, 1.6f, 1.0f});
    }
}

void LevelCandy::_candy_style(Props& p) const {
    Random* rng = context().rng;
    size_t sprinkle = 0;
    for (const Walled& w : _walled) {
        // Floors run toward negative z, so z0 is the larger end. The length is made positive here
        // and positions below are found by subtracting from z0.
        const float len = std::abs(w.z1 - w.z0);
        pave(p, w.z0, w.z1, w.top, 2.0f * w.half, COOKIE);
        // Two chocolate chips in every 1.3 m of the floor.
        const int bits = static_cast<int>(len / 1.3f);
        // The count is rounded down: a floor 14 long gives 10 rounds, 20 chips and 40 draws. The
        // number of draws thus follows from the recorded floors, which must be the same on each
        // peer.
        for (int i = 0; i < bits; ++i) {
            for (int j = 0; j < 2; ++j) {
                const float x = draw(rng, -w.half + 0.4, w.half - 0.4);
                const float z = w.z0 - draw(rng, 0.2, len - 0.2);
                p.sphere({x, w.top + 0.03f, z}, 0.14f, CHIP, 6, 3, {1.0f, 0.35f, 1.0f});
            }
        }
        // A cream rope along the top of each side wall with drops and sprinkles.
        for (float s : SIDES_BOTH) {
            const float x = s * (w.half + 0.12f);
            p.segment({x, w.top + 1.0f, w.z0}, {x, w.top + 1.0f, w.z1}, 0.13f, WHITE);
            const int drops = static_cast<int>(len / 0.9f);
            for (int d = 0; d < drops; ++d) {
                // Drops start 0.45 in and repeat every 0.9. A wall 10 long gets 11, the last at
                // 9.45, so none hangs past the end.
                const float z = w.z0 - 0.45f - 0.9f * static_cast<float>(d);
                p.sphere({x - s * 0.12f, w.top + 0.82f, z}, 0.1f, WHITE, 5, 3, {1.0f, 1.6f, 1.0f});
                const float yaw = draw(rng, 0.0, 2.0 * PI);
                // The counter is not reset between walls or floors, so the five colours keep
                // cycling in order.
                p.box({x, w.top + 1.14f, z}, {0.05f, 0.05f, 0.22f}, CANDY[sprinkle++ % CANDY.size()], {0.0f, yaw, 0.0f});
            }
        }
    }
    for (int h = 0; h < 2; ++h) {
        // Start of the striped stretch in each lap: -95.5 and -200.5. The ten stripes are centred
        // from 1 to 19 beyond it, and their small thickness keeps them just above y = 0.
        const float z0 = -95.5f - LAP * static_cast<float>(h);
        for (int i = 0; i < 10; ++i) {
            p.box({0.0f, 0.012f, z0 - 1.0f - 2.0f * static_cast<float>(i)}, {5.9f, 0.024f, 0.7f}, STRIPE);
        }
    }
}

void LevelCandy::_donuts() {
    Random* rng = context().rng;
    for (int k = 0; k < 7; ++k) {
        const float s = k % 2 == 0 ? -1.0f : 1.0f;
        const float x = s * draw(rng, 15.0, 19.0);
        const float y = draw(rng, 6.0, 10.0);
        // Each donut has its own moving node, so its mesh is built around the origin and committed
        // to that node rather than to the level. The nodes run from z = -20 to -188, alternating
        // sides from the left.
        Anim* a = anim({x, y, -20.0f - 28.0f * static_cast<float>(k)}, {0.4f, 0.7f, 0.0f}, 0.6f);
        Props d = props();
        d.donut(glm::vec3(0.0f), 1.6f, CANDY[static_cast<size_t>(k) % CANDY.size()]);
        d.commit(*a);
    }
}
