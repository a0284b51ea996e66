// Rounds across the desert on the virtual clock: racers in its sandstorm, on its glass bridge and
// on its finish platform. The eight-bot rounds are the level suite's.
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "hazards/glass_row.h"
#include "levels/courses/course_race.h"
#include "levels/courses/course_rules.h"
#include "levels/courses/desert/level_desert.h"
#include "levels/courses/world_round.h"
#include "round/network/client_mirror.h"
#include "round/network/host_snaps.h"
#include "round/network/snapshot.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

using world_round::Role;

// The cast in level() holds because the factory passed here makes a LevelDesert.
struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelDesert::ID, [] { return make_level_desert(); }, seed) {}

    LevelDesert& level() { return *static_cast<LevelDesert*>(h.main->level()); }
};

// The constructor waits at most 400 steps for the round to run. The client test further down sets
// its own state to RUNNING, as a snapshot from a host would.
struct Storm : world_round::Round {
    explicit Storm(Role role = Role::HOST)
        : Round(LevelDesert::ID, [] { return make_level_desert(); }, 0, 5, role) {
        h.run_until([&] { return h.main->running(); }, 400);
    }
    LevelDesert& level() { return *static_cast<LevelDesert*>(h.main->level()); }
};

TEST(DesertRace, TheStormPushesRacersOnTheFloorInsideAZoneOnly) {
    struct Row {
        const char* what;
        glm::vec3 at;
        double t;
        bool on_floor;
        float push;
    };
    // The first zone ends near z -40, so -41 is just outside it. At 7.0 s the wind has turned
    // once, which flips the sign of the push, and the second dunes push harder, 4.4 against 3.5.
    const Row rows[] = {
        {"first dunes, wind right", {0.0f, 0.5f, -35.0f}, 1.0, true, 3.5f},
        {"first dunes, wind left", {0.0f, 0.5f, -35.0f}, 7.0, true, -3.5f},
        {"second dunes", {0.0f, 0.5f, -117.0f}, 1.0, true, 4.4f},
        {"just past the first zone", {0.0f, 0.5f, -41.0f}, 1.0, true, 0.0f},
        {"in the air", {0.0f, 3.0f, -35.0f}, 1.0, false, 0.0f},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Race race(3);
        race.to_running();
        Racer& r = race.idle(1);
        r.respawn_at(row.at);
        // Twenty steps let the racer settle on the floor. The airborne row takes a single step,
        // because more would let it fall to the dune.
        if (row.on_floor) {
            for (int i = 0; i < 20; ++i) race.h.step();
            ASSERT_TRUE(r.is_on_floor());
        } else {
            race.h.step();
            ASSERT_FALSE(r.is_on_floor());
        }
        // Clock and direction are set together, after the steps that would move them, and ext_vel
        // is cleared so that it holds nothing but the push made by the direct call below.
        race.level()._t = row.t;
        race.level()._wind_dir = LevelDesert::wind_now(row.t);
        r.ext_vel = glm::vec3(0.0f);
        race.level().push_racers();
        EXPECT_FLOAT_EQ(r.ext_vel.x, row.push);
    }
}

TEST(DesertRace, AStandingRacerIsBlownSidewaysAlongTheDunes) {
    Race race(4);
    race.to_running();
    Racer& r = race.idle(2);
    r.respawn_at({0.0f, 0.5f, -35.0f});
    // Forty steps take the clock from 0.5 to about 1.2 s, well before the first turn at about 5.7
    // s, so the wind blows right the whole time.
    race.level()._t = 0.5;
    for (int i = 0; i < 40; ++i) race.h.step();
    EXPECT_GT(r.global_position().x, 1.0f);
    // A finished racer is left alone.
    Racer& f = race.idle(3);
    f.respawn_at({-2.0f, 0.5f, -36.0f});
    for (int i = 0; i < 10; ++i) race.h.step();
    // The flag is set after the racer has settled and its push is cleared, so any sideways speed
    // left would come from this one call.
    f.finished = true;
    f.ext_vel = glm::vec3(0.0f);
    race.level().push_racers();
    EXPECT_EQ(f.ext_vel.x, 0.0f);
}

TEST(DesertRace, TheHostsClockRunsOnlyWhileTheRoundRuns) {
    Race race(5);
    race.h.step();
    EXPECT_FALSE(race.h.main->running());
    // Thirty more steps before the start must leave the clock at exactly zero, hence the
    // comparison without a tolerance.
    for (int i = 0; i < 30; ++i) race.h.step();
    EXPECT_EQ(race.level()._t, 0.0);
    race.to_running();
    for (int i = 0; i < 60; ++i) race.h.step();
    EXPECT_NEAR(race.level()._t, 1.0, 0.05);
}

