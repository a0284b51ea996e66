/*
 * Drives ForestBrain by hand against a hawk and snakes placed exactly where each test wants them,
 * and reads back the stick, the dive wish and the brain's own fields. Nothing here steps the
 * world, so hawk, snakes and racer stay put, and time passes only inside the brain, DT per update.
 * brain_at_home pins the walking goal, so that fleeing, hiding and standing still can be told
 * apart from the walk home. Chances are measured over many fresh brains, because one brain holds
 * on to its answers: a hiding place during a hunt, a dodge per lock, a noticed snake for a second.
 */
#include "levels/party/forest/forest_brain.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "hazards/hawk.h"
#include "hazards/snake.h"
#include "levels/party/arena_round.h"
#include "levels/party/forest/level_forest.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;

constexpr double DT = 1.0 / 60.0;
constexpr float HALF_PI = std::numbers::pi_v<float> / 2.0f;

struct Rig {
    Rig()
        : a(
              LevelForest::ID, [] { return make_level_forest(); }, 11) {}
    LevelForest& level() { return a.level<LevelForest>(); }
    Racer& racer() { return *a.main().racers().front(); }
    Hawk& hawk() { return *level().hawk.get(); }
    // Puts the racer at `p` with the hawk hunting it in `s`.
    void hunt(glm::vec3 p, Hawk::State s) {
        racer().set_global_position(p);
        // Both fields are needed: the brain counts itself hunted only when the hawk's target is
        // its own racer.
        hawk().target = &racer();
        hawk().state = s;
    }
    // Snake i out with its head at (x, z), heading along +x.
    Snake& snake(size_t i, float x, float z) {
        Snake& s = *level().snakes[i].get();
        // Applying a network state brings the snake out at once. Snakes that a test leaves alone
        // are not out, and the brain ignores them.
        s.net_apply(1.0f, x, z, -HALF_PI);
        return s;
    }
    ArenaRound a;
};

// A brain with its home fixed at `home` for the rest of the test.
ForestBrain brain_at_home(Rig& rig, double skill, glm::vec3 home) {
    ForestBrain b(rig.a.main(), rig.level(), skill);
    b.home = home;
    // _pick_home draws 1.5 to 3 s; 1000 s outlasts every loop here, so update never replaces home.
    b._home_t = 1000.0;
    return b;
}

TEST(ForestBrain, HomePointsLieUniformlyFromOneMetreToThreeMetresInsideTheShore) {
    Rig rig;
    ForestBrain b(rig.a.main(), rig.level(), 0.5);
    float lo = 100.0f, hi = 0.0f;
    double sum = 0.0;
    constexpr int N = 3000;
    for (int i = 0; i < N; ++i) {
        // Called directly, so each pass draws a new point without waiting for the last one to run
        // out.
        b._pick_home();
        const float d = glm::length(glm::vec2(b.home.x, b.home.z));
        EXPECT_EQ(b.home.y, 0.0f);
        ASSERT_GE(d, 1.0f - 1e-4f);
        ASSERT_LT(d, 7.0f + 1e-4f);
        EXPECT_GE(b._home_t, 1.5);
        EXPECT_LT(b._home_t, 3.0);
        lo = std::min(lo, d);
        hi = std::max(hi, d);
        sum += d;
    }
    // Uniform in distance: spread over the whole span, its mean in the middle.
    EXPECT_LT(lo, 1.1f);
    EXPECT_GT(hi, 6.9f);
    // The middle is (1 + 7) / 2 = 4. Points spread evenly over the area instead would average
    // about 4.75 and fail.
    EXPECT_NEAR(sum / N, 4.0, 0.15);
}

TEST(ForestBrain, WalksHomeFastWhenFarHalfWhenNearAndStandsOnIt) {
    Rig rig;
    Racer& r = rig.racer();
    r.set_global_position({1.0f, 0.0f, 1.0f});
    struct Row {
        glm::vec3 home;
        float strength;
    };
    // From (1, 1) the homes are 3 m, 1.5 m and about 0.22 m away, for a full, a half and no push
    // of the stick.
    const Row rows[] = {{{4.0f, 0.0f, 1.0f}, 1.0f}, {{1.0f, 0.0f, -0.5f}, 0.5f}, {{1.2f, 0.0f, 1.1f}, 0.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.strength);
        ForestBrain b = brain_at_home(rig, 0.5, row.home);
        b.update(r, DT);
        EXPECT_NEAR(glm::length(r.move_input), row.strength, 1e-5);
        if (row.strength > 0.0f) {
            // The stick's y is minus world z: the second home, at z = -0.5, gives (0, 1.5) before
            // scaling.
            const glm::vec2 want = glm::normalize(glm::vec2(row.home.x - 1.0f, -(row.home.z - 1.0f)));
            EXPECT_NEAR(glm::dot(glm::normalize(r.move_input), want), 1.0f, 1e-5);
        }
        EXPECT_FALSE(r.want_jump);
    }
}

