/*
 * Exercises a row of open, low and high lanes that sweeps across an arena, from its layout and its
 * answers about a racer's path to its throws and its end. The tests build it through wave(), which
 * places a node at CENTRE and then calls setup. Results are read in the wave's own axes, pos along
 * dir and a lateral along side, both counted from the arena's centre. Stepping the level moves the
 * wave and brings its blocks onto the racers.
 */
#include "hazards/block_wave.h"

#include <array>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

constexpr glm::vec3 CENTRE{10.0f, 0.0f, -20.0f};

// The node is placed first because setup moves it back to the start edge: with a half of 9 it
// stands 10.5 m behind CENTRE afterwards, so its position is no longer the arena's centre.
BlockWave* wave(Level& level, glm::vec3 dir, std::span<const int> types, float half = 9.0f, float speed = 5.0f) {
    BlockWave* w = level.add<BlockWave>(CENTRE);
    w->setup(dir, types, half, speed);
    return w;
}

// Lanes are 2 m apart and centred on the way, so lane i of n lies at 2 x (i - (n - 1) / 2): lane 0
// of five is at -4, lane 0 of two at -1.
TEST(BlockWave, LanesSitSideBySideAcrossTheWay) {
    Level level;
    const std::array<int, 5> types = {0, 1, 2, 1, 0};
    BlockWave* w = wave(level, {0.0f, 0.0f, 1.0f}, types);
    const float expected[] = {-4.0f, -2.0f, 0.0f, 2.0f, 4.0f};
    for (int i = 0; i < 5; ++i) EXPECT_FLOAT_EQ(w->lane_lat(i), expected[i]);
    EXPECT_EQ(w->side, glm::vec3(1.0f, 0.0f, -0.0f));
    EXPECT_EQ(w->areas.size(), 3u) << "open lanes get no block";
}

TEST(BlockWave, TypeAtReportsTheWorstLaneUnderTheRacer) {
    Level level;
    const std::array<int, 3> types = {0, 2, 1};  // lanes at -2, 0, 2
    BlockWave* w = wave(level, {0.0f, 0.0f, -1.0f}, types);
    struct Case {
        float lat;
        int expected;
    };
    // The racer's own width widens a lane's reach: 1.3 m from a lane's middle still counts, 1.5 m
    // does not. At lateral 1.3 the racer touches the high lane (1.3 off) and the low one (0.7
    // off), and the larger type wins. At 1.5 the high lane drops out and 1 is left.
    const Case cases[] = {
        {-2.0f, 0}, {-1.5f, 0}, {-1.3f, 2}, {0.0f, 2}, {1.3f, 2}, {1.5f, 1}, {2.0f, 1}, {-6.0f, 0}, {3.3f, 1}, {3.6f, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lat);
        EXPECT_EQ(w->type_at(c.lat), c.expected);
    }
    EXPECT_EQ(w->type_at(-1.5f, 0.6f), 2) << "a wider racer reaches the high block";
}

