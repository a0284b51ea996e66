/*
 * Checks a gate that sinks into the floor while all its plates are pressed, stays down for a hold
 * time and also opens by itself late in each cycle. A scene sets up a row of plates and one door
 * linked to them; racers placed on the plates press them, and stepping the level moves the gate.
 * The distance sunk is the main thing read, along with a ray that tells whether the way is really
 * shut. On a client that distance comes from net_set().
 */
#include "hazards/plate_door.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/static_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"
#include "hazards/plate.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

constexpr float DOOR_Z = -12.0f;
constexpr glm::vec4 GATE_COLOR{0.6f, 0.4f, 0.9f, 1.0f};

struct Scene {
    explicit Scene(int n_plates) {
        for (int i = 0; i < n_plates; ++i) {
            // Plates stand 6 m apart from x = -6, so a racer on one doesn't press its neighbour.
            Plate* p = level.add<Plate>({-6.0f + 6.0f * static_cast<float>(i), 0.0f, 0.0f});
            p->setup();
            plates.push_back(p);
        }
        door = level.add<PlateDoor>({0.0f, 0.0f, DOOR_Z});
        door->setup(plates, 4.0f, 3.0f, GATE_COLOR);
    }
    // A racer standing still on plate i.
    Racer* stand(int i) {
        Racer* r = level.racer(plates[static_cast<size_t>(i)]->global_position());
        r->set_physics_processing(false);
        return r;
    }
    static void leave(Racer& r) {
        r.set_global_position({40.0f, 0.0f, 40.0f});
        r.update_transform();
    }
    bool blocked() {
        // The ray runs at a height of 1 m from 2 m before the door to 2 m behind it, so a closed
        // gate must cross it.
        const glm::vec3 from(0.0f, 1.0f, DOOR_Z + 2.0f);
        return level.stage.world.ray(from, from - glm::vec3(0.0f, 0.0f, 4.0f), LAYER_WORLD).has_value();
    }
    Level level;
    std::vector<Plate*> plates;
    PlateDoor* door = nullptr;
};

TEST(PlateDoor, OpensOnlyWhileEveryPlateIsPressed) {
    Scene s(3);
    Racer* a = s.stand(0);
    s.stand(1);
    s.level.seconds(2.0);
    // Despite its name, both() takes in every plate: two of three are pressed here and it is still
    // false.
    EXPECT_FALSE(s.door->both());
    EXPECT_FLOAT_EQ(s.door->down, 0.0f);
    EXPECT_TRUE(s.blocked());
    s.stand(2);
    s.level.step();
    EXPECT_TRUE(s.door->both());
    EXPECT_NEAR(s.door->down, 5.0f * DT, 1e-5f) << "sinks at 5 m/s from the step all three are pressed";
    // The full way of 3.1 m at 5 m/s takes 0.62 s, so 0.7 s is enough to reach the end.
    s.level.seconds(0.7);
    EXPECT_FLOAT_EQ(s.door->down, 3.1f);
    EXPECT_TRUE(s.door->is_open());
    EXPECT_FLOAT_EQ(s.door->gate.get()->position().y, -3.1f);
    s.level.step();
    EXPECT_FALSE(s.blocked()) << "open, the gate's top is under the floor";
    Scene::leave(*a);
    s.level.step();
    EXPECT_FALSE(s.door->both());
}

TEST(PlateDoor, StaysOpenForTheHoldTimeAfterReleaseThenCloses) {
    Scene s(1);
    Racer* r = s.stand(0);
    s.level.seconds(1.0);
    ASSERT_FLOAT_EQ(s.door->down, 3.1f);
    Scene::leave(*r);
    s.level.step();  // the plate sees nobody from here
    // The hold runs out between 2.4 s and 2.6 s after the plate is released; the checks lie on
    // either side of that.
    s.level.seconds(2.4);
    EXPECT_FLOAT_EQ(s.door->down, 3.1f);
    EXPECT_GT(s.door->hold(), 0.0f);
    s.level.seconds(0.2);
    EXPECT_LT(s.door->down, 3.1f);
    const float before = s.door->down;
    s.level.step();
    EXPECT_NEAR(before - s.door->down, 5.0f * DT, 1e-5f);
    s.level.seconds(0.7);
    EXPECT_FLOAT_EQ(s.door->down, 0.0f);
    EXPECT_FALSE(s.door->is_open());
}

