/*
 * Checks the tag level by reading its fields and calling its methods directly, without stepping
 * the round from the tests. Each test builds a TagRound, takes the level from it, and compares the
 * layout with values worked out here or marks racers by hand. The ray probe and the repeated
 * drawing give a second opinion on the island, so a change in the level's draws or collision shows
 * up as a mismatch. Network tests carry a level array from a host round to a client round, or hand
 * a client an event, with no transport between them.
 */
#include "levels/party/tag/level_tag.h"

#include <cmath>
#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/physics/physics_types.h"
#include "kit/themes.h"
#include "levels/party/arena_checks.h"
#include "levels/party/tag/tag_round.h"

namespace {

using tag_test::Field;
using tag_test::Role;
using tag_test::TagRound;

// Height of the first world-layer surface on a vertical ray from 20 m up to 20 m down. Nullopt
// means no ground there, which is how a test sees the island's edge; callers that dereference the
// result rely on a hit.
std::optional<float> ground(TagRound& t, float x, float z) {
    t.h.world.sync();
    const auto hit = t.h.world.ray({x, 20.0f, z}, {x, -20.0f, z}, LAYER_WORLD);
    return hit ? std::optional<float>(hit->point.y) : std::nullopt;
}

// The island's radius and mushrooms of a world other than 0, drawn again from the world's seed:
// the radius first, then the loop whose bound is drawn at every test.
struct Drawn {
    float r = 0.0f;
    std::vector<glm::vec2> mushrooms;
};
// The order and number of draws are the contract: each one advances the generator, so an extra or
// missing draw shifts every later value and the exact comparisons fail.
Drawn draw_world(int w) {
    // The seed depends on the world alone, not on the round's seed: world 1 gives 7103 + 7919 =
    // 15022.
    Random g(7103 + 7919 * static_cast<uint64_t>(w));
    Drawn d;
    // Narrowed to float before it is used again, so the distance range below starts from the same
    // rounded radius that the test compares exactly.
    d.r = static_cast<float>(g.randf_range(15.0, 21.0));
    d.mushrooms = {glm::vec2(0.0f)};
    int tries = 0;
    // The draw stands left of the &&, so it happens at every test, including the one that ends the
    // loop. With 5 mushrooms even the lowest bound, 6, goes on; with 6, a bound of 6 stops and a
    // higher one continues. Fewer than 6 can remain only if the 300 tries run out.
    while (static_cast<int>(d.mushrooms.size()) < g.randi_range(6, 11) && tries < 300) {
        ++tries;
        const double a = 2.0 * std::numbers::pi * g.randf();
        // The centre mushroom is in the list too, so a distance of 4.7 can be drawn but is then
        // refused by the 5 m spacing. A refused try has still used up its two draws.
        const double dist = g.randf_range(4.5, d.r - 3.0);
        const glm::vec2 c(static_cast<float>(std::sin(a) * dist), static_cast<float>(std::cos(a) * dist));
        bool free = true;
        for (const glm::vec2& m : d.mushrooms) free = free && glm::length(m - c) >= 5.0f;
        if (free) d.mushrooms.push_back(c);
    }
    return d;
}

TEST(LevelTag, SetsTheArenaSettingsAndTheWorldsNameBeforeTheGoal) {
    // World 0 has a fixed layout and world 6 a drawn one; the settings must match in both, apart
    // from the world's name in the goal.
    for (int w : {0, 6}) {
        SCOPED_TRACE(w);
        TagRound t({.world = w});
        const LevelTag& l = t.level();
        EXPECT_EQ(l.v, w);
        arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 0, .round_time = 75.0, .kill_y = -40.0f,
                                        .title = "LEAPSA CU MAZGA",
                                        .goal = std::string(Themes::title(w)) + ": Nu te lasa atins de cei verzi!",
                                        .cam_offset = glm::vec3(0.0f, 9.0f, 9.5f),
                                        .cam_look = glm::vec3(0.0f, 0.0f, -1.5f)});
        ASSERT_EQ(l.checkpoints.size(), 1u);
        EXPECT_EQ(l.checkpoints[0].spawn, glm::vec3(0.0f, 1.0f, 0.0f));
    }
}

