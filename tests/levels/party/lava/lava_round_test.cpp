// Whole floor-is-lava rounds on the virtual clock: the phase timeline with its sounds and events,
// the burns, the jolts, the fireballs, the announcements, the bots' choices, the revive, and the
// round's end in every world.
#include <algorithm>
#include <cmath>
#include <vector>

#include <gtest/gtest.h>

#include "hazards/bomb.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_checks.h"
#include "levels/party/arena_round.h"
#include "levels/party/lava/level_lava.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;
using arena_test::Role;

constexpr double STEP = 1.0 / 60.0;

ArenaRound lava(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelLava::ID, [] { return make_level_lava(); }, seed, role);
}

// Every racer held still where it landed, shielded.
void freeze(ArenaRound& a) {
    // Racers wait above their spawn points through the countdown: let them land first.
    for (int i = 0; i < 30; ++i) a.step();
    for (Racer* r : a.main().racers()) {
        r->set_physics_processing(false);
        r->velocity = glm::vec3(0.0f);
        r->protect = 100.0f;
    }
}

// The race time of the first play of `name` from now on, stepping at most `max` steps.
double when(ArenaRound& a, std::string_view name, int max) {
    const int before = a.plays(name);
    for (int i = 0; i < max; ++i) {
        a.step();
        for (Racer* r : a.main().racers()) r->protect = 100.0f;
        if (a.plays(name) > before) return a.main().race_time();
    }
    return -1.0;
}

TEST(LavaRound, TheSirenSoundsAtFourSecondsTheLavaFollowsAndTheCalmAnnouncesOneItem) {
    ArenaRound a = lava(3);
    auto& l = a.level<LevelLava>();
    ASSERT_TRUE(a.to_running());
    freeze(a);
    EXPECT_NEAR(when(a, "alarm", 60 * 6), 4.0, 2 * STEP);
    EXPECT_EQ(l.phase, LevelLava::WARN);
    EXPECT_EQ(arena_test::events_tagged(a, "warn"), 1);
    EXPECT_NEAR(l.phase_t, 2.5 - 0.7 * 4.0 / 95.0, 0.02);
    EXPECT_NEAR(when(a, "fire", 60 * 4), 6.47, 0.05);
    EXPECT_EQ(l.phase, LevelLava::LAVA);
    EXPECT_GE(l._jolt_t, 1.0 - 2 * STEP);
    EXPECT_LT(l._jolt_t, 2.5);
    // The lava of the first wave drops no fireball; it ends about 6.34 s later.
    while (l.phase == LevelLava::LAVA) {
        a.step();
        for (Racer* r : a.main().racers()) r->protect = 100.0f;
    }
    EXPECT_NEAR(a.main().race_time(), 12.81, 0.06);
    EXPECT_EQ(l.waves, 1);
    EXPECT_EQ(arena_test::events_tagged(a, "ball"), 0);
    EXPECT_EQ(l._next.size(), 1u);
    ASSERT_EQ(arena_test::events_tagged(a, "calm"), 1);
    EXPECT_NEAR(l.phase_t, 5.5 - 2.0 * 12.81 / 95.0, 0.02);
    // The second lava drops one at its first step.
    when(a, "fire", 60 * 12);
    a.step();
    EXPECT_EQ(arena_test::events_tagged(a, "ball"), 1);
    ASSERT_EQ(l.bombs.size(), 1u);
    const Bomb& ball = *l.bombs[0].get();
    EXPECT_EQ(ball.force_scale, 0.55f);
    EXPECT_FALSE(ball.sets_fire);
    EXPECT_TRUE(ball.host);
    EXPECT_EQ(ball.delay, 1.3f);
}

