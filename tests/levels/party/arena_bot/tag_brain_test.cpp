/*
 * Places racers by hand, updates a TagBrain and compares its stick, its dive and jump wishes and
 * its timers with values worked out from the rules. The racers come from a real tag round, but the
 * brain under test asks the separate Chase object, so a racer hunts when a test puts it into
 * `its`, whatever the round thinks. Racer 0 is the one driven; the others start out of the game
 * and join through Rig::in(). The round is not stepped by the tests, so places change only by hand
 * and the brain's timers run down only through update(). Odds are measured over 400 trials, each
 * with a new brain.
 */
#include "levels/party/arena_bot/tag_brain.h"

#include <cmath>
#include <set>
#include <vector>

#include <gtest/gtest.h>

#include "levels/party/arena_bot/chase_arena.h"
#include "levels/party/arena_round.h"
#include "levels/party/tag/level_tag.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;

constexpr double DT = 1.0 / 60.0;

// A chase game reduced to what the bot asks: who chases, the obstacles and the radius.
class Chase final : public ChaseArena {
public:
    // Looks the racer up by address, so a test makes someone a chaser or frees it just by changing
    // the set.
    bool is_it(const Racer& r) const override { return its.contains(&r); }
    // The span looks straight into the vector, so it must not be kept past a change of
    // `obstacles`.
    std::span<const Obstacle> chase_obstacles() const override { return obstacles; }
    float chase_r() const override { return radius; }

    std::set<const Racer*> its;
    std::vector<Obstacle> obstacles;
    float radius = 19.0f;
};

// Eight racers of a round standing still where a test puts them; racer 0 is the bot's.
struct Rig {
    Rig()
        : a(
              LevelTag::ID, [] { return make_level_tag(); }, 21) {
        // Parked racers stand in a row from x 30 at z 30, well outside the 19 m radius.
        for (size_t i = 0; i < racers().size(); ++i) park(i, {30.0f + 3.0f * static_cast<float>(i), 0.0f, 30.0f});
        // put() moves a racer without touching its `out` flag, so racer 0 is back in the middle
        // but still marked out. The tests update its brain directly, which works all the same.
        put(0, glm::vec3(0.0f));
    }
    const std::vector<Racer*>& racers() { return a.main().racers(); }
    Racer& me() { return *racers()[0]; }
    void put(size_t i, glm::vec3 p) { racers()[i]->set_global_position(p); }
    // Far off and out of the game.
    void park(size_t i, glm::vec3 p) {
        put(i, p);
        racers()[i]->out = true;
    }
    void in(size_t i, glm::vec3 p) {
        put(i, p);
        racers()[i]->out = false;
    }
    // The brain refers to `chase` rather than copying it: tests change chasers and obstacles after
    // this call and the next update sees it. The rig has to outlive the brain.
    TagBrain brain(double skill) { return TagBrain(a.main(), chase, skill); }
    // Needed for dives and jumps, which call for control and a floor under the racer. The steering
    // tests do without it.
    void ready() {
        me().can_control = true;
        me().set_mirrored_floor(true);
    }
    ArenaRound a;
    Chase chase;
};

// Stick strength expected for a skill: 0.85 at 0, 0.925 at 0.5 and 1 at 1.
float strength(double skill) { return static_cast<float>(0.85 + 0.15 * skill); }

TEST(TagBrain, AHunterChasesTheNearestFreeRacerAimingAheadOfIt) {
    Rig rig;
    rig.chase.its.insert(&rig.me());
    rig.in(1, {3.0f, 0.0f, 0.0f});
    rig.in(2, {0.0f, 0.0f, -6.0f});
    // At 2 m this is the nearest racer, so the test fails if chasers are not left out. Of the free
    // ones, racer 1 at 3 m beats racer 2 at 6 m.
    rig.in(3, {-2.0f, 0.0f, 0.0f});
    rig.chase.its.insert(rig.racers()[3]);  // chases too: no prey
    rig.racers()[1]->velocity = {0.0f, 0.0f, 2.0f};
    TagBrain b = rig.brain(0.99);
    b.update(rig.me(), DT);
    EXPECT_EQ(b._target.get(), rig.racers()[1]);
    EXPECT_GE(b._retarget, 0.6);
    EXPECT_LT(b._retarget, 1.4);
    // lead = clamp(3 / 8, 0, 0.8) x 0.99.
    const glm::vec3 aim = glm::vec3(3.0f, 0.0f, 0.0f) + glm::vec3(0.0f, 0.0f, 2.0f) * (3.0f / 8.0f * 0.99f);
    // 3 / 8 x 0.99 is 0.371 s of lead, which at 2 m/s puts the aim 0.74 m along z. The stick's y
    // is minus the world's z, hence the sign.
    const glm::vec2 want = glm::normalize(glm::vec2(aim.x, -aim.z)) * strength(0.99);
    EXPECT_NEAR(rig.me().move_input.x, want.x, 1e-4);
    EXPECT_NEAR(rig.me().move_input.y, want.y, 1e-4);
}

