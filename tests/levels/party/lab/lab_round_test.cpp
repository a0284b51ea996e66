// Whole laboratory rounds on the virtual clock: the crumbling batches, the lasers, the bot hooks,
// the bots' round, and the host's state and events on a client.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "hazards/falling_tile.h"
#include "hazards/sweeper.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_round.h"
#include "levels/party/lab/level_lab.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;
using arena_test::Role;

// One tick of the virtual clock, 60 to the second. Tests add it to a due time, because a summed
// clock may reach 4.0 a hair late and act one tick on.
constexpr double STEP = 1.0 / 60.0;

// Builds a round on the virtual clock around a fresh laboratory. Host and client given the same
// seed build the same level, which the mirroring test relies on.
ArenaRound lab(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelLab::ID, [] { return make_level_lab(); }, seed, role);
}

void tick(ArenaRound& a) { a.step(); }

int events(const ArenaRound& a, std::string_view tag) { return arena_test::events_tagged(a, tag); }

// Pins the racers by switching off their physics and clearing their velocity, so neither gravity
// nor a knock carries them away. It has to be repeated before each tick, since a tick may change
// any of this again.
void hold_all(ArenaRound& a, glm::vec3 at) {
    for (Racer* r : a.main().racers()) {
        r->set_physics_processing(false);
        r->set_global_position(at);
        r->velocity = glm::vec3(0.0f);
    }
}

// Counts the tiles that are shaking at this moment. A tile that has already fallen is no longer
// counted, so the number is only meaningful soon after a batch.
int shaking(const LevelLab& l) {
    int n = 0;
    for (const auto& ref : l.tiles) n += ref.get()->state == FallingTile::State::SHAKING ? 1 : 0;
    return n;
}

// Holds every racer over tile 14 until the clock reaches `t`.
void hold_to(ArenaRound& a, double t) {
    auto& l = a.level<LevelLab>();
    // The cap of 70 seconds of ticks makes a stalled clock fail the next expectation instead of
    // hanging the test. The 1e-6 absorbs the rounding of summed ticks, which could otherwise cost
    // one tick too many.
    for (int i = 0; i < 60 * 70 && l.clock() < t - 1e-6; ++i) {
        // Tile 14 is row 2, column 2 of six (2 * 6 + 2), centred at -1.375 on both axes. With
        // everyone there it is the only tile that can be under a racer.
        hold_all(a, {-1.375f, 0.5f, -1.375f});
        tick(a);
    }
}

TEST(LabRound, DuringTheCountdownTheLasersStandAndNoTileFalls) {
    ArenaRound a = lab(3);
    auto& l = a.level<LevelLab>();
    for (int i = 0; i < 120; ++i) tick(a);
    ASSERT_EQ(a.main().state(), Main::State::COUNTDOWN);
    EXPECT_EQ(l.low_laser.get()->angle(), 0.0);
    EXPECT_FALSE(l.low_laser.get()->is_physics_processing());
    EXPECT_EQ(shaking(l), 0);
    EXPECT_EQ(a.plays("pop"), 0);
}

TEST(LabRound, TheFirstBatchAtFourDropsTwoTilesTheFirstUnderARacer) {
    ArenaRound a = lab(4);
    auto& l = a.level<LevelLab>();
    ASSERT_TRUE(a.to_running());
    // Three ticks before the batch is due, so an early one would show up here.
    hold_to(a, 3.95);
    EXPECT_EQ(shaking(l), 0);
    EXPECT_TRUE(l.low_laser.get()->is_physics_processing());
    // The red laser speeds up with the clock: 1.1 + 0.8 * 3.95 / 60 is about 1.153.
    EXPECT_NEAR(l.low_laser.get()->speed, 1.1 + 0.8 * 3.95 / 60.0, 0.01);
    hold_to(a, 4.0 + STEP);
    EXPECT_EQ(l.tiles[14].get()->state, FallingTile::State::SHAKING);
    EXPECT_EQ(shaking(l), 2);
    // The pop belongs to the batch, not to the tile: two tiles shake but only one sound is played.
    ASSERT_EQ(a.plays("pop"), 1);
    for (const auto& p : a.sound.plays) {
        if (p.name != "pop") continue;
        EXPECT_EQ(p.db, -6.0f);
        EXPECT_EQ(p.pitch, 0.6f);
    }
    // The next batch lerp(2.8, 1.6, 4 / 60) later.
    EXPECT_NEAR(l.spill_timer(), 2.8 - 1.2 * 4.0 / 60.0, 0.02);
}

