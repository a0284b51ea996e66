/*
 * Lets a snake appear on an island and follows its hunt, its bites, its body and its network
 * state. The head moves and turns in steps while the round runs, leaving a trail of points in
 * history, and the segments are placed along that trail. Tests that need a fixed target set the
 * speed to zero or stop its stepping, and hold the racers still so that a hit stays readable in
 * their velocity.
 */
#include "hazards/snake.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();

// A snake on an island centred at `centre`, the round running.
struct Island {
    // The state is set to RUNNING here because the snake does not move in other states; a test
    // that wants it to wait changes the state itself.
    explicit Island(glm::vec3 centre = glm::vec3(0.0f)) {
        snake = level.add<Snake>(centre);
        snake->setup(&level.main, 10.0f, 0.0f);
        level.main.set_state(Main::State::RUNNING);
    }
    // With its physics processing off, the racer stays where it was put and keeps the velocity a
    // hit gave it, so the tests can compare exact numbers.
    Racer* still(glm::vec3 pos) {
        Racer* r = level.racer(pos);
        r->set_physics_processing(false);
        return r;
    }
    // Steps and frames together, as a round runs them.
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            level.step();
            level.frame();
        }
    }
    Level level;
    Snake* snake = nullptr;
};

TEST(Snake, WaitsHiddenUntilItAppearsFacingTheCentre) {
    // The centre is away from the world origin on purpose. From (11, 1) the way to the centre is
    // an even diagonal, while the way to the origin would be almost straight along -x.
    Island s({5.0f, 0.0f, -5.0f});
    EXPECT_FALSE(s.snake->active);
    EXPECT_FALSE(s.snake->is_visible());
    ASSERT_EQ(s.snake->segs.size(), 10u);
    s.run(30);
    EXPECT_EQ(s.snake->head_pos(), glm::vec3(5.0f, 0.0f, -5.0f)) << "an inactive snake does not move";
    s.snake->appear({5.0f + 6.0f, 0.0f, -5.0f + 6.0f});
    EXPECT_TRUE(s.snake->active);
    EXPECT_TRUE(s.snake->is_visible());
    EXPECT_NEAR(s.snake->head_pos().x, 11.0f, 1e-5f);
    const glm::vec3 f = s.snake->forward();
    EXPECT_NEAR(f.x, -std::sqrt(0.5f), 1e-5f) << "heads for the island's centre";
    EXPECT_NEAR(f.z, -std::sqrt(0.5f), 1e-5f);
    // The trail is filled on appearing, so the segments have points to sit on before the head has
    // moved.
    EXPECT_EQ(s.snake->history.size(), 40u);
    ASSERT_EQ(s.level.stage.sound.plays.size(), 1u);
    EXPECT_EQ(s.level.stage.sound.plays[0].name, "alarm");
    EXPECT_FLOAT_EQ(s.level.stage.sound.plays[0].db, -6.0f);
    EXPECT_FLOAT_EQ(s.level.stage.sound.plays[0].pitch, 0.6f);
}

TEST(Snake, HuntsOnlyWhileTheRoundRuns) {
    Island s;
    s.snake->appear({0.0f, 0.0f, 4.0f});
    s.level.main.set_state(Main::State::COUNTDOWN);
    s.run(30);
    EXPECT_NEAR(s.snake->head_pos().z, 4.0f, 1e-5f);
    s.level.main.set_state(Main::State::RUNNING);
    s.run(30);
    // 30 steps are 0.5 s, so the head covers 1.8 m and ends at z = 2.2; the countdown before must
    // not have added distance.
    EXPECT_NEAR(s.snake->head_pos().z, 4.0f - 3.6f * 0.5f, 1e-3f) << "3.6 m/s along its heading";
}

