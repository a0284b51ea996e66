// The decor pieces and far landmarks of the ten themes. Every draw is its own statement: the
// order of draws must not depend on how the compiler orders arguments.
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/random.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"

namespace {

using prop_kit::rgb;

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
constexpr glm::vec4 WHITE{1.0f};

// Makes exactly one generator call, so counting the calls of u and one_of counts the draws of a
// piece.
float u(Random& rng, float a, float b) { return static_cast<float>(rng.randf_range(a, b)); }

// One of a list: an integer from the generator, modulo the list's length.
template <size_t N>
glm::vec4 one_of(Random& rng, const std::array<glm::vec4, N>& list) {
    // Takes one draw whatever the length, which must not be zero. A raw value of 11 over three
    // colours picks index 2.
    return list[rng.next_u32() % N];
}

glm::vec3 up(float h) { return {0.0f, h, 0.0f}; }

// The order and length of this list and those below matter: one_of turns the same draw into
// another colour once an entry is moved or added.
const std::array<glm::vec4, 3> LOLLIPOPS = {rgb(0.95f, 0.3f, 0.5f), rgb(0.5f, 0.4f, 0.95f), rgb(0.3f, 0.8f, 0.5f)};
const std::array<glm::vec4, 3> CREAMS = {rgb(1.0f, 0.95f, 0.95f), rgb(0.6f, 0.35f, 0.2f), rgb(1.0f, 0.7f, 0.8f)};
const std::array<glm::vec4, 2> SCOOPS = {rgb(1.0f, 0.8f, 0.85f), rgb(0.6f, 0.4f, 0.25f)};
const std::array<glm::vec4, 2> SPACE_CRYSTALS = {rgb(0.3f, 1.0f, 0.85f), rgb(0.85f, 0.4f, 1.0f)};
const std::array<glm::vec4, 3> GIFTS = {rgb(0.9f, 0.2f, 0.2f), rgb(0.2f, 0.6f, 0.3f), rgb(0.3f, 0.5f, 0.95f)};
const std::array<glm::vec4, 3> TOY_REDS = {rgb(0.95f, 0.3f, 0.3f), rgb(1.0f, 1.0f, 1.0f), rgb(0.3f, 0.5f, 0.95f)};
const std::array<glm::vec4, 3> BALLOONS = {rgb(0.95f, 0.3f, 0.3f), rgb(0.3f, 0.7f, 1.0f), rgb(1.0f, 0.85f, 0.2f)};
const std::array<glm::vec4, 2> SPOOLS = {rgb(0.95f, 0.4f, 0.5f), rgb(0.4f, 0.6f, 0.95f)};
const std::array<glm::vec4, 2> BLOCKS = {rgb(0.95f, 0.85f, 0.2f), rgb(0.4f, 0.8f, 0.4f)};
const std::array<glm::vec4, 3> PLANETS = {rgb(0.95f, 0.6f, 0.3f), rgb(0.5f, 0.7f, 1.0f), rgb(0.8f, 0.5f, 0.9f)};
const std::array<glm::vec4, 2> NEON = {rgb(0.2f, 0.9f, 1.0f), rgb(1.0f, 0.3f, 0.8f)};

// Only the height is random; the strips follow from it. The body goes to p and the strips to gl.
// The body's front face lies at z + 1.5, and a strip 0.04 thick centred at 1.52 spans 1.50 to
// 1.54, so it sits on that face instead of inside it.
void neon_tower(Props& p, Props& gl, glm::vec3 pos, Random& rng) {
    const float h = u(rng, 5.0f, 12.0f);
    p.box(pos + up(h * 0.5f), {3.0f, h, 3.0f}, rgb(0.18f, 0.16f, 0.3f));
    // Rounding down keeps the top strip below the roof. A height of 9 gives five strips centred at
    // 1.0, 2.6, 4.2, 5.8 and 7.4, the last ending near 7.6.
    const int strips = static_cast<int>(std::floor(h / 1.6f));
    for (int w = 0; w < strips; ++w) {
        gl.box(pos + glm::vec3(0.0f, 1.0f + 1.6f * static_cast<float>(w), 1.52f), {2.2f, 0.35f, 0.04f},
               NEON[static_cast<size_t>(w % 2)]);
    }
}

// Like the other piece functions, expects k already reduced to the world's cycle; the default
// branch is the last regular piece, not an error path.
void meadow(Props& p, glm::vec3 pos, Random& rng, int k) {
    switch (k) {
        case 0: p.pine(pos, u(rng, 4.5f, 7.0f)); break;
        case 1: p.tree(pos, u(rng, 3.5f, 5.0f)); break;
        case 2: p.mushroom(pos, u(rng, 0.7f, 1.2f)); break;
        default: p.tree(pos, u(rng, 3.0f, 4.5f), rgb(0.45f, 0.75f, 0.3f)); break;
    }
}

// The yaw was drawn by the caller and serves the palm and the camel only. The branches differ in
// their own draws: none for the camel, two for the hill.
void desert(Props& p, glm::vec3 pos, Random& rng, int k, float yaw) {
    switch (k) {
        case 0: p.cactus(pos, u(rng, 2.0f, 3.5f)); break;
        case 1: p.palm(pos, u(rng, 4.0f, 6.0f), 0.25f, yaw); break;
        case 2: p.camel(pos, yaw); break;
        default: {
            // The radius is taken first because the call below holds a draw of its own. Branches
            // with a single draw can keep it inside the call.
            const float r = u(rng, 2.0f, 4.0f);
            p.hill(pos, r, u(rng, 0.8f, 1.6f), rgb(0.95f, 0.8f, 0.55f));
            break;
        }
    }
}

// Two of the four cases are pines, one pale and one dark green, so half of a full cycle is trees.
// The crystal is the one piece here that goes to gl.
void glacier(Props& p, Props& gl, glm::vec3 pos, Random& rng, int k, float yaw) {
    switch (k) {
        case 0: p.pine(pos, u(rng, 4.5f, 7.0f), rgb(0.85f, 0.92f, 1.0f)); break;
        case 1: p.snowman(pos, u(rng, 0.8f, 1.2f), yaw); break;
        case 2: gl.crystal(pos, u(rng, 1.5f, 3.0f), rgb(0.6f, 0.85f, 1.0f)); break;
        default: p.pine(pos, u(rng, 4.0f, 6.0f), rgb(0.25f, 0.45f, 0.4f)); break;
    }
}

// Has five cases, matching the cycle of 5 for world 3; a sixth would stay unreached until cycle()
// is raised too.
void candy(Props& p, glm::vec3 pos, Random& rng, int k, float yaw) {
    switch (k) {
        case 0: {
            const float h = u(rng, 2.5f, 4.0f);
            p.lollipop(pos, h, one_of(rng, LOLLIPOPS), WHITE, yaw);
            break;
        }
        case 1: p.candy_cane(pos, u(rng, 2.0f, 3.5f), yaw); break;
        case 2: {
            const float s = u(rng, 0.8f, 1.3f);
            p.cupcake(pos, s, one_of(rng, CREAMS));
            break;
        }
        case 3: p.donut(pos + up(0.4f), u(rng, 0.8f, 1.2f), rgb(1.0f, 0.6f, 0.8f)); break;
        // Passes the whole colour list, so unlike the lollipop and the cupcake it spends no draw
        // here on a colour.
        default: p.ice_cream(pos, u(rng, 1.8f, 2.6f), SCOOPS); break;
    }
}

void space(Props& p, Props& gl, glm::vec3 pos, Random& rng, int k) {
    switch (k) {
        case 0: {
            const float h = u(rng, 1.5f, 3.0f);
            gl.crystal(pos, h, one_of(rng, SPACE_CRYSTALS));
            break;
        }
        case 1: p.rocket(pos, u(rng, 3.0f, 5.0f)); break;
        case 2: p.astronaut(pos); break;
        default: {
            const float r = u(rng, 1.5f, 3.0f);
            p.hill(pos, r, u(rng, 0.5f, 1.2f), rgb(0.45f, 0.42f, 0.55f));
            break;
        }
    }
}

// Five cases again, for world 5. The ghost and the bat are lifted off the ground, the bat by a
// drawn 4 to 7.
void halloween(Props& p, glm::vec3 pos, Random& rng, int k, float yaw) {
    switch (k) {
        case 0: p.dead_tree(pos, u(rng, 3.5f, 6.0f)); break;
        case 1: p.pumpkin(pos, u(rng, 0.5f, 0.9f)); break;
        case 2: {
            const float s = u(rng, 0.8f, 1.2f);
            p.tombstone(pos, s, yaw, u(rng, -0.2f, 0.2f));
            break;
        }
        case 3: p.ghost(pos + up(0.6f), u(rng, 0.8f, 1.1f), yaw); break;
        default: p.bat(pos + up(u(rng, 4.0f, 7.0f)), 1.2f, yaw); break;
    }
}

void christmas(Props& p, Props& gl, glm::vec3 pos, Random& rng, int k, float yaw) {
    switch (k) {
        // Receives both builders, the second by pointer, as the lamp post of the neon world does.
        case 0: p.xmas_tree(pos, u(rng, 4.0f, 6.0f), &gl); break;
        case 1: p.snowman(pos, u(rng, 0.8f, 1.2f), yaw); break;
        case 2: {
            const float s = u(rng, 0.8f, 1.4f);
            // One factor scales all three sides, so the proportions hold: s = 1.4 gives 1.4 by
            // 1.12 by 1.4.
            p.gift(pos, glm::vec3(1.0f, 0.8f, 1.0f) * s, one_of(rng, GIFTS), rgb(1.0f, 0.85f, 0.3f), yaw);
            break;
        }
        default: p.candy_cane(pos, u(rng, 2.0f, 3.0f), yaw); break;
    }
}

// The barrel and the buoy have fixed sizes and draw nothing, so only the palm and the chest
// advance the generator here.
void pirates(Props& p, glm::vec3 pos, Random& rng, int k, float yaw) {
    switch (k) {
        case 0: p.palm(pos, u(rng, 4.0f, 6.0f), 0.3f, yaw); break;
        case 1: p.chest(pos, u(rng, 0.8f, 1.1f), yaw); break;
        case 2: p.cyl(pos, 0.6f, 0.6f, 1.2f, rgb(0.55f, 0.36f, 0.22f), 10); break;  // a barrel
        default: p.buoy(pos); break;
    }
}

void toys(Props& p, glm::vec3 pos, Random& rng, int k, float yaw) {
    switch (k) {
        case 0: p.dice(pos + up(0.6f), 1.2f, one_of(rng, TOY_REDS), yaw); break;
        case 1: {
            const float h = u(rng, 3.0f, 5.0f);
            p.balloon(pos + up(h), one_of(rng, BALLOONS));
            break;
        }
        case 2: {
            const float h = u(rng, 1.0f, 1.8f);
            p.spool(pos, h, one_of(rng, SPOOLS));
            break;
        }
        // Lifting by half the side rests the cube on pos instead of sinking it halfway; the die
        // above is raised by half its 1.2 for the same reason.
        default: p.box(pos + up(0.5f), glm::vec3(1.0f), one_of(rng, BLOCKS), {0.0f, yaw, 0.0f}); break;  // a toy block
    }
}

// Three cases, the shortest cycle. The yaw is not passed in, since no piece here turns.
void neon(Props& p, Props& gl, glm::vec3 pos, Random& rng, int k) {
    switch (k) {
        case 0: neon_tower(p, gl, pos, rng); break;
        case 1: p.lamp_post(pos, 3.5f, &gl, rgb(0.2f, 0.2f, 0.3f)); break;
        default: gl.crystal(pos, u(rng, 1.5f, 2.6f), rgb(1.0f, 0.3f, 0.8f)); break;
    }
}

}  // namespace

