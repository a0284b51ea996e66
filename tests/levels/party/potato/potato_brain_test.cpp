// The hot cannonball's chase bot: the hunt, the flight, the wander and the bends round barrels
// and back from the rim.
#include <cmath>

#include <gtest/gtest.h>

#include "levels/party/arena_round.h"
#include "levels/party/potato/level_potato.h"
#include "levels/party/potato/potato_brain.h"

namespace {

using arena_test::ArenaRound;

// One tick of a 60 Hz clock. The tests hand it straight to the brain, so each update runs a
// cooldown down by exactly 1/60 s.
constexpr double STEP = 1.0 / 60.0;

// Puts the round into its running state and then leaves the clock alone. Each test places racers
// by hand, calls the brain itself and reads the stick it leaves in move_input, so nobody moves
// between two updates unless the test moves them.
struct PotatoBot : ::testing::Test {
    void SetUp() override {
        a.run_to_running();
        Main& m = a.main();
        // Everybody far away and out of the way, unless a test brings them in.
        for (size_t i = 0; i < m.racers().size(); ++i) {
            m.racers()[i]->respawn_at({-14.0f + 4.0f * static_cast<float>(i), 0.5f, 14.0f});
            m.racers()[i]->set_mirrored_floor(true);
            m.racers()[i]->can_control = true;
        }
        level().barrels.clear();
        level().holder = -1;
        level().R = 20.0f;
    }
    // Returns the round's own level by reference. A brain built earlier sees later changes to it,
    // which the barrel test relies on when it swaps the barrels between two calls.
    LevelPotato& level() { return a.as<LevelPotato>(); }
    Racer& racer(int i) { return *a.main().racers()[static_cast<size_t>(i)]; }
    void put(int i, glm::vec3 p) { racer(i).set_global_position(p); }

