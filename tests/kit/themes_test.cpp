/*
 * Checks the ten colour worlds and the scenery built from them. World numbers are first reduced to
 * 0 to 9, then select colours, ground tiles, nearby pieces and far landmarks. Much of this rests
 * on the random generator: the tests compare its state afterwards to prove that a given world uses
 * up a fixed number of draws, whatever the builders do with them. A change in the number or order
 * of draws moves everything placed later from the same seed.
 */
#include "kit/themes.h"

#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "kit/props.h"

namespace {

// One chunk with full sides, so mesh() returns everything that was built.
Props single() { return Props(Props::Options{.single = true}); }

// A generator advanced by `draws` draws from `seed`.
uint64_t state_after(uint64_t seed, int draws) {
    // Gives the state to compare with: from the same seed, an equal state means that the same
    // number of draws was made.
    Random r(seed);
    for (int i = 0; i < draws; ++i) (void)r.next_u32();
    return r.state();
}

// Leaves alpha out, which is checked apart because dust is partly transparent.
void expect_rgb(glm::vec4 c, float r, float g, float b) {
    EXPECT_FLOAT_EQ(c.r, r);
    EXPECT_FLOAT_EQ(c.g, g);
    EXPECT_FLOAT_EQ(c.b, b);
}

// Records what a level is given by `apply_env`.
struct FakeLevel {
    // Stands in for a level in apply_env, which uses just this method and the two colours below.
    // Keeping the calls in a list lets the test see that there was exactly one.
    void sky_gradient(glm::vec3 top, glm::vec3 horizon, glm::vec3 sun, glm::vec3 amb, float energy) {
        calls.push_back({top, horizon, sun, amb, energy});
    }
    struct Call {
        glm::vec3 top, horizon, sun, amb;
        float energy;
    };
    std::vector<Call> calls;
    glm::vec4 dust_color{0.0f};
    glm::vec4 wall_color{0.0f};
};

TEST(Themes, AnyWorldNumberIsReducedToItsMagnitudeModTen) {
    // Compares addresses, so pick() must return a reference into the table and not a copy.
    EXPECT_EQ(&Themes::pick(13), &Themes::T[3]);
    // The sign is dropped before the remainder counts: -3 gives 3, where a wrap-around would give
    // 7.
    EXPECT_EQ(&Themes::pick(-3), &Themes::T[3]);
    EXPECT_EQ(Themes::title(10), "Poiana");
    EXPECT_EQ(Themes::title(-1), "Desertul");
    // The magnitude of the smallest value, 9223372036854775808, does not fit into int64_t, so
    // negating it first would overflow. Its last digit gives world 8.
    EXPECT_EQ(Themes::world(std::numeric_limits<int64_t>::min()), 8);
    EXPECT_EQ(Themes::world(std::numeric_limits<int64_t>::max()), 7);
    const char* names[] = {"Poiana",    "Desertul",  "Ghetarul",         "Tara dulciurilor",  "Spatiul",
                           "Halloween", "Craciunul", "Insula piratilor", "Camera cu jucarii", "Orasul neon"};
    for (int v = 0; v < 10; ++v) EXPECT_EQ(Themes::title(v), names[v]);
}

TEST(Themes, ColourSetsHoldTheirTables) {
    expect_rgb(Themes::T[0].sky[0], 0.35f, 0.6f, 0.95f);
    expect_rgb(Themes::T[4].sky[1], 0.3f, 0.2f, 0.5f);
    expect_rgb(Themes::T[5].sun, 1.0f, 0.7f, 0.5f);
    expect_rgb(Themes::T[9].amb, 0.6f, 0.55f, 0.8f);
    expect_rgb(Themes::T[6].wall, 0.8f, 0.15f, 0.2f);
    expect_rgb(Themes::T[8].floor2, 1.0f, 0.8f, 0.45f);
    expect_rgb(Themes::T[1].accent, 0.25f, 0.65f, 0.85f);
    expect_rgb(Themes::T[7].water, 0.15f, 0.62f, 0.85f);
    expect_rgb(Themes::T[2].ground, 0.9f, 0.94f, 1.0f);
    expect_rgb(Themes::T[3].wood, 0.55f, 0.32f, 0.22f);
    expect_rgb(Themes::T[3].floor, 1.0f, 0.86f, 0.6f);
    EXPECT_FLOAT_EQ(Themes::T[4].dust.a, 0.8f);
    EXPECT_FLOAT_EQ(Themes::T[0].dust.a, 0.9f);
    for (const ThemeColors& t : Themes::T) {
        // Dust is left out of this list, since its alpha is below 1. All the others must be
        // opaque, with channels from 0 to 1.
        for (const glm::vec4 c : {t.sky[0], t.sky[1], t.sun, t.amb, t.ground, t.floor, t.floor2, t.wall, t.wood,
                                  t.accent, t.water}) {
            EXPECT_FLOAT_EQ(c.a, 1.0f);
            for (int i = 0; i < 3; ++i) {
                EXPECT_GE(c[i], 0.0f);
                EXPECT_LE(c[i], 1.0f);
            }
        }
    }
}

TEST(Themes, ApplyEnvGivesTheLevelItsSkyLightDustAndWalls) {
    FakeLevel lvl;
    // World 15 is reduced to 5, so the values below are those of T[5].
    Themes::apply_env(lvl, 15);
    ASSERT_EQ(lvl.calls.size(), 1u);
    const FakeLevel::Call& c = lvl.calls[0];
    EXPECT_EQ(c.top, glm::vec3(0.12f, 0.06f, 0.25f));
    EXPECT_EQ(c.horizon, glm::vec3(0.95f, 0.5f, 0.3f));
    EXPECT_EQ(c.sun, glm::vec3(1.0f, 0.7f, 0.5f));
    EXPECT_EQ(c.amb, glm::vec3(0.6f, 0.5f, 0.7f));
    EXPECT_FLOAT_EQ(c.energy, 1.05f);
    EXPECT_EQ(lvl.dust_color, glm::vec4(0.6f, 0.6f, 0.55f, 0.8f));
    EXPECT_EQ(lvl.wall_color, glm::vec4(0.3f, 0.22f, 0.28f, 1.0f));
}

// Tiles are 10 m wide with centres at 5, 15, 25 and so on to both sides. One is left out when its
// centre lies within the arena widened by 4 m on both axes. A reach of 30 gives 6 x 6 tiles; 12 is
// rounded up to two tiles each way and gives 4 x 4. A negative reach lays none.
TEST(Themes, GroundLaysChequeredTilesRoundTheArena) {
    struct Case {
        float hx, hz, reach;
        int tiles;
    };
    const Case cases[] = {
        {10.0f, 10.0f, 30.0f, 36 - 4},  // the four tiles at +-5 lie within 14 m
        {0.0f, 0.0f, 30.0f, 36},        // the arena widened by 4 m reaches no tile centre
        {20.0f, 6.0f, 30.0f, 36 - 8},   // |x| < 24: four columns; |z| < 10: two rows
        {26.0f, 26.0f, 30.0f, 0},
        {5.0f, 5.0f, 10.0f, 0},
        {5.0f, 5.0f, 12.0f, 16 - 4},
        {5.0f, 5.0f, -1.0f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hx << " x " << c.hz << " reach " << c.reach);
        Props p = single();
        Themes::ground(p, 0, c.hx, c.hz, -0.05f, c.reach);
        EXPECT_EQ(p.tris(), 12 * c.tiles);
    }
}

TEST(Themes, GroundTilesAlternateTheGroundColourAndItsShade) {
    Props p = single();
    Themes::ground(p, 2, 0.0f, 0.0f, 1.0f, 30.0f);
    const MeshPtr m = p.mesh();
    ASSERT_TRUE(m);
    const glm::vec4 light = Themes::T[2].ground;
    // Only the three colour channels are darkened; alpha stays at 1.
    const glm::vec4 dark(light.r * 0.95f, light.g * 0.95f, light.b * 0.95f, 1.0f);
    // Tile (i, j) covers [10i, 10i + 10) on both axes: read it from each top triangle's centre.
    const auto& idx = m->indices();
    int even = 0, odd = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        const Vertex& a = m->vertices()[idx[t]];
        if (a.normal.y < 0.99f) continue;
        // The centre lies well inside the tile, whereas a corner sits on the border and could be
        // counted to the neighbour.
        const glm::vec3 c = (a.position + m->vertices()[idx[t + 1]].position + m->vertices()[idx[t + 2]].position) / 3.0f;
        // The floor matters for negative positions: -5 / 10 has to give -1, while a bare cast
        // would cut it to 0 and merge the two tiles beside the axis.
        const int i = static_cast<int>(std::floor(c.x / 10.0f)), j = static_cast<int>(std::floor(c.z / 10.0f));
        const bool is_even = ((i + j) % 2) == 0;
        EXPECT_EQ(a.color, is_even ? light : dark) << i << "," << j;
        (is_even ? even : odd) += 1;
    }
    EXPECT_EQ(even, odd);
    EXPECT_GT(even, 0);
}

