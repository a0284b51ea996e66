/*
 * Tests a row of five doors, where a real door opens for a racer and a fake one throws the racer
 * back. A test builds a Level, adds a wall with wall() and, since the layout is drawn from the
 * level's random source, asks first_door() for the index of a real or fake door. A racer is then
 * put in or run into that door's sensor, and the level is stepped. Results are read from the door
 * state, the racer's velocity, material colours, recorded sounds and the calls a DoorBrain has
 * collected. The client tests call net_client() before stepping and check that doors then follow
 * net_set().
 */
#include "hazards/door_wall.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "engine/physics/static_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/door_test_brain.h"
#include "hazards/hazard_test_level.h"

namespace {

using door_test::DoorBrain;
using hazard_test::Level;

constexpr float WALL_Z = -10.0f;
constexpr float IN_SENSOR = 0.8f;  // racer centre in front of a door: inside its sensor, clear of the door
constexpr int DOORS = 5;
constexpr glm::vec3 BOUNCE{0.0f, 3.5f, 6.0f};  // 6 m/s back toward +z, 3.5 m/s up
constexpr glm::vec4 FRAME_COLOR{0.95f, 0.95f, 1.0f, 1.0f};
// The albedo a fake door's own material takes on for a short time after a bounce. The door's
// stored color is not touched, so the tests can compare against it once the flash is over.
constexpr glm::vec4 FLASH_COLOR{0.9f, 0.15f, 0.15f, 1.0f};

// The real doors are drawn in setup(), so a test that wants a given layout must seed the level's
// rng before calling this.
DoorWall* wall(Level& level, int num_real = 1, glm::vec3 pos = {0.0f, 0.0f, WALL_Z}) {
    DoorWall* w = level.add<DoorWall>(pos);
    w->setup(num_real);
    return w;
}

// Scans from index 0 and gives -1 when the wall has no door of that kind, such as a fake one among
// five real ones. Callers use the result as an index unchecked, so they must ask for a kind that
// the wall has.
int first_door(const DoorWall& w, bool real) {
    for (int i = 0; i < DOORS; ++i) {
        if (w.is_real(i) == real) return i;
    }
    return -1;
}

// A racer standing still in front of door i, its own step off so the hazard's effect stays readable.
Racer* frozen_at(Level& level, const DoorWall& w, int i, bool player = false) {
    // Puts the racer at z -9.2, which is in front of the door only when the wall stands at the
    // default WALL_Z.
    Racer* r = level.racer({w.door_x(i), 0.0f, WALL_Z + IN_SENSOR}, player);
    r->set_physics_processing(false);
    return r;
}

// Casts a ray at height 1 m from 2 m in front of the wall to 2 m behind it, z -8 to -12. A hit on
// a post counts the same as one on a door, and an open door lets the ray through because its
// collision shape is off.
bool blocked(Level& level, float x) {
    const glm::vec3 from(x, 1.0f, WALL_Z + 2.0f);
    return level.stage.world.ray(from, from - glm::vec3(0.0f, 0.0f, 4.0f), LAYER_WORLD).has_value();
}

TEST(DoorWall, SetupMakesTheAskedNumberOfRealDoorsAndClampsTheRest) {
    struct Case {
        int asked;
        int real;
    };
    // The number asked for is clamped to 1 to 5: 0 and -4 become 1, so there is a way through, and
    // 9 becomes 5, the number of doors.
    const Case cases[] = {{1, 1}, {2, 2}, {0, 1}, {-4, 1}, {5, 5}, {9, 5}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.asked);
        Level level;
        DoorWall* w = wall(level, c.asked);
        EXPECT_EQ(w->real_count(), c.real);
        EXPECT_EQ(w->door_count(), 5u);
        for (int i = 0; i < DOORS; ++i) EXPECT_FALSE(w->is_open(i));
    }
}

TEST(DoorWall, SameSeedGivesTheSameRealDoorsAndColours) {
    bool some_seed_differs = false;
    // Levels a and b share a seed and must match door for door. Level c uses another seed and only
    // feeds the flag.
    for (uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        SCOPED_TRACE(seed);
        Level a;
        Level b;
        a.stage.rng.set_seed(seed);
        b.stage.rng.set_seed(seed);
        DoorWall* wa = wall(a, 2);
        DoorWall* wb = wall(b, 2);
        Level c;
        c.stage.rng.set_seed(seed + 100);
        DoorWall* wc = wall(c, 2);
        for (int i = 0; i < DOORS; ++i) {
            EXPECT_EQ(wa->is_real(i), wb->is_real(i));
            EXPECT_EQ(wa->doors[i].color, wb->doors[i].color);
            // The flag gathers over all six seeds because two different seeds may well agree:
            // there are only ten ways to pick two doors of five.
            some_seed_differs = some_seed_differs || wa->is_real(i) != wc->is_real(i);
        }
    }
    EXPECT_TRUE(some_seed_differs) << "the real doors are drawn, not fixed";
}