TEST(BlockWave, SafeLatTakesTheNearestLaneWithoutAHighBlock) {
    struct Case {
        const char* what;
        std::vector<int> types;
        float lat, expected;
    };
    const Case cases[] = {
        {"the lane it is in", {0, 2, 1}, 2.2f, 2.0f},
        {"next door", {0, 2, 1}, 0.4f, 2.0f},
        {"a tie goes to the lower index", {0, 2, 0}, 0.0f, -2.0f},
        {"low blocks count as safe", {2, 1, 2}, 1.9f, 0.0f},
        {"no safe lane: where it stands", {2, 2, 2}, 0.7f, 0.7f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        BlockWave* w = wave(level, {1.0f, 0.0f, 0.0f}, c.types);
        EXPECT_FLOAT_EQ(w->safe_lat(c.lat), c.expected);
    }
}

TEST(BlockWave, StartsBeforeTheEdgeMovesOnAndMeasuresFromTheArenasCentre) {
    Level level;
    const std::array<int, 3> types = {1, 0, 1};
    BlockWave* w = wave(level, {1.0f, 0.0f, 0.0f}, types);  // side (0, 0, -1)
    EXPECT_FLOAT_EQ(w->pos, -10.5f);
    EXPECT_NEAR(w->position().x, CENTRE.x - 10.5f, 1e-5f);
    const glm::vec3 racer = CENTRE + glm::vec3(0.0f, 0.0f, -2.0f);
    EXPECT_FLOAT_EQ(w->lat_of(racer), 2.0f);
    // The time runs to first touch: the 10.5 m gap loses 0.4 for half the block's depth and 0.42
    // for the racer, which leaves 9.68 m, or 1.936 s at 5 m/s.
    EXPECT_NEAR(w->time_to(racer), (0.0f + 10.5f - 0.4f - 0.42f) / 5.0f, 1e-5f);
    level.seconds(1.0);
    EXPECT_NEAR(w->pos, -5.5f, 1e-4f);
    EXPECT_NEAR(w->position().x, CENTRE.x - 5.5f, 1e-4f);
    EXPECT_LT(w->time_to(CENTRE + glm::vec3(-8.0f, 0.0f, 0.0f)), 0.0f) << "passed already";
}

TEST(BlockWave, BlocksStandOnTheFloorInTheirLanesAcrossTheWay) {
    Level level;
    const std::array<int, 2> types = {1, 2};
    BlockWave* w = wave(level, {1.0f, 0.0f, 0.0f}, types);
    std::vector<const MeshInstance*> blocks;
    for (const auto& c : w->children()) {
        if (const auto* m = dynamic_cast<const MeshInstance*>(c.get())) blocks.push_back(m);
    }
    ASSERT_EQ(blocks.size(), 2u);
    const Aabb low = blocks[0]->world_bounds();
    const Aabb high = blocks[1]->world_bounds();
    EXPECT_NEAR(low.max.y, 0.6f, 1e-4f);
    EXPECT_NEAR(high.max.y, 2.6f, 1e-4f);
    EXPECT_NEAR(low.min.y, 0.0f, 1e-4f);
    EXPECT_NEAR(low.max.z - low.min.z, 1.88f, 1e-4f) << "a lane less its gap, across the way";
    EXPECT_NEAR(low.max.x - low.min.x, 0.8f, 1e-4f);
    EXPECT_NEAR(0.5f * (low.min.z + low.max.z), CENTRE.z + 1.0f, 1e-4f) << "lane 0 at lateral -1";
    EXPECT_EQ(blocks[1]->material()->albedo, BlockWave::C_HIGH);
}

TEST(BlockWave, ThrowsEachRacerOnceAndLeavesAStunnedOneForLater) {
    Level level;
    const std::array<int, 3> types = {1, 0, 2};  // low at lateral -2, high at +2
    BlockWave* w = wave(level, {0.0f, 0.0f, -1.0f}, types, 9.0f, 5.0f);  // side (-1, 0, 0)
    Racer* low = level.racer(CENTRE + glm::vec3(2.0f, 0.0f, 0.0f));
    Racer* high = level.racer(CENTRE + glm::vec3(-2.0f, 0.0f, 0.0f));
    Racer* open = level.racer(CENTRE);
    Racer* stunned = level.racer(CENTRE + glm::vec3(2.0f, 0.0f, 0.6f));
    for (Racer* r : {low, high, open, stunned}) r->set_physics_processing(false);
    int low_throws = 0, stunned_throws = 0;
    for (int i = 0; i < static_cast<int>(3.0 / DT); ++i) {
        // Contact lasts while the wave is within 0.82 m of this racer, who stands 0.6 m before the
        // centre: from 9.08 / 5 = 1.82 s to 10.72 / 5 = 2.14 s. The stun must end inside that
        // span, and is set anew on each step so that it cannot run out early.
        stunned->stun = i < 120 ? 0.3f : 0.0f;  // under the wave from step 109 to 128
        // Stunned racers are passed over, so a stun left by the first throw would hide a second
        // one from the count.
        low->stun = 0.0f;
        level.step();
        if (low->velocity != glm::vec3(0.0f)) {
            ++low_throws;
            EXPECT_NEAR(low->velocity.z, -11.5f, 1e-4f);
            EXPECT_FLOAT_EQ(low->velocity.y, 5.5f);
            low->velocity = glm::vec3(0.0f);
        }
        if (stunned->velocity != glm::vec3(0.0f)) {
            ++stunned_throws;
            stunned->velocity = glm::vec3(0.0f);
        }
        if (i == 118) {
            EXPECT_TRUE(w->areas[0].area.get()->overlaps(stunned));
            EXPECT_FALSE(w->has_hit(*stunned)) << "a stunned racer is not recorded";
        }
    }
    EXPECT_EQ(low_throws, 1);
    EXPECT_FLOAT_EQ(high->velocity.y, 4.0f);
    EXPECT_EQ(open->velocity, glm::vec3(0.0f));
    EXPECT_EQ(stunned_throws, 1) << "thrown once its stun ran out, the wave still over it";
}

TEST(BlockWave, FreesItselfTwoMetresPastTheFarEdge) {
    Level level;
    const std::array<int, 1> types = {1};
    BlockWave* w = wave(level, {0.0f, 0.0f, 1.0f}, types, 4.0f, 10.0f);  // from -5.5 to past 6
    NodeRef<BlockWave> ref(w);
    level.step(68);  // pos = -5.5 + 11.33
    ASSERT_TRUE(ref);
    // The wave must cover 11.5 m, which is 69 steps of 1/6 m. Step 69 meets the limit to within
    // rounding, so the test goes one step further, to about 6.17.
    level.step(2);
    EXPECT_FALSE(ref);
}

TEST(BlockWave, BadSetupValuesAreClampedOrReplaced) {
    Level level;
    const std::array<int, 3> types = {-4, 1, 9};
    BlockWave* w = wave(level, {0.0f, 1.0f, 0.0f}, types, -3.0f, NAN);
    EXPECT_EQ(w->dir, glm::vec3(0.0f, 0.0f, 1.0f));
    EXPECT_EQ(w->types, (std::vector<int>{0, 1, 2}));
    EXPECT_FLOAT_EQ(w->half, 9.0f);
    EXPECT_FLOAT_EQ(w->speed, 5.0f);
    // Round brackets make a hundred ones; braces would make a list of the two values 100 and 1.
    std::vector<int> many(100, 1);
    BlockWave* big = wave(level, {1.0f, 0.0f, 1.0f}, many);
    EXPECT_EQ(big->lanes(), 32);
    EXPECT_NEAR(glm::length(big->dir), 1.0f, 1e-6f);
    EXPECT_EQ(big->type_at(NAN), 0);
}

}  // namespace
