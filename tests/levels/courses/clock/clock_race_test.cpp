// Whole rounds through the clock works with eight course bots on the virtual clock, and racers on
// its wheels, in its gaps and on its finish platform.
#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "hazards/mover.h"
#include "levels/courses/clock/level_clock.h"
#include "levels/courses/course_race.h"
#include "levels/courses/course_rules.h"
#include "levels/courses/world_round.h"
#include "round/network/client_mirror.h"
#include "round/network/host_snaps.h"
#include "round/network/snapshot.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelClock::ID, [] { return make_level_clock(); }, seed) {}
};

TEST(ClockRace, ARacerOnAGearWheelIsCarriedRoundAndTheMiddleWheelTurnsTheOtherWay) {
    struct Row {
        const char* what;
        float wheel_z;
        float dz_sign;  // 2 m to the wheel's +x side: the first wheel carries it toward -z
    };
    const Row rows[] = {{"first wheel", -17.0f, -1.0f}, {"middle wheel", -25.8f, 1.0f}, {"third wheel", -34.6f, -1.0f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Race race(4);
        race.to_running();
        Racer& r = race.idle(0);
        r.respawn_at({2.0f, 0.6f, row.wheel_z});
        for (int i = 0; i < 30; ++i) race.h.step();
        const glm::vec3 p = r.global_position();
        EXPECT_GT((p.z - row.wheel_z) * row.dz_sign, 0.3f);
        EXPECT_NEAR(p.y, 0.0f, 0.6f);
        // Still about 2 m from the wheel's centre.
        EXPECT_NEAR(std::hypot(p.x, p.z - row.wheel_z), 2.0f, 0.4f);
    }
}

TEST(ClockRace, ARacerFallingThroughAGapReturnsToTheStartPlatformOnceBelowTheFallLine) {
    Race race(5);
    race.to_running();
    Racer& r = race.idle(1);
    r.checkpoint_idx = 1;  // it has passed z -13
    r.respawn_at({0.0f, 0.5f, -21.4f});
    const int falls = r.falls;
    float lowest = 0.0f;
    for (int i = 0; i < 240 && r.falls == falls; ++i) {
        race.h.step();
        lowest = std::min(lowest, r.global_position().y);
    }
    ASSERT_EQ(r.falls, falls + 1);
    EXPECT_LT(lowest, -6.0f);
    const glm::vec3 p = r.global_position();
    EXPECT_NEAR(p.z, -11.0f, 1.0f + 1e-3);
    EXPECT_LE(std::abs(p.x), 4.0f + 1e-3);
    EXPECT_GT(p.z, -12.5f);  // on the start platform
}

TEST(ClockRace, ARacerFallingFromTheFinishPlatformReturnsToItsOwnCheckpoint) {
    Race race(6);
    race.to_running();
    Racer& r = race.idle(2);
    r.checkpoint_idx = 8;
    r.respawn_at({0.0f, 4.0f, -210.0f});
    for (int i = 0; i < 60 && r.checkpoint_idx == 8; ++i) race.h.step();
    EXPECT_EQ(r.checkpoint_idx, 9);
    r.respawn_at({7.0f, 3.5f, -215.0f});  // over the side wall, into the drop
    const int falls = r.falls;
    for (int i = 0; i < 300 && r.falls == falls; ++i) race.h.step();
    ASSERT_EQ(r.falls, falls + 1);
    const glm::vec3 p = r.global_position();
    EXPECT_NEAR(p.z, -210.5f, 1.0f + 1e-3);
    EXPECT_GT(p.y, 3.0f);
    EXPECT_LE(std::abs(p.x), 4.0f + 1e-3);
}

TEST(ClockRace, ARacerFinishesOnlyPastTheLineOnTheRaisedPlatform) {
    Race race(3);
    course_test::expect_finishes_only_past_line(race, {0.0f, 4.0f, -220.5f}, {0.0f, 4.0f, -222.5f});
}

TEST(ClockRace, AClientControllerMirrorsTheHostsWheelsHandsAndPistonsAndDropsHostileSnapshots) {
    using world_round::Role;
    world_round::Round host(LevelClock::ID, [] { return make_level_clock(); }, 0, 12, Role::HOST);
    world_round::Round client(LevelClock::ID, [] { return make_level_clock(); }, 0, 12, Role::CLIENT);
    LevelBase& hl = *host.h.main->level();
    LevelBase& cl = *client.h.main->level();
    ASSERT_EQ(hl.net_node_count(), cl.net_node_count());
    EXPECT_FALSE(cl.is_physics_processing());
    host.h.run_until([&] { return host.h.main->running(); }, 400);
    for (int i = 0; i < 90; ++i) host.h.step();
    client.h.step();
    ClientMirror mirror;
    const auto sent = Snapshot::from_value(HostSnaps::make(*host.h.main, 1).to_value());
    ASSERT_TRUE(sent.has_value());
    mirror.apply(*client.h.main, *sent, 1.0);
    const std::vector<float> want = hl.net_state();
    const std::vector<float> got = cl.net_state();
    ASSERT_EQ(got.size(), want.size());
    for (size_t i = 0; i < got.size(); ++i) EXPECT_NEAR(got[i], want[i], 1e-4) << i;
    // The first wheel stands as the host's.
    const auto* hw = dynamic_cast<const Mover*>(hl.net_node(0));
    const auto* cw = dynamic_cast<const Mover*>(cl.net_node(0));
    ASSERT_TRUE(hw && cw);
    EXPECT_NEAR(cw->rotation().y, hw->rotation().y, 1e-4);
    // A snapshot with a number that is no number is refused whole, before it reaches the level.
    Value tampered = HostSnaps::make(*host.h.main, 1).to_value();
    Snapshot raw = *Snapshot::from_value(tampered);
    raw.net_state[0] = std::nanf("");
    EXPECT_FALSE(Snapshot::from_value(raw.to_value()).has_value());
    // And one that got through anyway changes nothing of the level where its numbers are bad.
    for (int i = 0; i < 30; ++i) host.h.step();
    Snapshot bad = *Snapshot::from_value(HostSnaps::make(*host.h.main, 1).to_value());
    for (float& f : bad.net_state) f = INFINITY;
    bad.level = {Value("log"), Value(std::nan(""))};
    mirror.apply(*client.h.main, bad, 2.0);
    EXPECT_EQ(cl.net_state(), got);
}

}  // namespace