TEST(LavaRound, TheLavaBurnsWhoeverStandsLowUnshieldedAndOnTheLastLifeEliminates) {
    ArenaRound a = lava(4);
    auto& l = a.level<LevelLava>();
    ASSERT_TRUE(a.to_running());
    freeze(a);
    const auto& rs = a.main().racers();
    Racer& low = *rs[1];
    Racer& shielded = *rs[2];
    Racer& cushion = *rs[3];
    Racer& last = *rs[4];
    low.set_global_position({0.0f, 0.0f, -1.0f});
    shielded.set_global_position({-1.0f, 0.0f, -1.0f});
    cushion.set_global_position({0.5f, 0.6f, 1.0f});
    last.set_global_position({1.0f, 0.0f, -2.5f});
    l.phase = LevelLava::LAVA;
    l.phase_t = 30.0;
    l._jolt_t = 100.0;
    // Standing where they were put.
    for (Racer* r : {&low, &shielded, &cushion, &last}) r->set_mirrored_floor(true);
    for (Racer* r : {&low, &cushion, &last}) r->protect = 0.0f;
    shielded.protect = 1.0f;
    last.lives = 1;
    a.step();
    EXPECT_EQ(low.lives, 2);
    EXPECT_EQ(low.protect, 2.0f);
    // Revived on an item that stands, 0.3 + 0.6 m over its top.
    bool on_item = false;
    for (const LevelLava::Item& it : l.furniture) {
        on_item = on_item || (std::abs(low.global_position().x - it.pos.x) < 1e-4f &&
                              std::abs(low.global_position().y - (it.top + 0.9f)) < 1e-4f);
    }
    EXPECT_TRUE(on_item);
    EXPECT_EQ(shielded.lives, -1);
    EXPECT_EQ(cushion.lives, -1);
    EXPECT_TRUE(last.out);
}

// Mended: a jolt that picks a sinking item neither knocks nor sounds.
TEST(LavaRound, AJoltKnocksWhoeverStandsOnItsItemAndOnlyAStandingItemBonks) {
    ArenaRound a = lava(5);
    auto& l = a.level<LevelLava>();
    ASSERT_TRUE(a.to_running());
    freeze(a);
    Racer& r = *a.main().racers()[1];
    const LevelLava::Item& sofa = l.furniture[0];
    r.set_global_position({sofa.pos.x, sofa.top, sofa.pos.z});
    r.protect = 0.0f;
    for (size_t i = 1; i < l.furniture.size(); ++i) l.furniture[i].sinking = true;
    l.phase = LevelLava::LAVA;
    l.phase_t = 500.0;
    int jolts = 0;
    for (int i = 0; i < 60 * 120 && a.plays("bonk") == 0; ++i) {
        const double before = l._jolt_t;
        a.step();
        for (Racer* o : a.main().racers()) o->protect = o == &r ? 0.0f : 100.0f;
        if (l._jolt_t > before) ++jolts;
    }
    ASSERT_EQ(a.plays("bonk"), 1);
    EXPECT_GT(jolts, 1);  // the sinking ones came before, silent
    EXPECT_EQ(a.sound.plays.back().db, -6.0f);
    EXPECT_EQ(r.velocity.y, 5.0f);
    EXPECT_NEAR(glm::length(glm::vec2(r.velocity.x, r.velocity.z)), 2.2f, 1e-4);
    EXPECT_EQ(a.main().racers()[2]->velocity, glm::vec3(0.0f));
}

TEST(LavaRound, AtLeastThreeItemsAreNeverAnnounced) {
    ArenaRound a = lava(6);
    auto& l = a.level<LevelLava>();
    ASSERT_TRUE(a.to_running());
    freeze(a);
    // Four standing, two to announce: one only.
    for (size_t i = 4; i < l.furniture.size(); ++i) l.furniture[i].sinking = true;
    l.phase = LevelLava::LAVA;
    l.phase_t = STEP * 0.5;
    l.waves = 2;
    a.step();
    ASSERT_EQ(l.phase, LevelLava::CALM);
    EXPECT_EQ(l.waves, 3);
    ASSERT_EQ(l._next.size(), 1u);
    EXPECT_LT(l._next[0], 4);
    // Three standing: none, and the floor is cold.
    l.phase = LevelLava::LAVA;
    l.phase_t = STEP * 0.5;
    a.step();
    EXPECT_TRUE(l._next.empty());
    EXPECT_EQ(l.status_text(), "Podeaua e rece. Schimba mobila!");
    const Value net = l.net_level();
    EXPECT_EQ(net.as_array()->size(), 4u + l.furniture.size());
}

