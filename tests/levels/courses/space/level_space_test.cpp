/*
 * Builds the space level from a seed and compares its fields, decks, hazards and network nodes
 * with fixed tables. The course is two laps of the same plan, the second 106 m further along
 * negative z with narrower floating decks and faster platforms and bars, followed by jump pads and
 * a raised finish deck. Most tests read a freshly built level without stepping it, so angles and
 * positions are those at creation. The last two build several peers and check that a seed gives
 * them the same nodes and that a client follows the host's numbers.
 */
#include "levels/courses/space/level_space.h"

#include <cmath>
#include <memory>
#include <typeinfo>

#include <gtest/gtest.h>

#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bouncer.h"
#include "hazards/door_wall.h"
#include "hazards/mover.h"
#include "hazards/sweeper.h"
#include "kit/anim.h"
#include "levels/built_level.h"
#include "levels/courses/course_layout.h"
#include "levels/courses/course_net.h"

namespace {

// Compared exactly with the level's own colours: HULL2 on walls and door frames, NEON on the low
// bars, PINK on the platforms and the high bars.
const glm::vec4 HULL2{0.5f, 0.54f, 0.64f, 1.0f};
const glm::vec4 NEON{0.3f, 0.95f, 1.0f, 1.0f};
const glm::vec4 PINK{1.0f, 0.35f, 0.8f, 1.0f};

// The defaults give a host with scenery; the tests of several peers turn `host` off for a client
// and `decor_off` on for a build without scenery.
struct Built : level_test::BuiltLevel<LevelSpace> {
    explicit Built(uint64_t seed = 7, bool host = true, bool decor_off = false)
        : BuiltLevel({.seed = seed, .host = host, .decor_off = decor_off, .ground_bottom = -30.0f}) {}
};

TEST(LevelSpace, HasTheFieldsOfTheCourse) {
    Built b;
    const LevelSpace& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.record_key, "best_spatiu");
    EXPECT_EQ(l.finish_z(), -264.0f);
    EXPECT_FLOAT_EQ(l.gravity_scale, 0.55f);
    EXPECT_FLOAT_EQ(l.kill_y, -14.0f);
    EXPECT_EQ(l.wall_color, HULL2);
    EXPECT_EQ(l.dust_color, glm::vec4(0.6f, 0.95f, 1.0f, 0.7f));
    EXPECT_EQ(l.respawn_spread, glm::vec2(4.0f, 1.0f));
    EXPECT_TRUE(l.paths.empty());
}

TEST(LevelSpace, HasTheEightCheckpointsOverDeckAndTheEightSpawns) {
    Built b;
    struct Row {
        float trigger;
        glm::vec3 spawn;
    };
    // The second lap repeats the first 106 m on: triggers -15, -66 and -105 become -121, -172 and
    // -211. Those spawns lie 1 to 2 m past their triggers, but the last lies 1.5 m before its own,
    // which keeps it short of the pads centred on z -226.
    const Row rows[] = {{999.0f, {0, 1, -4}},    {-15.0f, {0, 1, -17}},   {-66.0f, {0, 1, -68}},
                        {-105.0f, {0, 1, -106}}, {-121.0f, {0, 1, -123}}, {-172.0f, {0, 1, -174}},
                        {-211.0f, {0, 1, -212}}, {-223.5f, {0, 1, -222}}};
    ASSERT_EQ(b.level->checkpoints.size(), std::size(rows));
    for (size_t i = 0; i < std::size(rows); ++i) {
        SCOPED_TRACE(i);
        const Checkpoint& c = b.level->checkpoints[i];
        EXPECT_FLOAT_EQ(c.trigger_z, rows[i].trigger);
        EXPECT_EQ(c.spawn, rows[i].spawn);
        // With no deck under the spawn, the fallback of -99 fails the comparison instead of
        // reading an empty optional.
        EXPECT_NEAR(b.ground(0.0f, c.spawn.z).value_or(-99.0f), 0.0f, 0.05f);
    }
    const auto& s = b.level->spawn_points;
    ASSERT_EQ(s.size(), 8u);
    EXPECT_EQ(s[0], glm::vec3(-4.5f, 0.5f, -1.0f));
    EXPECT_EQ(s[7], glm::vec3(4.5f, 0.5f, -3.5f));
    for (const glm::vec3& p : s) EXPECT_NEAR(b.ground(p.x, p.z).value_or(-99.0f), 0.0f, 0.05f);
}

