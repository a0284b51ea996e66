// Block waves: the arena, the waves and the network mirror.
#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "hazards/block_wave.h"
#include "levels/party/arena_checks.h"
#include "levels/party/arena_round.h"
#include "levels/party/wave/level_wave.h"

namespace {

using arena_test::ArenaRound;
using Role = ArenaRound::Role;

ArenaRound round_of(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelWave::ID, [] { return make_level_wave(); }, seed, role);
}

TEST(LevelWave, BuildsTheSettingsArenaAndSpawnCircle) {
    ArenaRound a = round_of(3);
    auto& l = a.as<LevelWave>();
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 2, .round_time = 60.0, .kill_y = -8.0f,
                                    .cam_offset = glm::vec3(0.0f, 9.0f, 10.5f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.5f)});
    arena_test::expect_spawn_circle(l, 3.0f);
    // Waves travel as events and not as mirrored nodes, so there are none to count.
    EXPECT_EQ(l.net_node_count(), 0u);
    a.step();
    struct Probe {
        float x, z;
        bool ground;
    };
    // Ground at (8.9, 8.9) shows a square arena, since a round one reaching 8.9 m along the axes
    // would have none in that corner. The edge lies between 8.9 and 9.2.
    for (const Probe& p : {Probe{0.0f, 0.0f, true}, Probe{8.9f, 8.9f, true}, Probe{-8.9f, 0.0f, true},
                           Probe{9.2f, 0.0f, false}, Probe{0.0f, -9.2f, false}}) {
        SCOPED_TRACE(p.x);
        const auto hit = a.h.world.ray({p.x, 5.0f, p.z}, {p.x, -20.0f, p.z}, LAYER_WORLD);
        ASSERT_EQ(hit.has_value(), p.ground);
        if (hit) {
            EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
        }
    }
}

TEST(LevelWave, TwoBuildsFromOneSeedAgreeOnEveryBuildDraw) {
    // Two separate rounds share nothing but the seed, so a build draw taken from elsewhere would
    // set them apart.
    ArenaRound a = round_of(11), b = round_of(11);
    arena_test::expect_same_layout(a.level(), b.level());
}

TEST(LevelWave, TheFirstTwoWavesHoldNoHighBlockAndEveryWaveLeavesTwoLanes) {
    ArenaRound a = round_of(4);
    auto& l = a.as<LevelWave>();
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        // The argument is the same on every call and the level is never stepped, so the difference
        // between the first two waves and the rest comes from the number of waves drawn.
        const std::vector<int> t = l._lane_types(1.0);
        ASSERT_EQ(t.size(), 9u);
        const auto high = std::count(t.begin(), t.end(), BlockWave::HIGH);
        if (n < 2) {
            EXPECT_EQ(high, 0);
        }
        // With nine lanes, at most seven high blocks leave at least two that can be passed.
        EXPECT_LE(high, 7);
    }
}

TEST(LevelWave, WavesComeEveryFourSecondsAtFirstAndCrossTheArena) {
    ArenaRound a = round_of(5);
    a.run_to_running();
    auto& l = a.as<LevelWave>();
    // The first wave is due 1.5 s into the round: none at 1.45 s, one at 1.55 s.
    a.run_for(1.45);
    EXPECT_TRUE(l.waves.empty());
    a.run_for(0.1);
    ASSERT_EQ(l.waves.size(), 1u);
    ASSERT_EQ(a.log.events.size(), 1u);
    const Value::Array& e = a.log.events[0];
    // The event holds its name, the index of the direction, the lane types and the speed, which is
    // all a client needs to build the same wave.
    ASSERT_EQ(e.size(), 4u);
    EXPECT_EQ(*e[0].as_text(), "wave");
    const double speed = *e[3].as_real();
    // The base speed of 3.8 varies by a tenth either way, from 3.42 to 4.18, with a little slack
    // at both ends.
    EXPECT_GT(speed, 3.8 * 0.9 - 0.01);
    EXPECT_LT(speed, 3.8 * 1.1 + 0.1);
    BlockWave* w = l.waves[0].get();
    const glm::vec3 dir = LevelWave::DIRS[static_cast<size_t>(*e[1].as_int())];
    EXPECT_EQ(w->dir, dir);
    // The second comes 4.0 s less a little of the ramp after the first.
    a.run_for(3.85);
    // At 5.4 s there is still one wave, and at 5.6 s the second has come.
    EXPECT_EQ(a.log.events.size(), 1u);
    a.run_for(0.2);
    EXPECT_EQ(a.log.events.size(), 2u);
    // 21.5 m at the first wave's speed, and it is gone.
    a.run_for(21.5 / speed + 0.6 - 4.05);
    // The old pointer is only compared here and must not be followed, as its wave is gone by now.
    for (const NodeRef<BlockWave>& left : l.waves) EXPECT_NE(left.get(), w);
}

