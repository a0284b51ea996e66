// Whole island rounds on the virtual clock: the timeline of the bars and the ring, the bots'
// round, and the host's state mirrored on a client.
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "hazards/falling_tile.h"
#include "hazards/sweeper.h"
#include "levels/party/arena_round.h"
#include "levels/party/survival/level_survival.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;
using arena_test::Role;

constexpr double STEP = 1.0 / 60.0;

ArenaRound island(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelSurvival::ID, [] { return make_level_survival(); }, seed, role);
}

// Steps until the level clock reaches `t`.
void run_to_clock(ArenaRound& a, double t) {
    // The step limit is t seconds plus 600 steps, ten seconds more for what the clock does not
    // count. For t = 15 that makes 1500 steps.
    auto& l = a.level<LevelSurvival>();
    // The clock adds up steps of 1/60 s, so a whole mark may be passed a step late.
    a.h.run_until([&] { return l.clock() >= t + 1e-6; }, static_cast<int>(t * 60.0) + 600);
}

TEST(SurvivalRound, TheLowBarTurnsDuringTheCountdownWhileTheClockStands) {
    ArenaRound a = island(3);
    auto& l = a.level<LevelSurvival>();
    ASSERT_EQ(a.main().state(), Main::State::COUNTDOWN);
    const double a0 = l.low_bar.get()->angle();
    for (int i = 0; i < 60; ++i) a.h.step();
    // Sixty steps are one second, and the bar turns at 1 rad/s.
    EXPECT_NEAR(l.low_bar.get()->angle() - a0, 1.0, 0.02);
    EXPECT_EQ(l.clock(), 0.0);
    // An exact match with the starting phase shows that the high bar has not turned at all. The
    // float is widened to double just as the level's own value would be.
    EXPECT_EQ(l.high_bar.get()->angle(), static_cast<double>(3.14159265f / 2.0f));
}

TEST(SurvivalRound, TheBarsSpeedUpTheHighBarStartsAtFifteenAndTheRingFallsAtThirty) {
    ArenaRound a = island(4);
    auto& l = a.level<LevelSurvival>();
    ASSERT_TRUE(a.to_running());
    run_to_clock(a, 14.9);
    EXPECT_FALSE(l.high_bar_on());
    EXPECT_FALSE(l.high_bar.get()->is_visible());
    EXPECT_EQ(a.plays("alarm"), 0);
    // The speed grows evenly with the clock, from 1.0 by 1.4 over the 60 s: about 1.35 at 14.9 s.
    EXPECT_NEAR(l.low_bar.get()->speed, 1.0 + 1.4 * 14.9 / 60.0, 0.01);
    run_to_clock(a, 15.0);
    EXPECT_TRUE(l.high_bar_on());
    EXPECT_TRUE(l.high_bar.get()->is_visible());
    EXPECT_TRUE(l.high_bar.get()->is_physics_processing());
    EXPECT_EQ(a.plays("alarm"), 1);
    run_to_clock(a, 27.4);
    // The same kind of ramp with the sign turned round: 0.8 + 0.7 * 27.4 / 60 is about 1.12.
    EXPECT_NEAR(l.high_bar.get()->speed, -(0.8 + 0.7 * 27.4 / 60.0), 0.01);
    for (const auto& t : l.ring) EXPECT_EQ(t.get()->state, FallingTile::State::SOLID);
    run_to_clock(a, 27.5);
    // The second alarm, the smaller safe radius and the shaking come together at 27.5 s. The tiles
    // shake for 2.5 s and let go at 30 s.
    EXPECT_EQ(a.plays("alarm"), 2);
    EXPECT_FLOAT_EQ(l.safe_radius(), 5.3f);
    for (const auto& t : l.ring) EXPECT_EQ(t.get()->state, FallingTile::State::SHAKING);
    run_to_clock(a, 30.05);
    EXPECT_TRUE(l.shrunk);
    for (const auto& t : l.ring) EXPECT_GE(static_cast<int>(t.get()->state), 2);
    // The rays ask the collision world, which must first take in what the last steps did to the
    // tiles.
    a.h.world.sync();
    // 8 m is the middle of the fallen ring, where nothing may be left; 5 m is on the centre, which
    // must still hold.
    EXPECT_FALSE(a.h.world.ray({8.0f, 5.0f, 0.0f}, {8.0f, -5.0f, 0.0f}, LAYER_WORLD).has_value());
    EXPECT_TRUE(a.h.world.ray({5.0f, 5.0f, 0.0f}, {5.0f, -5.0f, 0.0f}, LAYER_WORLD).has_value());
}

