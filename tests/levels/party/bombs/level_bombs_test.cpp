// The bomb rain's layout, rain and network mirror.
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/physics/physics_types.h"
#include "hazards/bomb.h"
#include "levels/party/arena_checks.h"
#include "levels/party/arena_round.h"
#include "levels/party/bombs/level_bombs.h"

namespace {

using arena_test::ArenaRound;
using Role = ArenaRound::Role;

// The round is built straight in the caller's storage. That matters because it hands out pointers
// to its own log, plan and sound sink; a copy or move would leave them pointing at the old object.
ArenaRound round_of(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelBombs::ID, [] { return make_level_bombs(); }, seed, role);
}

TEST(LevelBombs, BuildsTheSettingsIslandAndSpawnCircle) {
    ArenaRound a = round_of(3);
    auto& l = a.as<LevelBombs>();
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 2, .round_time = 60.0, .kill_y = -8.0f,
                                    .cam_offset = glm::vec3(0.0f, 10.0f, 10.0f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.5f)});
    EXPECT_FLOAT_EQ(LevelBombs::R, 9.0f);
    arena_test::expect_spawn_circle(l, 4.0f);
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_FLOAT_EQ(l.checkpoints[0].trigger_z, 0.0f);
    EXPECT_EQ(l.net_node_count(), 0u);
    a.step();
    struct Probe {
        float x;
        bool ground;
    };
    // The island's radius is 9 m, so 8.8 m on either side is still ground and 9.3 m is already
    // sea.
    for (const Probe& p : {Probe{0.0f, true}, Probe{8.8f, true}, Probe{-8.8f, true}, Probe{9.3f, false}}) {
        SCOPED_TRACE(p.x);
        const auto hit = a.h.world.ray({p.x, 5.0f, 0.0f}, {p.x, -20.0f, 0.0f}, LAYER_WORLD);
        ASSERT_EQ(hit.has_value(), p.ground);
        if (hit) {
            EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
        }
    }
}

TEST(LevelBombs, TwoBuildsFromOneSeedAgreeOnEveryBuildDraw) {
    ArenaRound a = round_of(11), b = round_of(11);
    arena_test::expect_same_layout(a.level(), b.level());
}

TEST(LevelBombs, TheFirstBombFallsOneAndAHalfSecondsAfterTheStart) {
    ArenaRound a = round_of(5);
    a.run_to_running();
    auto& l = a.as<LevelBombs>();
    // 1.45 s are 87 steps and the next 0.1 s are 6 more, so the two runs close in on the 90th
    // step, where 1.5 s are reached.
    a.run_for(1.45);
    EXPECT_TRUE(a.log.events.empty());
    EXPECT_TRUE(l.bombs.empty());
    a.run_for(0.1);
    ASSERT_EQ(a.log.events.size(), 1u);
    const Value::Array& e = a.log.events[0];
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(*e[0].as_text(), "bomb");
    // The fuse shortens from 1.6 s by 0.45 s over 60 s, so it is about 1.589 s here. A few steps
    // of delay change it by less than 0.001 s, which the tolerance covers.
    EXPECT_NEAR(*e[3].as_real(), 1.6 - 0.45 * 1.5 / 60.0, 0.002);  // the fuse early in the ramp
    ASSERT_EQ(l.bombs.size(), 1u);
    EXPECT_TRUE(l.bombs[0].get()->host);
}

TEST(LevelBombs, BombsComeFasterAndTheFuseShortensAlongTheRound) {
    ArenaRound a = round_of(8);
    a.run_to_running();
    a.run_for(58.0);
    const auto& ev = a.log.events;
    // More than 60 bombs in 58 s, with the first only after 1.5 s, put the average gap below one
    // second.
    ASSERT_GT(ev.size(), 60u);
    double late_fuse = *ev.back()[3].as_real();
    // On the same ramp the fuse falls below 1.2 s after about 53 s and is 1.165 s at 58 s. The
    // upper bound therefore also proves that bombs still fall late in the round; the lower one
    // lies just under the ramp's end of 1.15 s.
    EXPECT_LT(late_fuse, 1.2);
    EXPECT_GT(late_fuse, 1.14);
    for (const Value::Array& e : ev) {
        const double x = *e[1].as_real(), z = *e[2].as_real();
        EXPECT_TRUE(std::isfinite(x) && std::isfinite(z));
    }
}

