// Whole rounds on the rolling-logs course with eight course bots on the virtual clock.
#include <memory>

#include <gtest/gtest.h>

#include "levels/courses/logs/level_logs.h"
#include "levels/race_extras/race_extras.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race {
    explicit Race(uint32_t seed) {
        h.levels.add(LevelLogs::ID, [] { return std::make_unique<LevelLogs>(); });
        h.plan.level = std::string(LevelLogs::ID);
        h.plan.seed = seed;
        h.plan.q = 5;
        h.clock = VirtualClock(seed);
        h.facts.active = true;
        h.facts.is_host = true;
        RoundServices s = h.services();
        s.extras = &extras;
        auto made = std::make_unique<Main>(s);
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
    }

    LevelLogs& level() { return *static_cast<LevelLogs*>(h.main->level); }

    CourseExtras extras;
    round_test::RoundHarness h;
};

TEST(LogsRace, EightBotsReachTheResultsWithAtLeastHalfFinishing) {
    constexpr int MAX_STEPS = 60 * 240;
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        Race race(seed);
        Main& m = *race.h.main;
        ASSERT_EQ(m.racers.size(), 8u);
        EXPECT_TRUE(race.h.run_to_end(MAX_STEPS));
        EXPECT_EQ(m.state, Main::State::RESULTS);
        EXPECT_GE(m.finish_order.size(), 4u);
        for (const Racer* r : m.finish_order) {
            EXPECT_GT(r->finish_time, 0.0f);
            EXPECT_LT(r->global_position().z, -310.0f);
            EXPECT_GT(r->global_position().y, 39.0f);
        }
    }
}

TEST(LogsRace, LogsRollDuringTheCountdown) {
    Race race(4);
    Main& m = *race.h.main;
    ASSERT_NE(m.state, Main::State::RUNNING);
    race.h.run_until([&] { return !race.level().logs.empty(); }, 60 * 2);
    EXPECT_NE(m.state, Main::State::RUNNING);
    EXPECT_FALSE(race.level().logs.empty());
}

TEST(LogsRace, TheCourseGetsBoostPadsAndPickupsButNoLowGates) {
    Race race(6);
    bool pad = false;
    for (const auto& p : race.extras.placed()) {
        EXPECT_NE(p.kind, CourseExtras::Kind::GATE);
        pad = pad || p.kind == CourseExtras::Kind::PAD;
    }
    EXPECT_TRUE(pad);
}

TEST(LogsRace, AFallFromTheLastSlopeRespawnsAtItsCheckpoint) {
    Race race(5);
    Main& m = *race.h.main;
    race.h.run_until([&] { return m.state == Main::State::RUNNING; }, 400);
    Racer& r = *m.racers.front();
    r.checkpoint_idx = 6;
    r.respawn_at({0.0f, -13.0f, -270.0f});
    race.h.step();
    EXPECT_NEAR(r.global_position().z, -255.0f, 1.5f);
    EXPECT_NEAR(r.global_position().x, 0.0f, 4.5f);
    EXPECT_GT(r.global_position().y, 33.0f);
}

}  // namespace