// The two rounds differ only in their seed, so equal mushrooms show that world 0 takes nothing
// from it.
TEST(LevelTag, WorldZeroIsAnIslandOfNineteenMetresWithTenMushroomsAtTheSamePlaces) {
    TagRound a({.world = 0, .seed = 3});
    TagRound b({.world = 0, .seed = 99});
    const LevelTag& l = a.level();
    EXPECT_EQ(l.R, 19.0f);
    ASSERT_EQ(l.MUSHROOMS.size(), 10u);
    EXPECT_EQ(l.MUSHROOMS, b.level().MUSHROOMS);
    EXPECT_EQ(l.MUSHROOMS[0], glm::vec2(0.0f));
    ASSERT_EQ(l.obstacles.size(), 10u);
    for (size_t i = 0; i < 10; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.obstacles[i].radius, i == 0 ? 1.4f : 0.9f);
        // A mushroom is a flat vec2 whose y is the world's z.
        EXPECT_EQ(l.obstacles[i].pos, glm::vec3(l.MUSHROOMS[i].x, 0.0f, l.MUSHROOMS[i].y));
        if (i > 0) {
            const float d = glm::length(l.MUSHROOMS[i]);
            EXPECT_GE(d, 4.5f);
            EXPECT_LT(d, 16.0f);
        }
        // A solid stem 2.6 m tall; the cap above it is only drawn.
        EXPECT_NEAR(*ground(a, l.MUSHROOMS[i].x, l.MUSHROOMS[i].y), 2.6f, 1e-3);
    }
    // The pair brackets the collision edge at R = 19: ground at 18.9 m, nothing at 19.1 m.
    EXPECT_NEAR(*ground(a, 0.0f, 18.9f), 0.0f, 1e-3);
    EXPECT_FALSE(ground(a, 0.0f, 19.1f).has_value());
    EXPECT_EQ(l.C_MUD, glm::vec4(0.6f, 0.47f, 0.32f, 1.0f));
    EXPECT_EQ(l.C_CAP[2], glm::vec4(0.6f, 0.35f, 0.85f, 1.0f));
}

TEST(LevelTag, OtherWorldsDrawTheirRadiusAndSixToElevenMushroomsTheSameOnEveryPeer) {
    for (int w = 1; w < 10; ++w) {
        SCOPED_TRACE(w);
        TagRound host({.world = w, .seed = 4});
        TagRound client({.world = w, .seed = 4, .role = Role::CLIENT});
        const LevelTag& l = host.level();
        // Worked out from the world number alone, so host and client must agree without the layout
        // being sent.
        const Drawn want = draw_world(w);
        EXPECT_EQ(l.R, want.r);
        EXPECT_GE(l.R, 15.0f);
        EXPECT_LT(l.R, 21.0f);
        EXPECT_EQ(l.MUSHROOMS, want.mushrooms);
        EXPECT_GE(l.MUSHROOMS.size(), 6u);
        EXPECT_LE(l.MUSHROOMS.size(), 11u);
        EXPECT_EQ(client.level().R, l.R);
        EXPECT_EQ(client.level().MUSHROOMS, l.MUSHROOMS);
        EXPECT_EQ(l.C_MUD, Themes::pick(w).floor);
        EXPECT_EQ(l.C_CAP[0], Themes::pick(w).accent);
    }
}

TEST(LevelTag, SpawnPointsStandOnTheirRingOrAreNudgedJustOutOfAStem) {
    int nudged = 0;
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        TagRound t({.world = w});
        const LevelTag& l = t.level();
        ASSERT_EQ(l.spawn_points.size(), 8u);
        for (int i = 0; i < 8; ++i) {
            SCOPED_TRACE(i);
            // Eight points 45 degrees apart, turned by 0.2 rad. In world 0 the ring is 19 - 6.5 =
            // 12.5 m, so point 0 lies near x 2.48, z 12.25.
            const float b = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / 8.0f + 0.2f;
            const glm::vec3 ring{std::sin(b) * (l.R - 6.5f), 0.5f, std::cos(b) * (l.R - 6.5f)};
            const glm::vec3 s = l.spawn_points[static_cast<size_t>(i)];
            EXPECT_EQ(s.y, 0.5f);
            bool moved = false;
            for (const ChaseArena::Obstacle& o : l.obstacles) {
                const glm::vec2 from(ring.x - o.pos.x, ring.z - o.pos.z);
                const glm::vec2 now(s.x - o.pos.x, s.z - o.pos.z);
                // A racer (0.4 m round) standing there never meets a stem.
                EXPECT_GE(glm::length(now), o.radius + 0.4f);
                // Only a ring point closer than the stem's radius plus 0.5 m is pushed. Beside a
                // 0.9 m stem, a point 1.2 m from the axis must end up 1.4 m from it.
                if (glm::length(from) >= o.radius + 0.5f) continue;
                moved = true;
                EXPECT_NEAR(glm::length(now), o.radius + 0.5f, 1e-4);
                // A dot product of 1 between the unit vectors means the push went straight away
                // from the axis, not sideways.
                EXPECT_NEAR(glm::dot(glm::normalize(now), glm::normalize(from)), 1.0f, 1e-4);
            }
            if (!moved) {
                EXPECT_NEAR(s.x, ring.x, 1e-4);
                EXPECT_NEAR(s.z, ring.z, 1e-4);
            }
            nudged += moved ? 1 : 0;
        }
    }
    // Without at least one nudged point in the ten worlds, the push checks above would never have
    // run.
    EXPECT_GT(nudged, 0);
}