TEST(TagBrain, APreyThatStartsChasingIsDroppedAtTheNextUpdate) {
    Rig rig;
    rig.chase.its.insert(&rig.me());
    rig.in(1, {3.0f, 0.0f, 0.0f});
    rig.in(2, {0.0f, 0.0f, -6.0f});
    TagBrain b = rig.brain(0.99);
    b.update(rig.me(), DT);
    ASSERT_EQ(b._target.get(), rig.racers()[1]);
    rig.chase.its.insert(rig.racers()[1]);
    // The retarget timer was set to at least 0.6 s one step ago, so the change of prey cannot come
    // from its running out.
    b.update(rig.me(), DT);
    EXPECT_EQ(b._target.get(), rig.racers()[2]);
    rig.racers()[2]->out = true;
    b.update(rig.me(), DT);
    // The remaining racers are all parked, so no prey is left and the target has to become null
    // rather than keep the old one.
    EXPECT_EQ(b._target.get(), nullptr);
}

TEST(TagBrain, AHunterWithoutPreyStandsInTheMiddleAndWalksInwardNearTheRim) {
    Rig rig;
    rig.chase.its.insert(&rig.me());
    TagBrain b = rig.brain(0.5);
    b.update(rig.me(), DT);
    EXPECT_EQ(rig.me().move_input, glm::vec2(0.0f));
    // One metre inside the 19 m radius, where the rim rule sends the bot back towards the middle.
    rig.put(0, {18.0f, 0.0f, 0.0f});
    b.update(rig.me(), DT);
    EXPECT_NEAR(rig.me().move_input.x, -strength(0.5), 1e-5);
    EXPECT_NEAR(rig.me().move_input.y, 0.0f, 1e-5);
}

TEST(TagBrain, AHunterTriesADiveOncePerOnePointTwoSecondsBetweenPointEightAndTwoPointFourMetres) {
    Rig rig;
    rig.chase.its.insert(&rig.me());
    rig.ready();
    struct Row {
        float x;
        bool tries;
    };
    // The pairs lie just inside and just outside each end of the range, 0.8 and 2.4 m.
    for (const Row& row : {Row{0.7f, false}, Row{0.9f, true}, Row{2.3f, true}, Row{2.5f, false}}) {
        SCOPED_TRACE(row.x);
        rig.in(1, {row.x, 0.0f, 0.0f});
        TagBrain b = rig.brain(0.0);
        b.update(rig.me(), DT);
        // The cooldown starts with the roll, whether or not a dive comes of it, so it shows an
        // attempt even when the dive fails.
        EXPECT_EQ(b._jump_cd > 0.0, row.tries);
    }
    int dives = 0;
    // With odds of 0.25 the share over 400 trials has a standard deviation of about 0.022, so the
    // tolerance of 0.06 is nearly three of them.
    constexpr int TRIALS = 400;
    rig.in(1, {1.5f, 0.0f, 0.0f});
    for (int t = 0; t < TRIALS; ++t) {
        TagBrain b = rig.brain(0.0);
        rig.me().want_dive = false;
        b.update(rig.me(), DT);
        EXPECT_NEAR(b._jump_cd, 1.2, 1e-9);
        dives += rig.me().want_dive ? 1 : 0;
        rig.me().want_dive = false;
        // 70 steps are 1.17 s, just short of the 1.2 s pause, so no second roll may happen yet.
        for (int i = 0; i < 70; ++i) b.update(rig.me(), DT);
        ASSERT_FALSE(rig.me().want_dive);
    }
    // lerp(0.25, 0.6, 0) = 0.25.
    EXPECT_NEAR(static_cast<double>(dives) / TRIALS, 0.25, 0.06);
    // No roll in the air or without control.
    rig.me().set_mirrored_floor(false);
    TagBrain air = rig.brain(0.99);
    air.update(rig.me(), DT);
    // The prey is still 1.5 m away, within diving range, so it is the missing floor that holds the
    // roll back.
    EXPECT_LE(air._jump_cd, 0.0);
}

