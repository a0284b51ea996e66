// The station's scenery: the starfield, the glowing strips, paving, chevrons, rail lights, pods,
// the finish gate, planets, an astronaut, a satellite, asteroids and a rocket. Nothing here
// collides; every draw happens even with the decor off, so every peer draws the same doors.
#include <array>
#include <cmath>
#include <numbers>

#include "kit/anim.h"
#include "kit/dressing.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/space/level_space.h"

namespace {

using prop_kit::rgb;
using dressing::rnd;

constexpr float PI = std::numbers::pi_v<float>;
// Each star makes four rnd calls and _stars() runs before the laps, so a new count shifts the
// random stream for whatever draws after it.
constexpr int STARS = 120;
// Stars stay this far out to the side, clear of the decks.
constexpr float STAR_CLEAR = 16.0f;
constexpr int ASTEROIDS = 23;
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 BLACK{0.08f, 0.08f, 0.1f, 1.0f};
constexpr glm::vec4 RED{1.0f, 0.15f, 0.12f, 1.0f};
constexpr glm::vec4 ORANGE{0.95f, 0.52f, 0.22f, 1.0f};
constexpr glm::vec4 SOLAR{0.12f, 0.2f, 0.55f, 1.0f};
constexpr glm::vec4 ROCK{0.42f, 0.38f, 0.4f, 1.0f};
constexpr std::array<glm::vec4, 4> PLATES = {{
    {0.7f, 0.73f, 0.8f, 1.0f},
    {0.64f, 0.67f, 0.74f, 1.0f},
    {0.76f, 0.79f, 0.85f, 1.0f},
    {0.6f, 0.63f, 0.7f, 1.0f},
}};
constexpr float PLATE = 2.0f;
constexpr float LIGHT_EVERY = 4.0f;
constexpr float GATE_X = 5.6f;
constexpr float GATE_H = 5.2f;

}  // namespace

void LevelSpace::_stars() {
    Random* rng = context().rng;
    Props p = props();
    for (int i = 0; i < STARS; ++i) {
        const float size = rnd(rng, 0.15, 0.4);
        const float bearing = rnd(rng, 0.0, 2.0 * PI);
        const float out = rnd(rng, 30.0, 60.0);
        const float y = rnd(rng, -25.0, 30.0);
        // Even stars ring z -70 and odd ones z -176, one LAP apart, so both laps get half of them.
        glm::vec3 at = dressing::at_bearing(bearing, out, y) + glm::vec3(0.0f, 0.0f, i % 2 == 0 ? -70.0f : -176.0f);
        // A star too near the course moves outward on its own side, with its old distance added to
        // the limit: x = 5 becomes 21 and x = -3 becomes -19. Clamping to 16 instead would line
        // these stars up in a flat wall.
        if (std::abs(at.x) < STAR_CLEAR) at.x = (at.x < 0.0f ? -1.0f : 1.0f) * (STAR_CLEAR + std::abs(at.x));
        // The tilt reuses bearing and out, so it costs no further draws.
        p.box(at, glm::vec3(size), WHITE, {bearing, out, 0.0f});
    }
    p.planet({40.0f, -20.0f, -110.0f}, 14.0f, ORANGE);
    p.commit(*this, true);
}

void LevelSpace::_story() {
    _station();
    _movers();
    _asteroids();
    Props p = props();
    Props g = props();
    _launch_pad(p, g);
    p.commit(*this);
    g.commit(*this, true);
}

// Runs once decks and glows are complete. Ordinary shapes collect in p and self-lit ones in g; the
// helpers only append to the two batches, and the commits here hand them over.
void LevelSpace::_station() {
    Props p = props();
    Props g = props();
    for (const Glow& s : glows) g.box(s.centre, s.size, s.color);
    for (const Deck& d : decks) _deck_dress(p, g, d);
    _finish_gate(p, g);
    p.commit(*this);
    g.commit(*this, true);
}