TEST(LevelSpace, LaysTheWaypointsOfBothLapsAndTheFinish) {
    Built b;
    // Each row starts with the index of its waypoint. Only 16 of the 25 are listed, so a waypoint
    // added or removed in between shifts the later indices and fails here.
    const course_test::WaypointRow rows[] = {
        {0, -10, 3, 0}, {1, -20, 2, 0}, {2, -33, 2, 0}, {3, -45, 0.5f, 0}, {5, -70, 4, 0}, {8, -100, 4, 0},
        {9, -108, 5, 0}, {10, -116.5f, 4, 0}, {11, -126, 1.2f, 0}, {12, -139, 1.2f, 0}, {14, -163.5f, 0.5f, 0},
        {20, -222.5f, 4, 0}, {21, -227, 4, 0}, {22, -240, 4, 3}, {23, -249, 4, 3}, {24, -269, 3, 3},
    };
    course_test::expect_waypoint_rows(b, 25u, rows, 0.05f);
}

TEST(LevelSpace, OpensGapsBetweenTheDecksAndRailsTheirSides) {
    Built b;
    // The open gaps of both laps and before the finish deck.
    for (float z : {-13.75f, -26.25f, -38.75f, -63.75f, -119.75f, -228.2f}) {
        SCOPED_TRACE(z);
        EXPECT_FALSE(b.ground(0.0f, z).has_value());
    }
    // The floating decks narrow from 8 m to 6 m in the second lap.
    EXPECT_NEAR(b.ground(3.5f, -20.0f).value_or(-99.0f), 0.0f, 0.05f);
    // The rail of the 6 m deck covers x 3.0 to 3.4, so 3.2 meets its top and 3.5 meets nothing. On
    // the 8 m deck x 3.5 is still floor.
    EXPECT_NEAR(b.ground(3.2f, -126.0f).value_or(-99.0f), 0.5f, 0.05f);
    EXPECT_FALSE(b.ground(3.5f, -126.0f).has_value());
    // A rail 0.5 m high and 0.4 m thick, 0.2 m outside each edge of the sweeper deck.
    EXPECT_NEAR(b.ground(6.2f, -85.0f).value_or(-99.0f), 0.5f, 0.05f);
    // The sweeper deck is 12 m wide, so its rail ends at 6 + 0.4 = 6.4 and this probe falls just
    // past it.
    EXPECT_FALSE(b.ground(6.45f, -85.0f).has_value());
    // The door deck runs 16 m wide straight on from the sweeper deck.
    EXPECT_NEAR(b.ground(7.5f, -110.0f).value_or(-99.0f), 0.0f, 0.05f);
    // The raised finish deck, its end wall and the finish line on it.
    EXPECT_NEAR(b.ground(0.0f, -264.0f).value_or(-99.0f), 3.0f, 0.05f);
    EXPECT_NEAR(b.ground(0.0f, -272.5f).value_or(-99.0f), 6.0f, 0.05f);
    ASSERT_GE(b.level->decks.size(), 10u);
    EXPECT_EQ(b.level->decks.front().width, 12.0f);
    EXPECT_EQ(b.level->decks.back().top, 3.0f);
}

