/*
 * Checks the pirate ship level on its own, with no round running: first what it builds, then what
 * it computes from its clock, and last how it takes state and events from the network. Each test
 * builds its own ship through Built, so nothing carries over from one to the next. Since no ticks
 * run, a test sets the time with at_clock and calls process by hand where motion matters. Many
 * expected values are literal numbers in tables, so a change to the level's tuning has to be
 * repeated here.
 */
#include "levels/party/pirates/level_pirates.h"

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "hazards/bomb.h"
#include "hazards/sweeper.h"
#include "levels/built_level.h"
#include "levels/party/arena_checks.h"

namespace {

// The ship built on its own: a collision world, the tree and the global generator.
struct Built : level_test::BuiltLevel<LevelPirates> {
    explicit Built(uint64_t seed = 7, bool decor_off = false) : BuiltLevel({.seed = seed, .decor_off = decor_off, .ground_top = 20.0f}) {}

    // Sets the clock through net_level_set, the way a client takes over the host's time. The level
    // silently keeps its old clock when it refuses a value, for example a negative one, so t must
    // be a time it accepts.
    void at_clock(double t) { level->net_level_set(Value(Value::Array{Value(t)})); }
};

TEST(LevelPirates, SetsTheArenaSettings) {
    Built b;
    const LevelPirates& l = *b.level;
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 2, .round_time = 60.0, .kill_y = -4.0f,
                                    .title = "CORABIA PIRATILOR", .goal = "Nu cadea in mare!",
                                    .cam_offset = glm::vec3(0.0f, 10.0f, 11.0f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.5f)});
    EXPECT_EQ(l.dust_color, glm::vec4(0.85f, 0.7f, 0.5f, 0.8f));
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_EQ(l.checkpoints[0].trigger_z, 0.0f);
    EXPECT_EQ(l.checkpoints[0].spawn, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(l.net_level().as_array()->size(), 1u);
    EXPECT_EQ(l.clock(), 0.0);
    // Seconds left until the first shot, which the round tests expect at clock 3.
    EXPECT_EQ(l.shot_timer(), 3.0);
    EXPECT_TRUE(l.bombs.empty());
}

TEST(LevelPirates, PlacesEightSpawnsInOneRowAcrossTheMiddleOfTheDeck) {
    Built b;
    ASSERT_EQ(b.level->spawn_points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 s = b.level->spawn_points[static_cast<size_t>(i)];
        // Runs from -3.5 to 3.5, which leaves the outermost racers 1.5 m from the deck's sides at
        // x = -5 and 5.
        EXPECT_FLOAT_EQ(s.x, -3.5f + static_cast<float>(i) * 1.0f);
        EXPECT_EQ(s.y, 0.5f);
        EXPECT_EQ(s.z, 0.0f);
        EXPECT_NEAR(*b.ground(s.x, s.z), 0.0f, 1e-3);
    }
}

TEST(LevelPirates, TheDeckIsTenByTwentyTwoMetresWithNothingUnderOrAroundIt) {
    Built b;
    // The probes straddle the edges by 0.1 m: x = 4.9 finds floor and 5.1 finds none, z = 10.9
    // finds floor and 11.1 none. The far ones make sure that the sea and the scenery offer no
    // footing.
    const arena_test::FloorProbe rows[] = {
        {4.9f, 10.9f, 0.0f}, {-4.9f, -10.9f, 0.0f}, {2.0f, 0.0f, 0.0f}, {5.1f, 0.0f, std::nullopt},
        {-5.1f, 3.0f, std::nullopt}, {0.0f, 11.1f, std::nullopt}, {1.0f, -11.1f, std::nullopt},
        {0.0f, -13.0f, std::nullopt}, {20.0f, 0.0f, std::nullopt}, {-28.0f, -6.0f, std::nullopt},
    };
    arena_test::expect_floor_probes([&](float x, float z) { return b.ground(x, z); }, rows);
}

