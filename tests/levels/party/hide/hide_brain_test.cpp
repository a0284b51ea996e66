// The hide-and-seek bot in both roles.
#include <cmath>

#include <gtest/gtest.h>

#include "levels/party/arena_round.h"
#include "levels/party/hide/hide_brain.h"
#include "levels/party/hide/level_hide.h"

namespace {

using arena_test::ArenaRound;

constexpr double STEP = 1.0 / 60.0;

struct HideBot : ::testing::Test {
    // Replaces the drawn round by a known one. The racers are parked 2 m apart along x = -18, far
    // from the bushes, so that a test moves only those it needs. The round must be running first,
    // because Dino is picked during the countdown.
    void SetUp() override {
        a.run_to_running();
        for (size_t i = 0; i < a.main().racers().size(); ++i) {
            Racer& r = *a.main().racers()[i];
            r.set_global_position({-18.0f, 0.5f, -18.0f + 2.0f * static_cast<float>(i)});
            r.velocity = glm::vec3(0.0f);
            r.set_mirrored_floor(true);
            r.can_control = true;
        }
        // Fixed bushes give the indices 0 to 2 used by the tests, and without rocks nothing of
        // that kind stands in a line of sight.
        level().bushes = {{10.0f, 0.0f, -10.0f}, {-10.0f, 0.0f, 10.0f}, {0.0f, 0.0f, 12.0f}};
        level().rocks.clear();
        d = level().dino;
        // The lowest index that is not Dino.
        h = d == 0 ? 1 : 0;
    }
    LevelHide& level() { return a.as<LevelHide>(); }
    Racer& racer(int i) { return *a.main().racers()[static_cast<size_t>(i)]; }
    void put(int i, glm::vec3 p) { racer(i).set_global_position(p); }

