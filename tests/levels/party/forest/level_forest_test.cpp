/*
 * Checks the forest arena as it is built, without playing a round. Each test builds its own level
 * in a small physics rig and probes the ground from above to find the island, the shore and the
 * trunks. Where a test needs a certain time or hawk state, it does not step the level but sets
 * them through net_level_set with a hand-made array, then reads back the progress, the status line
 * or the array. The same array is what a host hands to a client, so its 17 slots and their order
 * are fixed here too.
 */
#include "levels/party/forest/level_forest.h"

#include <cmath>
#include <optional>

#include <gtest/gtest.h>

#include "hazards/hawk.h"
#include "hazards/snake.h"
#include "levels/built_level.h"
#include "levels/party/arena_checks.h"

namespace {

constexpr float PI = 3.14159265f;

// The seed has a default, so tests that name none all build the same level.
struct Built : level_test::BuiltLevel<LevelForest> {
    explicit Built(uint64_t seed = 7, bool decor_off = false)
        : BuiltLevel({.seed = seed, .decor_off = decor_off, .ground_top = 20.0f}) {}
};

// A level array with the clock at `t` and the hawk in state `state`, all else at rest.
Value level_at(double t, int state = 0) {
    // Slot 0 is the clock, the snakes start at slots 1 and 5, the hawk at 9. The zeros leave both
    // snakes hidden, and 13 and 11 are the x and y at which the waiting hawk hangs, so the array
    // describes a level at rest.
    Value::Array a(17, Value(0.0));
    a[0] = Value(t);
    a[9] = Value(13.0);
    a[10] = Value(11.0);
    a[13] = Value(static_cast<double>(state));
    return Value(a);
}

TEST(LevelForest, SetsTheArenaSettings) {
    Built b;
    const LevelForest& l = *b.level;
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 2, .round_time = 60.0, .kill_y = -8.0f,
                                    .title = "PADUREA", .goal = "Fugi de sarpe si de uliu!",
                                    .cam_offset = glm::vec3(0.0f, 10.5f, 10.0f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.5f)});
    EXPECT_EQ(l.island_r(), 10.0f);
    // One slot for the clock, four for each of the two snakes and eight for the hawk: 1 + 8 + 8 =
    // 17.
    EXPECT_EQ(l.net_level().as_array()->size(), 17u);
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_EQ(l.checkpoints[0].trigger_z, 0.0f);
    EXPECT_EQ(l.checkpoints[0].spawn, glm::vec3(0.0f, 1.0f, 0.0f));
}

TEST(LevelForest, PlacesEightSpawnsOnACircleOfThreeMetres) {
    Built b;
    ASSERT_EQ(b.level->spawn_points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Bearings count from +z toward +x, hence the sine for x and the cosine for z. Spawn 0
        // lies at about (0.887, 2.866).
        const float bearing = 2.0f * PI * static_cast<float>(i) / 8.0f + 0.3f;
        const glm::vec3 s = b.level->spawn_points[static_cast<size_t>(i)];
        EXPECT_NEAR(s.x, std::sin(bearing) * 3.0f, 1e-4);
        EXPECT_NEAR(s.z, std::cos(bearing) * 3.0f, 1e-4);
        // The dereference needs ground below the spot, so a spawn over the lake could not pass.
        EXPECT_NEAR(*b.ground(s.x, s.z), 0.0f, 1e-3);
    }
}