TEST(ForestBrain, AHuntedBotRunsBesideTheNearestTreeAndGivesUpOnceTheHawkDives) {
    Rig rig;
    Racer& r = rig.racer();
    const glm::vec3 tree = rig.level().trees[0];
    const glm::vec3 at{1.0f, 0.0f, 2.0f};
    rig.hunt(at, Hawk::State::MARK);
    ForestBrain b = brain_at_home(rig, 0.99, glm::vec3(0.0f, 0.0f, -5.0f));
    // At skill 0.99 each step hides with a chance of lerp(0.5, 0.95, 0.99) = 0.9455, so 60 misses
    // in a row are practically impossible.
    for (int i = 0; i < 60 && !b._hide; ++i) b.update(r, DT);
    ASSERT_TRUE(b._hide.has_value());
    EXPECT_EQ(*b._hide, tree);
    // The spot lies 1 m from the trunk, on the side the racer comes from.
    const glm::vec3 spot = tree + glm::normalize(at - tree);
    const glm::vec2 want = glm::normalize(glm::vec2(spot.x - at.x, -(spot.z - at.z)));
    // The stick is not normalized first, so a product of 1 asks for full strength as well as the
    // right direction.
    EXPECT_NEAR(glm::dot(r.move_input, want), 1.0f, 1e-4);
    // A racer on the trunk stands east of it.
    EXPECT_EQ(b._hiding_spot(tree, tree + glm::vec3(0.05f, 0.0f, 0.0f)), tree + glm::vec3(1.0f, 0.0f, 0.0f));
    rig.hawk().state = Hawk::State::LOCK;
    b.update(r, DT);
    EXPECT_TRUE(b._hide.has_value());
    // MARK and LOCK keep the hiding place; the dive drops it, and the same update already heads
    // for home.
    rig.hawk().state = Hawk::State::DIVE;
    b.update(r, DT);
    EXPECT_FALSE(b._hide.has_value());
    EXPECT_FALSE(b._dodged);
    const glm::vec2 home_way = glm::normalize(glm::vec2(0.0f - at.x, -(-5.0f - at.z)));
    EXPECT_NEAR(glm::dot(r.move_input, home_way), 1.0f, 1e-4);
    EXPECT_FALSE(r.want_jump);
}

TEST(ForestBrain, HidingIsTriedEveryStepWithItsChance) {
    Rig rig;
    Racer& r = rig.racer();
    rig.hunt({1.0f, 0.0f, 2.0f}, Hawk::State::MARK);
    int first_step = 0;
    constexpr int TRIALS = 400;
    for (int t = 0; t < TRIALS; ++t) {
        // A fresh brain for each trial, so only first draws are counted. The standard deviation
        // over 400 trials is 0.025, which puts the 0.07 margin at nearly three of them.
        ForestBrain b = brain_at_home(rig, 0.0, glm::vec3(0.0f));
        b.update(r, DT);
        first_step += b._hide ? 1 : 0;
    }
    // lerp(0.5, 0.95, 0) = 0.5.
    EXPECT_NEAR(static_cast<double>(first_step) / TRIALS, 0.5, 0.07);
}