void LevelSpace::_deck_dress(Props& p, Props& g, const Deck& d) const {
    pave(p, d.z0, d.z1, d.top, d.width - 0.6f, PLATES, PLATE);
    const float half = d.width * 0.5f;
    // Chevrons across both ends.
    for (float z : {d.z0 - 0.35f, d.z1 + 0.35f}) {
        // A 12-wide deck gives 11 / 0.7 = 15 after truncation, laid from x = -4.9 to 4.9. Starting
        // at -0.35 * (n - 1) keeps the row centred for odd and even counts.
        const int n = static_cast<int>((d.width - 1.0f) / 0.7f);
        for (int k = 0; k < n; ++k) {
            const float x = -0.35f * static_cast<float>(n - 1) + 0.7f * static_cast<float>(k);
            p.box({x, d.top + 0.035f, z}, {0.42f, 0.03f, 0.42f}, k % 2 == 0 ? C_STRIPE : BLACK,
                  {0.0f, PI * 0.25f, 0.0f});
        }
    }
    // Lights on the rails.
    const int lights = static_cast<int>((d.z0 - d.z1) / LIGHT_EVERY);
    // The bound is one too high when the length is a multiple of 4, and the break catches that. On
    // the 16-long start deck k = 4 would land at z = -12.5, past the end at -12, so it stops after
    // four pairs. A 9-long deck gets three pairs, the last 0.5 before its end.
    for (int k = 0; k <= lights; ++k) {
        const float z = d.z0 - 0.5f - LIGHT_EVERY * static_cast<float>(k);
        if (z < d.z1 + 0.4f) break;
        for (float side : SIDES_BOTH) {
            g.box({side * (half + 0.2f), d.top + 0.56f, z}, {0.18f, 0.12f, 0.18f}, k % 2 == 0 ? C_PINK : C_NEON);
        }
    }
    if (d.width < 12.0f) return;
    for (float side : SIDES_BOTH) _pod(p, g, side, (d.z0 + d.z1) * 0.5f, d.top);
}

void LevelSpace::_pod(Props& p, Props& g, float side, float z, float top) const {
    // Hung on the deck's side below the rail: body, antenna, beacon and a tilted panel on a strut.
    const float x = side * (0.5f * 12.0f + 1.3f);
    // The parts stack from their bases: the body rises from top - 1.3 to top - 0.1, where the
    // flattened dome sits, and the antenna ends at top + 1.9, just under the beacon.
    p.cyl({x, top - 1.3f, z}, 0.9f, 0.9f, 1.2f, C_HULL2, 12);
    p.sphere({x, top - 0.1f, z}, 0.9f, C_HULL, 10, 5, {1.0f, 0.5f, 1.0f});
    p.cyl({x, top + 0.3f, z}, 0.05f, 0.05f, 1.6f, C_HULL2, 6);
    g.sphere({x, top + 1.95f, z}, 0.14f, RED, 6, 4);
    p.segment({x + side * 0.8f, top - 0.7f, z}, {x + side * 2.4f, top - 0.7f, z}, 0.06f, C_HULL2);
    p.box({x + side * 3.4f, top - 0.7f, z}, {2.0f, 0.06f, 3.0f}, SOLAR, {0.0f, 0.0f, side * 0.5f});
}

// Stands at FINISH_Z, the same value finish_z() returns, so the drawn gate and the reported line
// agree.
void LevelSpace::_finish_gate(Props& p, Props& g) const {
    const float z = FINISH_Z;
    const float y = FINISH_TOP;
    for (float side : SIDES_BOTH) {
        p.box({side * GATE_X, y + GATE_H * 0.5f, z}, {0.6f, GATE_H, 0.6f}, C_HULL2);
        g.box({side * (GATE_X - 0.31f), y + GATE_H * 0.5f, z}, {0.04f, GATE_H - 0.4f, 0.2f}, C_NEON);
    }
    for (int k = 0; k < 6; ++k) {
        const float x = -5.0f + 2.0f * static_cast<float>(k);
        const glm::vec4 c = k % 2 == 0 ? WHITE : BLACK;
        // The beam is 0.6 high around 7.9, so its upper face meets the post tops at FINISH_TOP +
        // GATE_H = 8.2. This height is written out and must follow if either constant changes.
        p.box({x, 7.9f, z}, {2.0f, 0.6f, 0.6f}, c);
        p.box({x, y + 0.03f, z}, {2.0f, 0.03f, 0.6f}, k % 2 == 0 ? BLACK : WHITE);
    }
    // Sixteen short bars approximate a half ellipse, 6 wide each way and 2.2 high. The added 0.5
    // puts each bar at the middle of its slice, so the arch is symmetric and no bar lies exactly
    // at either foot.
    for (int k = 0; k < 16; ++k) {
        const float a = PI * (static_cast<float>(k) + 0.5f) / 16.0f;
        g.box({6.0f * std::cos(a), 8.2f + 2.2f * std::sin(a), z}, {0.9f, 0.22f, 0.22f}, C_PINK,
              {0.0f, 0.0f, a - PI * 0.5f});
    }
}