TEST(DoorWall, DoorsStandAcrossTheWallLeftToRight) {
    Level level;
    // The wall is shifted to x 2 so that world and local positions differ: door 0 has a local x of
    // -6.2, but door_x(0) must give -4.2.
    DoorWall* w = wall(level, 1, {2.0f, 0.0f, WALL_Z});
    const float xs[] = {-6.2f, -3.1f, 0.0f, 3.1f, 6.2f};
    for (int i = 0; i < DOORS; ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(w->door_x(i), 2.0f + xs[i], 1e-5f);
        EXPECT_NEAR(w->doors[i].x, xs[i], 1e-5f);
    }
    EXPECT_FLOAT_EQ(w->row_z(), WALL_Z);
    // Indices outside 0 to 4 get a harmless answer instead of reading past the doors.
    EXPECT_FLOAT_EQ(w->door_x(-1), 0.0f);
    EXPECT_FALSE(w->is_real(5));
    EXPECT_FALSE(w->is_open(99));
    EXPECT_FALSE(w->offers_is_gone());
    // The cast matters because a base class may sit at an offset inside the object, so the two
    // pointers are compared as the same type.
    EXPECT_EQ(DoorRow::of(w), static_cast<DoorRow*>(w));
}

TEST(DoorWall, EveryClosedDoorAndPostBlocksTheWay) {
    Level level;
    wall(level, 2);
    level.step();
    // The samples alternate between door centres (0, 3.1 and 6.2 to either side) and the posts
    // beside them (1.55, 4.65 and 7.75), so a gap at either would show.
    for (float x : {-7.75f, -6.2f, -4.65f, -3.1f, -1.55f, 0.0f, 1.55f, 3.1f, 4.65f, 6.2f, 7.75f}) {
        SCOPED_TRACE(x);
        EXPECT_TRUE(blocked(level, x));
    }
    EXPECT_FALSE(blocked(level, 8.3f)) << "the wall is 16 m wide";
}

TEST(DoorWall, FrameAndPanelsHaveMaterialsOfTheirOwn) {
    Level level;
    DoorWall* a = wall(level, 1);
    DoorWall* b = wall(level, 1, {0.0f, 0.0f, WALL_Z - 20.0f});
    ASSERT_NE(a->frame_mat(), nullptr);
    EXPECT_EQ(a->frame_mat()->albedo, FRAME_COLOR);
    a->frame_mat()->albedo = {0.2f, 0.3f, 0.4f, 1.0f};
    EXPECT_EQ(b->frame_mat()->albedo, FRAME_COLOR) << "recolouring one wall leaves the other";
    for (int i = 0; i < DOORS; ++i) {
        ASSERT_NE(a->doors[i].mat(), nullptr);
        // Each panel's material carries its own door's colour, which lets a single door flash
        // without tinting its neighbours or the frame.
        EXPECT_EQ(a->doors[i].mat()->albedo, a->doors[i].color);
        EXPECT_NE(a->doors[i].mat(), a->frame_mat());
    }
}

TEST(DoorWall, RunningIntoTheRealDoorOpensItAndLetsTheRacerThrough) {
    DoorBrain brain({0.0f, 1.0f});
    Level level;
    DoorWall* w = wall(level, 1);
    const int real = first_door(*w, true);
    // This racer is not frozen: it starts 3 m in front and has to reach the door on its own
    // movement, driven by the brain's stick. It is the player, which is why the door is expected
    // at 0 dB.
    Racer* r = level.racer({w->door_x(real), 0.0f, WALL_Z + 3.0f}, true);
    r->brain = &brain;
    level.stage.settle(*r);
    level.seconds(1.0);
    EXPECT_TRUE(w->is_open(real));
    ASSERT_EQ(level.stage.sound.count("door"), 1);
    // The recording may hold other sounds from the running racer, so only those named "door" are
    // checked.
    for (const auto& p : level.stage.sound.plays) {
        if (p.name == "door") {
            EXPECT_FLOAT_EQ(p.db, 0.0f);
        }
    }
    // The way is cleared by switching the shape off, not by the panel swinging aside.
    EXPECT_FALSE(w->doors[real].shape.get()->is_collision_enabled());
    EXPECT_NEAR(w->doors[real].pivot.get()->rotation().x, -0.5f * std::numbers::pi_v<float>, 1e-5f);
    level.seconds(1.0);
    EXPECT_LT(r->global_position().z, WALL_Z - 1.0f) << "the racer ran through";
    EXPECT_TRUE(brain.calls.empty());
}

