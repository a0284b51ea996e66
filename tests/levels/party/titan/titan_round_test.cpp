// Whole titan rounds on the virtual clock: the still acid of the countdown, the heartbeat and its
// push, the surges that take lives, the bots' choice of mound, a client's mirror, and the round's
// end by its rule.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_checks.h"
#include "levels/party/arena_round.h"
#include "levels/party/titan/level_titan.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;
using arena_test::Role;

constexpr double STEP = 1.0 / 60.0;

ArenaRound titan(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelTitan::ID, [] { return make_level_titan(); }, seed, role);
}

// Every racer held still where it stands (its floor contact kept), shielded from nothing.
void freeze(ArenaRound& a) {
    for (Racer* r : a.main().racers()) {
        r->set_physics_processing(false);
        r->velocity = glm::vec3(0.0f);
    }
}

void run_clock_to(ArenaRound& a, double t) {
    auto& l = a.level<LevelTitan>();
    while (l.clock() < t - 1e-9) a.step();
}

TEST(TitanRound, DuringTheCountdownTheAcidStaysLowAndNobodyIsPushed) {
    ArenaRound a = titan(3);
    auto& l = a.level<LevelTitan>();
    for (int i = 0; i < 150; ++i) a.step();
    ASSERT_EQ(a.main().state(), Main::State::COUNTDOWN);
    EXPECT_EQ(l.clock(), 0.0);
    EXPECT_FLOAT_EQ(l.acid_y, -0.9f);
    EXPECT_FLOAT_EQ(l.kill_y, -1.25f);
    EXPECT_EQ(a.plays("bonk"), 0);
    EXPECT_EQ(arena_test::events_tagged(a, "beat"), 0);
}

TEST(TitanRound, TheHeartbeatThrowsEveryoneOnTheGroundOutwardButNotThoseInTheAir) {
    ArenaRound a = titan(4);
    auto& l = a.level<LevelTitan>();
    ASSERT_TRUE(a.to_running());
    // Landed during the countdown; held there, floor contact kept.
    for (int i = 0; i < 10; ++i) a.step();
    freeze(a);
    const auto& rs = a.main().racers();
    Racer& flyer = *rs[1];
    flyer.set_physics_processing(true);
    Racer& shielded = *rs[2];
    shielded.protect = 50.0f;
    for (int i = 0; i < 200 && a.plays("bonk") == 0; ++i) {
        flyer.set_global_position({0.0f, 6.0f, -5.0f});
        flyer.velocity = glm::vec3(0.0f);
        a.step();
    }
    // The first beat 1.5 s into the round.
    EXPECT_NEAR(l.clock(), 1.5, STEP + 1e-6);
    ASSERT_EQ(a.plays("bonk"), 1);
    EXPECT_EQ(a.sound.plays.back().db, -8.0f);
    EXPECT_EQ(a.sound.plays.back().pitch, 0.45f);
    EXPECT_EQ(arena_test::events_tagged(a, "beat"), 1);
    EXPECT_FLOAT_EQ(l.pulse(), 1.0f - 3.0f * static_cast<float>(STEP));
    // The next beat lerp(1.9, 1.1, k) later.
    EXPECT_NEAR(l.beat_timer(), 1.9 - 0.8 * l.clock() / 60.0, 0.01);
    EXPECT_LT(flyer.velocity.y, 0.0f);
    for (size_t i = 0; i < rs.size(); ++i) {
        if (i == 1) continue;
        SCOPED_TRACE(i);
        const Racer& r = *rs[i];
        EXPECT_EQ(r.velocity.y, 5.0f);
        const glm::vec2 out = glm::normalize(glm::vec2(r.global_position().x, r.global_position().z));
        // 1.6 outward, give or take a unit in x and in z, times lerp(1, 1.8, k).
        const float along = glm::dot(glm::vec2(r.velocity.x, r.velocity.z), out);
        EXPECT_GT(along, (1.6f - std::sqrt(2.0f)) * 0.99f);
        EXPECT_LT(along, (1.6f + std::sqrt(2.0f)) * 1.03f);
        EXPECT_EQ(r.pose.scale, glm::vec3(1.2f, 0.8f, 1.2f));
        EXPECT_EQ(r.stun, 0.0f);
    }
}

