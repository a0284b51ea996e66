// Whole pirate ship rounds on the virtual clock: the timeline of booms, roll, cannon and barrels,
// the bot hooks, the bots' round, and the host's state and events mirrored on a client.
#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

#include <gtest/gtest.h>

#include "hazards/bomb.h"
#include "hazards/sweeper.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_round.h"
#include "levels/party/pirates/level_pirates.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;
using arena_test::Role;

constexpr double STEP = 1.0 / 60.0;

ArenaRound ship(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelPirates::ID, [] { return make_level_pirates(); }, seed, role);
}

// One tick with its frame: bombs fall, land and go in the frame update.
void tick(ArenaRound& a) {
    a.h.step();
    a.h.tree.frame_update(STEP);
}

bool run_until(ArenaRound& a, const std::function<bool()>& done, int max_steps) {
    for (int i = 0; i < max_steps && !done(); ++i) tick(a);
    return done();
}

// Steps until the level clock reaches `t`.
void run_to_clock(ArenaRound& a, double t) {
    auto& l = a.level<LevelPirates>();
    // The clock adds up steps of 1/60 s, so a whole mark may be passed a step late.
    ASSERT_TRUE(run_until(a, [&] { return l.clock() >= t - 1e-6; }, static_cast<int>(t * 60.0) + 600));
}

int events(const ArenaRound& a, std::string_view tag) {
    int n = 0;
    for (const Value::Array& e : a.log.events) n += *e.front().as_text() == tag ? 1 : 0;
    return n;
}

TEST(PiratesRound, DuringTheCountdownTheBoomsStandAndNothingFalls) {
    ArenaRound a = ship(3);
    auto& l = a.level<LevelPirates>();
    ASSERT_EQ(a.main().state(), Main::State::COUNTDOWN);
    for (int i = 0; i < 120; ++i) tick(a);
    ASSERT_EQ(a.main().state(), Main::State::COUNTDOWN);
    EXPECT_NEAR(l.booms[0].get()->angle(), 0.0, 1e-9);
    EXPECT_NEAR(l.booms[1].get()->angle(), 1.6, 1e-6);
    EXPECT_EQ(l.clock(), 0.0);
    EXPECT_EQ(l.roll_push(), 0.0f);
    EXPECT_TRUE(l.bombs.empty());
    EXPECT_EQ(a.plays("boom"), 0);
}

TEST(PiratesRound, TheFirstShotComesAtThreeAndTheFirstBarrelAtFifteen) {
    ArenaRound a = ship(4);
    auto& l = a.level<LevelPirates>();
    ASSERT_TRUE(a.to_running());
    run_to_clock(a, 2.95);
    EXPECT_TRUE(l.bombs.empty());
    EXPECT_EQ(events(a, "shot"), 0);
    EXPECT_TRUE(l.booms[0].get()->is_physics_processing());
    EXPECT_NEAR(l.booms[0].get()->speed, 1.0 + 1.0 * 2.95 / 60.0, 0.01);
    EXPECT_NEAR(l.booms[1].get()->speed, -(1.15 + 0.65 * 2.95 / 60.0), 0.01);
    run_to_clock(a, 3.0 + STEP);
    ASSERT_EQ(l.bombs.size(), 1u);
    ASSERT_EQ(events(a, "shot"), 1);
    const Value::Array& shot = a.log.events.back();
    const Bomb& ball = *l.bombs[0].get();
    EXPECT_TRUE(ball.is_explosive());
    EXPECT_TRUE(ball.host);
    EXPECT_NEAR(ball.delay, 1.5 - 0.35 * 3.0 / 60.0, 1e-3);
    EXPECT_FLOAT_EQ(static_cast<float>(*shot[1].as_real()), ball.global_position().x);
    EXPECT_FLOAT_EQ(static_cast<float>(*shot[2].as_real()), ball.global_position().z);
    EXPECT_FLOAT_EQ(static_cast<float>(*shot[3].as_real()), ball.delay);
    ASSERT_EQ(a.plays("boom"), 1);
    for (const auto& p : a.sound.plays) {
        if (p.name != "boom") continue;
        EXPECT_EQ(p.db, -14.0f);
        EXPECT_EQ(p.pitch, 1.4f);
    }
    EXPECT_GT(l.gun_kick(), 0.25f);
    // The next shot follows within 0.8 x 1.6 to 1.2 x 1.6 s.
    EXPECT_GT(l.shot_timer(), 1.6 * 0.8 * 0.9);
    EXPECT_LT(l.shot_timer(), 1.6 * 1.2);

    run_to_clock(a, 14.95);
    EXPECT_EQ(events(a, "barrel"), 0);
    run_to_clock(a, 15.0 + STEP);
    ASSERT_EQ(events(a, "barrel"), 1);
    const Value::Array& drop = a.log.events.back();
    EXPECT_LE(std::abs(*drop[1].as_real()), 4.0);
    EXPECT_LE(std::abs(*drop[2].as_real()), 10.0);
    const Bomb& barrel = *l.bombs.back().get();
    ASSERT_TRUE(barrel.heavy.has_value());
    EXPECT_EQ(barrel.delay, 1.3f);
    // The next one 2.6 s later (lerp(3.0, 1.4, 0.25)).
    run_to_clock(a, 17.55);
    EXPECT_EQ(events(a, "barrel"), 1);
    run_to_clock(a, 17.7);
    EXPECT_EQ(events(a, "barrel"), 2);
    // Shots quicken from about 1.6 s to about 0.6 s apart.
    const int early = events(a, "shot");
    EXPECT_GE(early, 8);
    EXPECT_LE(early, 15);
}