// Turns a running piece number into a shape. For k = 7, world 3 with its cycle of 5 gives index 2,
// a cupcake, while world 9 with its cycle of 3 gives index 1, a lamp post.
void Themes::_piece(Props& p, Props& gl, int64_t v, glm::vec3 pos, Random& rng, int k) {
    // Drawn for every piece, used by those that turn.
    const float yaw = u(rng, 0.0f, TAU);
    const int n = cycle(v);
    // The remainder keeps the sign of k, so a negative one needs n added: with n = 4, k = -1
    // becomes 3. The second remainder brings the non-negative case back below n.
    const int i = ((k % n) + n) % n;
    switch (world(v)) {
        case 0: meadow(p, pos, rng, i); break;
        case 1: desert(p, pos, rng, i, yaw); break;
        case 2: glacier(p, gl, pos, rng, i, yaw); break;
        case 3: candy(p, pos, rng, i, yaw); break;
        case 4: space(p, gl, pos, rng, i); break;
        case 5: halloween(p, pos, rng, i, yaw); break;
        case 6: christmas(p, gl, pos, rng, i, yaw); break;
        case 7: pirates(p, pos, rng, i, yaw); break;
        case 8: toys(p, pos, rng, i, yaw); break;
        // Stands for world 9, as world() returns nothing above it.
        default: neon(p, gl, pos, rng, i); break;
    }
}