TEST(Snake, ChasesTheNearerRacerAndTurnsAtMostTwoRadiansASecond) {
    Island s;
    s.snake->appear({0.0f, 0.0f, 4.0f});  // heading -z
    // This racer is 3.5 m away but straight behind, the other 13 m away and straight ahead, so
    // distance has to win over direction.
    Racer* near_behind = s.still({0.0f, 0.0f, 7.5f});
    s.still({0.0f, 0.0f, -9.0f});
    s.run(1);
    EXPECT_EQ(s.snake->target.get(), near_behind);
    s.run(29);
    // In 30 steps the turn limit allows 0.5 s * 2 = 1 radian of the half turn needed. The sign is
    // dropped because a target directly behind may be approached from either side.
    EXPECT_NEAR(std::abs(s.snake->yaw), 30.0f * static_cast<float>(DT) * 2.0f, 1e-3f);
}

TEST(Snake, TurnsBackInsideTheIslandsEdge) {
    Island s;
    s.snake->appear({0.0f, 0.0f, 8.0f});
    s.snake->yaw = 3.14159f;  // heading outward, +z
    float farthest = 0.0f;
    for (int i = 0; i < 180; ++i) {
        s.run(1);
        farthest = std::max(farthest, glm::length(glm::vec2(s.snake->head_pos().x, s.snake->head_pos().z)));
    }
    // Past 8.5 m it turns at 2 rad/s, a circle of 1.8 m at 3.6 m/s.
    EXPECT_LT(farthest, 8.5f + 2.0f * 1.8f);
    EXPECT_GT(farthest, 8.5f);
    EXPECT_LT(glm::length(glm::vec2(s.snake->head_pos().x, s.snake->head_pos().z)), 8.5f) << "back inside after 3 s";
}

TEST(Snake, OneBiteCooldownForTheWholeSnake) {
    Island s;
    s.snake->appear({0.0f, 0.0f, 4.0f});
    s.snake->speed = 0.0f;
    Racer* a = s.still({0.3f, 0.0f, 4.0f});
    Racer* b = s.still({-0.3f, 0.0f, 4.0f});
    s.run(1);
    // Only a bite lifts at 5.5 m/s, which tells it from a body hit at 3 m/s. Either racer may be
    // the one bitten, since the test does not fix the order in which they are met.
    const bool a_bitten = a->velocity.y == 5.5f;
    const bool b_bitten = b->velocity.y == 5.5f;
    EXPECT_NE(a_bitten, b_bitten) << "two racers at its head in one step get one bite";
    const Racer* bitten = a_bitten ? a : b;
    const Racer* other = a_bitten ? b : a;
    EXPECT_FLOAT_EQ(other->velocity.y, 3.0f) << "the other meets the body still coiled at the head";
    const glm::vec3 f = s.snake->forward();
    // The bite throws along the snake's heading, not away from the head, so the racer's side
    // offset of 0.3 m leaves no trace in the result.
    EXPECT_NEAR(bitten->velocity.x, f.x * 10.0f, 1e-4f);
    EXPECT_NEAR(bitten->velocity.z, f.z * 10.0f, 1e-4f);
    EXPECT_FLOAT_EQ(bitten->velocity.y, 5.5f);
    // Still the full 0.6 s, as the step that bites does not yet count the cooldown down.
    EXPECT_FLOAT_EQ(s.snake->bite_cooldown(), 0.6f);
}