TEST(LevelForest, TheIslandIsTenMetresAcrossTheLakeIsNotSolid) {
    Built b;
    struct Row {
        float radius;
        // Empty means that the probe from above hits nothing at all.
        std::optional<float> top;
    };
    // 9.9 and 10.1 bracket the shore, so the 10 m are measured from the middle outward. The other
    // radii on land keep clear of the trunks, which stand 5.4 m out.
    const Row rows[] = {{0.0f, 0.0f},          {2.5f, 0.0f},          {8.0f, 0.0f},         {9.9f, 0.0f},
                        {10.1f, std::nullopt}, {15.0f, std::nullopt}, {40.0f, std::nullopt}};
    for (const Row& r : rows) {
        for (float bearing : {0.1f, 2.0f, 4.4f}) {
            SCOPED_TRACE(r.radius);
            const auto top = b.ground(std::sin(bearing) * r.radius, std::cos(bearing) * r.radius);
            // Must stop the test on a mismatch, since both values are dereferenced below.
            ASSERT_EQ(top.has_value(), r.top.has_value());
            if (top) {
                EXPECT_NEAR(*top, *r.top, 1e-3f);
            }
        }
    }
}

TEST(LevelForest, FourTreesStandFivePointFourOutWithSolidTrunks) {
    Built b;
    // 5.4 m out on the diagonals: 5.4 * sin(45 degrees) = 3.818. The second number of each pair is
    // the world's z.
    const glm::vec2 want[] = {{3.818f, 3.818f}, {3.818f, -3.818f}, {-3.818f, -3.818f}, {-3.818f, 3.818f}};
    ASSERT_EQ(b.level->trees.size(), 4u);
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 t = b.level->trees[i];
        EXPECT_NEAR(t.x, want[i].x, 1e-3);
        EXPECT_EQ(t.y, 0.0f);
        EXPECT_NEAR(t.z, want[i].y, 1e-3);
        // The trunk: 0.4 m round, 3.2 m tall.
        EXPECT_NEAR(*b.ground(t.x, t.z), 3.2f, 1e-3);
        // 0.35 m is still on the trunk's flat top, 0.45 m is past its 0.4 m radius and finds the
        // floor again.
        EXPECT_NEAR(*b.ground(t.x + 0.35f, t.z), 3.2f, 1e-3);
        EXPECT_NEAR(*b.ground(t.x + 0.45f, t.z), 0.0f, 1e-3);
    }
    EXPECT_EQ(b.level->tree_spots().size(), 4u);
}

TEST(LevelForest, ShelterReachesJustUnderOnePointNineMetresFromATrunkAtAnyHeight) {
    Built b;
    const glm::vec3 t = b.level->trees[0];
    // Walking away from the middle also leads away from the other three trees, so only this trunk
    // can give the cover measured here.
    const glm::vec3 out = glm::normalize(glm::vec3(t.x, 0.0f, t.z));
    struct Row {
        float d;
        float y;
        bool covered;
    };
    // The reach ends between 1.89 and 1.9 m and is measured on the flat: the row at 9 m height is
    // covered like the one on the floor.
    const Row rows[] = {{0.0f, 0.0f, true},  {1.0f, 0.5f, true},   {1.89f, 0.0f, true}, {1.89f, 9.0f, true},
                        {1.9f, 0.0f, false}, {1.95f, 0.0f, false}, {3.0f, 0.0f, false}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.d);
        EXPECT_EQ(b.level->under_canopy(t + out * r.d + glm::vec3(0.0f, r.y, 0.0f)), r.covered);
    }
    // The middle is 5.4 m from each trunk, well out of reach.
    EXPECT_FALSE(b.level->under_canopy(glm::vec3(0.0f)));
}

TEST(LevelForest, TwoSnakesHideAndTheHawkWaitsUntilTheRound) {
    Built b;
    for (size_t i = 0; i < 2; ++i) {
        SCOPED_TRACE(i);
        const Snake* s = b.level->snakes[i].get();
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(b.level->snake_at(i), s);
        EXPECT_FALSE(s->active);
        EXPECT_FALSE(s->is_visible());
        EXPECT_EQ(s->island_r, 10.0f);
        EXPECT_EQ(s->global_position(), glm::vec3(0.0f));
    }
    // An index past the last snake gives null, so callers can ask without knowing how many there
    // are.
    EXPECT_EQ(b.level->snake_at(2), nullptr);
    const Hawk* h = b.level->hawk.get();
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(b.level->hawk_view(), h);
    EXPECT_FALSE(h->is_stepping());
    EXPECT_EQ(h->state, Hawk::State::CIRCLE);
    // The hawk's resting place; level_at writes the same x and y, and the two must change
    // together.
    EXPECT_EQ(h->body_pos(), glm::vec3(13.0f, 11.0f, 0.0f));
}

