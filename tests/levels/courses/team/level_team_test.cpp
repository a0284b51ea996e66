/*
 * Checks the built workshop course: its header, zones and floors, what its plates drive, how a
 * world number sets its layout, who holds a plate, the player's status text and what goes over the
 * net. Team builds a round for a given world, seed and role, and its helpers probe the geometry
 * with rays or put racers on plates by hand. Tests of the static layout read the level straight
 * after the build, while those of moving hazards first run the round to RUNNING and take the
 * brains away, so that only placed racers press plates. World 0 is the fixed layout that the exact
 * numbers refer to.
 */
#include "levels/courses/team/level_team.h"

#include <cmath>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "hazards/drawbridge.h"
#include "hazards/lift.h"
#include "hazards/plate.h"
#include "hazards/plate_door.h"
#include "hazards/sweeper.h"
#include "levels/courses/team/coop_brain.h"
#include "levels/courses/level_round.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace {

using world_round::Role;

struct Team : world_round::LevelRound<LevelTeam> {
    explicit Team(int w = 0, uint32_t seed = 11, Role role = Role::HOST)
        : LevelRound([] { return make_level_team(); }, w, seed, role) {}
    // Casts straight down from y = 30 to y = -20, so the highest solid surface counts: over a wall
    // it gives the wall's top and not the floor. Over a chasm the result is empty, so a caller may
    // dereference it only where it expects ground.
    std::optional<float> ground(float x, float z) {
        const auto hit = round.h.world.ray({x, 30.0f, z}, {x, -20.0f, z}, LAYER_WORLD);
        return hit ? std::optional<float>(hit->point.y) : std::nullopt;
    }
    // The first racer as this machine's player, standing at p.
    Racer& player_at(glm::vec3 p) {
        Racer& r = *main().player();
        r.is_player = true;
        // Without a brain or input the player stays where it is put, so the text under test
        // belongs to that spot.
        r.brain = nullptr;
        r.move_input = glm::vec2(0.0f);
        r.respawn_at(p);
        return r;
    }
    // Every racer without a brain, standing still where it is put.
    void idle() {
        for (Racer* r : main().racers()) {
            r->brain = nullptr;
            r->move_input = glm::vec2(0.0f);
        }
    }
    void steps(int n) {
        for (int i = 0; i < n; ++i) round.h.step();
    }
};

TEST(LevelTeam, HeaderCheckpointsSpawnsAndWaypointsOfTheCourse) {
    Team t;
    const LevelTeam& l = *t.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.record_key, "best_echipa");
    EXPECT_EQ(l.kill_y, -4.0f);
    EXPECT_EQ(l.finish_z(), std::optional<float>(-184.0f));
    EXPECT_EQ(l.title, "ATELIERUL DE ECHIPA");
    EXPECT_EQ(l.goal, "Poiana: Ajuta-i pe altii... sau profita!");
    // The course runs toward smaller z. From the second checkpoint on, the spawn lies 2 m beyond
    // the trigger, as -41 and -43, and 1 m above the floor of its lap.
    const float triggers[] = {999, -41, -58, -82, -85, -125, -142, -166};
    const glm::vec3 spawns[] = {{0, 1, -3},   {0, 1, -43},  {0, 6, -60},  {0, 6, -84},
                                {0, 6, -87},  {0, 6, -127}, {0, 11, -144}, {0, 11, -168}};
    ASSERT_EQ(l.checkpoints.size(), std::size(triggers));
    for (size_t i = 0; i < std::size(triggers); ++i) {
        EXPECT_EQ(l.checkpoints[i].trigger_z, triggers[i]) << i;
        EXPECT_EQ(l.checkpoints[i].spawn, spawns[i]) << i;
    }
    ASSERT_EQ(l.spawn_points.size(), 8u);
    EXPECT_EQ(l.spawn_points[0], glm::vec3(-4.5f, 0.5f, -1.0f));
    EXPECT_EQ(l.spawn_points[7], glm::vec3(4.5f, 0.5f, -3.5f));
    const float zs[] = {-10,  -20,  -31,  -41,  -46,  -55,  -60,  -66,  -75,  -82,  -104,
                        -115, -125, -130, -139, -144, -150, -159, -166, -172, -180, -186};
    ASSERT_EQ(l.waypoints.size(), std::size(zs));
    for (size_t i = 0; i < std::size(zs); ++i) EXPECT_EQ(l.waypoints[i].pos.z, zs[i]) << i;
    EXPECT_EQ(l.waypoints[3].w, 3.0f);
    EXPECT_EQ(l.waypoints[6].pos.y, 5.0f);
    // The last waypoint is at z = -186, 2 m past the finish line, so a bot heading for it crosses
    // the line.
    EXPECT_EQ(l.waypoints[21].pos.y, 10.0f);
    EXPECT_TRUE(l.paths.empty());
    // No boost pads, pickups or low gates on this course.
    EXPECT_EQ(l.net_node_count(), 17u);
}