TEST(Snake, BodySegmentsTwoFourSixAndEightThrowRacersAside) {
    Island s;
    s.snake->appear({0.0f, 0.0f, 6.0f});
    // 100 steps at 3.6 m/s lay 6 m of trail, more than the 4.2 m that ten segments at 0.42 m take
    // up, so the whole body is stretched out.
    s.run(100);  // a trail behind it
    s.snake->speed = 0.0f;
    // One more step with the speed at zero settles the segments, so the positions read next are
    // the ones the racers will meet.
    s.run(1);
    const glm::vec3 seg2 = s.snake->segs[2].get()->global_position();
    const glm::vec3 seg3 = s.snake->segs[3].get()->global_position();
    const glm::vec3 across = glm::normalize(glm::cross(s.snake->forward(), glm::vec3(0.0f, 1.0f, 0.0f)));
    Racer* by_two = s.still(glm::vec3(seg2.x, 0.0f, seg2.z) + across * 0.4f);
    Racer* by_three = s.still(glm::vec3(seg3.x, 0.0f, seg3.z) - across * 0.5f);
    const glm::vec3 seg4 = s.snake->segs[4].get()->global_position();
    // A guard on the setup: the racer beside segment 3 must not be hit by its even neighbours.
    // They lie 0.42 m along the body and 0.5 m across, about 0.65 m away; at 0.4 m across it would
    // be 0.58 m and the test would prove nothing.
    for (const glm::vec3 even : {seg2, seg4}) {
        ASSERT_GT(glm::length(glm::vec2(by_three->global_position().x - even.x, by_three->global_position().z - even.z)),
                  0.6f);
    }
    s.snake->set_processing(false);  // the body stays where the racers were placed
    s.run(1);
    EXPECT_NEAR(by_two->velocity.x, across.x * 5.0f, 1e-3f);
    EXPECT_NEAR(by_two->velocity.z, across.z * 5.0f, 1e-3f);
    EXPECT_FLOAT_EQ(by_two->velocity.y, 3.0f);
    EXPECT_EQ(by_three->velocity, glm::vec3(0.0f)) << "odd segments do not hit";
}

TEST(Snake, LeavesRacersThatAreOutCarriedStunnedOrFarAbove) {
    Island s;
    s.snake->appear({0.0f, 0.0f, 4.0f});
    s.snake->speed = 0.0f;
    Racer* out = s.still({0.2f, 0.0f, 4.0f});
    out->out = true;
    Racer* carried = s.still({-0.2f, 0.0f, 4.0f});
    carried->carried = true;
    Racer* stunned = s.still({0.0f, 0.0f, 4.2f});
    stunned->stun = 0.5f;
    Racer* above = s.still({0.0f, 1.5f, 3.8f});
    s.run(1);
    for (const Racer* r : {out, carried, stunned, above}) EXPECT_EQ(r->velocity, glm::vec3(0.0f));
    EXPECT_FLOAT_EQ(s.snake->bite_cooldown(), 0.0f);
    // A stunned or high racer may still be chased though it cannot be hit, but one that is out or
    // carried may not even be the target.
    EXPECT_TRUE(s.snake->target.is_empty() || s.snake->target.get() == stunned || s.snake->target.get() == above);
}

TEST(Snake, BodyFollowsTheTrailAtItsSpacing) {
    Island s;
    s.snake->appear({0.0f, 0.0f, 5.0f});
    s.run(40);  // 2.4 m straight ahead, no racers
    EXPECT_LE(s.snake->history.size(), 60u);
    const glm::vec3 h = s.snake->head_pos();
    for (int i = 0; i < Snake::N; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 p = s.snake->segs[static_cast<size_t>(i)].get()->global_position();
        // Segment i trails by 0.42 * (i + 1), but never by more than the 2.4 m travelled: segment
        // 4 is 2.1 m back, while segment 5 would need 2.52 m and still waits at the starting
        // point.
        const float behind = std::min(0.42f * static_cast<float>(i + 1), 2.4f);
        EXPECT_NEAR(p.z - h.z, behind, 0.12f);
        EXPECT_GT(p.y, 0.23f);
        EXPECT_LT(p.y, 0.33f);
    }
    s.run(400);
    EXPECT_EQ(s.snake->history.size(), 60u) << "at most 60 trail points";
}