TEST(PlateDoor, OpensByItselfInTheLastSecondsOfEveryCycle) {
    // It needs plates that nobody presses, since a door without plates would be open from the
    // start.
    Scene s(2);
    s.level.seconds(18.4);
    EXPECT_FLOAT_EQ(s.door->down, 0.0f);
    s.level.seconds(0.2);
    EXPECT_GT(s.door->down, 0.0f);
    s.level.seconds(1.0);
    EXPECT_TRUE(s.door->is_open());
    s.level.seconds(2.3);  // 21.9 s
    EXPECT_FLOAT_EQ(s.door->down, 3.1f);
    s.level.seconds(0.3);  // the next cycle has begun
    // The gate is already rising 0.2 s into the new cycle, so the hold that follows a released
    // plate is not added to the timed opening.
    EXPECT_LT(s.door->down, 3.1f);
    s.level.seconds(1.0);
    EXPECT_FLOAT_EQ(s.door->down, 0.0f);
    s.level.seconds(17.2);  // 40.4 s, just before the second window
    EXPECT_FLOAT_EQ(s.door->down, 0.0f);
    s.level.seconds(0.5);
    EXPECT_GT(s.door->down, 0.0f);
}

TEST(PlateDoor, WithoutPlatesItCountsAsAlwaysPressed) {
    Scene s(0);
    EXPECT_TRUE(s.door->both());
    s.level.seconds(1.0);
    EXPECT_TRUE(s.door->is_open());
}

TEST(PlateDoor, BulbsShowTheFirstTwoPlates) {
    // Three plates but two bulbs. Pressing the middle plate must light the second bulb and leave
    // the first dark.
    Scene s(3);
    s.stand(1);
    s.level.step();
    // The step lets the plate notice the racer; the frame then recolours the bulbs.
    s.level.frame();
    ASSERT_NE(s.door->bulbs[0].get(), nullptr);
    EXPECT_EQ(s.door->bulbs[0].get()->own_material().albedo, glm::vec4(0.35f, 0.1f, 0.1f, 1.0f));
    EXPECT_EQ(s.door->bulbs[1].get()->own_material().albedo, glm::vec4(0.3f, 1.0f, 0.4f, 1.0f));
    // With one shared material, lighting one bulb would light the other too.
    EXPECT_NE(s.door->bulbs[0].get()->material(), s.door->bulbs[1].get()->material());
    const MeshInstance* b = s.door->bulbs[1].get();
    EXPECT_FLOAT_EQ(b->position().x, 1.0f);
    EXPECT_FLOAT_EQ(b->position().y, 2.1f);
}

TEST(PlateDoor, BadSizeFallsBackToTheDefaults) {
    Level level;
    PlateDoor* d = level.add<PlateDoor>();
    std::array<Plate*, 1> none{nullptr};
    d->setup(none, std::nanf(""), -2.0f, GATE_COLOR);
    EXPECT_FLOAT_EQ(d->width, 4.0f);
    EXPECT_FLOAT_EQ(d->height, 3.0f);
    EXPECT_TRUE(d->plates.empty()) << "a missing plate is left out";
}

TEST(PlateDoor, OnAClientOnlyTheSnapshotMovesTheGate) {
    // A door without plates opens at once on a host, so staying shut for 1 s shows that the client
    // doesn't move the gate itself.
    Scene s(0);
    s.door->net_client();
    s.level.seconds(1.0);
    EXPECT_FLOAT_EQ(s.door->down, 0.0f);
    s.door->net_set(1.5f);
    EXPECT_FLOAT_EQ(s.door->down, 1.5f);
    EXPECT_FLOAT_EQ(s.door->gate.get()->position().y, -1.5f);
    EXPECT_FLOAT_EQ(s.door->net_get(), 1.5f);
}

}  // namespace

TEST(PlateDoor, BulbsStandStillInATreeThatDrawsNothing) {
    for (const bool draws_nothing : {false, true}) {
        Scene s(3);
        s.level.stage.tree.set_draws_nothing(draws_nothing);
        // Read before the plate is pressed: in a tree that draws the colour must change
        // afterwards, in the other it must stay exactly as it was.
        const glm::vec4 before = s.door->bulbs[1].get()->own_material().albedo;
        s.stand(1);
        s.level.step();
        s.level.frame();
        EXPECT_EQ(s.door->bulbs[1].get()->own_material().albedo == before, draws_nothing) << draws_nothing;
    }
}