TEST(TagBrain, AFugitiveRunsFromCloseChasersFarMoreThanFromDistantOnes) {
    Rig rig;
    rig.in(1, {2.0f, 0.0f, 0.0f});
    rig.in(2, {0.0f, 0.0f, -5.0f});
    rig.in(3, {0.0f, 0.0f, 14.0f});  // too far to count
    for (size_t i : {1u, 2u, 3u}) rig.chase.its.insert(rig.racers()[i]);
    TagBrain b = rig.brain(0.5);
    b.update(rig.me(), DT);
    // Each chaser pushes straight away with 10 / distance squared: 2.5 at 2 m and 0.4 at 5 m. The
    // one at 14 m would add 0.05 if it counted, enough to miss the tolerance.
    const glm::vec3 away = glm::vec3(-1.0f, 0.0f, 0.0f) * 10.0f / 4.0f + glm::vec3(0.0f, 0.0f, 1.0f) * 10.0f / 25.0f;
    const glm::vec2 want = glm::normalize(glm::vec2(away.x, -away.z)) * strength(0.5);
    EXPECT_NEAR(rig.me().move_input.x, want.x, 1e-4);
    EXPECT_NEAR(rig.me().move_input.y, want.y, 1e-4);
}

TEST(TagBrain, AFugitiveRollsForAJumpOncePerPointNineSecondsWithAChaserWithinOnePointNine) {
    Rig rig;
    rig.ready();
    rig.chase.its.insert(rig.racers()[1]);
    rig.in(1, {2.0f, 0.0f, 0.0f});
    TagBrain far = rig.brain(0.0);
    far.update(rig.me(), DT);
    // At 2.0 m the chaser is beyond 1.9 m, so no roll is made and the cooldown does not start.
    EXPECT_LE(far._jump_cd, 0.0);
    rig.in(1, {1.8f, 0.0f, 0.0f});
    int jumps = 0;
    constexpr int TRIALS = 400;
    for (int t = 0; t < TRIALS; ++t) {
        TagBrain b = rig.brain(1.0);
        rig.me().want_jump = false;
        b.update(rig.me(), DT);
        // As with the dive, the pause begins on a failed roll as well, which is why it is checked
        // in each trial.
        EXPECT_NEAR(b._jump_cd, 0.9, 1e-9);
        jumps += rig.me().want_jump ? 1 : 0;
        rig.me().want_jump = false;
        // 50 steps are 0.83 s, inside the 0.9 s pause.
        for (int i = 0; i < 50; ++i) b.update(rig.me(), DT);
        ASSERT_FALSE(rig.me().want_jump);
    }
    // lerp(0.2, 0.55, 1) = 0.55.
    EXPECT_NEAR(static_cast<double>(jumps) / TRIALS, 0.55, 0.07);
}

TEST(TagBrain, ASkilledFugitiveNearTheRimBendsItsFlightInward) {
    Rig rig;
    rig.put(0, {16.0f, 0.0f, 0.0f});
    // The chaser stands beside the bot, not between it and the middle. Flight alone then runs
    // along z, and any x in the stick comes from the inward bend.
    rig.in(1, {16.0f, 0.0f, 3.0f});
    rig.chase.its.insert(rig.racers()[1]);
    // Skill 0: straight away from the chaser; the rim rule does not reach 16 m of 19.
    TagBrain plain = rig.brain(0.0);
    plain.update(rig.me(), DT);
    EXPECT_NEAR(rig.me().move_input.x, 0.0f, 1e-5);
    EXPECT_NEAR(rig.me().move_input.y, strength(0.0), 1e-5);
    TagBrain wary = rig.brain(1.0);
    wary.update(rig.me(), DT);
    // The push from 3 m is 10 / 9 along -z. Adding 0.6 towards the middle and normalising gives
    // about (-0.475, -0.880) in x and z, so the stick is (-0.475, 0.880).
    const glm::vec3 bent = glm::normalize(glm::vec3(0.0f, 0.0f, -10.0f / 9.0f) - glm::vec3(0.6f, 0.0f, 0.0f));
    const glm::vec2 want = glm::normalize(glm::vec2(bent.x, -bent.z)) * strength(1.0);
    EXPECT_NEAR(rig.me().move_input.x, want.x, 1e-4);
    EXPECT_NEAR(rig.me().move_input.y, want.y, 1e-4);
}

