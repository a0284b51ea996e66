/*
 * Checks the laboratory as it stands right after building: its settings, the tile grid, the two
 * lasers, the pickups, the spawn points and the warning texts. Most tests build a fresh level
 * through one fixture and read its fields without stepping it. Where a later moment is needed, the
 * clock is set through the same array that the network uses. The last tests cover what peers
 * depend on: malformed input leaves the state alone, and one seed gives the same nodes and random
 * draws.
 */
#include "levels/party/lab/level_lab.h"

#include <cmath>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "hazards/falling_tile.h"
#include "hazards/pickup.h"
#include "hazards/sweeper.h"
#include "levels/built_level.h"
#include "levels/party/arena_checks.h"

namespace {

// The defaults give a host level with decor from a fixed seed, so a test names only what it
// varies.
struct Built : level_test::BuiltLevel<LevelLab> {
    explicit Built(uint64_t seed = 7, bool decor_off = false, bool client = false)
        : BuiltLevel({.seed = seed, .decor_off = decor_off, .client = client, .ground_top = 1.0f}) {}

    // Sets the level's clock in one go, without running the ticks in between. Tests that want the
    // blue laser on switch it on themselves.
    void at_clock(double t) { level->net_level_set(Value(Value::Array{Value(t)})); }
};

TEST(LevelLab, SetsTheArenaSettings) {
    Built b;
    const LevelLab& l = *b.level;
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 2, .round_time = 60.0, .kill_y = -6.0f,
                                    .title = "LABORATORUL", .goal = "Feri-te de acid si de lasere!",
                                    .cam_offset = glm::vec3(0.0f, 9.5f, 10.0f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.5f)});
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_EQ(l.checkpoints[0].spawn, glm::vec3(0.0f, 1.0f, 2.0f));
    EXPECT_EQ(l.clock(), 0.0);
    // The first batch of tiles is due 4 s into the run.
    EXPECT_EQ(l.spill_timer(), 4.0);
    EXPECT_FALSE(l.high_on());
}

TEST(LevelLab, LaysThirtySixTilesInACheckerboardAboveTheAcid) {
    Built b;
    ASSERT_EQ(b.level->tiles.size(), 36u);
    // Six centres 2.75 m apart and symmetric about 0, so the outermost are at 2.5 * 2.75 = 6.875.
    const float at[] = {-6.875f, -4.125f, -1.375f, 1.375f, 4.125f, 6.875f};
    for (int row = 0; row < 6; ++row) {
        for (int col = 0; col < 6; ++col) {
            SCOPED_TRACE(testing::Message() << row << ", " << col);
            // Tiles are stored row by row, with rows along z and columns along x. The round tests
            // name tiles by this index, so the order matters.
            const FallingTile& t = *b.level->tiles[static_cast<size_t>(row * 6 + col)].get();
            EXPECT_NEAR(t.global_position().x, at[col], 1e-5);
            EXPECT_NEAR(t.global_position().z, at[row], 1e-5);
            EXPECT_EQ(t.global_position().y, 0.0f);
            // A 2.65 m tile on a 2.75 m pitch leaves the 0.1 m gap that is probed below.
            EXPECT_EQ(t.size, glm::vec3(2.65f, 0.5f, 2.65f));
            EXPECT_EQ(t.color, (row + col) % 2 == 0 ? glm::vec4(0.9f, 0.95f, 0.97f, 1.0f)
                                                    : glm::vec4(0.75f, 0.85f, 0.9f, 1.0f));
            EXPECT_EQ(t.warn_color, glm::vec4(0.45f, 1.0f, 0.3f, 1.0f));
            EXPECT_EQ(t.shake_time, 1.5f);
            EXPECT_TRUE(t.respawn);
            EXPECT_FALSE(t.sensor.get());
            // A point 1.2 m off the centre on both axes is still inside the tile, whose half width
            // is 1.325 m. The opposite signs help to catch x and z being swapped.
            EXPECT_EQ(LevelLab::_tile_index_at({at[col] + 1.2f, 0.5f, at[row] - 1.2f}), row * 6 + col);
        }
    }
    // Tops at 0 on the tiles, 0.1 m gaps between them, nothing beyond 8.2 m: the acid is not solid.
    const arena_test::FloorProbe rows[] = {
        {0.5f, 3.0f, 0.0f}, {8.1f, 8.1f, 0.0f}, {8.3f, 0.0f, std::nullopt}, {-6.875f, -8.3f, std::nullopt},
        {2.75f, 0.3f, std::nullopt}, {-20.0f, 5.0f, std::nullopt},
    };
    // The outer edge is at 6.875 + 1.325 = 8.2, so 8.1 finds a tile and 8.3 finds nothing. The
    // point at x = 2.75 lies midway between two columns, in the gap.
    arena_test::expect_floor_probes([&](float x, float z) { return b.ground(x, z); }, rows);
    // Off the grid the index is -1, which a caller has to check for before using it on the tile
    // list.
    EXPECT_EQ(LevelLab::_tile_index_at({8.3f, 0.0f, 0.0f}), -1);
    EXPECT_EQ(LevelLab::_tile_index_at({0.0f, 0.0f, -8.3f}), -1);
}

