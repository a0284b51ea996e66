// The roulette: the wheel and its rings, the call cycle, the carrying, the chips and the bot hooks.
#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "engine/physics/area.h"
#include "hazards/bomb.h"
#include "hazards/falling_tile.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_checks.h"
#include "levels/party/arena_round.h"
#include "levels/party/casino/level_casino.h"

namespace {

using arena_test::ArenaRound;
using Role = ArenaRound::Role;
using Phase = LevelCasino::Phase;

constexpr double DT = 1.0 / 60.0;
constexpr float TAU = 6.2831853f;

ArenaRound round_of(uint32_t seed, Role role = Role::HOST) {
    return ArenaRound(LevelCasino::ID, [] { return make_level_casino(); }, seed, role);
}

// Counts over the half-open range from..to. The inner ring is tiles 0 to 9 and the outer one 10 to
// 25, so the rings are counted with (0, 10) and (10, 26).
int shaking(const LevelCasino& l, int from, int to) {
    int n = 0;
    for (int i = from; i < to; ++i) n += l.tiles[i].t.get()->state == FallingTile::State::SHAKING ? 1 : 0;
    return n;
}

TEST(LevelCasino, BuildsTheSettingsTwoRingsAroundTheGoldCentreAndTheSpawnCircle) {
    ArenaRound a = round_of(3);
    auto& l = a.as<LevelCasino>();
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 2, .round_time = 70.0, .kill_y = -8.0f,
                                    .title = "CAZINOUL", .goal = "Stai pe culoarea strigata!",
                                    .cam_offset = glm::vec3(0.0f, 10.5f, 10.5f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.0f)});
    ASSERT_EQ(l.tiles.size(), 26u);
    EXPECT_EQ(l.net_node_count(), 26u);
    // The expected layout of one ring: from is the index of its first tile in l.tiles, n the
    // number of tiles, and r the distance from the wheel's centre to a tile's centre.
    struct Ring {
        int from, n;
        float r, depth, width;
    };
    int red = 0, black = 0;
    // The widths fit the outer edge of the ring plus 0.05 m. Inner: (3.4 + 1.5) * TAU / 10 =
    // 3.079, giving 3.129. Outer: (6.25 + 1.3) * TAU / 16 = 2.965, giving 3.015.
    for (const Ring& ring : {Ring{0, 10, 3.4f, 3.0f, 3.129f}, Ring{10, 16, 6.25f, 2.6f, 3.015f}}) {
        for (int i = 0; i < ring.n; ++i) {
            SCOPED_TRACE(ring.from + i);
            const LevelCasino::Tile& tile = l.tiles[ring.from + i];
            const FallingTile& t = *tile.t.get();
            const int k = ring.from == 0 ? 0 : 1;
            // Colours alternate round a ring, and the outer ring starts with the other one: tile 0
            // is red (0) and tile 10 is black (1).
            EXPECT_EQ(tile.col, (i + k) % 2);
            // Tile centres sit half a step round, so the first inner tile is at TAU / 20, or 18
            // degrees. Bearing 0 points along +z, which is why x takes the sine and z the cosine.
            const float b = TAU * (static_cast<float>(i) + 0.5f) / static_cast<float>(ring.n);
            const glm::vec3 p = t.global_position();
            EXPECT_NEAR(p.x, std::sin(b) * ring.r, 1e-4f);
            EXPECT_NEAR(p.z, std::cos(b) * ring.r, 1e-4f);
            // Black tiles stand 3 cm higher than red ones. The ray test further down expects the
            // same 0.03.
            EXPECT_NEAR(p.y, 0.03f * static_cast<float>(tile.col), 1e-5f);
            EXPECT_NEAR(t.rotation().y, b, 1e-5f);
            EXPECT_NEAR(t.size.x, ring.width, 1e-3f);
            EXPECT_FLOAT_EQ(t.size.y, 0.5f);
            EXPECT_FLOAT_EQ(t.size.z, ring.depth);
            EXPECT_FLOAT_EQ(t.shake_time, 0.5f);
            EXPECT_TRUE(t.respawn);
            EXPECT_FALSE(t.sensor.get());
            EXPECT_EQ(t.warn_color, glm::vec4(1.0f, 0.9f, 0.4f, 1.0f));
            EXPECT_EQ(t.color, tile.col == 0 ? glm::vec4(0.85f, 0.12f, 0.15f, 1.0f) : glm::vec4(0.1f, 0.1f, 0.12f, 1.0f));
            EXPECT_TRUE(t.is_moving());
            (tile.col == 0 ? red : black) += 1;
        }
    }
    // Five of the ten inner tiles and eight of the sixteen outer ones make 13 for either colour.
    EXPECT_EQ(red, 13);
    EXPECT_EQ(black, 13);
    ASSERT_EQ(l.spawn_points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // The racers start 5.0 m out, just inside the outer ring, which runs from 4.95 to 7.55 m
        // along a tile's centre line. The 0.2 rad turns the whole circle of spawns.
        const float b = TAU * static_cast<float>(i) / 8.0f + 0.2f;
        EXPECT_NEAR(l.spawn_points[i].x, std::sin(b) * 5.0f, 1e-4f);
        EXPECT_NEAR(l.spawn_points[i].z, std::cos(b) * 5.0f, 1e-4f);
        EXPECT_FLOAT_EQ(l.spawn_points[i].y, 0.6f);
    }
    EXPECT_EQ(l.sign_mat->albedo, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
    EXPECT_EQ(l.target, -1);
    EXPECT_EQ(l.phase, Phase::WAIT);
    EXPECT_DOUBLE_EQ(l._phase_t, 3.0);
    EXPECT_DOUBLE_EQ(l._chip_t, 6.0);
    EXPECT_DOUBLE_EQ(l.angle, 0.0);
}

