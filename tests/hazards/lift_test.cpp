/*
 * Drives a lift through simulated time and checks its height, its timers and its effect on the
 * racers on it. A scene puts a plate and a lift in one level; a racer placed on the plate calls
 * the lift, and stepping the level moves everything on. The expected heights depend on how many
 * steps have run before each check, so adding or dropping a step shifts them. A client lift is the
 * exception: its height comes from net_set().
 */
#include "hazards/lift.h"

#include <algorithm>
#include <cmath>

#include <gtest/gtest.h>

#include "hazards/hazard_test_level.h"
#include "hazards/plate.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

constexpr glm::vec3 LIFT_AT{0.0f, 0.0f, -8.0f};
constexpr glm::vec3 PLATE_AT{6.0f, 0.0f, 0.0f};
constexpr glm::vec4 COLOR{0.5f, 0.6f, 0.7f, 1.0f};
constexpr glm::vec3 SIZE{3.6f, 0.5f, 3.6f};  // the default platform
// 5 m at 2.2 m/s takes about 2.27 s. Tests add a little to this, so that rounding to whole steps
// can't leave the lift short of its end.
constexpr float RIDE = 5.0f / 2.2f;         // bottom to top, s

// Without a plate, setup() gets a null pointer, which leaves the idle timer as the lift's one
// cause to move. The scene deletes none of its pointers, and presser stays null until press() has
// run, so release() needs press() first.
struct Scene {
    explicit Scene(bool with_plate = true) {
        if (with_plate) {
            plate = level.add<Plate>(PLATE_AT);
            plate->setup();
        }
        // Raised on a pit floor so that it starts level with the floor around it.
        lift = level.add<Lift>(LIFT_AT);
        lift->setup(plate, 0.0f, 5.0f, SIZE, COLOR);
    }
    Racer* press() {
        presser = level.racer(PLATE_AT);
        // With its own physics off, the racer stays on the plate until release() moves it.
        presser->set_physics_processing(false);
        return presser;
    }
    void release() {
        presser->set_global_position({40.0f, 0.0f, 40.0f});
        presser->update_transform();
    }
    Level level;
    Plate* plate = nullptr;
    Lift* lift = nullptr;
    Racer* presser = nullptr;
};

TEST(Lift, RisesWhilePressedAndLingersAfterRelease) {
    Scene s;
    s.press();
    s.level.step();
    EXPECT_TRUE(s.lift->going_up());
    EXPECT_NEAR(s.lift->h, 2.2f * DT, 1e-5f);
    EXPECT_NEAR(s.lift->position().y, 2.2f * DT, 1e-5f);
    s.level.seconds(1.0);
    s.release();
    s.level.step();
    const float at_release = s.lift->h;
    // The lift climbs 1.1 * 2.2 = 2.42 m more after the release and still ends below the 5 m top,
    // so the limit at the top can't disturb this check.
    s.level.seconds(1.1);
    EXPECT_TRUE(s.lift->going_up()) << "lingers 1.2 s";
    EXPECT_GT(s.lift->h, at_release + 2.0f);
    s.level.seconds(0.15);
    EXPECT_FALSE(s.lift->going_up());
    const float top = s.lift->h;
    s.level.step();
    EXPECT_NEAR(top - s.lift->h, 2.2f * DT, 1e-5f);
    s.level.seconds(3.0);
    EXPECT_FLOAT_EQ(s.lift->h, 0.0f);
}

TEST(Lift, StopsAtTheTopWhileCalled) {
    Scene s;
    s.press();
    s.level.seconds(RIDE + 0.5);
    EXPECT_FLOAT_EQ(s.lift->h, 5.0f);
    EXPECT_TRUE(s.lift->at_top());
    EXPECT_FLOAT_EQ(s.lift->net_get(), 5.0f);
}

TEST(Lift, AnIdleLiftRidesUpByItselfWaitsAtTheTopAndComesDown) {
    Scene s(false);
    // The idle ride starts between 17.9 s and 18.1 s. The climb of 2.27 s brings it to the top at
    // about 20.3 s, and the wait of 4 s ends near 24.3 s; the checks at about 24.0 s and 24.6 s
    // lie on either side of that.
    s.level.seconds(17.9);
    EXPECT_FLOAT_EQ(s.lift->h, 0.0f);
    EXPECT_GT(s.lift->idle(), 17.8f);
    s.level.seconds(0.2);
    EXPECT_TRUE(s.lift->going_up());
    EXPECT_GT(s.lift->h, 0.0f);
    EXPECT_FLOAT_EQ(s.lift->idle(), 0.0f);
    s.level.seconds(RIDE + 0.1);
    EXPECT_TRUE(s.lift->at_top());
    s.level.seconds(3.5);
    EXPECT_TRUE(s.lift->at_top()) << "waits 4 s at the top";
    EXPECT_TRUE(s.lift->going_up());
    s.level.seconds(0.6);
    EXPECT_FALSE(s.lift->going_up());
    EXPECT_LT(s.lift->h, 5.0f);
    s.level.seconds(RIDE + 0.1);
    EXPECT_FLOAT_EQ(s.lift->h, 0.0f);
}