TEST(DoorWall, OpenDoorSwingsOverTheOpenTime) {
    Level level;
    DoorWall* w = wall(level, 1);
    const int real = first_door(*w, true);
    frozen_at(level, *w, real);
    level.step();
    ASSERT_TRUE(w->is_open(real));
    const float quarter = 0.5f * std::numbers::pi_v<float>;
    EXPECT_NEAR(w->doors[real].pivot.get()->rotation().x, 0.0f, 1e-6f) << "the swing starts the step after";
    level.step(10);
    // The swing is linear over 0.35 s: ten steps are 0.167 s, or 0.476 of the quarter turn, about
    // -0.75 rad.
    EXPECT_NEAR(w->doors[real].pivot.get()->rotation().x, -(10.0f / 60.0f) / 0.35f * quarter, 1e-4f);
    level.seconds(0.3);
    // By now 28 steps, about 0.47 s, have passed, so this also checks that the angle stops exactly
    // at the quarter turn.
    EXPECT_FLOAT_EQ(w->doors[real].pivot.get()->rotation().x, -quarter);
    EXPECT_EQ(level.stage.sound.count("door"), 1);
}

TEST(DoorWall, OthersOpeningADoorIsQuieter) {
    Level level;
    DoorWall* w = wall(level, 1);
    frozen_at(level, *w, first_door(*w, true), false);
    level.step();
    ASSERT_EQ(level.stage.sound.count("door"), 1);
    EXPECT_FLOAT_EQ(level.stage.sound.plays.back().db, -10.0f);
}

TEST(DoorWall, FakeDoorThrowsTheRacerBackFlashesAndTellsItsBrain) {
    DoorBrain brain;
    Level level;
    DoorWall* w = wall(level, 1);
    const int fake = first_door(*w, false);
    Racer* r = frozen_at(level, *w, fake, true);
    r->brain = &brain;
    level.step();
    // The velocity is replaced as a whole. It can be compared exactly because the frozen racer's
    // own step adds no gravity or friction.
    EXPECT_EQ(r->velocity, BOUNCE);
    EXPECT_FALSE(w->is_open(fake));
    EXPECT_EQ(w->doors[fake].mat()->albedo, FLASH_COLOR);
    EXPECT_EQ(level.stage.sound.count("bonk"), 1);
    ASSERT_EQ(brain.calls.size(), 1u);
    EXPECT_EQ(brain.calls[0].row, w);
    EXPECT_EQ(brain.calls[0].i, fake);
    // The racer leaves the sensor so that it can't set off another bounce and flash while this
    // flash is being timed.
    r->set_global_position({50.0f, 0.0f, 40.0f});
    r->update_transform();
    // The two waits bracket the flash: still red 0.25 s after the hit, back to the door's colour
    // at 0.35 s.
    level.seconds(0.25);
    EXPECT_EQ(w->doors[fake].mat()->albedo, FLASH_COLOR);
    level.seconds(0.1);
    EXPECT_EQ(w->doors[fake].mat()->albedo, w->doors[fake].color);
    EXPECT_TRUE(blocked(level, w->door_x(fake)));
}

// The throw is the same as for the player; only the sound is kept for the player.
TEST(DoorWall, BotsBouncingOffAFakeDoorMakeNoBonk) {
    Level level;
    DoorWall* w = wall(level, 1);
    Racer* r = frozen_at(level, *w, first_door(*w, false), false);
    level.step();
    EXPECT_EQ(r->velocity, BOUNCE);
    EXPECT_EQ(level.stage.sound.count("bonk"), 0);
}

TEST(DoorWall, StunnedRacerOpensARealDoorButIsNotThrownByAFakeOne) {
    DoorBrain brain;
    Level level;
    DoorWall* w = wall(level, 1);
    const int real = first_door(*w, true);
    const int fake = first_door(*w, false);
    Racer* at_real = frozen_at(level, *w, real);
    Racer* at_fake = frozen_at(level, *w, fake);
    at_fake->brain = &brain;
    // A stun of 0.4 s far outlasts the single step below, so both racers are still stunned when
    // the wall looks at them.
    at_real->stun = 0.4f;
    at_fake->stun = 0.4f;
    level.step();
    EXPECT_TRUE(w->is_open(real));
    EXPECT_EQ(at_fake->velocity, glm::vec3(0.0f));
    EXPECT_TRUE(brain.calls.empty());
    EXPECT_EQ(w->doors[fake].mat()->albedo, w->doors[fake].color);
}