// Passing 0 near pieces leaves the fixed part of the draws. World 4, for example, takes six angles
// and 18 landmark draws but none for clouds, 24 in all; world 0 takes 6 + 16 = 22.
TEST(Themes, ScatterDrawsTheSameWhateverTheWorldLacks) {
    struct Case {
        int world;
        int draws;  // with no near pieces: six angles, the landmarks' own draws, four draws per cloud
    };
    const Case cases[] = {
        {0, 6 + 0 + 16}, {2, 6 + 0 + 16}, {6, 6 + 0 + 16}, {1, 6 + 12 + 16}, {3, 6 + 6 + 16},
        {4, 6 + 18 + 0}, {5, 6 + 12 + 0}, {7, 6 + 12 + 16}, {8, 6 + 12 + 16}, {9, 6 + 6 + 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        Props p = single(), gl = single();
        Random rng(77);
        Themes::scatter(p, gl, c.world, 12.0f, 12.0f, rng, 0);
        EXPECT_EQ(rng.state(), state_after(77, c.draws));
    }
}

// Switching scenery off must not change what later code gets from the same generator, so the draws
// are made even when nothing is built.
TEST(Themes, BuildersSwitchedOffLeaveTheDrawsAsTheyAre) {
    for (int v = 0; v < 10; ++v) {
        SCOPED_TRACE(v);
        Props on = single(), on_gl = single();
        Props off(Props::Options{.off = true}), off_gl(Props::Options{.off = true});
        Random a(5 + v), b(5 + v);
        Themes::scatter(on, on_gl, v, 15.0f, 10.0f, a);
        Themes::scatter(off, off_gl, v, 15.0f, 10.0f, b);
        EXPECT_EQ(a.state(), b.state());
        // The two builders are added up, since a world may put its parts on either of them.
        EXPECT_GT(on.tris() + on_gl.tris(), 0);
        EXPECT_EQ(off.tris() + off_gl.tris(), 0);
    }
}

// Whether the builder holds a vertex inside the box.
bool has_vertex_in(const Props& p, glm::vec3 lo, glm::vec3 hi) {
    const MeshPtr m = p.mesh();
    // An empty builder has no mesh, which simply means no vertex in the box.
    if (!m) return false;
    for (const Vertex& v : m->vertices()) {
        const glm::vec3 q = v.position;
        if (q.x >= lo.x && q.x <= hi.x && q.y >= lo.y && q.y <= hi.y && q.z >= lo.z && q.z <= hi.z) return true;
    }
    return false;
}

TEST(Themes, ScatterGoesRoundFarEndNearEndLeftAndRight) {
    // The neon world puts something on the glowing builder for every piece.
    constexpr float H = 20.0f;
    // Each box starts 1.5 m outside the arena edge, at 21.5, and ends 14 m outside, at 34. Far is
    // -z, near +z, left -x and right +x.
    const glm::vec3 far_lo(-H - 14.0f, -5.0f, -H - 14.0f), far_hi(H + 14.0f, 30.0f, -H - 1.5f);
    const glm::vec3 near_lo(-H - 14.0f, -5.0f, H + 1.5f), near_hi(H + 14.0f, 30.0f, H + 14.0f);
    const glm::vec3 left_lo(-H - 14.0f, -5.0f, -H - 14.0f), left_hi(-H - 1.5f, 30.0f, H + 14.0f);
    const glm::vec3 right_lo(H + 1.5f, -5.0f, -H - 14.0f), right_hi(H + 14.0f, 30.0f, H + 14.0f);
    // Sides are filled in this order, so n pieces reach the first n sides and the others must
    // still be empty.
    for (int n = 1; n <= 4; ++n) {
        SCOPED_TRACE(n);
        Props p = single();
        Props gl = single();
        Random rng(3);
        Themes::scatter(p, gl, 9, H, H, rng, n);
        // Corners belong to two sides; the pieces stand well inside their own.
        EXPECT_TRUE(has_vertex_in(gl, far_lo, far_hi));
        EXPECT_EQ(has_vertex_in(gl, near_lo, near_hi), n >= 2);
        EXPECT_EQ(has_vertex_in(p, left_lo, left_hi) || has_vertex_in(gl, left_lo, left_hi), n >= 3);
        EXPECT_EQ(has_vertex_in(gl, right_lo, right_hi), n >= 4);
    }
}

TEST(Themes, PiecesCycleByWorldAndStartWithAYawDraw) {
    struct Case {
        int world, cycle;
    };
    const Case cases[] = {{0, 4}, {1, 4}, {2, 4}, {3, 5}, {4, 4}, {5, 5}, {6, 4}, {7, 4}, {8, 4}, {9, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.world);
        EXPECT_EQ(Themes::cycle(c.world), c.cycle);
        for (int k = 0; k < c.cycle; ++k) {
            Props a = single(), a_gl = single(), b = single(), b_gl = single();
            Random ra(11), rb(11);
            Themes::_piece(a, a_gl, c.world, {3.0f, 0.0f, -4.0f}, ra, k);
            // Same seed, same place, but one full cycle later: in world 9, k = 1 and k = 4 must
            // give the same piece and use the same draws.
            Themes::_piece(b, b_gl, c.world, {3.0f, 0.0f, -4.0f}, rb, k + c.cycle);
            EXPECT_EQ(a.tris(), b.tris());
            EXPECT_EQ(a_gl.tris(), b_gl.tris());
            EXPECT_EQ(ra.state(), rb.state());
            EXPECT_NE(ra.state(), Random(11).state()) << "the yaw is drawn even by pieces that do not turn";
            EXPECT_GT(a.tris() + a_gl.tris(), 0);
        }
    }
}

TEST(Themes, NeonTowerHasAWindowStripEveryMetreAndAHalf) {
    int low = 100, high = 0;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        // Repeats the piece's own first draws to learn its height. The yaw has to be drawn first,
        // or the height would come from the wrong number.
        Random replay(seed);
        (void)replay.randf();  // the yaw
        const float h = static_cast<float>(replay.randf_range(5.0, 12.0));
        Props p = single(), gl = single();
        Random rng(seed);
        Themes::_piece(p, gl, 9, glm::vec3(0.0f), rng, 0);
        // One strip per full 1.6 m: 5 / 1.6 = 3.125 gives 3 and 12 / 1.6 = 7.5 gives 7. Sixty
        // seeds are tried so that both ends of the range turn up.
        const int strips = static_cast<int>(std::floor(h / 1.6f));
        EXPECT_EQ(gl.tris(), 12 * strips) << "h = " << h;
        EXPECT_EQ(p.tris(), 12);
        low = std::min(low, strips);
        high = std::max(high, strips);
    }
    EXPECT_EQ(low, 3) << "5 m gives 3 strips";
    EXPECT_EQ(high, 7) << "12 m gives 7";
}

