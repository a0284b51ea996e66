// Whole sunken tower rounds on the virtual clock: the water and the bricks, where the caught
// come back, the bot hooks, the bots' round, and the host's state and events on a client.
#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "hazards/bomb.h"
#include "hazards/falling_tile.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_round.h"
#include "levels/party/sunken/level_sunken.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;
using arena_test::Role;

constexpr double STEP = 1.0 / 60.0;

ArenaRound tower(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelSunken::ID, [] { return make_level_sunken(); }, seed, role);
}

void tick(ArenaRound& a) { a.step(); }

int events(const ArenaRound& a, std::string_view tag) { return arena_test::events_tagged(a, tag); }

std::vector<Value::Array> tagged(const ArenaRound& a, std::string_view tag) {
    std::vector<Value::Array> out;
    for (const Value::Array& e : a.log.events) {
        if (!e.empty() && e[0].as_text() && *e[0].as_text() == tag) out.push_back(e);
    }
    return out;
}

// Every racer held still at `at`, off the physics.
void hold_all(ArenaRound& a, glm::vec3 at) {
    for (Racer* r : a.main().racers()) {
        r->set_physics_processing(false);
        r->set_global_position(at);
        r->velocity = glm::vec3(0.0f);
    }
}

TEST(SunkenRound, DuringTheCountdownTheWaterStaysAndNoBrickFalls) {
    ArenaRound a = tower(3);
    auto& l = a.level<LevelSunken>();
    ASSERT_EQ(a.main().state(), Main::State::COUNTDOWN);
    for (int i = 0; i < 120; ++i) tick(a);
    ASSERT_EQ(a.main().state(), Main::State::COUNTDOWN);
    EXPECT_EQ(l.clock(), 0.0);
    EXPECT_EQ(l.water_y, -1.2f);
    EXPECT_TRUE(l.bricks.empty());
}

TEST(SunkenRound, TheFirstBrickFallsAtTwentyWhereTheRacerStandsAndLandsAfterOnePointThree) {
    ArenaRound a = tower(4);
    auto& l = a.level<LevelSunken>();
    ASSERT_TRUE(a.to_running());
    // Beyond the stairs' edge, above the water: the brick lands at the racer's own height.
    const auto hold = [&] { hold_all(a, {0.0f, 12.0f, -8.5f}); };
    for (int i = 0; i < 60 * 30 && l.clock() < 19.95; ++i) {
        hold();
        tick(a);
    }
    EXPECT_EQ(events(a, "brick"), 0);
    EXPECT_TRUE(l.bricks.empty());
    for (int i = 0; i < 10 && events(a, "brick") == 0; ++i) {
        hold();
        tick(a);
    }
    const auto drops = tagged(a, "brick");
    ASSERT_EQ(drops.size(), 1u);
    EXPECT_NEAR(l.clock(), 20.0, 2.0 * STEP);
    EXPECT_NEAR(*drops[0][1].as_real(), 0.0, 1e-5);
    EXPECT_NEAR(*drops[0][2].as_real(), 12.0, 1e-5);
    EXPECT_NEAR(*drops[0][3].as_real(), -8.5, 1e-5);
    ASSERT_EQ(l.bricks.size(), 1u);
    const Bomb& brick = *l.bricks[0].get();
    EXPECT_TRUE(brick.host);
    EXPECT_EQ(brick.delay, 1.3f);
    EXPECT_FALSE(brick.has_landed());
    // The next one after lerp(3.0, 1.5, 20 / 70).
    EXPECT_NEAR(l.brick_timer(), 3.0 - 1.5 * 20.0 / 70.0, 0.01);
    for (int i = 0; i < 80; ++i) {
        hold();
        tick(a);
    }
    EXPECT_TRUE(l.bricks.empty() || l.bricks[0].get()->has_landed());
}

TEST(SunkenRound, ABrickAimedAtARacerOnTheCrownIsSkippedUntilTheNextInterval) {
    ArenaRound a = tower(5);
    auto& l = a.level<LevelSunken>();
    ASSERT_TRUE(a.to_running());
    for (int i = 0; i < 60 * 30 && l.clock() < 20.0 + STEP; ++i) {
        hold_all(a, {0.0f, 28.5f, 0.0f});
        tick(a);
    }
    EXPECT_EQ(events(a, "brick"), 0);
    EXPECT_TRUE(l.bricks.empty());
    EXPECT_GT(l.brick_timer(), 2.5);
    for (int i = 0; i < 60 * 10 && l.clock() < 30.0; ++i) {
        hold_all(a, {0.0f, 28.5f, 0.0f});
        tick(a);
    }
    EXPECT_EQ(events(a, "brick"), 0);
}

TEST(SunkenRound, TheCaughtComeBackOnTheLowestSafeSolidStepNearThem) {
    ArenaRound a = tower(6);
    auto& l = a.level<LevelSunken>();
    Racer& r = *a.main().racers()[0];
    // Early: the bottom steps, the nearest of the three.
    r.set_global_position(l.blocks[30].pos + glm::vec3(0.5f, -1.0f, 0.0f));
    auto p = l.revive_point(r);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, l.blocks[30].pos + glm::vec3(0.0f, 0.4f, 0.0f));
    // Water at 10 m: step 12 (11.8 m) is the lowest at least 1.5 m above it.
    l.set_water(10.0f);
    r.set_global_position(l.blocks[60 + 12].pos + glm::vec3(0.0f, -10.0f, 0.0f));
    p = l.revive_point(r);
    ASSERT_TRUE(p.has_value());
    EXPECT_EQ(*p, l.blocks[60 + 12].pos + glm::vec3(0.0f, 0.4f, 0.0f));
    // Water at 13 m: step 14 (13.6 m) is too low, 15 is cracked, 16 (15.4 m) it is.
    l.set_water(13.0f);
    p = l.revive_point(r);
    ASSERT_TRUE(p.has_value());
    EXPECT_NEAR(p->y, 15.4f + 0.4f, 1e-4);
}