TEST(LevelCasino, TheGoldCentreAndTheTilesAreSolidAndNothingElseBelowIs) {
    ArenaRound a = round_of(4);
    // Rays read the physics world, and no step has run since the build, so the bodies have to be
    // synced first.
    a.h.world.sync();
    struct Probe {
        float x, z;
        bool hit;
        float top;
    };
    // The centre (radius 1.9), an inner red tile, an outer black tile, the rim and the floor.
    for (const Probe& p : {Probe{0.5f, 0.5f, true, 0.0f}, Probe{0.0f, -1.85f, true, 0.0f},
                           Probe{std::sin(TAU / 20.0f) * 3.4f, std::cos(TAU / 20.0f) * 3.4f, true, 0.0f},
                           Probe{std::sin(TAU / 32.0f) * 6.25f, std::cos(TAU / 32.0f) * 6.25f, true, 0.03f},
                           Probe{0.0f, 8.0f, false, 0.0f}, Probe{0.0f, 20.0f, false, 0.0f}}) {
        SCOPED_TRACE(p.z);
        // Starts well above the wheel and ends at -20, so a floor below the wheel would be hit if
        // it were solid. The two misses are at z = 8, just past the rim at 7.55, and far out at z
        // = 20.
        const auto hit = a.h.world.ray({p.x, 5.0f, p.z}, {p.x, -20.0f, p.z}, LAYER_WORLD);
        ASSERT_EQ(hit.has_value(), p.hit);
        if (hit) {
            // The hit height equals the y of the tile's node, so a tile's origin lies in its top
            // face and its 0.5 m thickness hangs below.
            EXPECT_NEAR(hit->point.y, p.top, 1e-3f);
        }
    }
}

TEST(LevelCasino, TwoBuildsFromOneSeedAgreeOnEveryNetworkNodeAndBuildDraw) {
    ArenaRound a = round_of(11), b = round_of(11), c = round_of(11, Role::CLIENT);
    // The states are compared before any step, so they show the build alone. The client builds its
    // own wheel and must arrive at the same one as the host.
    EXPECT_EQ(a.level().net_state(), b.level().net_state());
    EXPECT_EQ(a.level().net_state(), c.level().net_state());
    for (LevelBase* other : {&b.level(), &c.level()}) {
        ASSERT_EQ(a.level().net_node_count(), other->net_node_count());
        // Network nodes are matched by index, so two builds must register them in the same order
        // as well as at the same places.
        for (size_t i = 0; i < a.level().net_node_count(); ++i) {
            const auto* na = dynamic_cast<const Node3D*>(a.level().net_node(i));
            const auto* nb = dynamic_cast<const Node3D*>(other->net_node(i));
            ASSERT_TRUE(na && nb);
            EXPECT_EQ(na->global_position(), nb->global_position());
        }
    }
    // The build's draws (the chip stacks) leave the shared generator in one state.
    EXPECT_EQ(a.h.tree.rng().randf(), b.h.tree.rng().randf());
}