TEST(LabRound, ATileAlreadyShakingUnderTheRacerIsNotPutInFront) {
    ArenaRound a = lab(5);
    auto& l = a.level<LevelLab>();
    ASSERT_TRUE(a.to_running());
    hold_to(a, 3.5);
    // A tile shakes for 1.5 s, so one dropped at 3.5 is still shaking at 4.0. The batch must then
    // add two others, which makes three; choosing tile 14 again would leave only two.
    l.tiles[14].get()->drop();
    hold_to(a, 4.0 + STEP);
    EXPECT_EQ(shaking(l), 3);
}

TEST(LabRound, TheBlueLaserSwitchesOnAtTwentyFiveWithOneEventAndTheAlarm) {
    ArenaRound a = lab(6);
    auto& l = a.level<LevelLab>();
    ASSERT_TRUE(a.to_running());
    hold_to(a, 24.95);
    EXPECT_FALSE(l.high_on());
    EXPECT_EQ(events(a, "high"), 0);
    hold_to(a, 25.0 + STEP);
    EXPECT_TRUE(l.high_on());
    EXPECT_TRUE(l.high_laser.get()->is_visible());
    EXPECT_TRUE(l.high_laser.get()->is_physics_processing());
    EXPECT_EQ(a.plays("alarm"), 1);
    // Five more seconds show that the switch fires once and is not repeated on later ticks.
    hold_to(a, 30.0);
    EXPECT_EQ(events(a, "high"), 1);
    EXPECT_FLOAT_EQ(l.high_laser.get()->speed, -1.3f);
}

TEST(LabRound, BotHooksHeadForSafeTilesFleeShakingOnesAndNeverJumpIntoTheBlueBeam) {
    ArenaRound a = lab(7);
    auto& l = a.level<LevelLab>();
    Racer& r = *a.main().racers()[1];
    PerchBrain* brain = PerchBrain::of(r);
    ASSERT_TRUE(brain);
    brain->skill = 0.99;
    // On a solid corner tile a skilled bot stays on it or a neighbour.
    r.set_global_position({6.875f, 0.5f, 6.875f});
    // Asked repeatedly, because more than one tile is an acceptable answer and every answer has to
    // be within reach.
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 t = l.bot_target(r, *brain);
        EXPECT_EQ(t.y, 0.0f);
        // Tile centres are 2.75 m apart, so this admits the tile itself and its side neighbours,
        // but not the diagonal one 3.89 m away.
        EXPECT_LE(glm::length(glm::vec2(t.x - 6.875f, t.z - 6.875f)), 2.76f);
    }
    // On solid ground nothing to flee; on a shaking middle tile, the way to a neighbour.
    r.set_global_position({-1.375f, 0.5f, -1.375f});
    EXPECT_EQ(l.bot_flee(r), glm::vec3(0.0f));
    l.tiles[14].get()->drop();
    for (int i = 0; i < 20; ++i) {
        const glm::vec3 f = l.bot_flee(r);
        EXPECT_EQ(f.y, 0.0f);
        // The flee vector is the whole way to the neighbour's centre, not a unit direction. From
        // tile 14, tile 13 is 2.75 m along -x and tile 8 is 2.75 m along -z.
        EXPECT_NEAR(glm::length(f), 2.75f, 1e-3);
        // Toward tile 13 or 8, not into the middle next to the post.
        EXPECT_TRUE((f.x < -2.7f && std::abs(f.z) < 1e-3) || (f.z < -2.7f && std::abs(f.x) < 1e-3));
    }
    // With nothing solid, the middle.
    for (const auto& t : l.tiles) t.get()->state = FallingTile::State::FALLEN;
    EXPECT_EQ(l.bot_target(r, *brain), glm::vec3(0.0f));
    // The red beam about to pass: jump; with the blue one near as well: never.
    r.set_global_position({3.0f, 0.5f, 0.0f});
    // The red laser turns with positive speed, so a small negative angle puts it just before angle
    // 0.
    l.low_laser.get()->set_angle(-0.1);
    EXPECT_TRUE(l.bot_jump(r));
    l.switch_high_on();
    // The blue laser turns the other way, so for it a small positive angle is the approaching
    // side. At 1.5 rad, further down, it is too far off to forbid the jump.
    l.high_laser.get()->set_angle(0.1);
    EXPECT_FALSE(l.bot_jump(r));
    l.high_laser.get()->set_angle(1.5);
    EXPECT_TRUE(l.bot_jump(r));
}