TEST(LevelTeam, SixZonesInCourseOrderWithTheirPlatesAndWays) {
    Team t;
    const auto& z = t.level->coop;
    ASSERT_EQ(z.size(), 6u);
    struct Row {
        CoopKind kind;
        float z0, z1, y0, plate_z, long_x;
        size_t plates;
    };
    // The second lap repeats the first 84 m farther on and 5 m higher, as the lift plate at -45.5
    // and -129.5. The second gate zone is the exception: it starts at -94 instead of -100, which
    // takes in its third plate at z = -99.
    const Row rows[] = {{CoopKind::DOOR, -16, -40.5f, 0, -23, 4.3f, 2},     {CoopKind::LIFT, -41, -56.5f, 0, -45.5f, 4.2f, 1},
                        {CoopKind::BRIDGE, -60, -80.5f, 5, -65.5f, 4.3f, 1}, {CoopKind::DOOR, -94, -124.5f, 5, -107, 4.3f, 3},
                        {CoopKind::LIFT, -125, -140.5f, 5, -129.5f, 4.2f, 1}, {CoopKind::BRIDGE, -144, -164.5f, 10, -149.5f, 4.3f, 1}};
    for (size_t i = 0; i < z.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(z[i].kind, rows[i].kind);
        EXPECT_EQ(z[i].z0, rows[i].z0);
        EXPECT_EQ(z[i].z1, rows[i].z1);
        EXPECT_EQ(z[i].y0, rows[i].y0);
        EXPECT_EQ(z[i].plate_z, rows[i].plate_z);
        EXPECT_EQ(z[i].long_x, rows[i].long_x);
        // Gates keep their plates in a list, while a lift or bridge has a single plate pointer,
        // counted here as 1 or 0.
        EXPECT_EQ(z[i].kind == CoopKind::DOOR ? z[i].plates.size() : (z[i].plate.get() ? 1u : 0u), rows[i].plates);
    }
    EXPECT_EQ(z[0].short_x, -2.5f);
    EXPECT_EQ(z[0].door_z, -32.0f);
    EXPECT_EQ(z[1].top_z, -60.0f);
    EXPECT_EQ(z[1].ramp_z, -43.5f);
    EXPECT_EQ(z[2].short_x, -3.0f);
    EXPECT_EQ(z[2].bank_z, -69.0f);
    EXPECT_EQ(z[5].bank_z, -153.0f);
    EXPECT_EQ(z[3].plates[2].get()->global_position(), glm::vec3(-0.5f, 5.0f, -99.0f));
    EXPECT_EQ(z[1].plate.get()->global_position(), glm::vec3(-6.1f, 0.0f, -45.5f));
    EXPECT_EQ(z[2].plate.get()->global_position(), glm::vec3(-6.0f, 5.0f, -65.5f));
    EXPECT_EQ(t.level->doors.size(), 2u);
    EXPECT_EQ(t.level->lifts.size(), 2u);
    EXPECT_EQ(t.level->bridges.size(), 2u);
    // Zones never overlap, and the gaps between them belong to none.
    EXPECT_EQ(t.level->zone_at(-40.7f), nullptr);
    // Zone 1 ends at -56.5 and zone 2 starts at -60.
    EXPECT_EQ(t.level->zone_at(-58.0f), nullptr);
    // The starting edge belongs to the zone.
    EXPECT_EQ(t.level->zone_at(-41.0f), &z[1]);
}

