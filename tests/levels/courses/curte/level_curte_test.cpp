/*
 * Sets up a round on the school-yard course in a chosen world and checks squares, lane paths,
 * spiral, finish rule and tile states. Since a Yard holds a whole round, floor probes go through
 * its physics world and a test can step racers through it. World 0 has fixed values and serves for
 * the exact positions, while the other nine are held to ranges. A host Yard and a client Yard with
 * the same world and seed exchange tile states by index, which works only while both build their
 * tiles in one order.
 */
#include "levels/courses/curte/level_curte.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "hazards/falling_tile.h"
#include "levels/courses/level_round.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace {

using world_round::Role;

struct Yard : world_round::LevelRound<LevelCurte> {
    explicit Yard(int w = 0, uint32_t seed = 11, Role role = Role::HOST)
        : LevelRound([] { return make_level_curte(); }, w, seed, role) {}
    // Casts a ray straight down from y 20 to -20 against the world layer, so the result is the
    // topmost surface there, or nullopt over a gap.
    std::optional<float> ground(float x, float z) {
        const auto hit = round.h.world.ray({x, 20.0f, z}, {x, -20.0f, z}, LAYER_WORLD);
        return hit ? std::optional<float>(hit->point.y) : std::nullopt;
    }
    // Looks at direct children only and keeps their order. The peers test relies on this order
    // matching the indices of the network state.
    std::vector<FallingTile*> tiles() {
        std::vector<FallingTile*> out;
        for (const auto& c : level->children()) {
            if (auto* t = dynamic_cast<FallingTile*>(c.get())) out.push_back(t);
        }
        return out;
    }
};

constexpr glm::vec4 PINK{1.0f, 0.55f, 0.6f, 1.0f};
constexpr glm::vec4 BLUE{0.55f, 0.75f, 1.0f, 1.0f};
constexpr glm::vec4 YELLOW{1.0f, 0.85f, 0.35f, 1.0f};
constexpr glm::vec4 GREEN{0.6f, 0.9f, 0.55f, 1.0f};

TEST(LevelCurte, LaysTheStartCheckpointsAndRaceFields) {
    Yard y;
    const LevelCurte& l = *y.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.record_key, "best_curte");
    EXPECT_EQ(l.kill_y, -3.0f);
    EXPECT_TRUE(l.wp_by_dist);
    EXPECT_EQ(l.finish_z(), std::optional<float>(-102.0f));
    struct Cp {
        float trigger, spawn_z;
    };
    // Each spawn lies further along the course than its trigger, for example -31.25 against -28.5,
    // so a racer put back there is still past it.
    const Cp cps[] = {{999.0f, -3.0f}, {-28.5f, -31.25f}, {-76.5f, -80.0f}};
    ASSERT_EQ(l.checkpoints.size(), std::size(cps));
    for (size_t i = 0; i < std::size(cps); ++i) {
        EXPECT_EQ(l.checkpoints[i].trigger_z, cps[i].trigger) << i;
        EXPECT_EQ(l.checkpoints[i].spawn, glm::vec3(0.0f, 1.0f, cps[i].spawn_z)) << i;
        EXPECT_TRUE(y.ground(0.0f, cps[i].spawn_z).has_value()) << i;
    }
    ASSERT_EQ(l.spawn_points.size(), 8u);
    EXPECT_EQ(l.spawn_points[5], glm::vec3(-1.75f, 0.5f, -3.5f));
}