TEST(LabRound, BotRoundsSendSomeoneIntoTheAcid) {
    arena_test::after_bot_rounds(LevelLab::ID, [] { return make_level_lab(); }, {1u, 2u, 3u}, 60 * 80,
                                 [](ArenaRound& a) {
                                     Main& m = a.main();
                                     const auto& l = a.level<LevelLab>();
                                     const int alive = m.alive_n();
                                     EXPECT_GE(alive, 1);
                                     // A round may end in two ways: the 60 seconds run out, or the
                                     // survivors are down to the quota. A quota of 0 still counts
                                     // as one survivor.
                                     EXPECT_TRUE(l.clock() >= 60.0 - 1e-6 || alive <= std::max(m.q(), 1));
                                     int falls = 0;
                                     for (const Racer* r : m.racers()) falls += r->falls;
                                     EXPECT_GT(falls, 0);
                                 });
}

TEST(LabRound, AClientMirrorsTheHostAndDropsHostileNumbersAndEvents) {
    ArenaRound host = lab(8);
    ArenaRound client = lab(8, Role::CLIENT);
    auto& hl = host.level<LevelLab>();
    auto& cl = client.level<LevelLab>();
    // The snapshot is a plain list of floats read by position, so both sides need the same number
    // of nodes.
    ASSERT_EQ(hl.net_node_count(), cl.net_node_count());
    ASSERT_TRUE(host.to_running());
    for (int i = 0; i < 60 * 30; ++i) {
        tick(host);
        tick(client);
        // Host events are carried over by hand and the log is then cleared, or the client would
        // receive the old ones again on each tick.
        for (const Value::Array& e : host.log.events) cl.net_event(e);
        host.log.events.clear();
        // A snapshot goes over on every second tick. The last index, 1799, is odd, so the client
        // has just been brought up to date when the clocks are compared exactly.
        if (i % 2 == 1) {
            cl.apply_net_state(hl.net_state());
            cl.net_level_set(hl.net_level());
        }
    }
    EXPECT_EQ(cl.clock(), hl.clock());
    EXPECT_TRUE(cl.high_on());
    EXPECT_TRUE(cl.high_laser.get()->is_visible());
    EXPECT_FALSE(cl.high_laser.get()->is_physics_processing());
    // Angles are doubles but travel as floats, so the host's angle takes the same round trip
    // before the exact comparison.
    EXPECT_EQ(cl.high_laser.get()->angle(), static_cast<double>(static_cast<float>(hl.high_laser.get()->angle())));
    EXPECT_EQ(client.plays("pop"), 0);
    std::vector<float> bad = hl.net_state();
    // NaN in every slot: the client must keep the angle it had rather than pass the NaN on to the
    // laser.
    for (float& f : bad) f = std::numeric_limits<float>::quiet_NaN();
    const double before = cl.low_laser.get()->angle();
    cl.apply_net_state(bad);
    EXPECT_EQ(cl.low_laser.get()->angle(), before);
}

}  // namespace