TEST(LevelSpace, SlidesFourPinkPlatformsWiderAndFasterInTheSecondLap) {
    Built b;
    const auto m = b.all<Mover>();
    ASSERT_EQ(m.size(), 4u);
    struct Row {
        float z, amp, speed, phase;
    };
    // The second pair stands 106 m after the first, -45 becoming -151, and keeps its phases. Only
    // reach and speed grow, from 2.0 to 2.6 and from 1.15 to 1.45.
    const Row rows[] = {{-45, 2.0f, 1.15f, 0.0f}, {-57.5f, 2.0f, 1.15f, 2.0f}, {-151, 2.6f, 1.45f, 0.0f},
                        {-163.5f, 2.6f, 1.45f, 2.0f}};
    for (size_t i = 0; i < m.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m[i]->kind, Mover::Kind::SLIDE);
        EXPECT_EQ(m[i]->home(), glm::vec3(0.0f, 0.0f, rows[i].z));
        EXPECT_NEAR(m[i]->axis.x, rows[i].amp, 1e-5);
        EXPECT_NEAR(m[i]->speed, rows[i].speed, 1e-5);
        EXPECT_FLOAT_EQ(m[i]->phase, rows[i].phase);
        EXPECT_EQ(m[i]->size, glm::vec3(5.0f, 0.6f, 9.0f));
        EXPECT_EQ(m[i]->color, PINK);
    }
}

TEST(LevelSpace, SweepsTheDeckWithLowBarsForTheBotsAndUnreportedHighBars) {
    Built b;
    const auto bars = b.all<Sweeper>();
    ASSERT_EQ(bars.size(), 10u);
    struct Row {
        float z, speed, height, phase;
        bool reported;
    };
    // Each lap has three low bars, with a high bar over the second and the third. A high bar turns
    // against the low one beneath it at 0.8 of its speed: -1.65 * -0.8 = 1.32 and 1.85 * -0.8 =
    // -1.48.
    const Row rows[] = {
        {-73, 1.45f, 0.6f, 0.0f, true},      {-84, -1.65f, 0.6f, 1.3f, true},     {-84, 1.32f, 2.9f, 0.7f, false},
        {-95, 1.85f, 0.6f, 2.6f, true},      {-95, -1.48f, 2.9f, 1.4f, false},    {-179, 1.6f, 0.6f, 0.0f, true},
        {-190, -1.8f, 0.6f, 1.3f, true},     {-190, 1.44f, 2.9f, 0.7f, false},    {-201, 1.95f, 0.6f, 2.6f, true},
        {-201, -1.56f, 2.9f, 1.4f, false},
    };
    size_t reported = 0;
    for (size_t i = 0; i < bars.size(); ++i) {
        SCOPED_TRACE(i);
        const Sweeper& s = *bars[i];
        EXPECT_NEAR(s.global_position().z, rows[i].z, 1e-4);
        EXPECT_NEAR(s.speed, rows[i].speed, 1e-5);
        EXPECT_FLOAT_EQ(s.height, rows[i].height);
        EXPECT_NEAR(s.angle(), rows[i].phase, 1e-5);
        EXPECT_FLOAT_EQ(s.arm_len, 5.6f);
        EXPECT_FLOAT_EQ(s.knock_force, 12.0f);
        EXPECT_EQ(s.with_post, rows[i].reported);
        bool in_list = false;
        // Bars are matched by address, as a low and a high bar can share one position.
        for (const auto& ref : b.level->sweepers) in_list = in_list || ref.get() == &s;
        EXPECT_EQ(in_list, rows[i].reported);
        reported += in_list ? 1 : 0;
        // The turning arm is self-lit in its colour.
        const auto* arm = dynamic_cast<const MeshInstance*>(s.pivot.get()->children().front().get());
        ASSERT_NE(arm, nullptr);
        EXPECT_EQ(arm->material()->shading, Material::Shading::UNSHADED);
        EXPECT_EQ(arm->material()->albedo, rows[i].reported ? NEON : PINK);
    }
    EXPECT_EQ(reported, 6u);
    // Together with the count above, this shows that the list holds the six low bars once each and
    // nothing else.
    EXPECT_EQ(b.level->sweepers.size(), 6u);
}

TEST(LevelSpace, RowsFiveDoorsTwoRealThenOneInHullColours) {
    // The number of real doors must not depend on the seed, so several seeds are tried.
    for (uint64_t seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        Built b(seed);
        const auto rows = b.all<DoorWall>();
        ASSERT_EQ(rows.size(), 2u);
        ASSERT_EQ(b.level->door_walls.size(), 2u);
        EXPECT_EQ(rows[0]->global_position(), glm::vec3(0.0f, 0.0f, -111.0f));
        EXPECT_EQ(rows[1]->global_position(), glm::vec3(0.0f, 0.0f, -217.0f));
        EXPECT_EQ(rows[0]->real_count(), 2);
        EXPECT_EQ(rows[1]->real_count(), 1);
        ASSERT_NE(rows[0]->frame_mat(), nullptr);
        EXPECT_EQ(rows[0]->frame_mat()->albedo, HULL2);
    }
}