TEST(LevelCurte, EachLaneHasThirteenNumberedSquaresInTheSquareColours) {
    Yard y;
    const auto& sq = y.level->squares;
    // Three lanes of thirteen squares, with one falling tile for each square.
    ASSERT_EQ(sq.size(), 39u);
    ASSERT_EQ(y.tiles().size(), 39u);
    struct Row {
        int lane, number;
        glm::vec3 at;
        glm::vec4 color;
    };
    // Squares 4 and 5 share the fourth row, at z -10 - 3 * 1.75 = -15.25, and sit 0.82 to either
    // side of the lane centre at x -5.
    const Row rows[] = {
        {0, 1, {-5.0f, 0.0f, -10.0f}, BLUE},      {0, 3, {-5.0f, 0.0f, -13.5f}, GREEN},
        {1, 1, {0.0f, 0.0f, -10.0f}, YELLOW},     {0, 4, {-5.82f, 0.0f, -15.25f}, PINK},
        {0, 5, {-4.18f, 0.0f, -15.25f}, BLUE},    {2, 13, {5.0f, 0.0f, -25.75f}, GREEN},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.number);
        // The search goes by lane and number, so this test does not depend on the order in which
        // the squares are stored.
        const auto it = std::find_if(sq.begin(), sq.end(),
                                     [&](const LevelCurte::Square& s) { return s.lane == r.lane && s.number == r.number; });
        ASSERT_NE(it, sq.end());
        const glm::vec3 p = it->tile->global_position();
        EXPECT_NEAR(p.x, r.at.x, 1e-4);
        EXPECT_NEAR(p.z, r.at.z, 1e-4);
        EXPECT_EQ(it->tile->color, r.color);
        EXPECT_EQ(it->tile->size, glm::vec3(1.55f, 0.4f, 1.55f));
        EXPECT_FLOAT_EQ(it->tile->shake_time, 0.7f);
        // Its number lies on the tile's moving part.
        const MeshInstance* part = it->tile->mesh.get();
        ASSERT_NE(part, nullptr);
        const Label3D* label = nullptr;
        // Keeps the first label found among the children; later ones do not replace it.
        for (const auto& c : part->children()) label = label ? label : dynamic_cast<const Label3D*>(c.get());
        ASSERT_NE(label, nullptr);
        EXPECT_EQ(label->text(), std::to_string(r.number));
        EXPECT_FALSE(label->is_billboard());
    }
    // Rows 4, 6 and 8 hold two squares.
    for (int row = 0; row < 10; ++row) {
        // Rows are 1.75 apart, from -10 down to -25.75. Ten rows, three of them double, give the
        // thirteen squares.
        const float z = -10.0f - 1.75f * static_cast<float>(row);
        const auto n = std::count_if(sq.begin(), sq.end(), [&](const LevelCurte::Square& s) {
            return s.lane == 0 && std::abs(s.tile->global_position().z - z) < 1e-3f;
        });
        EXPECT_EQ(n, (row == 3 || row == 5 || row == 7) ? 2 : 1) << row;
    }
}

TEST(LevelCurte, LanePathsRunOverSquaresZigzagAndTheWholeSpiral) {
    Yard y;
    const LevelCurte& l = *y.level;
    ASSERT_EQ(l.paths.size(), 3u);
    for (size_t li = 0; li < 3; ++li) {
        SCOPED_TRACE(li);
        const auto& p = l.paths[li];
        const float lx = -5.0f + 5.0f * static_cast<float>(li);
        // 72 points: indices 0 to 9 are the rows of squares, 10 the landing, 11 to 16 the zigzag,
        // 17 the second landing, 18 to 70 the spiral and 71 the centre disc. The indices below
        // follow from this split.
        ASSERT_EQ(p.size(), 10u + 1u + 6u + 1u + 53u + 1u);
        EXPECT_EQ(p[0].pos, glm::vec3(lx, 0.0f, -10.0f));
        EXPECT_EQ(p[0].w, 0.3f);
        // On a double row the path leans toward the left square but stays short of its centre,
        // which is 0.82 from the lane's middle.
        EXPECT_NEAR(p[3].pos.x, lx - 0.328f, 1e-5);
        EXPECT_EQ(p[10].pos, glm::vec3(lx, 0.0f, -29.5f));
        EXPECT_EQ(p[10].w, 1.0f);
        EXPECT_EQ(p[11].pos, glm::vec3(lx, 0.0f, -35.0f));
        EXPECT_NEAR(p[12].pos.x, lx + 2.0f, 1e-5);
        // Five zigzag stretches cover the 40 metres from -35 to -75, so corners are 8 apart and
        // the first one is at -43.
        EXPECT_NEAR(p[12].pos.z, -43.0f, 1e-4);
        EXPECT_NEAR(p[13].pos.x, lx - 2.0f, 1e-5);
        EXPECT_EQ(p[16].pos, glm::vec3(lx, 0.0f, -75.0f));
        EXPECT_EQ(p[16].w, 0.4f);
        EXPECT_EQ(p[17].pos, glm::vec3(0.0f, 0.0f, -82.0f));
        EXPECT_NEAR(p[18].pos.z, -86.5f, 1e-4);
        EXPECT_EQ(p[18].w, 0.6f);
        EXPECT_NEAR(p[70].pos.y, 2.4f, 1e-5);
        EXPECT_NEAR(p[70].pos.z, -98.5f, 1e-4);
        EXPECT_EQ(p[71].pos, glm::vec3(0.0f, 2.4f, -103.2f));
    }
    // The level's general waypoints are the middle lane's path, point for point.
    ASSERT_EQ(l.waypoints.size(), l.paths[1].size());
    for (size_t i = 0; i < l.waypoints.size(); ++i) EXPECT_EQ(l.waypoints[i].pos, l.paths[1][i].pos) << i;
}