TEST(LevelBombs, AnAimedBombLeadsARunningRacerBySixTenthsOfASecond) {
    ArenaRound a = round_of(9);
    a.run_to_running();
    auto& l = a.as<LevelBombs>();
    Main& m = a.main();
    // Every racer runs the same: wherever the aim falls it is position + velocity x 0.6.
    int aimed = 0;
    for (int k = 0; k < 40; ++k) {
        for (Racer* r : m.racers()) {
            r->set_global_position({1.0f, 0.0f, 2.0f});
            // In 0.6 s a racer at x = 1 with 5 m/s gets to x = 4, while z stays 2. The upward
            // speed is there to show that it does not shift the aim.
            r->velocity = {5.0f, 3.0f, 0.0f};
        }
        // Both clocks are set again on each pass: the next bomb is due at once and the ramp stays
        // at its end. The zero time step below then drops exactly one bomb without moving the
        // racers.
        l._next = 0.0;
        l._t = 60.0;  // the ramp's end: 55 % aimed
        const size_t before = a.log.events.size();
        l.physics_process(0.0);
        ASSERT_EQ(a.log.events.size(), before + 1);
        const Value::Array& e = a.log.events.back();
        // A bomb dropped at random has next to no chance of hitting (4, 2) to within 0.0001, so a
        // match counts as aimed.
        if (std::abs(*e[1].as_real() - 4.0) < 1e-4 && std::abs(*e[2].as_real() - 2.0) < 1e-4) ++aimed;
    }
    // 55 % of 40 is 22, and the bounds leave about a dozen on each side for chance.
    EXPECT_GT(aimed, 10);
    EXPECT_LT(aimed, 35);
}

TEST(LevelBombs, TheClientMirrorsBombsAndTheClockAndDropsHostileValues) {
    ArenaRound host = round_of(21);
    ArenaRound client = round_of(21, Role::CLIENT);
    host.run_to_running();
    host.run_for(6.0);
    auto& c = client.as<LevelBombs>();
    ASSERT_FALSE(host.log.events.empty());
    // The events go to the client by hand, and the client is not stepped meanwhile. None of its
    // bombs can go off, so their number must equal the number of events.
    for (const Value::Array& e : host.log.events) c.net_event(e);
    ASSERT_EQ(c.bombs.size(), host.log.events.size());
    for (const NodeRef<Bomb>& b : c.bombs) {
        ASSERT_TRUE(b.get());
        EXPECT_FALSE(b.get()->host);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In order: a position that is not a number, one far off the island, a negative fuse, an
    // endless fuse, a missing field, text for a number, an unknown tag and an empty event. Each
    // row breaks one thing, so a dropped check shows up as one extra bomb.
    const Value::Array hostile[] = {
        {Value("bomb"), Value(nan), Value(0.0), Value(1.2)},
        {Value("bomb"), Value(1e9), Value(0.0), Value(1.2)},
        {Value("bomb"), Value(0.0), Value(0.0), Value(-1.0)},
        {Value("bomb"), Value(0.0), Value(0.0), Value(1e6)},
        {Value("bomb"), Value(0.0), Value(0.0)},
        {Value("bomb"), Value("x"), Value(0.0), Value(1.0)},
        {Value("wave"), Value(0.0), Value(0.0), Value(1.0)},
        {},
    };
    for (const Value::Array& e : hostile) c.net_event(e);
    EXPECT_EQ(c.bombs.size(), host.log.events.size());

    c.net_level_set(host.level().net_level());
    EXPECT_DOUBLE_EQ(c._t, host.as<LevelBombs>()._t);
    for (const Value& v : {Value(Value::Array{Value(nan)}), Value(Value::Array{Value(-5.0)}), Value(Value::Array{}),
                           Value("t"), Value(Value::Array{Value(1e9)})}) {
        // Not a number, negative, empty, not an array and far too large: each must leave the clock
        // at the last good value, not reset it.
        c.net_level_set(v);
        EXPECT_DOUBLE_EQ(c._t, host.as<LevelBombs>()._t);
    }
    // The client's own rules stay off: no bomb of its own.
    const size_t mirrored = c.bombs.size();
    // The mirrored bombs may go off during these 3 s, so the count can fall; it must not rise.
    client.run_for(3.0);
    EXPECT_LE(c.bombs.size(), mirrored);
}

TEST(LevelBombs, TheStatusLineFollowsTheLevelClock) {
    ArenaRound a = round_of(2);
    auto& l = a.as<LevelBombs>();
    struct Row {
        double t;
        std::string text;
    };
    // The first text holds up to but not including 4 s. The second is absent at 30 s, shown at 31
    // s and gone again at 33 s.
    for (const Row& r : {Row{0.0, "Fugi de cercurile rosii!"}, Row{3.9, "Fugi de cercurile rosii!"}, Row{4.0, ""},
                         Row{30.0, ""}, Row{31.0, "Bombele te cauta pe tine!"}, Row{33.0, ""}}) {
        SCOPED_TRACE(r.t);
        // The text depends on the level clock alone, so setting that is enough and no step is run.
        l._t = r.t;
        EXPECT_EQ(l.status_text(), r.text);
    }
}

}  // namespace