TEST(SurvivalRound, TheHighBarPassesOverARacerStandingOnTheFloor) {
    ArenaRound a = island(5);
    auto& l = a.level<LevelSurvival>();
    ASSERT_TRUE(a.to_running());
    run_to_clock(a, 15.0);
    Sweeper* low = l.low_bar.get();
    low->set_stepping(false);  // only the high bar turns
    Racer& r = *a.main().racers().front();
    // The other racers are frozen so that none can walk into the one being watched.
    for (Racer* other : a.main().racers()) other->set_physics_processing(other == &r);
    r.stun = 0.0f;  // a knock by the low bar earlier in the round
    // The bar starts a quarter turn round at +pi/2 and the racer stands at -pi/2. At about 1 rad/s
    // the half turn between them takes a little over 3 s, so six seconds surely include a pass.
    for (int i = 0; i < 60 * 6; ++i) {
        // The racer is put back before every step, so neither a drift nor a fall can take it out
        // of the bar's way.
        r.set_global_position({0.0f, 0.02f, 4.2f});
        r.velocity = glm::vec3(0.0f);
        r.move_input = glm::vec2(0.0f);
        a.h.step();
        // A knock would raise the stun above zero, so checking at each step catches a hit that
        // wears off later.
        ASSERT_LE(r.stun, 0.0f) << i;
    }
}

TEST(SurvivalRound, BotRoundsLastPastTheShrinkAndSurvivorsStandOnWhatIsLeft) {
    // 80 s of steps leave room for the countdown ahead of the 60 s round.
    arena_test::after_bot_rounds(LevelSurvival::ID, [] { return make_level_survival(); }, {1u, 2u, 3u}, 60 * 80,
                                 [](ArenaRound& a) {
        EXPECT_TRUE(a.level<LevelSurvival>().shrunk);
        for (const Racer* r : a.main().racers()) {
            // Survivors stand on what is left of the island (its edge under the capsule's rim).
            const glm::vec3 p = r->global_position();
            // A racer already falling may not be out yet, so the height check leaves it aside.
            if (!r->out && p.y > -0.5f) {
                EXPECT_LT(glm::length(glm::vec2(p.x, p.z)), 6.5f + 0.4f);
            }
        }
    });
}

TEST(SurvivalRound, AClientMirrorsTheHostAndDropsHostileNumbers) {
    ArenaRound host = island(8);
    ArenaRound client = island(8, Role::CLIENT);
    auto& hl = host.level<LevelSurvival>();
    auto& cl = client.level<LevelSurvival>();
    ASSERT_EQ(hl.net_node_count(), cl.net_node_count());
    ASSERT_TRUE(host.to_running());
    // One second past the high bar's start, so that the client has to catch up on an event it did
    // not step through itself.
    run_to_clock(host, 16.0);
    client.h.step();
    EXPECT_FALSE(cl.high_bar.get()->is_physics_processing());
    cl.apply_net_state(hl.net_state());
    cl.net_level_set(hl.net_level());
    EXPECT_EQ(cl.clock(), hl.clock());
    EXPECT_TRUE(cl.high_bar_on());
    EXPECT_TRUE(cl.high_bar.get()->is_visible());
    // The bar is shown but not stepped on the client: its angle comes from the host, and turning
    // it here as well would pull the two apart.
    EXPECT_FALSE(cl.high_bar.get()->is_physics_processing());
    // The state travels as floats, so the host's double is narrowed in the same way before the
    // exact comparison.
    EXPECT_EQ(cl.high_bar.get()->angle(), static_cast<double>(static_cast<float>(hl.high_bar.get()->angle())));
    EXPECT_EQ(client.plays("alarm"), 1);
    // The same state can arrive again and again; the alarm belongs to the change and must not
    // sound twice.
    cl.net_level_set(hl.net_level());
    EXPECT_EQ(client.plays("alarm"), 1);

    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Value hostile[] = {Value(Value::Array{Value(nan)}), Value(Value::Array{Value(-4.0)}),
                             Value(Value::Array{Value(1.0e9)}), Value(Value::Array{Value("x")}),
                             Value(Value::Array{}), Value(3.0)};
    for (const Value& v : hostile) cl.net_level_set(v);
    EXPECT_EQ(cl.clock(), hl.clock());
    // Had the 1.0e9 got through, the clock would be far past 27.5 s and the shrink warning would
    // have gone off.
    EXPECT_FALSE(cl.warned());

    run_to_clock(host, 28.0);
    cl.apply_net_state(host.level<LevelSurvival>().net_state());
    cl.net_level_set(hl.net_level());
    EXPECT_TRUE(cl.warned());
    EXPECT_EQ(client.plays("alarm"), 2);
    // The client did not step its own ring to this point; the shaking comes from the host's state.
    for (const auto& t : cl.ring) EXPECT_EQ(t.get()->state, FallingTile::State::SHAKING);
    // A garbage tile number never brings a tile back or crashes.
    std::vector<float> bad = hl.net_state();
    // The array keeps its proper length, so it is the values that have to be turned away and not
    // the size.
    for (float& f : bad) f = std::numeric_limits<float>::quiet_NaN();
    cl.apply_net_state(bad);
    for (const auto& t : cl.ring) EXPECT_EQ(t.get()->state, FallingTile::State::SHAKING);
}

}  // namespace