TEST(LevelLab, BuildsTheTwoLasersAndTheCornerPickups) {
    Built b;
    const Sweeper& low = *b.level->low_laser.get();
    const Sweeper& high = *b.level->high_laser.get();
    EXPECT_EQ(low.arm_len, 8.6f);
    EXPECT_EQ(low.speed, 1.1f);
    EXPECT_EQ(low.height, 0.6f);
    EXPECT_EQ(low.color, glm::vec4(1.0f, 0.15f, 0.2f, 1.0f));
    EXPECT_EQ(low.angle(), 0.0);
    EXPECT_TRUE(low.with_post);
    EXPECT_EQ(low.knock_force, 6.5f);
    EXPECT_FALSE(low.is_physics_processing());
    EXPECT_TRUE(low.is_visible());
    EXPECT_EQ(high.arm_len, 8.6f);
    EXPECT_EQ(high.speed, -1.3f);
    // The blue beam is 1.5 m above the red one: the red is to be jumped over, the blue catches
    // whoever jumps.
    EXPECT_EQ(high.height, 2.1f);
    EXPECT_EQ(high.color, glm::vec4(0.3f, 0.6f, 1.0f, 1.0f));
    EXPECT_NEAR(high.angle(), 1.5, 1e-6);
    EXPECT_FALSE(high.with_post);
    EXPECT_EQ(high.knock_force, 6.5f);
    EXPECT_FALSE(high.is_physics_processing());
    // The blue laser exists from the start, only hidden and still, so switching it on adds no
    // network node in mid-round.
    EXPECT_FALSE(high.is_visible());
    ASSERT_EQ(b.level->pickups.size(), 2u);
    EXPECT_EQ(b.level->pickups[0].get()->global_position(), glm::vec3(-6.875f, 0.0f, -6.875f));
    EXPECT_EQ(b.level->pickups[1].get()->global_position(), glm::vec3(6.875f, 0.0f, 6.875f));
}

TEST(LevelLab, PlacesEightSpawnsOnACircleOfFourAndAHalfMetres) {
    Built b;
    ASSERT_EQ(b.level->spawn_points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // The eight points are 45 degrees apart, starting at 0.4 rad, with the sine on x and the
        // cosine on z. The first is at about (1.75, 4.14).
        const double a = 2.0 * M_PI * i / 8.0 + 0.4;
        const glm::vec3 s = b.level->spawn_points[static_cast<size_t>(i)];
        EXPECT_NEAR(s.x, std::sin(a) * 4.5, 1e-4);
        EXPECT_EQ(s.y, 0.6f);
        EXPECT_NEAR(s.z, std::cos(a) * 4.5, 1e-4);
    }
}

TEST(LevelLab, StatusTextWarnsOfTheRedAndThenTheBlueLaser) {
    struct Row {
        double t;
        bool high;
        std::string text;
    };
    // The rows sit on both sides of each change. Both warnings last three seconds, and their end
    // is exclusive: 2.9 still warns, 3.0 no longer does.
    const Row rows[] = {{0.0, false, "Sari peste laserul rosu!"}, {2.9, false, "Sari peste laserul rosu!"},
                        {3.0, false, ""},                          {24.9, false, ""},
                        {25.0, true, "Laser albastru sus: nu sari cand vine!"},
                        {27.9, true, "Laser albastru sus: nu sari cand vine!"},
                        {28.0, true, ""}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        Built b;
        b.at_clock(r.t);
        if (r.high) b.level->switch_high_on();
        EXPECT_EQ(b.level->status_text(), r.text);
    }
}

TEST(LevelLab, TheHighEventSwitchesTheBlueLaserOnOnceAndHostileOnesAreDropped) {
    Built b(7, false, true);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // A wrong name, a number in place of the name and an empty event: none of them may switch the
    // laser on or throw off the reading of the array.
    b.level->net_event({Value("low")});
    b.level->net_event({Value(3.0)});
    b.level->net_event({});
    // NaN compares false with everything, so a check for negative times alone would let it
    // through. Both are tried, and the clock must stay at 0.
    b.level->net_level_set(Value(Value::Array{Value(nan)}));
    b.level->net_level_set(Value(Value::Array{Value(-2.0)}));
    EXPECT_FALSE(b.level->high_on());
    EXPECT_EQ(b.level->clock(), 0.0);
    b.level->net_event({Value("high")});
    b.level->net_event({Value("high")});
    EXPECT_TRUE(b.level->high_on());
    const Sweeper& high = *b.level->high_laser.get();
    EXPECT_TRUE(high.is_visible());
    // A client's laser follows the snapshots.
    EXPECT_FALSE(high.is_physics_processing());
}

TEST(LevelLab, OneSeedBuildsTheSameNetworkNodesAndDrawsWithOrWithoutDecor) {
    Built a(99), b(99), c(99, true);
    // 36 tiles, 2 lasers and 2 pickups make 40 nodes.
    EXPECT_EQ(a.level->net_node_count(), 36u + 2u + 2u);
    EXPECT_EQ(a.level->net_state(), b.level->net_state());
    EXPECT_EQ(a.level->net_state(), c.level->net_state());
    // The generators must end in the same state too. If decor drew from the shared one, a peer
    // with decor off would get different numbers from then on.
    EXPECT_EQ(a.tree.rng().state(), b.tree.rng().state());
    EXPECT_EQ(a.tree.rng().state(), c.tree.rng().state());
}

}  // namespace