TEST(LevelCasino, TheWheelStandsInTheCountdownThenTurnsEverFasterCarryingItsTiles) {
    ArenaRound a = round_of(5);
    auto& l = a.as<LevelCasino>();
    a.run_for(1.0);
    ASSERT_FALSE(a.main().running());
    EXPECT_DOUBLE_EQ(l.angle, 0.0);
    struct Row {
        double t, speed;
    };
    for (const Row& r : {Row{0.0, 0.22}, Row{35.0, 0.385}, Row{70.0, 0.55}, Row{90.0, 0.55}}) {
        SCOPED_TRACE(r.t);
        // The clock is borrowed for the speed check and put back, so that the round below starts
        // from its real time.
        const double keep = l._t;
        l._t = r.t;
        // The speed rises in a straight line from 0.22 to 0.55 over 70 s and then stays: 35 s
        // gives 0.22 + 0.33 / 2 = 0.385, and 90 s still gives 0.55.
        EXPECT_NEAR(l.spin_speed(), r.speed, 1e-9);
        l._t = keep;
    }
    // Must be read before the round runs, while the angle is 0. The later check turns this resting
    // position by the whole angle.
    const glm::vec3 home = l.tiles[3].t.get()->global_position();
    a.run_to_running();
    a.run_for(2.0);
    // About 2 s at 0.22 to 0.226 rad/s.
    EXPECT_NEAR(l.angle, 0.446, 0.01);
    const glm::vec3 now = l.tiles[3].t.get()->global_position();
    const glm::vec3 expect = LevelCasino::turned(home, l.angle);
    EXPECT_NEAR(now.x, expect.x, 1e-3f);
    EXPECT_NEAR(now.z, expect.z, 1e-3f);
    // The body follows: a ray finds the tile where it went.
    a.h.world.sync();
    const auto hit = a.h.world.ray({now.x, 5.0f, now.z}, {now.x, -5.0f, now.z}, LAYER_WORLD);
    ASSERT_TRUE(hit);
    // Comparing the node, and not just the hit, shows that this very tile moved there and not a
    // neighbour.
    EXPECT_EQ(hit->node, l.tiles[3].t.get());
}

TEST(LevelCasino, ARacerOnTheWheelIsCarriedRoundAtItsSpeedAndNoOtherIs) {
    ArenaRound a = round_of(6);
    auto& l = a.as<LevelCasino>();
    a.run_to_running();
    // Keeps a call from starting while the rows below are stepped.
    l._phase_t = 100.0;
    Racer& r = *a.main().racers().front();
    struct Row {
        glm::vec3 pos;
        bool floor, carried;
    };
    // The rows try each limit in turn. 7.55 m is the rim (6.25 + 1.3) and still counts, while 7.6
    // does not. A racer off the floor is left alone, and so is one at height 1.6 or -0.6, while
    // 1.4 is still carried.
    for (const Row& row : {Row{{3.0f, 0.0f, 0.0f}, true, true}, Row{{0.0f, 0.03f, -5.0f}, true, true},
                           Row{{7.55f, 0.0f, 0.0f}, true, true}, Row{{7.6f, 0.0f, 0.0f}, true, false},
                           Row{{3.0f, 0.0f, 0.0f}, false, false}, Row{{3.0f, 1.6f, 0.0f}, true, false},
                           Row{{3.0f, -0.6f, 0.0f}, true, false}, Row{{0.0f, 1.4f, 2.0f}, true, true}}) {
        SCOPED_TRACE(row.pos.x + row.pos.z + row.pos.y);
        r.set_global_position(row.pos);
        // The floor flag is set by hand because only the level is stepped, so the racer never
        // works it out itself.
        r.set_mirrored_floor(row.floor);
        // Cleared for each row, so that what is read afterwards comes from this one step.
        r.ext_vel = glm::vec3(0.0f);
        l.physics_process(DT);
        const float w = static_cast<float>(l.spin_speed());
        // Speed across the radius, in the sense in which the wheel turns. At (3, 0, 0) and 0.22
        // rad/s it is 0.66 m/s toward -z, so a racer standing still keeps pace with its tile.
        const glm::vec3 expect = row.carried ? glm::vec3(row.pos.z, 0.0f, -row.pos.x) * w : glm::vec3(0.0f);
        EXPECT_NEAR(r.ext_vel.x, expect.x, 1e-5f);
        EXPECT_NEAR(r.ext_vel.z, expect.z, 1e-5f);
    }
    // An out racer is not carried.
    r.set_global_position({3.0f, 0.0f, 0.0f});
    r.set_mirrored_floor(true);
    r.out = true;
    // Cleared again, as the last row left a carrying speed behind that would hide the result.
    r.ext_vel = glm::vec3(0.0f);
    l.physics_process(DT);
    EXPECT_EQ(r.ext_vel, glm::vec3(0.0f));
}