TEST(LevelPirates, BuildsTwoBoomsThatTurnInOppositeSensesAndWaitForTheRound) {
    Built b;
    ASSERT_EQ(b.level->booms.size(), 2u);
    ASSERT_EQ(b.level->sweepers.size(), 2u);
    struct Row {
        float z, speed, phase;
    };
    const Row rows[] = {{-5.0f, 1.0f, 0.0f}, {5.0f, -1.15f, 1.6f}};
    for (size_t k = 0; k < 2; ++k) {
        SCOPED_TRACE(k);
        const Sweeper* s = b.level->booms[k].get();
        ASSERT_TRUE(s);
        // Both lists must refer to the same objects in the same order, hence the comparison of
        // pointers.
        EXPECT_EQ(b.level->sweepers[k].get(), s);
        EXPECT_EQ(s->global_position(), glm::vec3(0.0f, 0.0f, rows[k].z));
        EXPECT_EQ(s->arm_len, 4.6f);
        EXPECT_FLOAT_EQ(s->speed, rows[k].speed);
        EXPECT_EQ(s->height, 0.55f);
        EXPECT_EQ(s->color, glm::vec4(0.5f, 0.32f, 0.18f, 1.0f));
        EXPECT_NEAR(s->angle(), rows[k].phase, 1e-6);
        EXPECT_TRUE(s->with_post);
        EXPECT_EQ(s->knock_force, 5.0f);
        // A boom that already ran here would leave its start phase during the countdown.
        EXPECT_FALSE(s->is_physics_processing());
        // The post stands at the mast's foot.
        EXPECT_NEAR(*b.ground(0.0f, rows[k].z), 0.95f, 0.01f);
    }
}

TEST(LevelPirates, OneSeedBuildsTheSameNetworkNodesAndDrawsWithOrWithoutDecor) {
    Built a(99), b(99), c(99, true);
    // The network nodes have to be collected before they can be counted or their state compared.
    for (Built* x : {&a, &b, &c}) x->level->collect_net_nodes();
    EXPECT_EQ(a.level->net_node_count(), 2u);  // the two booms
    EXPECT_EQ(a.level->net_state(), b.level->net_state());
    EXPECT_EQ(a.level->net_state(), c.level->net_state());
    // Equal generator states mean that the builds drew equally often. Decor that drew from this
    // shared generator would shift every later draw, and a machine without decor would drift from
    // the others.
    EXPECT_EQ(a.tree.rng().state(), b.tree.rng().state());
    EXPECT_EQ(a.tree.rng().state(), c.tree.rng().state());
    ASSERT_TRUE(a.level->enemy.get());
    ASSERT_FALSE(c.level->enemy.get()->children().empty());
    // The gun has to stay the first child even without decor, because it is looked up by that
    // position.
    EXPECT_EQ(c.level->enemy.get()->children().front()->name(), "gun");
}