    ArenaRound a{LevelHide::ID, [] { return make_level_hide(); }, 4, ArenaRound::Role::OFFLINE};
    int d = -1;
    int h = -1;
};

TEST_F(HideBot, IsMadeByTheLevelWithItsKindTagAndAnAltruismDrawn) {
    auto brain = level().make_brain(a.main(), 0.5);
    // Ends the test on an empty brain, as the lines below read through the pointer. The cast
    // further down relies on the level making a HideBrain.
    ASSERT_TRUE(brain);
    EXPECT_EQ(brain->kind(), "hide");
    const auto* hb = static_cast<HideBrain*>(brain.get());
    EXPECT_GE(hb->altruism, 0.0);
    EXPECT_LT(hb->altruism, 1.0);
}

TEST_F(HideBot, StandsStillBeforeDinoAndDinoStandsStillDuringTheCount) {
    HideBrain b(a.main(), level(), 0.8);
    level().dino = -1;
    // The stick is pushed beforehand, so a zero afterwards shows that the update itself let go of
    // it.
    racer(h).move_input = {1.0f, 1.0f};
    b.update(racer(h), STEP);
    EXPECT_EQ(racer(h).move_input, glm::vec2(0.0f));
    level().dino = d;
    // Phase 0 is the count, phase 1 the hunt.
    level().phase = 0;
    racer(d).move_input = {1.0f, 1.0f};
    b.update(racer(d), STEP);
    EXPECT_EQ(racer(d).move_input, glm::vec2(0.0f));
    // The hider walks to its bush during the count.
    b.update(racer(h), STEP);
    EXPECT_GE(b._bush, 0);
    EXPECT_GT(glm::length(racer(h).move_input), 0.8f);
}

TEST_F(HideBot, PicksABushFarFromTheDenAndNotTakenAndCrouchesInIt) {
    HideBrain b(a.main(), level(), 0.8);
    put(h, {0.0f, 0.5f, 0.0f});
    // (0, 12) is 27 m from the den: far ahead of the others whatever the draws.
    EXPECT_EQ(b.choose_bush(racer(h)), 2);
    // 0.2 m from the bush's middle counts as being in it: the bot crouches and lets go of the
    // stick.
    put(h, {0.2f, 0.5f, 12.0f});
    b._bush = 2;
    b.update(racer(h), STEP);
    EXPECT_TRUE(racer(h).want_crouch);
    EXPECT_EQ(racer(h).move_input, glm::vec2(0.0f));
    put(h, {3.0f, 0.5f, 12.0f});
    b.update(racer(h), STEP);
    // The crouch from the update before is still set when the bot is moved 3 m off, so the brain
    // has to clear it, not merely leave it unset.
    EXPECT_FALSE(racer(h).want_crouch);
}

TEST_F(HideBot, FleesOnlyWhenDinoSeesItCloseAndAtMostOncePerOneAndAHalfSeconds) {
    HideBrain b(a.main(), level(), 0.5);
    level().phase = 1;
    b._bush = 2;
    // With no altruism the button cannot draw the bot away from its flight.
    b.altruism = 0.0;
    put(d, {0.0f, 0.5f, 3.0f});
    racer(d).pose.yaw = 3.14159265f;  // facing +z
    put(h, {0.0f, 0.5f, 7.0f});     // 4 m ahead of Dino, within lerp(4, 8, 0.5) = 6
    ASSERT_TRUE(level().dino_sees(racer(h)));
    b.update(racer(h), STEP);
    EXPECT_NEAR(b._flee_t, 1.5, 1e-9);
    EXPECT_EQ(b._bush, b.flight_bush(racer(h), racer(d)));
    // Set by hand while the 1.5 s have barely begun to run; the next update has to leave the
    // choice alone although Dino still sees the hider.
    b._bush = 0;
    b.update(racer(h), STEP);
    EXPECT_EQ(b._bush, 0);  // not again so soon
    // Farther than lerp(4, 8, skill): no flight.
    b._flee_t = 0.0;
    // 6.5 m from Dino, past the 6 m limit. The pause is zeroed just above, so distance is all that
    // holds the flight back.
    put(h, {0.0f, 0.5f, 9.5f});
    b.update(racer(h), STEP);
    EXPECT_EQ(b._bush, 0);
}

TEST_F(HideBot, OnlyAHelpfulBotGoesToTheButtonAndNotWhileDinoGuardsIt) {
    level().phase = 1;
    level().catch_racer(h == 1 ? 2 : 1);
    const int helper = h;
    put(helper, {0.0f, 0.5f, 10.0f});
    put(d, {-15.0f, 0.5f, -15.0f});
    HideBrain b(a.main(), level(), 0.8);
    b._bush = 0;  // toward (10, -10): away from the button
    // The limit is passed between 0.45 and 0.46; at 0.45 itself the bot still keeps to its bush.
    b.altruism = 0.45;
    b.update(racer(helper), STEP);
    EXPECT_GT(racer(helper).move_input.y, 0.6f);  // the bush lies toward -z, the stick's +y
    const glm::vec2 to_bush = racer(helper).move_input;
    b.altruism = 0.46;
    b.update(racer(helper), STEP);
    // From (0, 10) the button lies straight along +x, while the way to the bush is mostly along
    // -z, so the two goals are easy to tell apart on the stick.
    EXPECT_GT(racer(helper).move_input.x, 0.8f);  // toward the button at (9, 10)
    EXPECT_NE(racer(helper).move_input, to_bush);
    // Dino within 10 m of the button: back to the bush.
    put(d, {5.0f, 0.5f, 4.0f});
    // Dino is now sqrt(4 * 4 + 6 * 6) = 7.2 m from the button; at its earlier place it was about
    // 35 m away.
    b.update(racer(helper), STEP);
    EXPECT_NEAR(racer(helper).move_input.x, to_bush.x, 1e-3f);
}

TEST_F(HideBot, DinoDivesOnlyAtARacerSeenCloseAndAtMostOncePerOneAndAHalfSeconds) {
    level().phase = 1;
    HideBrain b(a.main(), level(), 0.99);
    put(d, {0.0f, 0.5f, 0.0f});
    racer(d).pose.yaw = 0.0f;
    put(h, {0.0f, 0.5f, -2.0f});
    int dives = 0;
    // 80 steps are 1.33 s, less than the pause between dives, so exactly one dive fits.
    for (int i = 0; i < 80; ++i) {
        // Cleared before each update, so that one request is not counted again in later steps.
        racer(d).want_dive = false;
        b.update(racer(d), STEP);
        dives += racer(d).want_dive ? 1 : 0;
    }
    EXPECT_EQ(dives, 1);
    EXPECT_GT(b._jump_cd, 0.0);
    EXPECT_NEAR(b._last_seen.z, -2.0f, 1e-4f);
}

TEST_F(HideBot, TheSeekerSearchesTheNearestBushAndLeavesItAloneForEighteenSeconds) {
    level().phase = 1;
    HideBrain b(a.main(), level(), 0.99);
    // About 0.7 m from bush 0, close enough to count as searching it. The hiders are some 27 m
    // away and do not distract it.
    put(d, {9.5f, 0.5f, -9.5f});
    b.update(racer(d), STEP);
    ASSERT_EQ(b._visited.size(), 3u);
    EXPECT_GT(b._visited[0], HideBrain::NEVER);  // within 1 m: visited now
    EXPECT_EQ(b._visited[1], HideBrain::NEVER);
    // Next it heads for the nearest bush not visited: (0, 12) rather than (-10, 10).
    b.update(racer(d), STEP);
    // From here (0, 12) is 23.5 m away and (-10, 10) 27.6 m. The direction's x is -9.5 / 23.5 =
    // -0.404, which the skill of 0.99 scales by 0.9985.
    const glm::vec3 to = glm::normalize(glm::vec3(0.0f, 0.0f, 12.0f) - glm::vec3(9.5f, 0.0f, -9.5f));
    EXPECT_NEAR(racer(d).move_input.x, to.x * std::lerp(0.85f, 1.0f, 0.99f), 1e-3f);
    // Every bush visited lately: the visits are forgotten at once.
    b._visited = {a.h.clock.now(), a.h.clock.now(), a.h.clock.now()};
    b.update(racer(d), STEP);
    // The update that finds nothing left to search wipes all three stamps and sets no new one in
    // the same call.
    EXPECT_EQ(b._visited, std::vector<double>(3, HideBrain::NEVER));
}

}  // namespace