TEST(TagBrain, WithNoChaserAFugitiveWandersAndWaitsAtItsGoal) {
    Rig rig;
    TagBrain b = rig.brain(0.3);
    for (int i = 0; i < 500; ++i) {
        // An expired timer makes each update draw a new goal, so the bounds are checked on 500
        // draws.
        b._wander_t = 0.0;
        b.update(rig.me(), DT);
        ASSERT_LE(glm::length(b._wander), 15.0f + 1e-4f);
        ASSERT_GE(b._wander_t, 1.0);
        ASSERT_LT(b._wander_t, 2.5);
    }
    b._wander = {5.0f, 0.0f, 0.0f};
    // Ten seconds keep the brain from drawing a new goal over the one set here.
    b._wander_t = 10.0;
    b.update(rig.me(), DT);
    EXPECT_NEAR(rig.me().move_input.x, strength(0.3), 1e-5);
    // 0.8 m and 0.3 m off make 0.85 m to the goal, which is near enough to count as arrived.
    rig.put(0, {4.2f, 0.0f, 0.3f});
    b.update(rig.me(), DT);
    EXPECT_EQ(rig.me().move_input, glm::vec2(0.0f));
    // Two updates have taken two steps off the timer. Arriving neither ends the wait early nor
    // draws a new goal.
    EXPECT_NEAR(b._wander_t, 10.0 - 2.0 * DT, 1e-9);
}

TEST(TagBrain, AnObstacleAheadBendsTheWayToTheSideItLeansToAndOneBesideDoesNot) {
    Rig rig;
    // The obstacle is 2.02 m away, within its radius of 0.9 plus 1.6 m, and lies a little to the
    // +z side of the way.
    rig.chase.obstacles = {{{2.0f, 0.0f, 0.3f}, 0.9f}};
    TagBrain b = rig.brain(0.5);
    const glm::vec3 to(2.0f, 0.0f, 0.3f);
    const float d = glm::length(to);
    // At right angles to the line to the obstacle, since 2 x 0.3 - 0.3 x 2 is 0. It points to -z,
    // away from the side the obstacle is on.
    const glm::vec3 side = glm::vec3(0.3f, 0.0f, -2.0f) / d;  // the side the way leans to
    const glm::vec3 bent = glm::normalize(glm::vec3(1.0f, 0.0f, 0.0f) + 1.4f * side);
    const glm::vec3 got = b._steer({1.0f, 0.0f, 0.0f}, glm::vec3(0.0f));
    EXPECT_NEAR(got.x, bent.x, 1e-5);
    EXPECT_NEAR(got.z, bent.z, 1e-5);
    // Beside (dot 0.3 or less), behind or beyond radius + 1.6 m: unchanged.
    for (const glm::vec3 dir : {glm::vec3(0.0f, 0.0f, 1.0f), glm::vec3(-1.0f, 0.0f, 0.0f)}) {
        // Exact equality: a way that needs no bend comes back untouched, not even normalised
        // again. Along +z the dot is 0.3 / 2.02, about 0.15, and along -x it is negative.
        EXPECT_EQ(b._steer(dir, glm::vec3(0.0f)), dir);
    }
    rig.chase.obstacles = {{{2.6f, 0.0f, 0.0f}, 0.9f}};
    EXPECT_EQ(b._steer({1.0f, 0.0f, 0.0f}, glm::vec3(0.0f)), glm::vec3(1.0f, 0.0f, 0.0f));
    rig.chase.obstacles = {{{2.4f, 0.0f, 0.0f}, 0.9f}};
    // 2.6 m lies beyond the reach of 2.5 m and 2.4 m within it. Dead ahead the way leans to
    // neither side, so the test asks only that it bends.
    EXPECT_NE(b._steer({1.0f, 0.0f, 0.0f}, glm::vec3(0.0f)), glm::vec3(1.0f, 0.0f, 0.0f));
}

TEST(TagBrain, TheStickAlwaysHasTheFullStrengthOfTheSkill) {
    Rig rig;
    // At 9 m the push is just 10 / 81, about 0.12. Flight that was not normalised would leave the
    // stick far too weak.
    rig.in(1, {0.0f, 0.0f, 9.0f});
    rig.chase.its.insert(rig.racers()[1]);
    for (double skill : {0.0, 0.4, 0.99}) {
        SCOPED_TRACE(skill);
        TagBrain b = rig.brain(skill);
        b.update(rig.me(), DT);
        EXPECT_NEAR(glm::length(rig.me().move_input), strength(skill), 1e-5);
    }
}

}  // namespace