TEST(PiratesRound, ShotsFallAnywhereOnTheDeckOrWhereARacerIsHeadedEvenOffTheDeck) {
    ArenaRound a = ship(9);
    auto& l = a.level<LevelPirates>();
    ASSERT_TRUE(a.to_running());
    // Racers held near the starboard edge, running outward at 8 m/s; knocks are undone each tick.
    const auto& racers = a.main().racers();
    const auto hold = [&] {
        for (size_t i = 0; i < racers.size(); ++i) {
            Racer& r = *racers[i];
            r.set_physics_processing(false);
            r.set_global_position({4.5f, 0.0f, -3.5f + static_cast<float>(i)});
            r.velocity = {8.0f, 0.0f, 0.0f};
        }
    };
    for (int i = 0; i < 60 * 40 && l.clock() < 30.0; ++i) {
        hold();
        tick(a);
    }
    int aimed = 0;
    int loose = 0;
    for (const Value::Array& e : a.log.events) {
        if (*e[0].as_text() != "shot") continue;
        const double x = *e[1].as_real();
        const double z = *e[2].as_real();
        if (std::abs(x - (4.5 + 8.0 * 0.6)) < 1e-3) {
            ++aimed;
            EXPECT_NEAR(std::remainder(z + 3.5, 1.0), 0.0, 1e-3);
        } else {
            ++loose;
            EXPECT_LE(std::abs(x), 5.0);
            EXPECT_LE(std::abs(z), 11.0);
        }
    }
    EXPECT_GT(aimed, 0);
    EXPECT_GT(loose, aimed);
}

TEST(PiratesRound, TheRollCarriesRacersOnTheFloorButNotThoseInTheAirOrOut) {
    ArenaRound a = ship(5);
    auto& l = a.level<LevelPirates>();
    ASSERT_TRUE(a.to_running());
    run_to_clock(a, 38.25);
    const float p = l.roll_push();
    ASSERT_GT(p, 1.2f);
    const auto& racers = a.main().racers();
    Racer& ground = *racers[0];
    Racer& air = *racers[1];
    Racer& out = *racers[2];
    for (Racer* r : {&ground, &air, &out}) {
        r->set_global_position({0.0f, 0.0f, 0.0f});
        r->ext_vel = glm::vec3(0.0f);
    }
    ground.set_mirrored_floor(true);
    air.set_mirrored_floor(false);
    out.set_mirrored_floor(true);
    out.out = true;
    l.physics_process(0.0);
    EXPECT_FLOAT_EQ(ground.ext_vel.x, p);
    EXPECT_EQ(air.ext_vel.x, 0.0f);
    EXPECT_EQ(out.ext_vel.x, 0.0f);
}