TEST(ForestBrain, FarFromEveryTreeTheBotDoesNotHideButMayDiveOnceWhenTheHawkLocks) {
    Rig rig;
    Racer& r = rig.racer();
    // 7.1 m from the nearest trunk.
    const glm::vec3 at{0.0f, 0.0f, 9.8f};
    rig.hunt(at, Hawk::State::MARK);
    r.set_mirrored_floor(true);
    int dives = 0;
    constexpr int TRIALS = 400;
    for (int t = 0; t < TRIALS; ++t) {
        ForestBrain b = brain_at_home(rig, 0.5, at);
        rig.hawk().state = Hawk::State::MARK;
        // Near a tree the chance would be lerp(0.5, 0.95, 0.5) = 0.725 a step, so 4000 steps
        // without hiding come from the distance, not from luck.
        for (int i = 0; i < 10; ++i) b.update(r, DT);
        ASSERT_FALSE(b._hide.has_value());
        EXPECT_FALSE(b._dodged);
        rig.hawk().state = Hawk::State::LOCK;
        r.want_dive = false;
        b.update(r, DT);
        // _dodged is set whether or not the dive was drawn. A failed draw uses up the chance too,
        // so the 20 further locked steps must not dive.
        EXPECT_TRUE(b._dodged);
        dives += r.want_dive ? 1 : 0;
        r.want_dive = false;
        for (int i = 0; i < 20; ++i) b.update(r, DT);
        ASSERT_FALSE(r.want_dive);
    }
    // lerp(0.3, 0.8, 0.5) = 0.55.
    EXPECT_NEAR(static_cast<double>(dives) / TRIALS, 0.55, 0.07);
}

TEST(ForestBrain, NoDiveInTheAirAndNoHuntOfAnotherRacer) {
    Rig rig;
    Racer& r = rig.racer();
    rig.hunt({0.0f, 0.0f, 9.8f}, Hawk::State::LOCK);
    r.set_mirrored_floor(false);
    ForestBrain b = brain_at_home(rig, 0.99, glm::vec3(0.0f));
    for (int i = 0; i < 30; ++i) b.update(r, DT);
    // In the air the chance is not used up: _dodged stays false through 30 locked steps.
    EXPECT_FALSE(b._dodged);
    EXPECT_FALSE(r.want_dive);
    // The hawk stays locked and the floor contact returns, so only the other target stops a dive
    // that would otherwise come with a chance of lerp(0.3, 0.8, 0.99) = 0.795.
    rig.hawk().target = rig.a.main().racers()[1];
    r.set_mirrored_floor(true);
    EXPECT_FALSE(b._hunted(r));
    b.update(r, DT);
    EXPECT_FALSE(r.want_dive);
}

TEST(ForestBrain, ANoticedSnakeIsSidesteppedToTheRacersSideOfItsPath) {
    Rig rig;
    Racer& r = rig.racer();
    const glm::vec3 at{1.0f, 0.0f, 2.0f};
    r.set_global_position(at);
    rig.snake(0, 0.0f, 0.0f);
    int noticed = 0;
    constexpr int TRIALS = 400;
    for (int t = 0; t < TRIALS; ++t) {
        // Home lies on the other side of the snake, so the walk home cannot pass for the sidestep.
        ForestBrain b = brain_at_home(rig, 0.0, glm::vec3(-3.0f, 0.0f, -3.0f));
        b.update(r, DT);
        // The head is about 2.24 m away, near enough for a draw. Snake 1 is not out, so none is
        // made for it.
        EXPECT_TRUE(b._asked[0]);
        EXPECT_FALSE(b._asked[1]);
        if (!b._notice[0]) continue;
        ++noticed;
        // Side (0, 0, 1) and half the way from the head, at full strength.
        const glm::vec3 flee = glm::vec3(0.0f, 0.0f, 1.0f) + 0.5f * glm::normalize(at);
        // The snake's path runs along x and the racer stands at z = 2, so its side is +z. flee is
        // about (0.22, 0, 1.45), and the stick points to about (0.15, -0.99).
        const glm::vec2 want = glm::normalize(glm::vec2(flee.x, -flee.z));
        ASSERT_NEAR(glm::length(r.move_input), 1.0f, 1e-4);
        ASSERT_NEAR(glm::dot(r.move_input, want), 1.0f, 1e-4);
    }
    // lerp(0.5, 0.95, 0) = 0.5, one draw a second.
    EXPECT_NEAR(static_cast<double>(noticed) / TRIALS, 0.5, 0.07);
}

