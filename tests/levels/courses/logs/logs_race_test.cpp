// Whole rounds on the rolling-logs course with eight course bots on the virtual clock.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "levels/courses/course_race.h"
#include "levels/courses/logs/level_logs.h"
#include "hazards/rolling_log.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race : course_test::CourseRace {
    // The factory runs once per level build, so each race gets a fresh LevelLogs under the id that
    // the round plan asks for.
    explicit Race(uint32_t seed) : CourseRace(LevelLogs::ID, [] { return std::make_unique<LevelLogs>(); }, seed) {}

    // The static cast has no check at run time; it holds because the factory above supplies
    // nothing but LevelLogs.
    LevelLogs& level() { return *static_cast<LevelLogs*>(h.main->level()); }
};

TEST(LogsRace, LogsRollDuringTheCountdown) {
    Race race(4);
    Main& m = *race.h.main;
    ASSERT_NE(m.state(), Main::State::RUNNING);
    // The wait ends at the first log or at the limit of 120, and its result is dropped: the two
    // expectations below tell the cases apart, a log present and the round still not running.
    race.h.run_until([&] { return !race.level().logs.empty(); }, 60 * 2);
    EXPECT_NE(m.state(), Main::State::RUNNING);
    EXPECT_FALSE(race.level().logs.empty());
}

TEST(LogsRace, TheCourseGetsBoostPadsAndPickupsButNoLowGates) {
    Race race(6);
    bool pad = false;
    for (const auto& p : race.extras.placed()) {
        EXPECT_NE(p.kind, CourseExtras::Kind::GATE);
        // An empty list of extras leaves this false, so the test can't pass just because no gate
        // was placed.
        pad = pad || p.kind == CourseExtras::Kind::PAD;
    }
    EXPECT_TRUE(pad);
}

TEST(LogsRace, AFallFromTheLastSlopeRespawnsAtItsCheckpoint) {
    Race race(5);
    Main& m = *race.h.main;
    race.h.run_until([&] { return m.state() == Main::State::RUNNING; }, 400);
    Racer& r = *m.racers().front();
    // Setting the index by hand spares a run down the whole course. The respawn must then land
    // near z -255, although the place passed in is at z -270.
    r.checkpoint_idx = 6;
    r.respawn_at({0.0f, -13.0f, -270.0f});
    race.h.step();
    EXPECT_NEAR(r.global_position().z, -255.0f, 1.5f);
    EXPECT_NEAR(r.global_position().x, 0.0f, 4.5f);
    EXPECT_GT(r.global_position().y, 33.0f);
}

TEST(LogsRace, AClientRoundFollowsTheHostsLogsAndDropsHostileEvents) {
    round_test::RoundHarness host, client;
    for (round_test::RoundHarness* h : {&host, &client}) {
        h->levels.add(LevelLogs::ID, [] { return std::make_unique<LevelLogs>(); });
        h->plan.level = std::string(LevelLogs::ID);
        h->plan.seed = 77;
    }
    host.session.play_host();
    client.session.play_client();
    host.start();
    client.start();
    auto& host_level = *static_cast<LevelLogs*>(host.main->level());
    auto& client_level = *static_cast<LevelLogs*>(client.main->level());
    ASSERT_EQ(host_level.slopes.size(), client_level.slopes.size());
    for (int i = 0; i < 90; ++i) {
        host.step();
        client.step();
        // Events are handed over after both sides have stepped and then cleared, so the client
        // gets each one once.
        for (const Value& v : host.session.events) client.main->level()->net_event(*v.as_array());
        host.session.events.clear();
        // Every pass also feeds the client two malformed events, one with a NaN and one with 99 in
        // its second field. Over 90 passes that makes 180, and any log they added would break the
        // size comparison below.
        client.main->level()->net_event({Value("log"), Value(1), Value(std::nan("")), Value(0.8), Value(3.2), Value(6)});
        client.main->level()->net_event({Value("log"), Value(99), Value(0.0), Value(0.8), Value(3.2), Value(6)});
    }
    ASSERT_FALSE(host_level.logs.empty());
    // The client spawns nothing itself: its logs are the host's, rolling in step.
    ASSERT_EQ(client_level.logs.size(), host_level.logs.size());
    for (size_t i = 0; i < host_level.logs.size(); ++i) {
        SCOPED_TRACE(i);
        const RollingLog& a = *host_level.logs[i].get();
        const RollingLog& b = *client_level.logs[i].get();
        EXPECT_EQ(a.radius, b.radius);
        EXPECT_NEAR(glm::distance(a.global_position(), b.global_position()), 0.0f, 0.2f);
    }
}

}  // namespace