TEST(LevelTag, PutBacksSixMetresOutAreNudgedOutOfStemsTheSameWayEveryTime) {
    TagRound t({.world = 0});
    const LevelTag& l = t.level();
    int moved = 0;
    // Half-degree steps on a 6 m circle are about 5 cm apart, far finer than a stem is wide, so no
    // stem near the circle is missed.
    for (int k = 0; k < 720; ++k) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(k) / 720.0f;
        const glm::vec3 p{std::sin(a) * 6.0f, 1.0f, std::cos(a) * 6.0f};
        const glm::vec3 q = l.clear_of_stems(p);
        EXPECT_EQ(q, l.clear_of_stems(p));
        EXPECT_EQ(q.y, 1.0f);
        for (const ChaseArena::Obstacle& o : l.obstacles) {
            EXPECT_GE(glm::length(glm::vec2(q.x - o.pos.x, q.z - o.pos.z)), o.radius + 0.5f - 1e-4f);
        }
        moved += q != p ? 1 : 0;
    }
    // A point on a stem's axis goes out from the island's centre; one on the centre's, toward +z.
    const glm::vec3 on = l.obstacles[1].pos;
    const glm::vec3 out = l.clear_of_stems(on);
    // The 1.4 is this stem's 0.9 m radius plus the 0.5 m clearance. The centre stem gives 1.4 +
    // 0.5 = 1.9 in the next check.
    EXPECT_NEAR(glm::length(glm::vec2(out.x, out.z)), glm::length(glm::vec2(on.x, on.z)) + 1.4f, 1e-4);
    EXPECT_EQ(l.clear_of_stems(glm::vec3(0.0f)), glm::vec3(0.0f, 0.0f, 1.9f));
    EXPECT_GT(moved, 0);
}

TEST(LevelTag, ResultTextsTellTheCleanTheStartersAndWhenTheOthersWereCaught) {
    TagRound t({.world = 0});
    LevelTag& l = t.level();
    // A time of -1 stands for a racer slimed from the start; times from 0 up are moments on the
    // round clock, shown with the fraction dropped, so 12.7 reads as 12.
    l.mark(t.racer(1), -1.0);
    l.mark(t.racer(2), 12.7);
    EXPECT_EQ(*l.result_text(t.racer(0)), "curat!");
    EXPECT_EQ(*l.result_text(t.racer(1)), "a inceput manjit");
    EXPECT_EQ(*l.result_text(t.racer(2)), "prins la 12 s");
    EXPECT_EQ(*l.live_status(t.racer(2)), "[color=#7dff4d]verde[/color]");
    EXPECT_FALSE(l.live_status(t.racer(0)).has_value());
}

TEST(LevelTag, TheLiveBoardListsTheCleanFirstThenTheSlimedFromTheMostRecent) {
    TagRound t({.world = 0});
    LevelTag& l = t.level();
    l.mark(t.racer(5), -1.0);
    l.mark(t.racer(2), 4.0);
    l.mark(t.racer(7), 9.0);
    // Being out must not change the order: racer 7 still leads the slimed, as its 9.0 is the
    // latest time.
    t.racer(7).out = true;
    std::vector<Racer*> rank;
    for (int i : {7, 0, 2, 3, 5, 1, 4, 6}) rank.push_back(&t.racer(static_cast<size_t>(i)));
    std::vector<Racer*> want;
    // The clean keep the order they had in the incoming rank (0, 3, 1, 4, 6); the slimed follow by
    // falling time: 9.0, 4.0, -1.
    for (int i : {0, 3, 1, 4, 6, 7, 2, 5}) want.push_back(&t.racer(static_cast<size_t>(i)));
    EXPECT_EQ(l.live_sort(rank), want);
    EXPECT_EQ(l.alive_count(), 5);
}