TEST(ForestBrain, OneDrawPerSnakePerSecond) {
    Rig rig;
    Racer& r = rig.racer();
    r.set_global_position({1.0f, 0.0f, 2.0f});
    rig.snake(0, 0.0f, 0.0f);
    ForestBrain b = brain_at_home(rig, 0.5, glm::vec3(0.0f));
    b.update(r, DT);
    const bool first = b._notice[0];
    // With the update above these make 51 steps, or 0.85 s, all within the first second, so the
    // answer must hold.
    for (int i = 0; i < 50; ++i) {
        b.update(r, DT);
        ASSERT_EQ(b._notice[0], first);
    }
    // The second is over: the bot forgets and draws again.
    for (int i = 0; i < 15; ++i) b.update(r, DT);
    EXPECT_TRUE(b._asked[0]);
    // 66 steps are 1.1 s: the timer has started over from 1 s and is down to about 0.9.
    EXPECT_LT(b._notice_t, 1.0);
    EXPECT_GT(b._notice_t, 0.7);
}

TEST(ForestBrain, ASnakeFourMetresAwayOrHiddenIsIgnored) {
    Rig rig;
    Racer& r = rig.racer();
    r.set_global_position({0.0f, 0.0f, 4.0f});
    ForestBrain b = brain_at_home(rig, 0.99, glm::vec3(0.0f, 0.0f, 4.0f));
    b.update(r, DT);
    EXPECT_FALSE(b._asked[0]);  // not out yet
    // The head is exactly 4 m from the racer, and that distance is already out of range.
    rig.snake(0, 0.0f, 0.0f);
    b.update(r, DT);
    EXPECT_FALSE(b._asked[0]);
    EXPECT_EQ(r.move_input, glm::vec2(0.0f));
}

TEST(ForestBrain, ABotFleeingNearTheShoreIsPulledBackTowardTheMiddle) {
    Rig rig;
    Racer& r = rig.racer();
    struct Row {
        float racer_z;
        glm::vec2 stick;
    };
    // The snake just inside the racer's -x heads along +x: the sidestep points outward; past
    // 7.5 m the pull turns it to unit(flee) - 1.2 (0, 0, 1), inward.
    const glm::vec3 flee = glm::vec3(0.0f, 0.0f, 1.0f) + 0.5f * glm::normalize(glm::vec3(2.0f, 0.0f, 0.5f));
    // flee is (0.485, 0, 1.121) and its unit (0.397, 0, 0.918), so the pull leaves z = -0.282. At
    // 8.5 m the stick is then about (0.815, 0.579), inward; at 6 m nothing pulls and it is (0.397,
    // -0.918), outward.
    const glm::vec3 pulled = glm::normalize(flee) - glm::vec3(0.0f, 0.0f, 1.2f);
    const Row rows[] = {{8.5f, glm::normalize(glm::vec2(pulled.x, -pulled.z))},
                        {6.0f, glm::normalize(glm::vec2(flee.x, -flee.z))}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.racer_z);
        r.set_global_position({0.0f, 0.0f, row.racer_z});
        rig.snake(0, -2.0f, row.racer_z - 0.5f);
        bool seen = false;
        for (int t = 0; t < 50 && !seen; ++t) {
            // A brain that misses the snake sticks to that for a second, so each try takes a new
            // one. At 0.9455 a try, 50 are ample.
            ForestBrain b = brain_at_home(rig, 0.99, glm::vec3(0.0f, 0.0f, row.racer_z));
            b.update(r, DT);
            seen = b._notice[0];
        }
        ASSERT_TRUE(seen);
        EXPECT_NEAR(r.move_input.x, row.stick.x, 1e-4);
        EXPECT_NEAR(r.move_input.y, row.stick.y, 1e-4);
    }
}

TEST(ForestBrain, WhileHidingItIgnoresTheSnakes) {
    Rig rig;
    Racer& r = rig.racer();
    const glm::vec3 at{1.0f, 0.0f, 2.0f};
    rig.hunt(at, Hawk::State::MARK);
    rig.snake(0, 0.0f, 0.0f);
    ForestBrain b = brain_at_home(rig, 0.99, glm::vec3(0.0f));
    for (int i = 0; i < 60 && !b._hide; ++i) b.update(r, DT);
    ASSERT_TRUE(b._hide.has_value());
    // A noticed snake this near would normally force a sidestep. Setting _asked as well keeps a
    // new draw from overwriting _notice, so the stick shows that hiding comes first.
    b._notice.fill(true);
    b._asked.fill(true);
    b.update(r, DT);
    const glm::vec3 spot = b._hiding_spot(*b._hide, at);
    const glm::vec2 want = glm::normalize(glm::vec2(spot.x - at.x, -(spot.z - at.z)));
    EXPECT_NEAR(glm::dot(r.move_input, want), 1.0f, 1e-4);
}

}  // namespace