TEST(SunkenRound, BotHooksClimbStepByStepWaitBelowAFallenStepAndFleeBricks) {
    ArenaRound a = tower(7);
    auto& l = a.level<LevelSunken>();
    Racer& r = *a.main().racers()[1];
    PerchBrain* brain = PerchBrain::of(r);
    ASSERT_TRUE(brain);
    brain->skill = 0.0;
    // On the plaza: the nearest bottom step.
    r.set_global_position(l.blocks[60].pos + glm::vec3(2.5f, -0.5f, 0.0f));
    EXPECT_EQ(l.bot_target(r, *brain), l.blocks[60].pos);
    // The water 3 m below the step at most: always the next step.
    l.set_water(l.blocks[2].pos.y - 2.9f);
    r.set_global_position(l.blocks[2].pos + glm::vec3(0.0f, 0.5f, 0.0f));
    for (int i = 0; i < 20; ++i) EXPECT_EQ(l.bot_target(r, *brain), l.blocks[3].pos);
    // Step 3 cracked and fallen: wait on step 2 until it is back.
    FallingTile& t = *l.blocks[3].tile.get();
    t.state = FallingTile::State::FALLEN;
    for (int i = 0; i < 20; ++i) EXPECT_EQ(l.bot_target(r, *brain), l.blocks[2].pos);
    t.state = FallingTile::State::SOLID;
    EXPECT_EQ(l.bot_target(r, *brain), l.blocks[3].pos);
    // The top step: the crown's middle; on the crown, near its middle.
    r.set_global_position(l.blocks[29].pos + glm::vec3(0.0f, 0.5f, 0.0f));
    EXPECT_EQ(l.bot_target(r, *brain), glm::vec3(0.0f, 28.0f, 0.0f));
    r.set_global_position({0.5f, 28.5f, 0.0f});
    const glm::vec3 c = l.bot_target(r, *brain);
    EXPECT_EQ(c.y, 28.0f);
    EXPECT_LE(std::abs(c.x), 1.0f);
    EXPECT_LE(std::abs(c.z), 1.0f);
    // A brick 1 m to the -x side pushes 0.5 m/s to +x; one 3 m off does nothing.
    r.set_global_position({3.0f, 0.5f, -8.0f});
    EXPECT_EQ(l.bot_flee(r), glm::vec3(0.0f));
    l.drop_brick(2.0f, 0.5f, -8.0f);
    l.drop_brick(6.0f, 0.5f, -8.0f);
    const glm::vec3 f = l.bot_flee(r);
    EXPECT_NEAR(f.x, 0.5f, 1e-5);
    EXPECT_NEAR(f.z, 0.0f, 1e-5);
}

TEST(SunkenRound, BotRoundsClimbTheStairsAndDrawBricks) {
    arena_test::after_bot_rounds(LevelSunken::ID, [] { return make_level_sunken(); }, {1u, 2u, 3u}, 60 * 90,
                                 [](ArenaRound& a) {
                                     Main& m = a.main();
                                     const auto& l = a.level<LevelSunken>();
                                     const int alive = m.alive_n();
                                     EXPECT_GE(alive, 1);
                                     EXPECT_TRUE(l.clock() >= 70.0 - 1e-6 || alive <= std::max(m.q(), 1));
                                     float best = -10.0f;
                                     for (const Racer* r : m.racers()) best = std::max(best, r->global_position().y);
                                     // Someone climbed well above the plaza.
                                     EXPECT_GT(best, 8.0f);
                                     EXPECT_GT(events(a, "brick"), 0);
                                 });
}

TEST(SunkenRound, AClientMirrorsTheHostAndDropsHostileNumbersAndEvents) {
    ArenaRound host = tower(8);
    ArenaRound client = tower(8, Role::CLIENT);
    auto& hl = host.level<LevelSunken>();
    auto& cl = client.level<LevelSunken>();
    ASSERT_EQ(hl.net_node_count(), cl.net_node_count());
    ASSERT_TRUE(host.to_running());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    int shown = 0;
    for (int i = 0; i < 60 * 25; ++i) {
        tick(host);
        tick(client);
        for (const Value::Array& e : host.log.events) {
            cl.net_event(e);
            if (*e.front().as_text() != "brick") continue;
            ++shown;
            // Shown where the host dropped it, acting on no racer.
            ASSERT_FALSE(cl.bricks.empty());
            ASSERT_FALSE(hl.bricks.empty());
            EXPECT_FALSE(cl.bricks.back().get()->host);
            EXPECT_EQ(cl.bricks.back().get()->global_position(), hl.bricks.back().get()->global_position());
        }
        host.log.events.clear();
        if (i % 120 == 0) cl.net_event({Value("brick"), Value(nan), Value(0.0), Value(1.0)});
        if (i % 2 == 1) {
            cl.apply_net_state(hl.net_state());
            cl.net_level_set(hl.net_level());
        }
    }
    EXPECT_NEAR(cl.clock(), hl.clock(), 2.0 * STEP);
    EXPECT_NEAR(cl.water_y, hl.water_y, 0.05f);
    EXPECT_GT(cl.water_y, 2.0f);
    EXPECT_EQ(cl.net_state(), hl.net_state());
    EXPECT_GT(shown, 0);
}

}  // namespace