TEST(DoorWall, EveryUnstunnedRacerAtAFakeDoorBouncesInTheSameStep) {
    DoorBrain left;
    DoorBrain right;
    DoorBrain elsewhere;
    Level level;
    DoorWall* w = wall(level, 1);
    const int fake = first_door(*w, false);
    // The offsets of 0.7 m to either side fit two racers into one sensor, and the fourth stands at
    // z -10.8, so the sensor must reach behind the wall as well.
    Racer* a = level.racer({w->door_x(fake) - 0.7f, 0.0f, WALL_Z + IN_SENSOR});
    Racer* b = level.racer({w->door_x(fake) + 0.7f, 0.0f, WALL_Z + IN_SENSOR});
    Racer* c = level.racer({30.0f, 0.0f, 20.0f});
    door_test::PlainBrain plain;
    Racer* d = level.racer({w->door_x(fake), 0.0f, WALL_Z - IN_SENSOR});  // behind it, no door capability
    for (Racer* r : {a, b, c, d}) r->set_physics_processing(false);
    a->brain = &left;
    b->brain = &right;
    c->brain = &elsewhere;
    // PlainBrain does not override door_aware(), so the wall has to throw this racer without
    // having a brain to tell.
    d->brain = &plain;
    level.step();
    EXPECT_EQ(a->velocity, BOUNCE);
    EXPECT_EQ(b->velocity, BOUNCE);
    EXPECT_EQ(d->velocity, BOUNCE);
    EXPECT_EQ(left.calls.size(), 1u);
    EXPECT_EQ(right.calls.size(), 1u);
    // Only the brains of racers that were hit are told, unlike a shattering glass pane, which
    // every door-aware brain hears of.
    EXPECT_TRUE(elsewhere.calls.empty());
}

TEST(DoorWall, NetSetOpensTheSetDoorsAndNeverClosesOne) {
    Level level;
    DoorWall* w = wall(level, 2);
    w->net_client();
    // Door i is bit i, so 0b00101 is 5 and names doors 0 and 2. They open within the call, before
    // any step.
    w->net_set(0b00101);
    EXPECT_TRUE(w->is_open(0));
    EXPECT_FALSE(w->is_open(1));
    EXPECT_TRUE(w->is_open(2));
    EXPECT_FLOAT_EQ(w->net_get(), 5.0f);
    EXPECT_EQ(level.stage.sound.count("door"), 2);
    for (const auto& p : level.stage.sound.plays) EXPECT_FLOAT_EQ(p.db, -10.0f);
    // Bits only ever add: sending 0 keeps both doors open, and sending 5 again plays no further
    // sound.
    w->net_set(0.0f);
    EXPECT_FLOAT_EQ(w->net_get(), 5.0f) << "a clear bit closes nothing";
    w->net_set(5.0f);
    EXPECT_EQ(level.stage.sound.count("door"), 2) << "an open door is not opened again";
    level.seconds(0.5);
    EXPECT_FLOAT_EQ(w->doors[0].pivot.get()->rotation().x, -0.5f * std::numbers::pi_v<float>)
        << "the client's step swings what a snapshot opened";
    EXPECT_FALSE(blocked(level, w->door_x(0)));
    EXPECT_TRUE(blocked(level, w->door_x(1)));
}

TEST(DoorWall, OnAClientRacersOnNoLayerOpenAndBounceNothing) {
    DoorBrain brain;
    Level level;
    DoorWall* w = wall(level, 1);
    w->net_client();
    Racer* at_real = frozen_at(level, *w, first_door(*w, true));
    Racer* at_fake = frozen_at(level, *w, first_door(*w, false));
    at_fake->brain = &brain;
    // Layer 0 hides the racers from the sensors, so even a real door with a racer in front of it
    // stays closed.
    at_real->set_collision_layer(0);
    at_fake->set_collision_layer(0);
    level.step(5);
    EXPECT_FLOAT_EQ(w->net_get(), 0.0f);
    EXPECT_EQ(at_fake->velocity, glm::vec3(0.0f));
    EXPECT_TRUE(brain.calls.empty());
}

TEST(DoorWall, NonRacerBodiesInASensorAreIgnored) {
    Level level;
    // All five doors are real, so door 0 would open for anything accepted as a racer. The crate is
    // on the racers' layer and passes the layer filter, which leaves its type as the reason to
    // ignore it.
    DoorWall* w = wall(level, 5);
    auto* box = level.stage.tree.root().make_child<StaticBody>(level.stage.world, "crate");
    box->set_collision_layer(LAYER_RACERS);
    box->set_position({w->door_x(0), 1.0f, WALL_Z + IN_SENSOR});
    box->add_box(glm::vec3(0.3f));
    level.step(3);
    EXPECT_FALSE(w->is_open(0));
}

}  // namespace