TEST(LevelPirates, TheRollSwingsWithANinePeriodAndGrowsThroughTheRound) {
    struct Row {
        double t;
        float push;
    };
    // The rows follow sin(2 pi t / 9) times a strength that grows from 0.6 by 1.2 over 60 s and
    // then stays at 1.8. At 20.25 s, two and a quarter periods, the sine is 1 and the strength 0.6
    // + 1.2 x 20.25 / 60 = 1.005. At 74.25 s the growth alone would give 2.085, so that row proves
    // the cap.
    const Row rows[] = {{0.0, 0.0f},       {2.25, 0.645f},    {6.75, -0.735f},    {20.25, 1.005f}, {31.5, 0.0f},
                        {33.75, -1.275f},  {38.25, 1.365f},   {56.25, 1.725f},    {60.0, -1.5588f},    {74.25, 1.8f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        Built b;
        b.at_clock(r.t);
        EXPECT_NEAR(b.level->roll_push(), r.push, 1e-3);
    }
}

TEST(LevelPirates, StatusTextWarnsOfShotsBarrelsAndTheLean) {
    struct Row {
        double t;
        std::string text;
    };
    // The pairs 2.9 and 3.0, 12.9 and 13.0, 16.4 and 16.5 pin the ends of the messages, each end
    // being exclusive. At 29.25 s the roll is at a peak but the first half is not over, so nothing
    // shows. A negative push, as at 33.75 s, is named port and a positive one starboard; at 36.0 s
    // the push is zero and the text empty.
    const Row rows[] = {{0.0, "Ghiulele! Fugi de cercurile rosii!"},
                        {2.9, "Ghiulele! Fugi de cercurile rosii!"},
                        {3.0, ""},
                        {12.9, ""},
                        {13.0, "Atentie: cad butoaie!"},
                        {16.4, "Atentie: cad butoaie!"},
                        {16.5, ""},
                        {29.25, ""},
                        {33.75, "Corabia se inclina spre babord!"},
                        {38.25, "Corabia se inclina spre tribord!"},
                        {51.75, "Corabia se inclina spre babord!"},
                        {56.25, "Corabia se inclina spre tribord!"},
                        {36.0, ""}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        Built b;
        b.at_clock(r.t);
        EXPECT_EQ(b.level->status_text(), r.text);
    }
    // Never the lean message in the first half of the round.
    Built b;
    for (double t = 0.0; t < 30.0; t += 0.05) {
        b.at_clock(t);
        const std::string text = b.level->status_text();
        ASSERT_EQ(text.find("Corabia"), std::string::npos) << t;
    }
}

TEST(LevelPirates, TheClockFromTheNetworkDropsHostileNumbers) {
    Built b;
    b.at_clock(21.5);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    // In turn: not a number, negative, far too large, text, an empty array, and a bare number
    // outside an array.
    const Value hostile[] = {Value(Value::Array{Value(nan)}),   Value(Value::Array{Value(-1.0)}),
                             Value(Value::Array{Value(1.0e9)}), Value(Value::Array{Value("x")}),
                             Value(Value::Array{}),             Value(3.0)};
    for (const Value& v : hostile) b.level->net_level_set(v);
    EXPECT_EQ(b.level->clock(), 21.5);
    EXPECT_EQ(b.level->net_level().as_array()->front().as_real(), 21.5);
}

TEST(LevelPirates, EventsPlaceCannonballsAndBarrelsAndHostileOnesAreDropped) {
    Built b;
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const Value::Array hostile[] = {
        {Value("shot"), Value(nan), Value(0.0), Value(1.2)},
        {Value("shot"), Value(1.0), Value(0.0), Value(-1.0)},
        {Value("shot"), Value(1.0), Value(0.0), Value(99.0)},
        {Value("shot"), Value(1.0e6), Value(0.0), Value(1.2)},
        {Value("shot"), Value(1.0), Value(2.0)},
        {Value("barrel"), Value("x"), Value(2.0)},
        {Value("barrel"), Value(1.0)},
        {Value("mine"), Value(1.0), Value(2.0)},
        {Value(3.0), Value(1.0), Value(2.0)},
        {},
    };
    // Among these are a bad number in each field of a shot, events with a field missing, an
    // unknown tag, a tag that is not text, and an empty event. One bad field drops the whole
    // event.
    for (const Value::Array& e : hostile) b.level->net_event(e);
    EXPECT_TRUE(b.level->bombs.empty());
    // An aim point led off the deck is kept as it is.
    b.level->net_event({Value("shot"), Value(7.5), Value(-2.0), Value(1.5)});
    b.level->net_event({Value("barrel"), Value(-3.0), Value(9.0)});
    ASSERT_EQ(b.level->bombs.size(), 2u);
    const Bomb& shot = *b.level->bombs[0].get();
    EXPECT_TRUE(shot.is_explosive());
    EXPECT_EQ(shot.delay, 1.5f);
    EXPECT_EQ(shot.global_position(), glm::vec3(7.5f, 0.0f, -2.0f));
    const Bomb& barrel = *b.level->bombs[1].get();
    ASSERT_TRUE(barrel.heavy.has_value());
    EXPECT_EQ(*barrel.heavy, glm::vec4(0.55f, 0.35f, 0.18f, 1.0f));
    // The event carries only x and z for a barrel, so its delay is a constant of the level, unlike
    // a shot's.
    EXPECT_EQ(barrel.delay, 1.3f);
    EXPECT_EQ(barrel.global_position(), glm::vec3(-3.0f, 0.0f, 9.0f));
    // The shot sets the kick to its full 0.3, and no time has passed since to lower it.
    EXPECT_FLOAT_EQ(b.level->gun_kick(), 0.3f);
}

TEST(LevelPirates, TheEnemyShipRocksAndItsGunKicksAtAShotAndSettles) {
    Built b;
    b.at_clock(10.0);
    Node3D* ship = b.level->enemy.get();
    ASSERT_TRUE(ship);
    auto* gun = dynamic_cast<Node3D*>(ship->children().front().get());
    ASSERT_TRUE(gun);
    // A step of zero seconds poses the ship and gun for the clock set above without letting the
    // kick decay, which gives a resting height to compare with.
    b.level->process(0.0);
    const float rest = gun->position().y;
    EXPECT_NEAR(ship->rotation().z, std::sin(10.0 * 0.9) * 0.06, 1e-5);
    b.level->fire(0.0f, 0.0f, 1.2f);
    // The kick falls by one per second: 0.3 - 0.1 leaves 0.2, and the gun sits that much higher.
    b.level->process(0.1);
    EXPECT_NEAR(gun->position().y, rest + 0.2f, 1e-5);
    // Longer than the 0.2 s still left, so the kick must stop at zero and not push the gun below
    // its rest.
    b.level->process(0.5);
    EXPECT_NEAR(gun->position().y, rest, 1e-5);
}

}  // namespace