TEST(PiratesRound, BotHooksAimUpwindFleeFallingThingsAndTheEdgeAndJumpTheBooms) {
    ArenaRound a = ship(6);
    auto& l = a.level<LevelPirates>();
    ASSERT_TRUE(a.to_running());
    Racer& r = *a.main().racers()[0];
    PerchBrain* brain = PerchBrain::of(r);
    ASSERT_TRUE(brain);
    EXPECT_EQ(l.make_brain(a.main(), 0.4)->kind(), PerchBrain::KIND);

    // Upwind of the push, farther out with skill; z stays the racer's unless far out.
    l.net_level_set(Value(Value::Array{Value(38.25)}));
    brain->skill = 0.99;
    r.set_global_position({0.0f, 0.0f, 9.5f});
    for (int i = 0; i < 50; ++i) {
        const glm::vec3 t = l.bot_target(r, *brain);
        ASSERT_LE(t.x, -1.985f + 1.0f + 1e-4f);
        ASSERT_GE(t.x, -1.985f - 1.0f - 1e-4f);
        ASSERT_LE(std::abs(t.z), 8.0f);
        ASSERT_EQ(t.y, 0.0f);
    }

    // The edge alone pushes back toward the middle.
    struct Row {
        glm::vec3 pos, flee;
    };
    const Row rows[] = {{{4.5f, 0.0f, 0.0f}, {-1.5f, 0.0f, 0.0f}},
                        {{-4.0f, 0.0f, 10.2f}, {1.5f, 0.0f, -1.5f}},
                        {{0.0f, 0.0f, -10.0f}, {0.0f, 0.0f, 1.5f}},
                        {{3.7f, 0.0f, 9.7f}, {0.0f, 0.0f, 0.0f}}};
    ASSERT_TRUE(l.bombs.empty());
    for (const Row& row : rows) {
        SCOPED_TRACE(row.pos.x);
        r.set_global_position(row.pos);
        EXPECT_EQ(l.bot_flee(r), row.flee);
    }
    // Away from every ball or barrel that has not landed and covers the racer.
    l.fire(0.0f, 0.0f, 5.0f);
    l.drop_barrel(-1.0f, 1.5f);
    l.fire(3.0f, 0.0f, 5.0f);
    const struct {
        glm::vec3 pos, flee;
    } near[] = {{{2.0f, 0.0f, 0.0f}, {1.0f - 1.0f, 0.0f, 0.0f}},
                {{0.0f, 0.0f, 0.0f}, {0.5547f, 0.0f, -0.8321f}},
                {{-1.0f, 0.0f, 3.6f}, {0.0f, 0.0f, 1.0f}}};
    for (const auto& n : near) {
        SCOPED_TRACE(n.pos.z);
        r.set_global_position(n.pos);
        const glm::vec3 f = l.bot_flee(r);
        EXPECT_NEAR(f.x, n.flee.x, 1e-4);
        EXPECT_NEAR(f.z, n.flee.z, 1e-4);
    }

    // A boom whose bar passes within 0.3 s asks for a jump.
    Sweeper& boom = *l.booms[0].get();
    boom.speed = 1.0f;
    boom.set_angle(0.0);
    // Just off the bar's line on both sides: one side is ahead of it, the other just passed.
    int ahead = 0;
    for (float dz : {-0.5f, 0.5f}) {
        r.set_global_position({3.0f, 0.0f, -5.0f + dz});
        ahead += l.bot_jump(r) ? 1 : 0;
    }
    EXPECT_EQ(ahead, 1);
    r.set_global_position({4.8f, 0.0f, 0.0f});
    EXPECT_FALSE(l.bot_jump(r));
}

TEST(PiratesRound, BotRoundsSendSomeoneOverboard) {
    arena_test::after_bot_rounds(LevelPirates::ID, [] { return make_level_pirates(); }, {1u, 2u, 3u}, 60 * 80,
                                 [](ArenaRound& a) {
                                     int falls = 0;
                                     for (const Racer* r : a.main().racers()) falls += r->falls;
                                     // The ship is dangerous: someone went overboard.
                                     EXPECT_GT(falls, 0);
                                     EXPECT_GT(a.plays("bonk"), 0);
                                 });
}

TEST(PiratesRound, AClientMirrorsTheHostAndDropsHostileNumbersAndEvents) {
    ArenaRound host = ship(8);
    ArenaRound client = ship(8, Role::CLIENT);
    auto& hl = host.level<LevelPirates>();
    auto& cl = client.level<LevelPirates>();
    ASSERT_EQ(hl.net_node_count(), cl.net_node_count());
    ASSERT_TRUE(host.to_running());
    const double nan = std::numeric_limits<double>::quiet_NaN();
    for (int i = 0; i < 60 * 20; ++i) {
        tick(host);
        tick(client);
        for (const Value::Array& e : host.log.events) cl.net_event(e);
        host.log.events.clear();
        if (i % 120 == 0) {
            cl.net_event({Value("shot"), Value(nan), Value(0.0), Value(1.0)});
            cl.net_event({Value("barrel"), Value(1.0), Value(1.0e12)});
        }
        if (i % 2 == 1) {
            cl.apply_net_state(hl.net_state());
            cl.net_level_set(hl.net_level());
        }
    }
    EXPECT_FALSE(cl.booms[0].get()->is_physics_processing());
    EXPECT_EQ(cl.booms[0].get()->angle(), static_cast<double>(static_cast<float>(hl.booms[0].get()->angle())));
    EXPECT_EQ(cl.clock(), hl.clock());
    // Every falling thing of the host is shown on the client, which acts on no racer.
    // The client's copies started a frame later, so it may still hold one the host let go.
    ASSERT_FALSE(hl.bombs.empty());
    ASSERT_GE(cl.bombs.size(), hl.bombs.size());
    const size_t lag = cl.bombs.size() - hl.bombs.size();
    ASSERT_LE(lag, 1u);
    for (size_t i = 0; i < hl.bombs.size(); ++i) {
        SCOPED_TRACE(i);
        const Bomb& h = *hl.bombs[i].get();
        const Bomb& c = *cl.bombs[i + lag].get();
        EXPECT_FALSE(c.host);
        EXPECT_EQ(c.heavy.has_value(), h.heavy.has_value());
        EXPECT_EQ(c.global_position(), h.global_position());
        EXPECT_NEAR(c.age(), h.age(), 2.0 * STEP);
    }
    // Hostile state numbers change nothing that matters and crash nothing.
    std::vector<float> bad = hl.net_state();
    for (float& f : bad) f = std::numeric_limits<float>::quiet_NaN();
    const double before = cl.booms[1].get()->angle();
    cl.apply_net_state(bad);
    EXPECT_EQ(cl.booms[1].get()->angle(), before);
}

}  // namespace
