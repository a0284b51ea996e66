// Basic races with eight course bots on the virtual clock: the extras and the falls.
#include <memory>

#include <gtest/gtest.h>

#include "levels/courses/course_race.h"
#include "levels/courses/level.h"
#include "levels/race_extras/race_extras.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

// Hands the base race this level's id and a factory, so each Race builds a fresh level of its own
// from the given seed.
struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(Level::ID, [] { return std::make_unique<Level>(); }, seed) {}
};

TEST(BasicRace, TwoBuildsFromOneSeedPlaceTheSameExtras) {
    Race a(42), b(42);
    const auto& pa = a.extras.placed();
    const auto& pb = b.extras.placed();
    // A fatal check, because the loop below indexes both lists by the size of the first.
    ASSERT_EQ(pa.size(), pb.size());
    // Two empty lists would compare equal, so a minimum of five keeps the comparison meaningful.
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
    // Each row sets the checkpoint index by hand and drops the racer to y -13. One step must then
    // bring it within 1.5 m of the spawn, above the floor.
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