TEST(Themes, FarLandmarksStandOnlyInTheirWorlds) {
    for (int v = 0; v < 10; ++v) {
        SCOPED_TRACE(v);
        Props p = single(), gl = single();
        Random rng(9);
        Themes::_far(p, gl, v, {0.0f, -1.0f, 50.0f}, rng);
        const bool none = v == 0 || v == 2 || v == 6;
        EXPECT_EQ(p.tris() + gl.tris() == 0, none);
        if (none) {
            // A world without landmarks must not draw for them either, which matches the 0 in the
            // table of draws above.
            EXPECT_EQ(rng.state(), Random(9).state());
        }
    }
    Props p = single(), gl = single();
    Random rng(9);
    Themes::_far(p, gl, 4, glm::vec3(0.0f), rng);
    EXPECT_EQ(p.tris(), 0) << "the planet glows";
    EXPECT_GT(gl.tris(), 0);
}

TEST(Themes, BadArgumentsAreClampedNotObeyed) {
    Props p(Props::Options{});
    Props gl(Props::Options{});
    Random rng(1);
    // A NaN extent, a huge one and a million pieces have to end in the same state as 1000 pieces
    // with ordinary extents. The second run can use off builders, because these make the same
    // draws.
    Themes::scatter(p, gl, 0, NAN, 1e30f, rng, 1000000);
    Props q(Props::Options{.off = true}), q_gl(Props::Options{.off = true});
    Random capped(1);
    Themes::scatter(q, q_gl, 0, 0.0f, 1e4f, capped, 1000);
    EXPECT_EQ(rng.state(), capped.state()) << "at most 1000 pieces, extents kept finite";
    Props g = single();
    Themes::ground(g, 0, 0.0f, 0.0f, 0.0f, 1e9f);
    // However large the reach, the grid stops at 100 x 100 tiles, so at most 120000 triangles are
    // made.
    EXPECT_LE(g.tris(), 12 * 100 * 100);
    Props h = single();
    Themes::ground(h, 0, 0.0f, 0.0f, 0.0f, NAN);
    EXPECT_EQ(h.tris(), 12 * 36) << "the default reach of 30 m";
}

}  // namespace