TEST(DesertRace, TheFirstTurnOfTheWindToastsLeftOnlyToAPlayerInAWidenedZone) {
    struct Row {
        float z;
        bool toast;
    };
    // The rows lie in pairs around the widened edges: about -4 and -42 for the first zone, -86 and
    // -124 for the second.
    const Row rows[] = {{-3.9f, false}, {-4.1f, true},   {-20.0f, true},  {-41.9f, true},  {-42.1f, false},
                        {-60.0f, false}, {-86.2f, true}, {-124.0f, true}, {-124.2f, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.z);
        Storm s;
        Racer* p = s.h.main->player();
        ASSERT_TRUE(p);
        // With no brain the player is not steered away from the place under test.
        p->brain = nullptr;
        LevelDesert& l = s.level();
        l._t = 5.7;
        l.wind_test();
        EXPECT_TRUE(s.texts.toasts.empty());  // the wind still blows right
        p->set_position({0.0f, 0.5f, row.z});
        // The turn falls between 5.71 and 5.72 s. The second call of wind_test sees the same
        // direction again and must not add another toast.
        l._t = 5.72;
        l.wind_test();
        l.wind_test();
        EXPECT_EQ(l._wind_dir, -1);
        if (row.toast) {
            ASSERT_EQ(s.texts.toasts.size(), 1u);
            EXPECT_EQ(s.texts.toasts[0], "Furtuna de nisip: vant spre stanga!");
        } else {
            EXPECT_TRUE(s.texts.toasts.empty());
        }
    }
}

TEST(DesertRace, AClientsLateSnapshotsToastEachTurnOfTheWindOnce) {
    Storm client(Role::CLIENT);
    LevelDesert& l = client.level();
    ASSERT_TRUE(l.is_client());
    client.h.main->set_state(Main::State::RUNNING);  // as the host's first running snapshot does
    Racer* p = client.h.main->player();
    ASSERT_TRUE(p);
    p->set_position({0.0f, 0.5f, -20.0f});
    // The client's clock runs ahead by its frames; the host's numbers arrive 0.1 s behind it.
    l._t = 5.6;
    double host_t = 5.5;
    for (int i = 0; i < 60; ++i) {
        client.h.tree.frame_update(1.0 / 60.0);
        host_t += 1.0 / 60.0;
        // Every third frame brings a host time that is behind. The client passes the turn some six
        // frames before the host does, and taking a number from before the turn would swing the
        // wind back and toast twice.
        if (i % 3 == 2) l.net_level_set(Value(Value::Array{Value(host_t)}));
    }
    EXPECT_GT(l._t, 6.4);
    EXPECT_EQ(l._wind_dir, -1);
    ASSERT_EQ(client.texts.toasts.size(), 1u);
    EXPECT_EQ(client.texts.toasts[0], "Furtuna de nisip: vant spre stanga!");
}

TEST(DesertRace, ARacerFallingThroughAFakePaneReturnsToTheLandingOnFloor) {
    Race race(6);
    race.to_running();
    Racer& r = race.idle(1);
    // Checkpoint 1 is the landing before the glass, with its spawn at z -43, where the racer is
    // expected below.
    r.checkpoint_idx = 1;
    GlassRow* row = dynamic_cast<GlassRow*>(race.level().door_walls[0].get());
    ASSERT_TRUE(row);
    // A row has two panes and one of them is real, so testing pane 0 is enough to find the fake
    // one.
    const int fake = row->is_real(0) ? 1 : 0;
    r.respawn_at({row->door_x(fake), 0.6f, row->row_z()});
    const int falls = r.falls;
    // Stops at the first fall, so the position read next is that of the respawn; the cap ends the
    // loop if the pane holds.
    for (int i = 0; i < 300 && r.falls == falls; ++i) race.h.step();
    ASSERT_EQ(r.falls, falls + 1);
    const glm::vec3 p = r.global_position();
    EXPECT_NEAR(p.z, -43.0f, 1.0f + 1e-3);
    EXPECT_LE(std::abs(p.x), 4.0f + 1e-3);
    for (int i = 0; i < 30; ++i) race.h.step();
    EXPECT_TRUE(r.is_on_floor());
    EXPECT_NEAR(r.global_position().y, 0.0f, 0.1f);
}

TEST(DesertRace, ARacerFinishesOnlyPastTheLineOnTheRaisedPlatform) {
    Race race(3);
    // The line is at -200.34, between the two positions, and y 4 is one metre above the platform.
    course_test::expect_finishes_only_past_line(race, {0.0f, 4.0f, -200.0f}, {0.0f, 4.0f, -200.6f});
}

TEST(DesertRace, AClientMirrorsTheHostsPanesAndWindClockThroughASnapshot) {
    Storm host;
    Storm client(Role::CLIENT);
    LevelDesert& hl = host.level();
    LevelDesert& cl = client.level();
    ASSERT_EQ(hl.net_node_count(), cl.net_node_count());
    // A client's level takes no physics steps of its own; its clock moves with the frames and the
    // host's numbers.
    EXPECT_FALSE(cl.is_physics_processing());
    for (int i = 0; i < 120; ++i) host.h.step();
    EXPECT_GT(hl._t, 1.9);
    ClientMirror mirror;
    // The snapshot goes to a value and back before it is applied, so the conversion is tested
    // along with the mirroring.
    const auto sent = Snapshot::from_value(HostSnaps::make(*host.h.main, 1).to_value());
    ASSERT_TRUE(sent.has_value());
    mirror.apply(*client.h.main, *sent, 1.0);
    EXPECT_NEAR(cl._t, hl._t, 1e-6);
    EXPECT_EQ(cl.net_state(), hl.net_state());
    // Hostile level numbers change nothing.
    Snapshot bad = *Snapshot::from_value(HostSnaps::make(*host.h.main, 2).to_value());
    // Only the level's own numbers are spoiled; the rest of the snapshot stays valid, and the
    // clock must keep its value exactly.
    bad.level = {Value(std::nan(""))};
    const double kept = cl._t;
    mirror.apply(*client.h.main, bad, 2.0);
    EXPECT_EQ(cl._t, kept);
}

}  // namespace
