// The colour bot: reaction, missed calls, goals and the walk.
#include <gtest/gtest.h>

#include "hazards/falling_tile.h"
#include "levels/party/arena_round.h"
#include "levels/party/colors/colors_brain.h"
#include "levels/party/colors/level_colors.h"

namespace {

using arena_test::ArenaRound;

// Drives a brain by hand against an offline round. The tests call its update without stepping the
// round, so the racer stays at the origin and the brain's output can be read from its move_input.
struct ColorsBot : ::testing::Test {
    void SetUp() override {
        racer = a.main().racers().front();
        racer->set_mirrored_floor(true);
        racer->can_control = true;
        racer->set_global_position({0.0f, 0.5f, 0.0f});
    }
    LevelColors& level() { return a.as<LevelColors>(); }

    ArenaRound a{LevelColors::ID, [] { return make_level_colors(); }, 4, ArenaRound::Role::OFFLINE};
    Racer* racer = nullptr;
};

TEST_F(ColorsBot, IsMadeByTheLevelWithItsKindTag) {
    auto brain = level().make_brain(a.main(), 0.5);
    ASSERT_TRUE(brain);
    EXPECT_EQ(brain->kind(), "colors");
}

TEST_F(ColorsBot, HeadsForACalledTileAfterItsReaction) {
    ColorsBrain b(a.main(), level(), 0.99);
    b._home_t = 100.0;
    level().target = level().tile_col[12];
    b.update(*racer, 1.0 / 60.0);
    ASSERT_GT(b._react, 0.0);
    // A reaction time above 50 s marks a call the bot has missed. Even at skill 0.99 that can
    // happen, and there is then no walk to check.
    if (b._react > 50.0) GTEST_SKIP() << "missed the call";
    // The longest reaction is 0.6 s plus 1.6 s times the missing skill, here 0.616 s. The 40
    // updates below last 0.667 s, which is enough to outlast it.
    EXPECT_LE(b._react, 0.6 + 0.01 * 1.6);
    EXPECT_FALSE(b._goal);
    for (int i = 0; i < 40 && !b._goal; ++i) b.update(*racer, 1.0 / 60.0);
    ASSERT_TRUE(b._goal);
    // The goal lies on a tile of the called colour.
    bool on_called = false;
    for (int i = 0; i < 25; ++i) {
        const glm::vec3 c = level().tile_centre(i);
        // A goal lies within 0.9 m of its tile's centre on both axes. Centres are 3.3 m apart, so
        // these squares do not overlap and at most one tile can match.
        if (std::abs(b._goal->x - c.x) <= 0.9001f && std::abs(b._goal->z - c.z) <= 0.9001f)
            on_called = level().tile_col[i] == level().target;
    }
    EXPECT_TRUE(on_called);
    // The goal stays until the call is over.
    const glm::vec3 goal = *b._goal;
    b.update(*racer, 1.0 / 60.0);
    EXPECT_EQ(*b._goal, goal);
    level().target = -1;
    b.update(*racer, 1.0 / 60.0);
    EXPECT_FALSE(b._goal);
}

TEST_F(ColorsBot, MissesAQuarterOfTheCallsAtSkillZero) {
    int missed = 0;
    constexpr int N = 400;
    for (int k = 0; k < N; ++k) {
        // A new brain has not yet seen the call, so each one makes its own draw.
        ColorsBrain b(a.main(), level(), 0.0);
        level().target = 1;
        b.update(*racer, 1.0 / 60.0);
        missed += b._react > 50.0 ? 1 : 0;
    }
    // A quarter of 400 is 100. The limits of 68 and 132 lie more than three standard deviations
    // away on either side.
    EXPECT_GT(missed, N * 17 / 100);
    EXPECT_LT(missed, N * 33 / 100);
}

TEST_F(ColorsBot, WalksHomeAtFullOrHalfStrength) {
    ColorsBrain b(a.main(), level(), 0.5);
    b._home_t = 100.0;
    struct Row {
        float dz;
        float strength;
    };
    // The racer is at z = 0, so dz is the distance to home: full strength at 4 m, half at 1 m, and
    // no walking at 0.2 m, where the bot counts as arrived.
    for (const Row& r : {Row{-4.0f, 1.0f}, Row{-1.0f, 0.5f}, Row{-0.2f, 0.0f}}) {
        SCOPED_TRACE(r.dz);
        b.home = {0.0f, 0.0f, r.dz};
        b.update(*racer, 1.0 / 60.0);
        EXPECT_NEAR(glm::length(racer->move_input), r.strength, 1e-4f);
    }
}

TEST_F(ColorsBot, AGoalIsWalkedToAtFullStrengthEvenWhenNear) {
    ColorsBrain b(a.main(), level(), 0.5);
    b._home_t = 100.0;
    level().target = 0;
    // Marks the call as already noticed. Otherwise the update would take it for a new one and
    // start a reaction instead of walking to the goal set here.
    b._seen_target = 0;
    b._goal = glm::vec3(0.0f, 0.0f, -1.0f);
    b.update(*racer, 1.0 / 60.0);
    // The goal lies toward −z, which is +1 on the input's y axis. At this same distance of 1 m, a
    // walk home would use half strength.
    EXPECT_NEAR(racer->move_input.y, 1.0f, 1e-4f);
}

}  // namespace