// A room server draws a frame every second step: where the body hits must not change with that.
TEST(Snake, BodyKeepsUpWithTheStepsAtAnyFrameRate) {
    Island every, second;
    for (Island* s : {&every, &second}) s->snake->appear({0.0f, 0.0f, 6.0f});
    for (int i = 0; i < 120; ++i) {
        for (Island* s : {&every, &second}) s->level.step();
        every.level.frame();
        if (i % 2 == 1) second.level.frame();
        for (int k = 0; k < Snake::N; ++k) {
            const glm::vec3 a = every.snake->segs[static_cast<size_t>(k)].get()->global_position();
            const glm::vec3 b = second.snake->segs[static_cast<size_t>(k)].get()->global_position();
            // Both snakes take the same steps, so the positions must be equal to the bit, even on
            // steps where only one of them drew. Height is left out of the comparison.
            ASSERT_EQ(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)) << "step " << i << ", segment " << k;
        }
    }
}

TEST(Snake, TongueShowsForAThirdOfEveryNinetyHundredths) {
    Island s;
    s.snake->appear({0.0f, 0.0f, 5.0f});
    s.level.main.set_state(Main::State::COUNTDOWN);
    int shown = 0;
    // 54 frames of 1/60 s are one full cycle of 0.9 s, so about 18 show the tongue. One frame of
    // slack covers rounding where it switches.
    for (int i = 0; i < 54; ++i) {
        s.level.frame();
        shown += s.snake->tongue.get()->is_visible() ? 1 : 0;
    }
    EXPECT_NEAR(shown, 18, 1);
}

TEST(Snake, NetApplyMakesAnUnseenSnakeEnterAndRefusesBadNumbers) {
    Island s;
    // Without its own steps the snake cannot move away from the state it was given, so net_state
    // can be compared exactly.
    s.snake->set_stepping(false);
    s.snake->net_apply(0.0f, 3.0f, 2.0f, 0.5f);
    EXPECT_FALSE(s.snake->active);
    s.snake->net_apply(1.0f, 3.0f, 2.0f, 0.5f);
    EXPECT_TRUE(s.snake->active);
    EXPECT_EQ(s.level.stage.sound.count("alarm"), 1);
    // Appearing alone would turn the snake toward the centre; the snapshot's yaw has to win over
    // that.
    EXPECT_FLOAT_EQ(s.snake->yaw, 0.5f);
    const auto st = s.snake->net_state();
    EXPECT_EQ(st, (std::array<float, 4>{1.0f, 3.0f, 2.0f, 0.5f}));
    // One bad number refuses the whole update, so the good values beside it are not taken either.
    s.snake->net_apply(1.0f, NAN_F, 2.0f, 0.5f);
    s.snake->net_apply(1.0f, 3.0f, 2.0f, std::numeric_limits<float>::infinity());
    EXPECT_EQ(s.snake->net_state(), st);
    // These are finite and thus pass a NaN or infinity check, yet squaring them overflows a float.
    // The yaw of 100 radians has to be wrapped, to about -0.53.
    s.snake->net_apply(1.0f, 3.4e38f, -3.4e38f, 100.0f);
    EXPECT_TRUE(std::isfinite(s.snake->head_pos().x));
    EXPECT_LE(std::abs(s.snake->yaw), 3.1416f);
    s.level.frame();
    EXPECT_EQ(s.level.stage.sound.count("alarm"), 1);
}

TEST(Snake, NetApplyKeepsAHostsWrappedYawToTheLastBit) {
    Island s;
    s.snake->set_stepping(false);
    for (const float y : {0.1f, -3.1f, 2.9876543f, 3.14159f, -0.0001f}) {
        SCOPED_TRACE(y);
        s.snake->net_apply(1.0f, 3.0f, 2.0f, y);
        // Adding and subtracting turns can change the last bit of a float, so a yaw already within
        // half a turn has to pass through untouched for host and client to agree.
        EXPECT_EQ(s.snake->yaw, y);
        EXPECT_EQ(s.snake->net_state()[3], y);
    }
    // Beyond a half turn it is wrapped.
    s.snake->net_apply(1.0f, 3.0f, 2.0f, 7.0f);
    EXPECT_NEAR(s.snake->yaw, 7.0f - 2.0f * 3.14159265f, 1e-5f);
}

}  // namespace