TEST(LevelWave, TheClientMirrorsWavesAndTheClockAndDropsHostileValues) {
    ArenaRound host = round_of(21);
    ArenaRound client = round_of(21, Role::CLIENT);
    host.run_to_running();
    // Six seconds take in the waves at about 1.5 and 5.5 s and end well before a third.
    host.run_for(6.0);
    auto& h = host.as<LevelWave>();
    auto& c = client.as<LevelWave>();
    ASSERT_EQ(host.log.events.size(), 2u);
    for (const Value::Array& e : host.log.events) c.net_event(e);
    ASSERT_EQ(c.waves.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(c.waves[i].get()->types, h.waves[i].get()->types);
        EXPECT_EQ(c.waves[i].get()->dir, h.waves[i].get()->dir);
        EXPECT_FLOAT_EQ(c.waves[i].get()->speed, h.waves[i].get()->speed);
    }
    const double nan = std::numeric_limits<double>::quiet_NaN();
    Value::Array nine;
    for (int i = 0; i < 9; ++i) nine.emplace_back(1);
    Value::Array eight(nine.begin(), nine.end() - 1);
    Value::Array bad = nine;
    bad[3] = Value(3);
    // Each row spoils one thing: a direction of 4, -1 or 1.5, eight lanes instead of nine, a lane
    // type of 3, a speed that is not a number, far too high or zero, a missing speed, an unknown
    // name, or no content.
    const Value::Array hostile[] = {
        {Value("wave"), Value(4), Value(nine), Value(5.0)},  {Value("wave"), Value(-1), Value(nine), Value(5.0)},
        {Value("wave"), Value(1.5), Value(nine), Value(5.0)}, {Value("wave"), Value(0), Value(eight), Value(5.0)},
        {Value("wave"), Value(0), Value(bad), Value(5.0)},   {Value("wave"), Value(0), Value(nine), Value(nan)},
        {Value("wave"), Value(0), Value(nine), Value(1e6)},  {Value("wave"), Value(0), Value(nine), Value(0.0)},
        {Value("wave"), Value(0), Value(nine)},              {Value("bomb"), Value(0), Value(nine), Value(5.0)},
        {},
    };
    for (const Value::Array& e : hostile) c.net_event(e);
    EXPECT_EQ(c.waves.size(), 2u);
    // The host's clock is taken first, so the bad values after it have a known time that they must
    // leave unchanged.
    c.net_level_set(host.level().net_level());
    EXPECT_DOUBLE_EQ(c._t, h._t);
    for (const Value& v : {Value(Value::Array{Value(nan)}), Value(Value::Array{Value(-1.0)}), Value("t")}) {
        c.net_level_set(v);
        EXPECT_DOUBLE_EQ(c._t, h._t);
    }
}

TEST(LevelWave, TheStatusLineFollowsTheLevelClock) {
    ArenaRound a = round_of(2);
    auto& l = a.as<LevelWave>();
    struct Row {
        double t;
        std::string text;
    };
    // The rows sit on both sides of the changes: the first hint still shows at 5.9 s and is gone
    // at 6.0, and the second shows at 16 but not at 14 or 18.
    for (const Row& r : {Row{0.0, "Sari peste blocurile joase!"}, Row{5.9, "Sari peste blocurile joase!"},
                         Row{6.0, ""}, Row{14.0, ""}, Row{16.0, "Pe cele inalte le ocolesti!"}, Row{18.0, ""}}) {
        SCOPED_TRACE(r.t);
        // The clock is set directly and no step follows, so the text is read at exactly this time.
        l._t = r.t;
        EXPECT_EQ(l.status_text(), r.text);
    }
}

}  // namespace