TEST(TitanRound, TheFirstSurgeHarmsNobodyAndTheSecondTakesALifeFromWhoeverStaysOnTheFloor) {
    ArenaRound a = titan(5);
    auto& l = a.level<LevelTitan>();
    ASSERT_TRUE(a.to_running());
    for (int i = 0; i < 10; ++i) a.step();
    freeze(a);
    const auto& rs = a.main().racers();
    Racer& floor = *rs[1];
    Racer& mound = *rs[2];
    floor.set_global_position({0.0f, 0.0f, -5.0f});
    mound.set_global_position(l.spots[4].pos);
    run_clock_to(a, 8.25);
    for (const Racer* r : rs) EXPECT_EQ(r->lives, -1);
    run_clock_to(a, 16.5);
    EXPECT_FLOAT_EQ(l.acid_y, LevelTitan::acid_at(l.clock()));
    EXPECT_FLOAT_EQ(l.kill_y, l.acid_y - 0.35f);
    EXPECT_EQ(floor.lives, 1);
    EXPECT_EQ(mound.lives, -1);
}

TEST(TitanRound, BotsClimbTheNearestMoundThatStaysDryAndStepOnAnInnerOneFirst) {
    ArenaRound a = titan(6);
    auto& l = a.level<LevelTitan>();
    Racer& r = *a.main().racers()[1];
    PerchBrain* brain = PerchBrain::of(r);
    ASSERT_NE(brain, nullptr);
    brain->skill = 0.99;
    auto at = [&](double t, glm::vec3 p) {
        l.net_level_set(Value(Value::Array{Value(t)}));
        r.set_global_position(p);
        return l.bot_target(r, *brain);
    };
    // Early on the floor stays safe: a floor point 2 to 6 m out, or a spot on its own mound.
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 t = at(0.0, {0.0f, 0.0f, -5.0f});
        EXPECT_EQ(t.y, 0.0f);
        const float d = glm::length(glm::vec2(t.x, t.z));
        EXPECT_GE(d, 2.0f - 1e-4f);
        EXPECT_LE(d, 6.0f + 1e-4f);
        const glm::vec3 m = at(0.0, l.spots[0].pos);
        EXPECT_EQ(m.y, 1.0f);
        EXPECT_LE(std::abs(m.x - l.spots[0].pos.x), 0.6f);
        EXPECT_LE(std::abs(m.z - l.spots[0].pos.z), 0.6f);
    }
    // At 30 s the floor will flood: the nearest mound, an inner one.
    EXPECT_EQ(at(30.0, {0.0f, 0.0f, -5.0f}), l.spots[6].pos);
    // At 37.5 s only the centre stays dry: from far out by an inner mound, from near straight up.
    EXPECT_EQ(at(37.5, {0.0f, 0.0f, -8.0f}), l.spots[6].pos);
    EXPECT_EQ(at(37.5, {0.0f, 0.0f, -3.2f}), glm::vec3(0.0f, 1.95f, 0.0f));
    EXPECT_EQ(at(37.5, l.spots[6].pos), glm::vec3(0.0f, 1.95f, 0.0f));
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 stay = at(37.5, {0.1f, 1.95f, 0.0f});
        EXPECT_EQ(stay.y, 1.95f);
        EXPECT_LE(std::abs(stay.x), 0.4f * 1.6f + 1e-5f);
        EXPECT_LE(std::abs(stay.z), 0.4f * 1.6f + 1e-5f);
    }
}

TEST(TitanRound, AClientTakesTheHostsClockAndHearsTheBeat) {
    ArenaRound host = titan(7);
    ArenaRound client = titan(7, Role::CLIENT);
    auto& hl = host.level<LevelTitan>();
    auto& cl = client.level<LevelTitan>();
    ASSERT_TRUE(host.to_running());
    int beats = 0;
    for (int i = 0; i < 60 * 20; ++i) {
        host.step();
        client.step();
        beats += arena_test::events_tagged(host, "beat");
        for (const Value::Array& e : host.log.events) cl.net_event(e);
        host.log.events.clear();
        if (i % 2 == 1) cl.net_level_set(hl.net_level());
    }
    client.step();
    EXPECT_EQ(cl.clock(), hl.clock());
    EXPECT_FLOAT_EQ(cl.acid_y, LevelTitan::acid_at(hl.clock()));
    EXPECT_FLOAT_EQ(cl.kill_y, cl.acid_y - 0.35f);
    // A beat every 1.9 s at the start, quickening.
    EXPECT_GE(beats, 10);
    EXPECT_EQ(client.plays("bonk"), beats);
}

TEST(TitanRound, TheRoundEndsByItsRuleWithSomeoneStandingAndTheAcidTakingLives) {
    for (uint32_t seed : {21u, 22u}) {
        SCOPED_TRACE(seed);
        ArenaRound a(LevelTitan::ID, [] { return make_level_titan(); }, seed, Role::HOST, false, {.q = 3});
        ASSERT_TRUE(a.run_to_end(60 * 70));
        arena_test::expect_end_with_someone_standing(a.main(), 60.0);
        EXPECT_GT(arena_test::falls(a.main()), 0);
    }
}

}  // namespace