TEST(LevelForest, ProgressIsTheClockOverSixtySeconds) {
    // The last row shows the cap: 90 s would give 1.5 but stays at 1.
    const double rows[][2] = {{0.0, 0.0}, {15.0, 0.25}, {30.0, 0.5}, {60.0, 1.0}, {90.0, 1.0}};
    for (const auto& r : rows) {
        SCOPED_TRACE(r[0]);
        Built b;
        b.level->net_level_set(level_at(r[0]));
        EXPECT_DOUBLE_EQ(b.level->k(), r[1]);
    }
}

TEST(LevelForest, StatusTextTellsOfTheSnakeTheHuntAndTheSecondSnake) {
    constexpr const char* HUNT = "Uliul vaneaza! Ascunde-te sub un copac!";
    struct Row {
        double t;
        int state;
        const char* text;
    };
    // The rows fix which line wins. Before 4 s the first snake's line shows even while the hawk
    // marks (3.9, state 1). After that states 1 and 2 bring the hunt line, also over the second
    // snake's line (26.0, state 2), which otherwise runs from 25 up to but not including 28 s.
    const Row rows[] = {{0.0, 0, "Fugi de sarpe!"},
                        {3.9, 1, "Fugi de sarpe!"},
                        {4.0, 0, ""},
                        {9.0, 1, HUNT},
                        {9.5, 2, HUNT},
                        {10.0, 3, ""},
                        {11.0, 4, ""},
                        {12.0, 5, ""},
                        {24.9, 0, ""},
                        {25.0, 0, "Inca un sarpe!"},
                        {26.0, 2, HUNT},
                        {27.9, 5, "Inca un sarpe!"},
                        {28.0, 0, ""},
                        {59.0, 0, ""}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        // A fresh level for each row, so nothing set by the row before can show.
        Built b;
        b.level->net_level_set(level_at(r.t, r.state));
        EXPECT_EQ(b.level->status_text(), r.text);
    }
}

TEST(LevelForest, TheLevelArrayCarriesTheClockBothSnakesAndTheHawk) {
    Built host;
    Built client(7);
    // The host is loaded with known values first, so the array it gives back can be checked slot
    // by slot.
    host.level->net_level_set(level_at(12.5, 1));
    const Value v = host.level->net_level();
    const Value::Array& a = *v.as_array();
    ASSERT_EQ(a.size(), 17u);
    EXPECT_EQ(*a[0].as_real(), 12.5);
    EXPECT_EQ(*a[1].as_real(), 0.0);  // snake 0 not out
    EXPECT_EQ(*a[5].as_real(), 0.0);
    EXPECT_EQ(*a[9].as_real(), 13.0);  // hawk body x, y
    EXPECT_EQ(*a[10].as_real(), 11.0);
    EXPECT_EQ(*a[13].as_real(), 1.0);  // marking
    // A hawk state beyond the six, or a clock from the future, is refused whole.
    Value::Array bad = a;
    // The clock in this array is a good 12.5, so a client clock still at 0 proves that one bad
    // slot keeps the others out as well.
    bad[13] = Value(6.0);
    client.level->net_level_set(Value(bad));
    EXPECT_EQ(client.level->clock(), 0.0);
    bad = a;
    bad[0] = Value(1.0e7);
    client.level->net_level_set(Value(bad));
    EXPECT_EQ(client.level->clock(), 0.0);
    // The refusals leave no trace: the sound array is still taken afterwards.
    client.level->net_level_set(v);
    EXPECT_EQ(client.level->clock(), 12.5);
    EXPECT_EQ(client.level->hawk.get()->state, Hawk::State::MARK);
}

}  // namespace
