/*
 * Checks a belt that carries grounded racers along world +z and shows its motion with bars that
 * wrap from one end to the other. The push is read in two ways: as distance covered by a racer
 * running its own physics, and as ext_vel on one whose step is off. The bars are followed over
 * level time by their local z, which must stay within half the belt's length of its middle.
 */
#include "hazards/conveyor.h"

#include <limits>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::Level;

TEST(Conveyor, PushesAStandingRacerAlongPlusZByItsSpeed) {
    Level level;
    Conveyor* belt = level.add<Conveyor>({0.0f, 0.0f, -5.0f});
    belt->setup(5.0f, 16.0f, 3.0f);
    Racer* r = level.racer({0.0f, 0.0f, -8.0f});
    // Lets the racer settle on the floor before z0 is taken, since the belt does not push it in
    // the air. The belt covers z from -13 to 3, so the racer is still on it after 3 m more.
    level.step(10);
    const float z0 = r->global_position().z;
    level.seconds(1.0);
    EXPECT_NEAR(r->global_position().z - z0, 3.0f, 0.15f);
}

TEST(Conveyor, RacerInTheAirIsNotPushed) {
    Level level;
    Conveyor* belt = level.add<Conveyor>();
    belt->setup(5.0f, 16.0f, 3.0f);
    Racer* r = level.racer({0.0f, 0.5f, 0.0f});
    r->set_physics_processing(false);  // holds the floor flag and the push where the belt left them
    r->set_mirrored_floor(false);
    level.step();
    EXPECT_EQ(r->ext_vel, glm::vec3(0.0f));
    r->set_mirrored_floor(true);
    level.step();
    EXPECT_EQ(r->ext_vel, glm::vec3(0.0f, 0.0f, 3.0f));
}

TEST(Conveyor, PushesAlongWorldPlusZWhateverItsOwnTurn) {
    for (float yaw : {0.0f, 0.6f, std::numbers::pi_v<float> / 2.0f, std::numbers::pi_v<float>}) {
        SCOPED_TRACE(yaw);
        Level level;
        Conveyor* belt = level.add<Conveyor>();
        belt->set_rotation({0.0f, yaw, 0.0f});
        // Square and centred on the racer, so the racer is over the belt at any yaw.
        belt->setup(5.0f, 5.0f, 3.0f);
        Racer* r = level.racer({0.0f, 0.0f, 0.0f});
        r->set_physics_processing(false);
        r->set_mirrored_floor(true);
        level.step();
        EXPECT_EQ(r->ext_vel, glm::vec3(0.0f, 0.0f, 3.0f));
    }
}

TEST(Conveyor, BarsRunTowardPlusZAndWrapAround) {
    Level level;
    Conveyor* belt = level.add<Conveyor>();
    belt->setup(5.0f, 16.0f, 6.0f);
    ASSERT_EQ(belt->bars.size(), 8u);
    MeshInstance* last = belt->bars.back().get();
    EXPECT_FLOAT_EQ(last->position().z, 7.0f);
    EXPECT_EQ(last->material()->albedo, glm::vec4(1.0f, 0.85f, 0.25f, 1.0f)) << "fast belts have yellow bars";
    // That is 0.25 s at 6 m/s. The last bar would reach 8.5, past the end at 8, so it comes back
    // one length of 16, to -7.5.
    level.seconds(1.0 / 6.0 * 1.5);  // 1.5 m on
    EXPECT_NEAR(last->position().z, 7.0f + 1.5f - 16.0f, 1e-3f);
}

TEST(Conveyor, BarsOfABackwardBeltStayOnTheBelt) {
    Level level;
    Conveyor* belt = level.add<Conveyor>();
    belt->setup(5.0f, 16.0f, -6.0f);
    // The bar at 7 goes to -23 and has to be brought back to -7. In C++ a remainder keeps the sign
    // of the dividend, so a wrap made for forward travel alone would leave bars behind the -8 end.
    level.seconds(5.0);  // 30 m back: almost two lengths
    for (const auto& ref : belt->bars) {
        const float z = ref.get()->position().z;
        EXPECT_GE(z, -8.0f);
        EXPECT_LE(z, 8.0f);
    }
}

TEST(Conveyor, BadSizesAreReplaced) {
    Level level;
    Conveyor* belt = level.add<Conveyor>();
    belt->setup(-1.0f, std::numeric_limits<float>::quiet_NaN(), 2.0f);
    EXPECT_FLOAT_EQ(belt->width, 5.0f);
    EXPECT_FLOAT_EQ(belt->length, 16.0f);
    // The count follows from the replaced length, 16 / 2, so the bad value must be put right
    // before the bars are built.
    EXPECT_EQ(belt->bars.size(), 8u);
}

}  // namespace
