/*
 * Checks a gate that stops standing racers and lets crouching ones under, and the query that tells
 * whether a racer is in front of it. The query is tested by placing racers at offsets from the
 * gate, the passage by walking a racer into it.
 */
#include "hazards/low_gate.h"

#include <numbers>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::Level;

TEST(LowGate, StripeCountFollowsTheWidth) {
    struct Case {
        float w;
        int stripes;
    };
    // The counts fit one stripe per 0.8 m, rounded, and no fewer than 4: 14 / 0.8 = 17.5 gives 18,
    // while 2 / 0.8 = 2.5 is lifted to 4.
    const Case cases[] = {{8.0f, 10}, {2.0f, 4}, {4.0f, 5}, {14.0f, 18}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.w);
        EXPECT_EQ(LowGate::stripe_count(c.w), c.stripes);
    }
}

TEST(LowGate, IsAheadOfOnlyInFrontOfTheOpening) {
    struct Case {
        const char* what;
        glm::vec3 pos;
        bool expected;
    };
    const Case cases[] = {
        {"in front", {0.0f, 0.0f, 2.0f}, true},
        {"just past", {0.0f, 0.0f, -0.5f}, true},
        {"more than 0.6 m past", {0.0f, 0.0f, -0.7f}, false},
        {"at the side margin", {4.5f, 0.0f, 1.0f}, true},
        {"beyond the side margin", {4.7f, 0.0f, 1.0f}, false},
        {"farther than asked", {0.0f, 0.0f, 3.5f}, false},
    };
    Level level;
    LowGate* gate = level.add<LowGate>({0.0f, 0.0f, -10.0f});
    gate->setup(8.0f, 0.0f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Offsets are measured from the gate at z = -10. Half the width is 4 m, so x = 4.5 is
        // inside the side margin and 4.7 is outside it.
        Racer* r = level.racer(c.pos + glm::vec3(0.0f, 0.0f, -10.0f));
        EXPECT_EQ(gate->is_ahead_of(*r, 3.0f), c.expected);
        r->queue_free();
        level.step();
    }
}

TEST(LowGate, TurnedGateMeasuresInItsOwnFrameAndJoinsItsGroup) {
    Level level;
    LowGate* gate = level.add<LowGate>();
    gate->setup(6.0f, std::numbers::pi_v<float> / 2.0f);  // its +z side faces world +x
    Racer* r = level.racer({2.0f, 0.0f, 0.0f});
    EXPECT_TRUE(gate->is_ahead_of(*r, 3.0f));
    // This is the check that proves the turn: in an unturned frame the racer would be level with
    // the opening, 2 m to the side and within the half width of 3 m, and would count as ahead here
    // too.
    EXPECT_FALSE(gate->is_ahead_of(*r, 1.5f));
    const auto group = level.stage.tree.nodes_in_group(LowGate::GROUP);
    ASSERT_EQ(group.size(), 1u);
    EXPECT_EQ(group[0], gate);
}

TEST(LowGate, StopsAStandingRacerAndLetsACrouchingOnePass) {
    for (bool crouch : {false, true}) {
        SCOPED_TRACE(crouch ? "crouching" : "standing");
        Level level;
        LowGate* gate = level.add<LowGate>({0.0f, 0.0f, -3.0f});
        gate->setup(8.0f, 0.0f);
        Racer* r = level.racer({0.0f, 0.0f, 0.0f});
        level.step(10);
        r->can_control = true;
        for (int i = 0; i < 120; ++i) {
            r->move_input = {0.0f, 1.0f};  // toward -z
            r->want_crouch = crouch;
            level.step();
        }
        // z = -4 is 1 m beyond the gate, so the racer must have gone right through to count as
        // passed.
        EXPECT_EQ(r->global_position().z < -4.0f, crouch);
    }
}

}  // namespace
