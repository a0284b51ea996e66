// Whole forest rounds on the virtual clock: when the snakes come out and how fast they go, when
// the hawk starts, the bots' rounds, and the host's creatures mirrored on a client.
#include <cmath>

#include <gtest/gtest.h>

#include "hazards/hawk.h"
#include "hazards/snake.h"
#include "levels/party/arena_round.h"
#include "levels/party/forest/level_forest.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;
using arena_test::Role;

// Both roles are built from the same factory and seed, so a host and a client made with one seed
// start from the same arena.
ArenaRound glade(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(
        LevelForest::ID, [] { return make_level_forest(); }, seed, role);
}

// Steps until the level clock reaches `t`; the clock adds up steps of 1/60 s, so a whole mark
// may be passed a step late.
void run_to_clock(ArenaRound& a, double t) {
    auto& l = a.level<LevelForest>();
    // The cap counts steps: t * 60 for the clock itself and 600 more, 10 s, for the countdown that
    // passes before the clock runs. For 25 s that is 2100 steps.
    a.run_until([&] { return l.clock() >= t + 1e-6; }, static_cast<int>(t * 60.0) + 600);
}

// The snakes' entry: "alarm" at -6 dB and pitch 0.6.
int snake_calls(const ArenaRound& a) {
    int n = 0;
    // Name, level and pitch must all match, so an "alarm" played at another level or pitch is not
    // counted.
    for (const auto& p : a.sound.plays) n += p.name == "alarm" && p.db == -6.0f && p.pitch == 0.6f ? 1 : 0;
    return n;
}

TEST(ForestRound, TheFirstSnakeComesOutAtTheFirstRunningStepTheSecondAtTwentyFive) {
    ArenaRound a = glade(3);
    auto& l = a.level<LevelForest>();
    Snake& first = *l.snakes[0].get();
    Snake& second = *l.snakes[1].get();
    // The check stands before the step, so the step that ends the countdown is not held to it.
    // That same step is the snake's first, which is why the clock reads 1/60 s right after the
    // loop.
    while (a.main().state() == Main::State::COUNTDOWN) {
        ASSERT_FALSE(first.active);
        a.step();
    }
    EXPECT_TRUE(first.active);
    EXPECT_TRUE(first.is_visible());
    EXPECT_FALSE(second.active);
    EXPECT_NEAR(l.clock(), 1.0 / 60.0, 1e-9);
    // It came out 1 m inside the shore toward -z, facing the middle, and went one step.
    EXPECT_NEAR(first.head_pos().x, 0.0f, 1e-3f);
    // One step at the opening speed: -9 + 3.4 / 60 = -8.943.
    EXPECT_NEAR(first.head_pos().z, -9.0f + 3.4f / 60.0f, 1e-3f);
    EXPECT_NEAR(first.forward().z, 1.0f, 1e-3f);
    EXPECT_EQ(snake_calls(a), 1);
    // 24.98 s falls between steps 1498 and 1499, so the run stops at about 24.983 s, still short
    // of the mark.
    run_to_clock(a, 24.98);
    EXPECT_FALSE(second.active);
    run_to_clock(a, 25.0);
    EXPECT_TRUE(second.active);
    // It enters from the +z side at the speed of that moment, about 3.4 + 2 * 25 / 60 = 4.23 m/s,
    // so one step brings it to about 8.93.
    EXPECT_NEAR(second.head_pos().z, 9.0f - second.speed / 60.0f, 1e-3f);
    EXPECT_EQ(snake_calls(a), 2);
    run_to_clock(a, 40.0);
    // Fifteen seconds later the count is unchanged: a snake calls on entering and not while it
    // hunts.
    EXPECT_EQ(snake_calls(a), 2);
}

TEST(ForestRound, TheSnakesSpeedUpFromThreePointFourToFivePointFour) {
    ArenaRound a = glade(4);
    auto& l = a.level<LevelForest>();
    // The times must rise, because one round is carried on from row to row.
    for (double t : {1.0, 15.0, 30.0, 45.0}) {
        SCOPED_TRACE(t);
        run_to_clock(a, t);
        // Taken from the clock reached, not from t, since the run may stop a step past the mark.
        // At 15 s it is 3.9, at 45 s 4.9.
        const double want = 3.4 + 2.0 * l.clock() / 60.0;
        EXPECT_NEAR(l.snakes[0].get()->speed, want, 1e-4);
        // At 1 and 15 s the second snake is still hidden, yet its speed already follows the clock.
        EXPECT_NEAR(l.snakes[1].get()->speed, want, 1e-4);
    }
}