TEST(Lift, PressingThePlateResetsTheIdleTime) {
    Scene s;
    s.level.seconds(10.0);
    EXPECT_GT(s.lift->idle(), 9.9f);
    s.press();
    s.level.step();
    EXPECT_FLOAT_EQ(s.lift->idle(), 0.0f);
}

TEST(Lift, ARacerStandingOnItRidesAlongWithoutSinking) {
    Scene s;
    Racer* rider = s.level.racer(LIFT_AT + glm::vec3(0.0f, 0.05f, 0.0f));
    s.level.stage.settle(*rider);
    const float rest = rider->global_position().y;
    s.press();
    float lowest_gap = 1.0f;
    for (int i = 0; i < static_cast<int>((RIDE + 0.3f) / DT); ++i) {
        s.level.step();
        // The racer's height over the platform less the same height at rest: 0 means it keeps its
        // place, a negative value means it has sunk in.
        lowest_gap = std::min(lowest_gap, rider->global_position().y - s.lift->position().y - rest);
        ASSERT_GE(rider->velocity.y, -1.0f) << "step " << i;
    }
    EXPECT_FLOAT_EQ(s.lift->h, 5.0f);
    EXPECT_GT(lowest_gap, -0.05f) << "never sinks into the platform";
    EXPECT_NEAR(rider->global_position().y, 5.0f + rest, 0.05f);
    EXPECT_TRUE(rider->is_on_floor());
}

TEST(Lift, MovesWhatStandsInItsSensorAndStopsItsFallWhileRising) {
    Scene s;
    Racer* r = s.level.racer(LIFT_AT + glm::vec3(1.0f, 0.3f, 0.5f));
    // Its velocity can't move it now, so a change of height comes from the lift.
    r->set_physics_processing(false);
    r->velocity = {1.0f, -3.0f, 0.0f};
    s.press();
    s.level.step();
    const float dy = 2.2f * static_cast<float>(DT);
    EXPECT_NEAR(r->global_position().y, 0.3f + dy, 1e-5f);
    EXPECT_EQ(r->velocity, glm::vec3(1.0f, 0.0f, 0.0f));
    s.level.seconds(1.0);
    s.release();
    s.level.seconds(1.3);
    ASSERT_FALSE(s.lift->going_up());
    const float before = r->global_position().y;
    r->velocity.y = -3.0f;
    s.level.step();
    EXPECT_NEAR(r->global_position().y, before - dy, 1e-5f) << "and down with it";
    EXPECT_FLOAT_EQ(r->velocity.y, -3.0f) << "only a rising lift stops a fall";
    // 3 m from the centre is beyond the platform's half width of 1.8 m.
    Racer* outside = s.level.racer(LIFT_AT + glm::vec3(3.0f, 0.0f, 0.0f));
    outside->set_physics_processing(false);
    s.level.step();
    EXPECT_FLOAT_EQ(outside->global_position().y, 0.0f);
}

TEST(Lift, BadSetupValuesAreReplaced) {
    struct Case {
        const char* what;
        float y0;
        float y1;
        glm::vec3 size;
        float want_y0;
        float want_y1;
        glm::vec3 want_size;
    };
    // A top under the bottom is raised to the bottom, a NaN bottom becomes 0, and one flat side
    // replaces the whole size, not just that side.
    const Case cases[] = {
        {"top under bottom", 2.0f, 1.0f, SIZE, 2.0f, 2.0f, SIZE},
        {"bottom not a number", std::nanf(""), 4.0f, SIZE, 0.0f, 4.0f, SIZE},
        {"flat size", 0.0f, 5.0f, {3.0f, 0.0f, 3.0f}, 0.0f, 5.0f, SIZE},
        {"fine", 1.0f, 6.0f, {2.0f, 0.4f, 2.0f}, 1.0f, 6.0f, {2.0f, 0.4f, 2.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        Lift* l = level.add<Lift>();
        l->setup(nullptr, c.y0, c.y1, c.size, COLOR);
        EXPECT_FLOAT_EQ(l->y0, c.want_y0);
        EXPECT_FLOAT_EQ(l->y1, c.want_y1);
        EXPECT_EQ(l->size, c.want_size);
        EXPECT_FLOAT_EQ(l->position().y, c.want_y0);
        level.seconds(0.5);
    }
}

TEST(Lift, OnAClientOnlyTheSnapshotMovesIt) {
    Scene s;
    s.lift->net_client();
    s.press();
    // With its plate pressed, a lift that moved itself would be at about 2.2 m by now.
    s.level.seconds(1.0);
    EXPECT_FLOAT_EQ(s.lift->h, 0.0f);
    s.lift->net_set(3.25f);
    EXPECT_FLOAT_EQ(s.lift->h, 3.25f);
    EXPECT_FLOAT_EQ(s.lift->position().y, 3.25f);
    EXPECT_FLOAT_EQ(s.lift->position().x, LIFT_AT.x);
}

}  // namespace