TEST(LevelTeam, WorldZeroUsesTheFixedPlatesSpeedsAndPillars) {
    Team t;
    const LevelTeam& l = *t.level;
    for (int s = 0; s < 2; ++s) {
        SCOPED_TRACE(s);
        // Each lap holds gate, lift and bridge in that order, so 3 * s is the gate of lap s and 3
        // * s + 2 its bridge.
        const auto& plates = l.coop[static_cast<size_t>(3 * s)].plates;
        EXPECT_EQ(plates[0].get()->global_position(), glm::vec3(-5.6f, 5.0f * s, -23.0f - 84.0f * s));
        EXPECT_EQ(plates[1].get()->global_position(), glm::vec3(5.6f, 5.0f * s, -23.0f - 84.0f * s));
        const auto* sw = dynamic_cast<const Sweeper*>(l.sweepers[static_cast<size_t>(s)].get());
        ASSERT_NE(sw, nullptr);
        EXPECT_FLOAT_EQ(sw->speed, s == 0 ? 2.2f : 2.75f);
        EXPECT_EQ(sw->global_position(), glm::vec3(4.25f, 5.0f * s, -29.0f - 84.0f * s));
        const float r = s == 0 ? 0.85f : 0.75f;
        for (const CoopPillar& p : l.coop[static_cast<size_t>(3 * s + 2)].pillars) {
            EXPECT_EQ(p.x, 4.3f);
            EXPECT_FLOAT_EQ(p.r, r);
            // Solid to its edge and no farther, its top level with the cliff.
            EXPECT_NEAR(*t.ground(p.x + r - 0.05f, p.z), 5.0f + 5.0f * s, 1e-3);
            // On the first lap the pillar reaches to x = 4.3 + 0.85 = 5.15: the ray at 5.10 lands
            // on it and the one at 5.25 falls into the chasm.
            EXPECT_FALSE(t.ground(p.x + r + 0.1f, p.z).has_value());
        }
    }
    // The sums of these floats need not be exact, hence the comparison with tolerance.
    EXPECT_FLOAT_EQ(l.draws[0].gate_belt + 0.8f, 4.6f);
    EXPECT_FLOAT_EQ(l.draws[1].ramp_belt + 0.6f, 4.0f);
}

TEST(LevelTeam, FloorsCliffsAndTheChasmStandWhereTheLapsPutThem) {
    Team t;
    EXPECT_NEAR(*t.ground(0.0f, -30.0f), 0.0f, 1e-3);
    EXPECT_NEAR(*t.ground(0.0f, -50.0f), 0.0f, 1e-3);
    EXPECT_NEAR(*t.ground(0.0f, -65.0f), 5.0f, 1e-3);
    // The middle of the chasm is open: the pillars stand at x = 4.3 and the raised bridge belongs
    // to x = -3.
    EXPECT_FALSE(t.ground(0.0f, -75.0f).has_value());
    EXPECT_NEAR(*t.ground(0.0f, -82.0f), 5.0f, 1e-3);
    EXPECT_NEAR(*t.ground(0.0f, -100.0f), 5.0f, 1e-3);
    EXPECT_FALSE(t.ground(0.0f, -159.0f).has_value());
    EXPECT_NEAR(*t.ground(0.0f, -180.0f), 10.0f, 1e-3);
    // The gate's wall pieces and the lane divider; the ramp climbs 5 m over 12.5 m.
    EXPECT_NEAR(*t.ground(-6.0f, -32.0f), 3.0f, 1e-3);
    EXPECT_NEAR(*t.ground(-2.5f, -32.0f), 3.6f, 1e-3);
    EXPECT_NEAR(*t.ground(1.5f, -35.0f), 3.0f, 1e-3);
    // The ramp starts at z = -43.5, so this point is 6.25 m along it: 6.25 x 5 / 12.5 = 2.5 m. The
    // wall beside it, probed next, stands 1 m higher.
    EXPECT_NEAR(*t.ground(4.2f, -49.75f), 2.5f, 0.05f);
    EXPECT_NEAR(*t.ground(1.45f, -49.75f), 3.5f, 0.05f);
}