TEST(LevelCasino, TheCycleCallsDropsHalfOfEachRingAndBringsItBack) {
    ArenaRound a = round_of(9);
    auto& l = a.as<LevelCasino>();
    a.run_to_running();
    // Just short of the 3 s wait, to show that no call comes early. The next 0.1 s takes the round
    // past it.
    a.run_for(2.95);
    EXPECT_EQ(l.target, -1);
    EXPECT_EQ(l.status_text(), "");
    a.run_for(0.1);
    // The first call, 3 s in.
    ASSERT_GE(l.target, 0);
    // The colour is drawn at random, so it is kept here and the later checks are written for
    // either one.
    const int called = l.target;
    EXPECT_EQ(l.phase, Phase::CALL);
    EXPECT_EQ(l.sign_mat->albedo, called == 0 ? glm::vec4(1.0f, 0.25f, 0.25f, 1.0f) : glm::vec4(0.08f, 0.08f, 0.1f, 1.0f));
    EXPECT_EQ(a.plays("alarm"), 1);
    ASSERT_FALSE(a.log.events.empty());
    EXPECT_EQ(*a.log.events.back()[0].as_text(), "call");
    EXPECT_EQ(a.log.events.back()[1].as_real(), called);
    // lerp(4.5, 2.6, 3/70) = 4.42 s of call.
    EXPECT_EQ(l.status_text(), std::string("Stai pe: ") + std::string(LevelCasino::NAMES[called]) + "!  5");
    // Brings the round to about 7.35 s. The call ends near 3 + 4.42 = 7.42 s, so it must still be
    // on.
    a.run_for(4.3);
    EXPECT_EQ(l.phase, Phase::CALL);
    ASSERT_TRUE(a.run_until([&] { return l.phase == Phase::DROP; }, 10));
    // Since the colours alternate, either call takes down half of a ring: 5 of 10 and 8 of 16.
    EXPECT_EQ(shaking(l, 0, 10), 5);
    EXPECT_EQ(shaking(l, 10, 26), 8);
    for (const LevelCasino::Tile& t : l.tiles) {
        // Tested both ways: the tiles of the other colour shake and those of the called colour do
        // not.
        EXPECT_EQ(t.t.get()->state == FallingTile::State::SHAKING, t.col != called);
    }
    const auto door = std::find_if(a.sound.plays.begin(), a.sound.plays.end(), [](const auto& p) { return p.name == "door"; });
    ASSERT_NE(door, a.sound.plays.end());
    EXPECT_FLOAT_EQ(door->db, -4.0f);
    EXPECT_FLOAT_EQ(door->pitch, 0.8f);
    // Every tile is back 4.0 s after the drop, 0.3 s before the drop phase ends.
    a.run_for(3.95);
    // 3.95 s after the drop at least one tile must still be missing. The next 0.1 s passes the 4.0
    // s mark and must bring them all back.
    EXPECT_LT(std::count_if(l.tiles.begin(), l.tiles.end(),
                            [](const auto& t) { return t.t.get()->state == FallingTile::State::SOLID; }),
              26);
    a.run_for(0.1);
    for (const LevelCasino::Tile& t : l.tiles) EXPECT_EQ(t.t.get()->state, FallingTile::State::SOLID);
    // The wheel is whole again here, but the phase goes on to 4.3 s, so racers get back a solid
    // floor before the next wait begins.
    EXPECT_EQ(l.phase, Phase::DROP);
    a.run_for(0.3);
    EXPECT_EQ(l.phase, Phase::WAIT);
    EXPECT_EQ(l.target, -1);
    EXPECT_EQ(*a.log.events.back()[0].as_text(), "back");
    EXPECT_EQ(l.sign_mat->albedo, glm::vec4(1.0f, 0.85f, 0.3f, 1.0f));
    // The wait between calls is 1.4 s, shorter than the 3 s at the start. About 0.05 s of it has
    // already run by now, which the tolerance allows for.
    EXPECT_NEAR(l._phase_t, 1.4, 0.05);
}

TEST(LevelCasino, TheGoldCentreNeverFalls) {
    ArenaRound a = round_of(10);
    auto& l = a.as<LevelCasino>();
    a.run_to_running();
    a.run_until([&] { return l.phase == Phase::DROP; }, 60 * 10);
    // One second into the drop is past the 0.5 s of shaking and well before the tiles return at
    // 4.0 s, so the centre is probed while the uncalled tiles are gone.
    a.run_for(1.0);
    a.h.world.sync();
    const auto hit = a.h.world.ray({0.3f, 5.0f, 0.3f}, {0.3f, -20.0f, 0.3f}, LAYER_WORLD);
    ASSERT_TRUE(hit);
    // The centre's top is still at height 0, so it neither sank nor lost its body.
    EXPECT_NEAR(hit->point.y, 0.0f, 1e-3f);
}

}  // namespace