TEST(LevelCurte, TheSpiralRisesToTheCentreDiscAndTheGapsHaveNoFloor) {
    Yard y;
    struct Row {
        const char* what;
        float x, z;
        std::optional<float> top;
    };
    // The spiral has 53 points, 0 to 52, so point 26 is exactly halfway along it.
    const glm::vec3 mid = LevelCurte::snail_point(26);
    const Row rows[] = {
        {"start", 0.0f, -2.0f, 0.0f},
        {"a square", -5.0f, -10.0f, 0.0f},
        {"between lanes", -2.5f, -20.0f, std::nullopt},
        {"a zigzag pad", 0.0f, -35.0f, 0.0f},
        {"between zigzags", 2.5f, -55.0f, std::nullopt},
        {"landing", 0.0f, -80.0f, 0.0f},
        {"spiral middle", mid.x, mid.z, mid.y},
        {"centre disc", 0.0f, -102.0f, 2.4f},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        const auto g = y.ground(r.x, r.z);
        // Must be an ASSERT: once both sides agree on whether there is floor, the dereference
        // below is known to have a value.
        ASSERT_EQ(g.has_value(), r.top.has_value());
        if (r.top) {
            EXPECT_NEAR(*g, *r.top, 0.03f);
        }
    }
    // Halfway along, the height is about 0.79 and not 1.2, because the exponent 1.6 keeps the
    // climb gentle at first and steeper toward the centre.
    EXPECT_NEAR(mid.y, 2.4f * std::pow(0.5f, 1.6f), 1e-5);
}

TEST(LevelCurte, WorldsVaryOnlyTheZigzagAndTheShake) {
    Yard w0;
    EXPECT_EQ(w0.level->_zig_n, 5);
    EXPECT_EQ(w0.level->_zig_amp, 2.0f);
    EXPECT_EQ(w0.level->_shake, 0.7f);
    bool four = false;
    for (int w = 1; w < 10; ++w) {
        SCOPED_TRACE(w);
        Yard y(w);
        const LevelCurte& l = *y.level;
        EXPECT_GE(l._zig_amp, 1.6f);
        EXPECT_LE(l._zig_amp, 2.4f);
        EXPECT_GE(l._zig_n, 4);
        EXPECT_LE(l._zig_n, 6);
        EXPECT_GE(l._shake, 0.5f);
        EXPECT_LE(l._shake, 0.8f);
        EXPECT_EQ(y.tiles().size(), 39u);
        // The exact corners are worked out for four stretches only; worlds with another count get
        // just the range checks.
        if (l._zig_n != 4) continue;
        four = true;
        const float a = l._zig_amp;
        // Four stretches over 40 metres put the corners 10 apart. The first and last points stay
        // on the lane centre, and those between swing to +a and -a in turn.
        const glm::vec2 expected[] = {{0, -35}, {a, -45}, {-a, -55}, {a, -65}, {0, -75}};
        for (int k = 0; k <= 4; ++k) {
            const glm::vec3 p = l.zig_point(1, k);
            EXPECT_NEAR(p.x, expected[k].x, 1e-5) << k;
            EXPECT_NEAR(p.z, expected[k].y, 1e-4) << k;
        }
    }
    // Without this the test could pass with no corner checked, if no world happened to have four
    // stretches.
    EXPECT_TRUE(four);
}