TEST(LevelTeam, TheSecondGateOpensOnlyWithAllThreePlatesPressedAtOnce) {
    Team t;
    t.round.h.run_until([&] { return t.main().state() == Main::State::RUNNING; }, 400);
    const CoopZone& z = t.level->coop[3];
    t.idle();
    // Drops a racer from half a metre above the plate; with no brain it then stays there and keeps
    // the plate pressed.
    auto stand = [&](size_t i, const Plate& p) { t.main().racers()[i]->respawn_at(p.global_position() + glm::vec3(0, 0.5f, 0)); };
    stand(0, *z.plates[0].get());
    stand(1, *z.plates[1].get());
    // A second and a half is enough for the drop and for a door to open, as the same wait with
    // three plates shows, so a door still shut here means that two plates don't do.
    t.steps(90);
    EXPECT_FALSE(z.door.get()->is_open());
    stand(2, *z.plates[2].get());
    t.steps(90);
    EXPECT_TRUE(z.door.get()->is_open());
}

TEST(LevelTeam, ALiftPressedRisesFlushWithTheCliffAndTheBridgeLowersAcrossTheChasm) {
    Team t;
    t.round.h.run_until([&] { return t.main().state() == Main::State::RUNNING; }, 400);
    t.idle();
    const CoopZone& lift = t.level->coop[1];
    const CoopZone& bridge = t.level->coop[2];
    t.main().racers()[0]->respawn_at(lift.plate.get()->global_position() + glm::vec3(0, 0.5f, 0));
    t.main().racers()[1]->respawn_at(bridge.plate.get()->global_position() + glm::vec3(0, 0.5f, 0));
    // Both mechanisms are worked in the same 4 s by two racers who stay on their plates.
    t.steps(4 * 60);
    EXPECT_TRUE(lift.lift.get()->at_top());
    EXPECT_NEAR(lift.lift.get()->global_position().y, 5.0f, 0.06f);
    EXPECT_TRUE(bridge.bridge.get()->is_down());
    EXPECT_NEAR(*t.ground(-3.0f, -75.0f), 5.0f, 0.05f);
    // The lowered bridge covers just the short way; the middle of the chasm stays open.
    EXPECT_FALSE(t.ground(0.0f, -75.0f).has_value());
}

TEST(LevelTeam, TheSameWorldGivesTheSameLayoutOnEveryPeerAndOtherWorldsDraw) {
    for (int w : {0, 3, 8}) {
        SCOPED_TRACE(w);
        Team host(w, 5, Role::HOST);
        // The peers get different seeds and roles on purpose, so equal draws can come only from
        // the world number they share.
        Team client(w, 77, Role::CLIENT);
        for (int s = 0; s < 2; ++s) {
            const LevelTeam::LapDraws& a = host.level->draws[s];
            const LevelTeam::LapDraws& b = client.level->draws[s];
            EXPECT_EQ(a.pz, b.pz);
            EXPECT_EQ(a.pz2, b.pz2);
            EXPECT_EQ(a.sweeper, b.sweeper);
            EXPECT_EQ(a.gate_belt, b.gate_belt);
            EXPECT_EQ(a.ramp_belt, b.ramp_belt);
            EXPECT_EQ(a.pillar_r, b.pillar_r);
            for (int k = 0; k < 3; ++k) EXPECT_EQ(a.pillar_dx[k], b.pillar_dx[k]);
            // World 0 has fixed values, checked above, so the ranges are tested for the other
            // worlds alone.
            if (w == 0) continue;
            // The same range holds for both laps, so pz is kept without the second lap's shift of
            // 84 m. It lies 2 m to either side of world 0's -23.
            EXPECT_GE(a.pz, -25.0f);
            EXPECT_LT(a.pz, -21.0f);
            EXPECT_GE(a.sweeper, 1.6f);
            EXPECT_LT(a.sweeper, 2.8f);
            EXPECT_GE(a.pillar_r, 0.7f);
            EXPECT_LT(a.pillar_r, 1.0f);
            for (int k = 0; k < 3; ++k) EXPECT_LE(std::abs(a.pillar_dx[k]), 0.3f);
        }
        // The zone has to carry the drawn position, since bots judge by plate_z whether they are
        // already past the plates.
        EXPECT_EQ(host.level->coop[0].plate_z, host.level->draws[0].pz);
    }
    Team w3(3);
    // 2.2 is the first lap's speed in world 0; another value shows that world 3 really draws its
    // own.
    EXPECT_NE(w3.level->draws[0].sweeper, 2.2f);
}