TEST(LevelTag, MarkingSlowsTintsAndKeepsTheFirstTime) {
    TagRound t({.world = 0});
    LevelTag& l = t.level();
    Racer& r = t.racer(4);
    const glm::vec4 before = r.color;
    l.mark(r, 6.0);
    // The second mark must have no effect at all: a repeated slowdown would give 0.96 * 0.96 =
    // 0.9216, and a repeated tint would wash out more of the racer's own colour.
    l.mark(r, 9.0);
    EXPECT_EQ(l.slimed.at(4), 6.0);
    EXPECT_EQ(l._order, std::vector<int>{4});
    EXPECT_FLOAT_EQ(r.speed_mult, 0.96f);
    const glm::vec3 want = glm::mix(glm::vec3(before), glm::vec3(0.45f, 0.95f, 0.25f), 0.75f);
    EXPECT_NEAR(r.color.r, want.r, 1e-5);
    EXPECT_NEAR(r.color.g, want.g, 1e-5);
    EXPECT_NEAR(r.color.b, want.b, 1e-5);
    EXPECT_TRUE(l.is_it(r));
    EXPECT_FALSE(l.is_it(t.racer(3)));
}

TEST(LevelTag, TheLevelArrayHoldsEachRacersSlimeTimeAndAClientMarksFromIt) {
    TagRound host({.world = 2});
    TagRound client({.world = 2, .role = Role::CLIENT});
    host.level().mark(host.racer(1), -1.0);
    host.level().mark(host.racer(6), 20.5);
    const Value v = host.level().net_level();
    const Value::Array& a = *v.as_array();
    ASSERT_EQ(a.size(), 8u);
    // Clean racers are sent as -2, because -1 already means slimed from the start.
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(*a[i].as_real(), i == 1 ? -1.0 : (i == 6 ? 20.5 : -2.0)) << i;
    LevelTag& cl = client.level();
    // A longer array is read no further than the racers.
    Value::Array longer = a;
    longer.emplace_back(3.0);
    cl.net_level_set(Value(longer));
    EXPECT_EQ(cl.net_level(), v);
    // A racer keeps its first time; a NaN refuses the whole array.
    Value::Array later = a;
    later[6] = Value(30.0);
    // Racer 2 comes before the NaN at index 3, so it stays clean only if the whole array is
    // checked before anyone is marked.
    later[2] = Value(31.0);
    later[3] = Value(std::numeric_limits<double>::quiet_NaN());
    cl.net_level_set(Value(later));
    EXPECT_EQ(cl.net_level(), v);
    later[3] = Value(-2.0);
    cl.net_level_set(Value(later));
    EXPECT_EQ(cl.slimed.at(6), 20.5);
    EXPECT_EQ(cl.slimed.at(2), 31.0);
}

TEST(LevelTag, AClientMarksTheRacerOfASlimeEventAndIgnoresAnIndexOutsideTheRacers) {
    TagRound t({.world = 1, .role = Role::CLIENT});
    LevelTag& l = t.level();
    // With eight racers the valid indexes are 0 to 7, so 8 and -1 fall just outside on either
    // side.
    l.net_event({Value("slime"), Value(8.0)});
    l.net_event({Value("slime"), Value(-1.0)});
    EXPECT_TRUE(l.slimed.empty());
    EXPECT_EQ(t.sounds.count("splat"), 0);
    l.net_event({Value("slime"), Value(5.0)});
    ASSERT_TRUE(l.slimed.contains(5));
    // The event carries only the index; the client takes the time from its own round clock.
    EXPECT_EQ(l.slimed.at(5), t.main().race_time());
    ASSERT_EQ(t.sounds.count("splat"), 1);
    EXPECT_EQ(t.sounds.played.back().db, -8.0f);
    EXPECT_TRUE(t.texts.toasts.empty());
}

}  // namespace
