// Whole basic races with eight course bots on the virtual clock.
#include <memory>

#include <gtest/gtest.h>

#include "levels/courses/level.h"
#include "levels/race_extras/race_extras.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race {
    explicit Race(uint32_t seed) {
        h.levels.add(Level::ID, [] { return std::make_unique<Level>(); });
        h.plan.level = std::string(Level::ID);
        h.plan.seed = seed;
        // The reseeds "from the clock" after the build come from the same seed.
        h.clock = VirtualClock(seed);
        // A network host seeds the build from the level seed, so the race is the same every run.
        h.session.play_host();
        RoundServices s = h.services();
        s.extras = &extras;
        auto made = std::make_unique<Main>(s);
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
    }

    CourseExtras extras;
    round_test::RoundHarness h;
};

TEST(BasicRace, EightBotsReachTheResultsWithAtLeastFiveFinishers) {
    constexpr int MAX_STEPS = 60 * 200;
    for (uint32_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Race race(seed);
        Main& m = *race.h.main;
        ASSERT_EQ(m.racers().size(), 8u);
        EXPECT_TRUE(race.h.run_to_end(MAX_STEPS));
        EXPECT_EQ(m.state(), Main::State::RESULTS);
        EXPECT_GE(m.finish_order().size(), 5u);
        for (const Racer* r : m.finish_order()) EXPECT_GT(r->finish_time, 0.0f);
    }
}

TEST(BasicRace, TwoBuildsFromOneSeedPlaceTheSameExtras) {
    Race a(42), b(42);
    const auto& pa = a.extras.placed();
    const auto& pb = b.extras.placed();
    ASSERT_EQ(pa.size(), pb.size());
    EXPECT_GE(pa.size(), 5u);
    for (size_t i = 0; i < pa.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pa[i].kind, pb[i].kind);
        EXPECT_EQ(pa[i].at, pb[i].at);
        EXPECT_EQ(pa[i].width, pb[i].width);
    }
    EXPECT_EQ(a.h.main->level()->net_node_count(), b.h.main->level()->net_node_count());
}

TEST(BasicRace, AFallInTheFirstSweepersReturnsToTheStartAndInTheSecondToItsCheckpoint) {
    Race race(5);
    Main& m = *race.h.main;
    race.h.run_until([&] { return m.state() == Main::State::RUNNING; }, 400);
    Racer& r = *m.racers().front();
    struct Row {
        int checkpoint;
        float spawn_z;
    };
    for (const Row& row : {Row{0, -4.0f}, Row{7, -218.8f}}) {
        SCOPED_TRACE(row.checkpoint);
        r.checkpoint_idx = row.checkpoint;
        r.respawn_at({0.0f, -13.0f, -30.0f});
        race.h.step();
        EXPECT_NEAR(r.global_position().z, row.spawn_z, 1.5f);
        EXPECT_GT(r.global_position().y, 0.0f);
    }
}

}  // namespace