TEST(ForestRound, TheHawkHuntsFromSixSecondsAndMarksFirstAtAboutNine) {
    ArenaRound a = glade(5);
    auto& l = a.level<LevelForest>();
    Hawk& h = *l.hawk.get();
    run_to_clock(a, 5.98);
    EXPECT_FALSE(h.is_stepping());
    EXPECT_FALSE(l.hawk_on());
    run_to_clock(a, 6.0);
    EXPECT_TRUE(h.is_stepping());
    // Five seconds at most, so a hawk that does not mark fails here instead of running on.
    ASSERT_TRUE(a.run_until([&] { return h.state == Hawk::State::MARK; }, 60 * 5));
    EXPECT_NEAR(l.clock(), 9.0, 0.05);
    EXPECT_NE(h.target.get(), nullptr);
}

TEST(ForestRound, BotRoundsEndWithSurvivorsAfterTheHawkAndTheSnakesTookLives) {
    arena_test::after_bot_rounds(
        LevelForest::ID, [] { return make_level_forest(); }, {3u, 4u, 5u}, 60 * 75,
        [](ArenaRound& a) {
            const auto& l = a.level<LevelForest>();
            const Main& m = a.main();
            EXPECT_GE(m.alive_n(), 1);
            // A round ends on time or with at most one racer alive. One step of slack lets 59.983
            // s count as the full time.
            EXPECT_TRUE(m.race_time() >= 60.0 - 1.0 / 60.0 || m.alive_n() <= 1) << m.race_time();
            int hurt = 0;
            for (const Racer* r : m.racers()) {
                hurt += r->lives >= 0 ? 1 : 0;
                EXPECT_FALSE(r->carried);  // nobody stays in the hawk's claws into the results
            }
            EXPECT_GT(hurt, 0);
            // Compared with the clock and not with true, because a round may end before the second
            // snake is due.
            EXPECT_EQ(l.snakes[1].get()->active, l.clock() >= 25.0);
        });
}

TEST(ForestRound, AClientShowsTheHostsSnakesAndHawkWithoutStepping) {
    ArenaRound host = glade(8);
    ArenaRound client = glade(8, Role::CLIENT);
    auto& hl = host.level<LevelForest>();
    auto& cl = client.level<LevelForest>();
    // The client runs none of the rules itself; its creatures move only when a level array is set
    // on it.
    EXPECT_FALSE(cl.is_physics_processing());
    for (const auto& s : cl.snakes) EXPECT_FALSE(s.get()->is_stepping());
    EXPECT_FALSE(cl.hawk.get()->is_stepping());
    run_to_clock(host, 10.0);
    client.step();
    cl.net_level_set(hl.net_level());
    EXPECT_EQ(cl.clock(), hl.clock());
    EXPECT_TRUE(cl.snakes[0].get()->active);
    EXPECT_FALSE(cl.snakes[1].get()->active);
    // Compared exactly: the client takes over the host's position and does not work out its own.
    EXPECT_EQ(cl.snakes[0].get()->head_pos(), hl.snakes[0].get()->head_pos());
    EXPECT_EQ(cl.hawk.get()->body_pos(), hl.hawk.get()->body_pos());
    EXPECT_EQ(cl.hawk.get()->state, hl.hawk.get()->state);
    EXPECT_EQ(snake_calls(client), 1);
    run_to_clock(host, 26.0);
    // The same array is set twice on purpose. The second snake turns active with the first of
    // them, and the repeat must not sound its entry again, so the count below stays at two.
    cl.net_level_set(hl.net_level());
    cl.net_level_set(hl.net_level());
    EXPECT_TRUE(cl.snakes[1].get()->active);
    EXPECT_EQ(cl.snakes[1].get()->head_pos(), hl.snakes[1].get()->head_pos());
    EXPECT_EQ(snake_calls(client), 2);
    EXPECT_EQ(cl.status_text(), hl.status_text());
    EXPECT_FALSE(cl.hawk.get()->is_stepping());
}

}  // namespace