// Takes from none to three draws depending on the world, so the generator's later state differs
// between worlds. scatter passes a position 1 below its y, which sinks the bases of landmarks that
// stand on the ground.
void Themes::_far(Props& p, Props& gl, int64_t v, glm::vec3 pos, Random& rng) {
    switch (world(v)) {
        case 1: {
            const float side = u(rng, 10.0f, 16.0f);
            p.pyramid(pos, side, u(rng, 7.0f, 11.0f), rgb(0.92f, 0.78f, 0.5f));
            break;
        }
        case 3: p.cupcake(pos, u(rng, 5.0f, 7.0f), rgb(1.0f, 0.85f, 0.9f)); break;
        case 4: {
            const float raise = u(rng, 15.0f, 25.0f);
            const float r = u(rng, 3.0f, 6.0f);
            // The raise is at least 15 and the radius at most 6, so a planet centred there stays 9
            // or more above pos.
            gl.planet(pos + up(raise), r, one_of(rng, PLANETS), rgb(0.9f, 0.85f, 0.7f));
            break;
        }
        case 5: {
            const float r = u(rng, 10.0f, 14.0f);
            p.hill(pos, r, u(rng, 5.0f, 8.0f), rgb(0.22f, 0.2f, 0.25f));
            break;
        }
        case 7: {
            const float s = u(rng, 2.0f, 3.5f);
            // This lowers the boat by 0.5 on top of the 1 that scatter has already taken off. The
            // heading is drawn last, after the scale.
            p.boat(pos - up(0.5f), s, rgb(0.45f, 0.28f, 0.16f), u(rng, 0.0f, TAU));
            break;
        }
        case 8: {
            const float raise = u(rng, 10.0f, 18.0f);
            p.balloon(pos + up(raise), one_of(rng, BALLOONS));
            break;
        }
        case 9: {
            const float h = u(rng, 15.0f, 30.0f);
            p.box(pos + up(h * 0.5f), {6.0f, h, 6.0f}, rgb(0.14f, 0.12f, 0.25f));
            // The glowing slab spans 0.05 to 0.35 above the roof and overhangs each side by 0.1,
            // so none of its faces coincides with one of the tower's.
            gl.box(pos + up(h + 0.2f), {6.2f, 0.3f, 6.2f}, rgb(0.2f, 0.9f, 1.0f));
            break;
        }
        default: break;  // worlds 0, 2 and 6 have none
    }
}