TEST(LevelSpace, ThreeSquareYellowPadsThrowRacersUpOntoTheFinishDeck) {
    Built b;
    const auto pads = b.all<Bouncer>();
    ASSERT_EQ(pads.size(), 3u);
    const float xs[] = {-4.0f, 0.0f, 4.0f};
    for (size_t i = 0; i < pads.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(pads[i]->global_position(), glm::vec3(xs[i], 0.0f, -226.0f));
        // At 4 m between centres, pads 3.9 m wide leave gaps of 0.1 m and cover x -5.95 to 5.95.
        EXPECT_EQ(pads[i]->size, glm::vec2(3.9f, 3.9f));
        EXPECT_FLOAT_EQ(pads[i]->power, 14.5f);
        EXPECT_EQ(pads[i]->push, glm::vec3(0.0f, 0.0f, -2.5f));
    }
    // In this gravity the throw rises well over the 3 m of the finish deck.
    const float g = 0.55f * 32.0f;
    // The height is v² / 2g: 14.5² / (2 * 17.6) = 210.25 / 35.2, about 5.97 m. The power and the
    // gravity scale are written out here, so a change to either must be repeated in this test.
    EXPECT_GT(14.5f * 14.5f / (2.0f * g), 5.5f);
}

TEST(LevelSpace, TwoBuildsWithOneSeedGiveTheSameNetworkNodesInCreationOrder) {
    course_test::expect_one_network_per_seed<Built>(19u);
    Built a(3);
    // Nodes are numbered as they are created, lap by lap: platforms 0 and 1, bars 2 to 6 and doors
    // 7, then 8 to 15 in the same order, then pads 16 to 18. That makes 19, and a hazard created
    // earlier or later moves every number after it.
    EXPECT_EQ(typeid(*a.level->net_node(0)), typeid(Mover));
    EXPECT_EQ(typeid(*a.level->net_node(2)), typeid(Sweeper));
    EXPECT_EQ(typeid(*a.level->net_node(7)), typeid(DoorWall));
    EXPECT_EQ(typeid(*a.level->net_node(15)), typeid(DoorWall));
    EXPECT_EQ(typeid(*a.level->net_node(16)), typeid(Bouncer));
    // A peer without scenery draws as many numbers: the same doors and the same props.
    Built bare(3, false, true);
    for (size_t k = 0; k < 2; ++k) {
        const DoorWall& x = *a.all<DoorWall>()[k];
        const DoorWall& y = *bare.all<DoorWall>()[k];
        for (int d = 0; d < DoorWall::DOORS; ++d) EXPECT_EQ(x.is_real(d), y.is_real(d));
    }
    EXPECT_EQ(a.all<Anim>().size(), bare.all<Anim>().size());
}

TEST(LevelSpace, TheHazardNumbersReachAClientAndHostileOnesAreDropped) {
    Built host(5), client(5, false);
    client.level->net_client();
    // Both peers run the same 150 steps, so their clocks are level when the host's numbers are
    // handed over.
    host.step(150);
    client.step(150);
    // One entry for each network node: 4 platforms, 10 bars, 2 door rows and 3 pads.
    ASSERT_EQ(host.level->net_state().size(), 19u);
    course_test::expect_takes_host_numbers(*client.level, *host.level);
    const auto hm = host.all<Mover>(), cm = client.all<Mover>();
    EXPECT_NEAR(cm[0]->position().x, hm[0]->position().x, 1e-4);
    course_test::expect_hostile_numbers_dropped(*client.level, 19);
    // No level state or events of its own: hostile ones change nothing.
    course_test::expect_no_level_numbers(*host.level, *client.level);
    EXPECT_EQ(client.level->checkpoints.size(), 8u);
}

}  // namespace
