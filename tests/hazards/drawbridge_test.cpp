/*
 * Tests a bridge that lowers while a plate is pressed, rises again some time after release, and
 * also lowers by itself in a window at the end of each cycle. Scene builds the plate first because
 * the bridge's setup() takes a pointer to it, and press() and release() move a frozen racer on and
 * off that plate. The tests then let time pass and compare the angle, in radians with 0 as flat,
 * with the expected moment. On a client the plate has no effect and net_set() sets the angle
 * directly.
 */
#include "hazards/drawbridge.h"

#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/static_body.h"
#include "hazards/hazard_test_level.h"
#include "hazards/plate.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

constexpr glm::vec3 HINGE{0.0f, 2.0f, -10.0f};
constexpr glm::vec3 PLATE_AT{5.0f, 0.0f, 0.0f};
constexpr glm::vec4 WOOD{0.6f, 0.45f, 0.3f, 1.0f};
constexpr glm::vec4 RAIL{0.3f, 0.3f, 0.35f, 1.0f};

struct Scene {
    Scene() {
        plate = level.add<Plate>(PLATE_AT);
        plate->setup();
        bridge = level.add<DrawBridge>(HINGE);
        bridge->setup(plate, 9.0f, 3.0f, WOOD, RAIL);
    }
    void press() {
        presser = level.racer(PLATE_AT);
        presser->set_physics_processing(false);
    }
    void release() {
        presser->set_global_position({40.0f, 0.0f, 40.0f});
        presser->update_transform();
    }
    // The deck's top under the middle of the span, when it is there.
    bool deck_at_mid() {
        // Looks straight down at the middle of the 9 m span, from 1 m above the hinge to 1 m
        // below. The hit must lie within 5 cm of hinge height, so a tilted deck or ground further
        // down does not count.
        const glm::vec3 from = HINGE + glm::vec3(0.0f, 1.0f, -4.5f);
        auto hit = level.stage.world.ray(from, from - glm::vec3(0.0f, 2.0f, 0.0f), LAYER_WORLD);
        return hit && std::abs(hit->point.y - HINGE.y) < 0.05f;
    }
    Level level;
    Plate* plate = nullptr;
    DrawBridge* bridge = nullptr;
    Racer* presser = nullptr;
};

TEST(DrawBridge, StartsRaisedWithTheFarEndUp) {
    Scene s;
    EXPECT_FLOAT_EQ(s.bridge->angle, 1.35f);
    EXPECT_FALSE(s.bridge->is_down());
    EXPECT_FLOAT_EQ(s.bridge->pivot.get()->rotation().x, 1.35f);
    // The deck runs from the hinge toward -z. Raised to 1.35 rad, its far end is 9 * sin(1.35),
    // about 8.8 m, above the hinge.
    const glm::vec3 far_end = glm::vec3(s.bridge->pivot.get()->global_transform() * glm::vec4(0, 0, -9.0f, 1.0f));
    EXPECT_GT(far_end.y, HINGE.y + 8.0f);
    s.level.step();
    EXPECT_FALSE(s.deck_at_mid());
}

TEST(DrawBridge, LowersFlatInAboutPointEightFourSecondsOncePressed) {
    Scene s;
    s.press();
    s.level.step();
    // The deck turns at 1.6 rad/s, so the full 1.35 rad takes about 0.84 s.
    EXPECT_NEAR(s.bridge->angle, 1.35f - 1.6f * DT, 1e-5f);
    s.level.seconds(0.7);
    EXPECT_FALSE(s.bridge->is_down());
    s.level.seconds(0.1);  // 0.82 s
    // At 0.82 s the angle is still about 0.04 rad, so is_down() has to accept a nearly flat deck.
    // The exact 0 comes only later.
    EXPECT_TRUE(s.bridge->is_down());
    s.level.seconds(0.05);
    EXPECT_FLOAT_EQ(s.bridge->angle, 0.0f);
    s.level.step();
    EXPECT_TRUE(s.deck_at_mid()) << "flat, the deck carries racers";
}

TEST(DrawBridge, StartsRisingOneAndAHalfSecondsAfterRelease) {
    Scene s;
    s.press();
    s.level.seconds(1.0);
    ASSERT_FLOAT_EQ(s.bridge->angle, 0.0f);
    s.release();
    // This step lets the plate notice that the racer is gone before the wait is timed.
    s.level.step();
    s.level.seconds(1.4);
    EXPECT_FLOAT_EQ(s.bridge->angle, 0.0f);
    s.level.seconds(0.2);
    EXPECT_GT(s.bridge->angle, 0.0f);
    s.level.seconds(1.0);
    EXPECT_FLOAT_EQ(s.bridge->angle, 1.35f);
}

TEST(DrawBridge, LowersByItselfInTheLastSecondsOfEveryCycle) {
    Scene s;
    // The checks bracket each change: lowering starts between 17.4 and 17.6 s, rising between 21.9
    // and 22.1 s, and the next lowering between 39.3 and 39.7 s, which fits a 22 s cycle.
    s.level.seconds(17.4);
    EXPECT_FLOAT_EQ(s.bridge->angle, 1.35f);
    s.level.seconds(0.2);
    EXPECT_LT(s.bridge->angle, 1.35f);
    s.level.seconds(1.0);
    EXPECT_TRUE(s.bridge->is_down());
    s.level.seconds(3.3);  // 21.9 s
    EXPECT_FLOAT_EQ(s.bridge->angle, 0.0f);
    s.level.seconds(0.2);
    EXPECT_GT(s.bridge->angle, 0.0f);
    s.level.seconds(17.2);  // 39.3 s
    EXPECT_FLOAT_EQ(s.bridge->angle, 1.35f);
    s.level.seconds(0.4);
    EXPECT_LT(s.bridge->angle, 1.35f);
}

TEST(DrawBridge, PlanksFollowTheLength) {
    const struct {
        float length;
        int planks;
    } cases[] = {{9.0f, 7}, {1.0f, 0}, {1.2f, 1}, {12.5f, 10}, {-3.0f, 0}, {std::nanf(""), 0}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.length);
        EXPECT_EQ(DrawBridge::plank_count(c.length), c.planks);
    }
}

TEST(DrawBridge, BadSizeFallsBackToTheDefaults) {
    Level level;
    DrawBridge* b = level.add<DrawBridge>();
    // A null plate is allowed: the bridge then moves by its cycle alone. Each bad size is replaced
    // by its default.
    b->setup(nullptr, -1.0f, std::nanf(""), WOOD, RAIL);
    EXPECT_FLOAT_EQ(b->length, 9.0f);
    EXPECT_FLOAT_EQ(b->width, 3.0f);
    level.seconds(1.0);
    EXPECT_FLOAT_EQ(b->angle, 1.35f) << "no plate, nothing lowers it before the window";
}

TEST(DrawBridge, OnAClientOnlyTheSnapshotTurnsIt) {
    Scene s;
    s.bridge->net_client();
    s.press();
    s.level.seconds(1.0);
    EXPECT_FLOAT_EQ(s.bridge->angle, 1.35f);
    s.bridge->net_set(0.5f);
    // No step runs between net_set() and these checks, so the call itself must turn the pivot as
    // well as store the angle.
    EXPECT_FLOAT_EQ(s.bridge->angle, 0.5f);
    EXPECT_FLOAT_EQ(s.bridge->pivot.get()->rotation().x, 0.5f);
    EXPECT_FLOAT_EQ(s.bridge->net_get(), 0.5f);
}

}  // namespace