TEST(LevelTeam, AClaimTakesAPlateOverAndOnlyItsHolderReleasesIt) {
    Team t;
    const Plate& p = *t.level->coop[0].plates[0].get();
    CoopBrain a(t.main(), *t.level, 0.5);
    CoopBrain b(t.main(), *t.level, 0.5);
    EXPECT_EQ(t.level->claimer(p), nullptr);
    t.level->claim(p, a);
    EXPECT_EQ(t.level->claimer(p), &a);
    // A release by a brain that doesn't hold the plate changes nothing.
    t.level->release(p, b);
    EXPECT_EQ(t.level->claimer(p), &a);
    t.level->claim(p, b);
    EXPECT_EQ(t.level->claimer(p), &b);
    // After b has taken over, a late release by a must not free the plate under its new holder.
    t.level->release(p, a);
    EXPECT_EQ(t.level->claimer(p), &b);
    t.level->release(p, b);
    EXPECT_EQ(t.level->claimer(p), nullptr);
}

TEST(LevelTeam, StatusTextPerZoneForTheLocalPlayerOnly) {
    Team t;
    t.round.h.run_until([&] { return t.main().state() == Main::State::RUNNING; }, 400);
    t.idle();
    // No racer has been put into a zone yet, so there is nothing to tell.
    EXPECT_EQ(t.level->status_text(), "");
    struct Case {
        glm::vec3 at;
        std::string text;
    };
    // The gate texts name the number of plates of that gate, 2 and then 3. The cases with empty
    // text stand in the gaps between zones or before the first one.
    const Case cases[] = {
        {{0, 0.5f, -25}, "Poarta: e nevoie de 2 pe placi deodata!"},
        {{0, 5.5f, -110}, "Poarta: e nevoie de 3 pe placi deodata!"},
        {{0, 0.5f, -48}, "Liftul urca cat sta cineva pe buton"},
        {{0, 5.5f, -65}, "Podul coboara cat sta cineva pe placa"},
        {{0, 0.5f, -40.7f}, ""},
        {{0, 5.5f, -58}, ""},
        {{0, 0.5f, -5}, ""},
    };
    for (const Case& c : cases) {
        t.player_at(c.at);
        // The text is read after a step, so that the level has seen the player's new place.
        t.round.h.step();
        EXPECT_EQ(t.level->status_text(), c.text) << c.at.z;
    }
    // On the lift 1 m above the lap's floor the text goes, as it does once the lift is up.
    Racer& p = t.player_at({-3.4f, 1.6f, -53.9f});
    t.round.h.step();
    EXPECT_EQ(t.level->status_text(), "");
    // The same racer then stands where the first case gave the gate's text, so the empty text
    // comes from the flag and not from the place.
    p.is_player = false;
    p.respawn_at({0, 0.5f, -25});
    t.round.h.step();
    EXPECT_EQ(t.level->status_text(), "");
}

TEST(LevelTeam, NoLevelArrayNoEventsAndTheHazardsCarryTheState) {
    Team host(2, 9, Role::HOST);
    Team client(2, 9, Role::CLIENT);
    // The level itself sends an empty array.
    EXPECT_TRUE(host.level->net_level().as_array()->empty());
    // Host and client must agree on the length of the state, or the values of one hazard would be
    // read as those of another.
    EXPECT_EQ(host.level->net_state().size(), client.level->net_state().size());
    // An event for another level changes nothing here.
    const size_t children = client.level->child_count();
    // The child count is the witness here: an event that built or removed something would change
    // it.
    client.level->net_event({Value("shift"), Value(1.0)});
    EXPECT_EQ(client.level->child_count(), children);
}

}  // namespace