TEST(LavaRound, BotsStayOnSafeItemsLeaveAnnouncedOnesFleeFireballsAndReviveOnStandingItems) {
    ArenaRound a = lava(7);
    auto& l = a.level<LevelLava>();
    ASSERT_TRUE(a.to_running());
    freeze(a);
    Racer& r = *a.main().racers()[1];
    PerchBrain* brain = PerchBrain::of(r);
    ASSERT_NE(brain, nullptr);
    const LevelLava::Item& bed = l.furniture[2];
    r.set_global_position({bed.pos.x + 0.3f, bed.top, bed.pos.z});
    l.phase = LevelLava::WARN;
    EXPECT_EQ(l.bot_target(r, *brain), glm::vec3(bed.pos.x + 0.3f, bed.top, bed.pos.z));
    // Announced: another item, on a free spot of it.
    l._next = {2};
    for (int i = 0; i < 10; ++i) {
        const glm::vec3 t = l.bot_target(r, *brain);
        bool fits = false;
        for (size_t k = 0; k < l.furniture.size(); ++k) {
            const LevelLava::Item& it = l.furniture[k];
            if (k == 2 || t.y != it.top) continue;
            fits = fits || (std::abs(t.x - it.pos.x) <= 0.3f * (it.size.x - 0.8f) + 1e-4f &&
                            std::abs(t.z - it.pos.z) <= 0.3f * (it.size.z - 0.8f) + 1e-4f);
        }
        EXPECT_TRUE(fits) << t.x << " " << t.y << " " << t.z;
    }
    // Nothing left to go to: hold the spot at floor height.
    for (LevelLava::Item& it : l.furniture) it.sinking = true;
    EXPECT_EQ(l.bot_target(r, *brain), glm::vec3(bed.pos.x + 0.3f, 0.0f, bed.pos.z));
    EXPECT_EQ(l.revive_point(r), glm::vec3(0.0f, 1.0f, 0.0f));
    l.furniture[9].sinking = false;
    const LevelLava::Item& box = l.furniture[9];
    EXPECT_EQ(l.revive_point(r), glm::vec3(box.pos.x, box.top + 0.3f, box.pos.z));
    // A fireball falling near: away from it; on top of it: along +x; far: nothing.
    l._fireball({bed.pos.x - 1.0f, 0.0f, bed.pos.z});
    const glm::vec3 f = l.bot_flee(r);
    EXPECT_NEAR(f.x, 1.0f, 1e-4);
    EXPECT_NEAR(f.z, 0.0f, 1e-4);
    r.set_global_position({bed.pos.x - 1.0f, 0.0f, bed.pos.z});
    EXPECT_EQ(l.bot_flee(r), glm::vec3(1.0f, 0.0f, 0.0f));
    r.set_global_position({bed.pos.x + 5.0f, 0.0f, bed.pos.z});
    EXPECT_EQ(l.bot_flee(r), glm::vec3(0.0f));
}

TEST(LavaRound, AClientHearsTheSirenQuieterAndItsFireballsHarmNobody) {
    ArenaRound c = lava(8, Role::CLIENT);
    auto& l = c.level<LevelLava>();
    l.net_event({Value("warn")});
    EXPECT_EQ(l.phase, LevelLava::WARN);
    ASSERT_EQ(c.plays("alarm"), 1);
    EXPECT_EQ(c.sound.plays.back().db, -2.0f);
    l.net_event({Value("ball"), Value(1.0), Value(0.0), Value(2.0)});
    ASSERT_EQ(l.bombs.size(), 1u);
    EXPECT_FALSE(l.bombs[0].get()->host);
    l.net_event({Value("ball"), Value(1.0e9), Value(0.0), Value(2.0)});
    EXPECT_EQ(l.bombs.size(), 1u);
    // The client sinks the furniture in its frames.
    l.net_event({Value("calm"), Value(Value::Array{Value(int64_t{0})})});
    l.net_event({Value("calm"), Value(Value::Array{})});
    for (int i = 0; i < 30; ++i) c.step();
    EXPECT_NEAR(l.furniture[0].sink, 0.25f, 0.02f);
}

class LavaWorlds : public ::testing::TestWithParam<int> {};

TEST_P(LavaWorlds, TheLavaTakesLivesAndTheRoundEndsByItsRuleWithSomeoneStanding) {
    const int w = GetParam();
    ArenaRound a(LevelLava::ID, [] { return make_level_lava(); }, 60u + static_cast<uint32_t>(w), Role::HOST, false,
                 {.world = w, .q = 3});
    ASSERT_TRUE(a.run_to_end(60 * 105));
    EXPECT_EQ(a.level<LevelLava>().v, w);
    arena_test::expect_end_with_someone_standing(a.main(), 95.0);
    EXPECT_GT(arena_test::falls(a.main()), 0);
}

INSTANTIATE_TEST_SUITE_P(EveryWorld, LavaWorlds, ::testing::Range(0, 10));

}  // namespace