TEST(LevelCurte, OnlyTheCentreDiscCountsAsTheFinish) {
    Yard y;
    const LevelCurte& l = *y.level;
    // This point is already beyond the finish z of -102 although half the spiral is still ahead,
    // so z alone cannot decide who has finished.
    const glm::vec3 far_half = LevelCurte::snail_point(13);  // the spiral's far side, z −114.5
    struct Row {
        const char* what;
        glm::vec3 pos;
        bool finish;
        bool dive;
    };
    // Height matters as well as place: at z -103 a racer at y 1.5 is under the disc, whose top is
    // 2.4, and near z -98 the dive counts at y 2.3 but not at 0.5.
    const Row rows[] = {
        {"on the disc", {0.0f, 2.5f, -102.0f}, true, false},
        {"disc, far side", {0.5f, 2.5f, -104.5f}, true, false},
        {"jump on the far half", far_half + glm::vec3(0.0f, 2.0f, 0.0f), false, false},
        {"under the disc", {0.0f, 1.5f, -103.0f}, false, false},
        {"last beams", {0.0f, 2.3f, -98.2f}, false, true},
        {"near the centre low", {0.0f, 0.5f, -98.0f}, false, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EXPECT_EQ(l.at_finish(r.pos), r.finish);
        EXPECT_EQ(l.dive_spot(r.pos), r.dive);
    }
    EXPECT_LT(far_half.z, -114.0f);
    // Through the round: the jump does not finish, the disc does.
    y.round.h.run_until([&] { return y.main().running(); }, 400);
    Racer& r = *y.main().racers()[0];
    // The jump has to come before the disc, since the same racer is used for both and must still
    // be unfinished here. One step lets the round judge the new position.
    r.respawn_at(far_half + glm::vec3(0.0f, 2.0f, 0.0f));
    y.round.h.step();
    EXPECT_FALSE(r.finished);
    r.respawn_at({0.0f, 2.6f, -102.5f});
    y.round.h.step();
    EXPECT_TRUE(r.finished);
}

TEST(LevelCurte, TwoPeersBuildTheSameTilesAndTheirStatesRoundTrip) {
    Yard host(3, 9, Role::HOST);
    Yard client(3, 9, Role::CLIENT);
    ASSERT_EQ(host.level->net_node_count(), 39u);
    ASSERT_EQ(client.level->net_node_count(), 39u);
    EXPECT_EQ(host.level->_zig_n, client.level->_zig_n);
    // Dropping one tile on the host alone shows that its state reaches the client's tile of the
    // same index, sent as 1 for SHAKING.
    host.tiles()[4]->drop();
    std::vector<float> state = host.level->net_state();
    EXPECT_EQ(state[4], 1.0f);
    client.level->apply_net_state(state);
    EXPECT_EQ(client.tiles()[4]->state, FallingTile::State::SHAKING);
    // Numbers that are no number are dropped, others held to the tile's states; the level itself
    // sends nothing of its own.
    std::vector<float> bad(39, 0.0f);
    // The four cases are: not a number leaves the tile as it was, too large is held to FALLEN, too
    // small to SOLID, and 1.5 loses its fraction and becomes 1, SHAKING.
    bad[0] = std::nanf("");
    bad[1] = 99.0f;
    bad[2] = -5.0f;
    bad[3] = 1.5f;
    client.level->apply_net_state(bad);
    const auto t = client.tiles();
    EXPECT_EQ(t[0]->state, FallingTile::State::SOLID);
    EXPECT_EQ(t[1]->state, FallingTile::State::FALLEN);
    EXPECT_EQ(t[2]->state, FallingTile::State::SOLID);
    EXPECT_EQ(t[3]->state, FallingTile::State::SHAKING);
    EXPECT_EQ(host.level->net_level().as_array()->size(), 0u);
}

}  // namespace