// Each body is modelled round its own origin and committed to an Anim that carries the position.
// Building it at course coordinates would make it swing round a distant point when the node turns.
void LevelSpace::_movers() {
    Props ringed = props();
    ringed.planet(glm::vec3(0.0f), 8.0f, rgb(0.85f, 0.7f, 0.45f), rgb(0.9f, 0.82f, 0.65f));
    ringed.commit(*anim({-55.0f, 22.0f, -60.0f}, {0.0f, 0.1f, 0.0f}, 1.0f, 0.3f));
    Props blue = props();
    blue.sphere(glm::vec3(0.0f), 10.0f, rgb(0.2f, 0.45f, 0.95f), 16, 10);
    for (int k = 0; k < 5; ++k) {
        const float a = 1.3f * static_cast<float>(k);
        // The x and z parts alone give this vector a length of 0.8, so normalize never divides by
        // zero. Scaled to 9.3, the patch centres lie 0.7 under the surface of the 10-radius globe
        // and the patches bulge through it.
        const glm::vec3 n{std::cos(a) * 0.8f, 0.35f * std::sin(2.0f * a), std::sin(a) * 0.8f};
        blue.sphere(9.3f * glm::normalize(n), 2.6f, rgb(0.25f, 0.7f, 0.3f), 8, 5, {1.0f, 0.5f, 1.0f});
    }
    blue.commit(*anim({45.0f, 18.0f, -250.0f}, {0.0f, 0.12f, 0.0f}, 0.8f, 0.25f));
    Props man = props();
    man.astronaut({0.0f, -1.0f, 0.0f});
    man.commit(*anim({-9.0f, 2.5f, -51.0f}, {0.2f, 0.4f, 0.1f}, 0.6f, 0.7f));
    Props sat = props();
    sat.cyl({0.0f, -0.8f, 0.0f}, 0.6f, 0.6f, 1.6f, C_HULL, 10);
    sat.cyl({0.0f, 0.8f, 0.0f}, 0.05f, 0.05f, 0.9f, C_HULL2, 6);
    sat.segment({-2.4f, 0.0f, 0.0f}, {2.4f, 0.0f, 0.0f}, 0.06f, C_HULL2);
    for (float side : SIDES_BOTH) sat.box({side * 3.4f, 0.0f, 0.0f}, {2.2f, 0.05f, 1.3f}, SOLAR);
    sat.commit(*anim({14.0f, 9.0f, -150.0f}, {0.0f, 0.3f, 0.15f}, 0.7f, 0.5f));
}

void LevelSpace::_asteroids() {
    Random* rng = context().rng;
    for (int i = 0; i < ASTEROIDS; ++i) {
        const float side = i % 2 == 0 ? -1.0f : 1.0f;
        const float z = rnd(rng, 0.0, -270.0);
        const float x = side * rnd(rng, 18.0, 30.0);
        const float y = rnd(rng, -10.0, 8.0);
        const float r = rnd(rng, 0.8, 2.6);
        // Braces evaluate their elements left to right, which fixes the order of these three
        // draws. A call in parentheses would leave that order to the compiler, and peers could
        // then disagree.
        const glm::vec3 turn{rnd(rng, -0.4, 0.4), rnd(rng, -0.4, 0.4), rnd(rng, -0.4, 0.4)};
        // One batch per rock, because each has its own Anim; a shared batch would move them as one
        // body.
        Props a = props();
        a.sphere(glm::vec3(0.0f), r, ROCK, 7, 4, {1.0f, 0.75f, 0.9f});
        a.sphere({0.5f * r, 0.3f * r, 0.2f * r}, 0.5f * r, prop_kit::darkened(ROCK, 0.2f), 6, 4);
        a.commit(*anim({x, y, z}, turn, 0.3f, 0.5f));
    }
}

void LevelSpace::_launch_pad(Props& p, Props& g) const {
    const glm::vec3 at{-16.0f, -4.0f, -226.0f};
    // The disc's base is 0.6 lower than at and it is 0.6 tall, so its upper face is level with the
    // rocket's foot.
    p.cyl(at - glm::vec3(0.0f, 0.6f, 0.0f), 4.0f, 4.0f, 0.6f, C_HULL2, 16);
    p.rocket(at, 10.0f, WHITE, RED);
    for (float dx : {-2.6f, 2.6f}) {
        p.box(at + glm::vec3(dx, 5.0f, 0.0f), {0.5f, 10.0f, 0.5f}, C_HULL);
        // The arm is 1.56 long round 1.82, so it reaches from the tower's axis at 2.6 in to 1.04
        // from the rocket's axis. The size needs abs because dx is negative on the left.
        p.box(at + glm::vec3(dx * 0.7f, 7.0f, 0.0f), {std::abs(dx) * 0.6f, 0.2f, 0.3f}, C_HULL2);
        g.sphere(at + glm::vec3(dx, 10.2f, 0.0f), 0.18f, RED, 6, 4);
    }
}
