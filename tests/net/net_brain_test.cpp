/*
 * Runs a NetBrain step by step without a network. input() writes a peer's record into the table
 * the brain reads, and step() updates the brain and counts the wishes it raised. Jump, dive and
 * push travel as running counts, so a press is a change of the count and not a flag. The brain
 * takes the counts it finds when it is made as its starting point, so a press has to be written
 * after make() to fire.
 */
#include "net/net_brain.h"

#include <gtest/gtest.h>

#include "round/racer_test_fixture.h"

using racer_test::DT;

namespace {

// A racer driven by a NetBrain over a hand-set input table; the racer's own step stays off, so
// only the brain writes its controls.
struct Driven {
    Driven() {
        racer = stage.add_racer({0.0f, 1.0f, 0.0f});
        racer->set_physics_processing(false);
    }
    // This replaces the whole record, so arguments left out fall back to zero and do not keep
    // their last value.
    void input(int64_t jump, int64_t dive = 0, int64_t push = 0, glm::vec2 move = {0.0f, 0.0f}, bool crouch = false) {
        PeerInput in;
        in.jump = jump;
        in.dive = dive;
        in.push = push;
        in.move = move;
        in.crouch = crouch;
        inputs[PEER] = in;
    }
    // One step of the brain; the one-shot wishes are read and cleared as the racer would.
    void step(bool on_floor) {
        // The floor flag has to be set before the update, because the brain holds a jump back
        // while the racer is in the air.
        racer->set_mirrored_floor(on_floor);
        brain->update(*racer, DT);
        jumped += racer->want_jump ? 1 : 0;
        dived += racer->want_dive ? 1 : 0;
        pushed += racer->want_push ? 1 : 0;
        // Without this a single wish would be counted again in each later step.
        racer->want_jump = racer->want_dive = racer->want_push = false;
    }
    // The brain keeps reading this table after it is made, which is how later calls of input()
    // reach it. The table is declared before the brain and so outlives it.
    void make() { brain = std::make_unique<NetBrain>(inputs, PEER); }

    static constexpr int PEER = 4;
    racer_test::Stage stage;
    Racer* racer = nullptr;
    std::map<int, PeerInput> inputs;
    std::unique_ptr<NetBrain> brain;
    int jumped = 0;
    int dived = 0;
    int pushed = 0;
};

}  // namespace

TEST(NetBrain, WithoutAnInputTheRacerStandsStill) {
    Driven d;
    d.make();
    // Starting from a moving stick shows that the brain writes the zero itself.
    d.racer->move_input = {1.0f, 0.0f};
    d.step(true);
    EXPECT_EQ(d.racer->move_input, glm::vec2(0.0f));
    EXPECT_EQ(d.brain->remote_peer(), Driven::PEER);
}

TEST(NetBrain, ALongStickReachesTheRacerAsLengthOne) {
    Driven d;
    d.make();
    d.input(0, 0, 0, {1.0f, 1.0f});
    d.step(true);
    EXPECT_NEAR(d.racer->move_input.x, 0.70710678f, 1e-6f);
    EXPECT_NEAR(d.racer->move_input.y, 0.70710678f, 1e-6f);
    // This stick has length 0.5 and passes unchanged; only one longer than 1, such as (1, 1) with
    // 1.414, is scaled down.
    d.input(0, 0, 0, {0.3f, -0.4f});
    d.step(true);
    EXPECT_EQ(d.racer->move_input, glm::vec2(0.3f, -0.4f));
}

TEST(NetBrain, PressesMadeBeforeTheRacerExistedDoNotFire) {
    Driven d;
    d.input(5, 2, 7);
    d.make();
    for (int i = 0; i < 10; ++i) d.step(true);
    EXPECT_EQ(d.jumped + d.dived + d.pushed, 0);
}

TEST(NetBrain, AJumpWaitsForTheFloorForLessThanItsBuffer) {
    struct Case {
        const char* name;
        int air_steps;
        int jumps;
    };
    // 0.15 s is nine steps: the press is still armed in the eighth airborne step, gone by the ninth.
    const Case cases[] = {{"lands at once", 0, 1}, {"lands soon", 7, 1}, {"lands too late", 9, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Driven d;
        d.make();
        d.input(1);
        for (int i = 0; i < c.air_steps; ++i) d.step(false);
        // Several steps on the floor also show that one press gives one jump and is not repeated
        // after landing.
        for (int i = 0; i < 5; ++i) d.step(true);
        EXPECT_EQ(d.jumped, c.jumps);
    }
}

TEST(NetBrain, EveryChangeOfACountIsOnePress) {
    // Only the fact of a change matters, not its size or sign: going from 0 to 9 or to -3 is one
    // press, and the second step with the same count adds none.
    const std::vector<std::pair<int64_t, int>> cases = {{2, 1}, {9, 1}, {-3, 1}};
    for (const auto& [count, presses] : cases) {
        SCOPED_TRACE(count);
        Driven d;
        d.make();
        d.input(count, count, count);
        d.step(true);
        d.step(true);
        EXPECT_EQ(d.jumped, presses);
        EXPECT_EQ(d.dived, presses);
        EXPECT_EQ(d.pushed, presses);
    }
}

TEST(NetBrain, DiveAndPushFireInTheStepTheyAreSeenInTheAir) {
    Driven d;
    d.make();
    d.input(0, 1, 1);
    // Dive and push do not wait for the floor as a jump does, so they fire in this airborne step
    // and are then used up.
    d.step(false);
    EXPECT_EQ(d.dived, 1);
    EXPECT_EQ(d.pushed, 1);
    d.step(false);
    EXPECT_EQ(d.dived, 1);
}

TEST(NetBrain, TheHeldCrouchButtonCrouchesTheRacer) {
    Driven d;
    d.make();
    // Crouch is a held state and not a count, so the wish follows the button in both directions.
    d.input(0, 0, 0, {}, true);
    d.step(true);
    EXPECT_TRUE(d.racer->want_crouch);
    d.input(0, 0, 0, {}, false);
    d.step(true);
    EXPECT_FALSE(d.racer->want_crouch);
}