    ArenaRound a{LevelPotato::ID, [] { return make_level_potato(); }, 4, ArenaRound::Role::OFFLINE};
};

TEST_F(PotatoBot, IsMadeByTheLevelWithItsKindTag) {
    auto brain = level().make_brain(a.main(), 0.5);
    ASSERT_TRUE(brain);
    EXPECT_EQ(brain->kind(), "potato");
}

TEST_F(PotatoBot, AHunterWithNoFreeRivalStandsStillAndNearTheRimWalksInward) {
    Main& m = a.main();
    // Marking everybody out before bringing racer 0 back leaves no prey, however many racers the
    // round has.
    for (Racer* r : m.racers()) r->out = true;
    racer(0).out = false;
    level().holder = 0;
    put(0, {0.0f, 0.5f, 0.0f});
    PotatoBrain b(m, level(), 0.9);
    b.update(racer(0), STEP);
    EXPECT_EQ(racer(0).move_input, glm::vec2(0.0f));
    put(0, {19.0f, 0.5f, 0.0f});
    b.update(racer(0), STEP);
    // The stick's strength grows with the skill given to the constructor: 0.85 + 0.15 * 0.9 =
    // 0.985, here pointing toward -x and so back to the centre.
    EXPECT_NEAR(racer(0).move_input.x, -std::lerp(0.85f, 1.0f, 0.9f), 1e-4f);
    EXPECT_NEAR(racer(0).move_input.y, 0.0f, 1e-4f);
}

TEST_F(PotatoBot, TheHunterRunsAtTheNearestFreeRacerAndDropsAPreyThatGoesOut) {
    level().holder = 0;
    put(0, {0.0f, 0.5f, 0.0f});
    put(1, {0.0f, 0.5f, -6.0f});
    put(2, {5.0f, 0.5f, 0.0f});
    PotatoBrain b(a.main(), level(), 0.99);
    b.update(racer(0), STEP);
    // Racer 2 is 5 m away and racer 1 is 6 m away; the parked ones are 14 m or more off.
    EXPECT_EQ(b._target, 2);
    EXPECT_NEAR(glm::length(racer(0).move_input), std::lerp(0.85f, 1.0f, 0.99f), 1e-4f);
    // Leaves some room for the heading: the stick is 0.9985 long, so an x above 0.9801 allows
    // about 11 degrees off the straight line.
    EXPECT_GT(racer(0).move_input.x, 0.99f * 0.99f);
    // A prey that goes out is dropped at the very next update.
    racer(2).out = true;
    b.update(racer(0), STEP);
    EXPECT_EQ(b._target, 1);
}

TEST_F(PotatoBot, TheHunterDivesAtMostOncePerCooldownAndOnlyFromCloseRange) {
    level().holder = 0;
    put(0, {0.0f, 0.5f, 0.0f});
    put(3, {1.5f, 0.5f, 0.0f});
    PotatoBrain b(a.main(), level(), 0.99);
    int dives = 0;
    for (int i = 0; i < 60; ++i) {
        // Cleared before each update, so that one dive is not counted again on the following
        // ticks.
        racer(0).want_dive = false;
        b.update(racer(0), STEP);
        dives += racer(0).want_dive ? 1 : 0;
        if (i == 0) {
            // The cooldown starts with the roll, whether or not the roll gives a dive.
            EXPECT_NEAR(b._jump_cd, 1.2, 1e-9);
        }
    }
    // Sixty updates last 1 s, less than the 1.2 s cooldown, so there is time for a single roll.
    // That roll may fail, so zero dives also pass.
    EXPECT_LE(dives, 1);
    // Out of range: no roll, the cooldown runs on below zero.
    put(3, {3.0f, 0.5f, 0.0f});
    b._jump_cd = 0.0;
    b.update(racer(0), STEP);
    EXPECT_NEAR(b._jump_cd, -STEP, 1e-9);
}

TEST_F(PotatoBot, AFugitiveRunsFromTheHolderAndRollsAJumpOnlyWhenItIsClose) {
    level().holder = 1;
    put(0, {0.0f, 0.5f, 0.0f});
    put(1, {-3.0f, 0.5f, 0.0f});
    PotatoBrain b(a.main(), level(), 0.8);
    b.update(racer(0), STEP);
    // The holder stands at -x, so flight is toward +x, at 0.85 + 0.15 * 0.8 = 0.97.
    EXPECT_NEAR(racer(0).move_input.x, std::lerp(0.85f, 1.0f, 0.8f), 1e-4f);
    EXPECT_NEAR(b._jump_cd, -STEP, 1e-9);  // 3 m away: no roll
    put(1, {-1.5f, 0.5f, 0.0f});
    b.update(racer(0), STEP);
    // At 1.5 m the roll is made and sets 0.9 s, shorter than the hunter's 1.2 s.
    EXPECT_NEAR(b._jump_cd, 0.9, 1e-9);
}

TEST_F(PotatoBot, WithNoChaserNearEveryBotWandersAndWaitsAtItsGoal) {
    put(0, {0.0f, 0.5f, 0.0f});
    PotatoBrain b(a.main(), level(), 0.8);
    b._wander = {0.5f, 0.0f, 0.0f};
    // Long enough to outlast the three updates below, so the goals set by hand stay in force.
    b._wander_t = 5.0;
    b.update(racer(0), STEP);
    EXPECT_EQ(racer(0).move_input, glm::vec2(0.0f));
    b._wander = {0.0f, 0.0f, -6.0f};
    b.update(racer(0), STEP);
    // Toward -z is the stick's +y.
    EXPECT_NEAR(racer(0).move_input.y, std::lerp(0.85f, 1.0f, 0.8f), 1e-4f);
    // A holder 14 m away or more does not count.
    level().holder = 1;
    // Flight from this holder would push the stick toward -x; an unchanged y shows that the wander
    // goal still leads.
    put(1, {14.5f, 0.5f, 0.0f});
    b.update(racer(0), STEP);
    EXPECT_NEAR(racer(0).move_input.y, std::lerp(0.85f, 1.0f, 0.8f), 1e-4f);
}

TEST_F(PotatoBot, ABarrelAheadBendsTheWayToTheSideItLeansToAndOneBesideDoesNot) {
    PotatoBrain b(a.main(), level(), 0.8);
    level().barrels = {{{2.0f, 0.0f, 0.3f}, 0.75f}};
    const glm::vec3 bent = b.steer({1.0f, 0.0f, 0.0f}, glm::vec3(0.0f));
    const glm::vec3 to = glm::normalize(glm::vec3(2.0f, 0.0f, 0.3f));
    // Of the two perpendiculars to the barrel's direction, the one that agrees with the heading is
    // taken. Here (-0.148, 0.989) in x and z points backward and is flipped to (0.148, -0.989), so
    // a barrel lying slightly toward +z sends the bot toward -z, about (0.657, -0.754) once
    // normalized.
    glm::vec3 side(-to.z, 0.0f, to.x);
    if (glm::dot(side, glm::vec3(1.0f, 0.0f, 0.0f)) < 0.0f) side = -side;
    const glm::vec3 want = glm::normalize(glm::vec3(1.0f, 0.0f, 0.0f) + 1.4f * side);
    EXPECT_NEAR(bent.x, want.x, 1e-4f);
    EXPECT_NEAR(bent.z, want.z, 1e-4f);
    // Beside the way (dot 0.3 or less) or too far: straight on.
    level().barrels = {{{0.3f, 0.0f, 2.0f}, 0.75f}, {{2.5f, 0.0f, 0.0f}, 0.75f}};
    const glm::vec3 straight = b.steer({1.0f, 0.0f, 0.0f}, glm::vec3(0.0f));
    EXPECT_NEAR(straight.x, 1.0f, 1e-5f);
    EXPECT_NEAR(straight.z, 0.0f, 1e-5f);
}

}  // namespace
