/*
 * Turns a bar around its hub over a racer and checks the direction and strength of the throw, how
 * the stun spaces repeated throws, and the warning that threat gives ahead of time. Angles are
 * rotations about y, so a positive speed carries the +x end toward -z; the expected signs and the
 * bearings rest on that.
 */
#include "hazards/sweeper.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/physics/area.h"

#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::Level;

constexpr float PI = std::numbers::pi_v<float>;

// A bar lying along x, a racer held still on it so only the bar acts.
struct BarScene {
    explicit BarScene(float speed) {
        bar = level.add<Sweeper>();
        bar->setup(7.5f, speed, 0.65f, {1, 0, 0, 1}, 0.0f, false);
        racer = level.racer({3.0f, 0.0f, 0.0f});
        // A held racer does not fly off when thrown, so its velocity after the step is exactly
        // what the bar gave it.
        racer->set_physics_processing(false);
    }
    Level level;
    Sweeper* bar = nullptr;
    Racer* racer = nullptr;
};

TEST(Sweeper, ThrowsARacerAlongTheBarsMotion) {
    BarScene s(1.3f);
    s.level.step();
    // The throw is square to the racer's place around the hub, not to the bar. The bar has turned
    // 1.3 / 60 = 0.022 radians by now, which would give about 0.26 m/s along x.
    EXPECT_NEAR(s.racer->velocity.x, 0.0f, 1e-3f);
    EXPECT_NEAR(s.racer->velocity.y, 7.0f, 1e-4f);
    EXPECT_NEAR(s.racer->velocity.z, -12.0f, 1e-3f);
    EXPECT_GT(s.racer->stun, 0.0f);
}

TEST(Sweeper, TurningTheOtherWayThrowsTheOtherWay) {
    BarScene s(-1.3f);
    s.level.step();
    EXPECT_NEAR(s.racer->velocity.z, 12.0f, 1e-3f);
}

TEST(Sweeper, KnockForceSetAfterSetupScalesSideAndUp) {
    BarScene s(1.3f);
    // The force is read when the bar throws, so a change after setup counts. Going from 12 to 20
    // adds 8 m/s sideways but only 2 m/s upward.
    s.bar->knock_force = 20.0f;
    s.level.step();
    EXPECT_NEAR(s.racer->velocity.z, -20.0f, 1e-3f);
    EXPECT_NEAR(s.racer->velocity.y, 9.0f, 1e-4f);
}

TEST(Sweeper, ThrowsAgainOnlyAfterTheStunHasRunOut) {
    // So slow that the seven steps turn the bar by about 0.001 radians, a few millimetres at 3 m,
    // and the racer stays under it throughout.
    BarScene s(0.01f);
    s.level.step();
    ASSERT_GT(s.racer->stun, 0.0f);
    s.racer->velocity = glm::vec3(0.0f);
    s.level.step(5);
    EXPECT_EQ(s.racer->velocity, glm::vec3(0.0f)) << "stunned racers are skipped";
    s.racer->stun = 0.0f;
    s.level.step();
    EXPECT_LT(s.racer->velocity.z, -10.0f);
}

TEST(Sweeper, RealRacerIsThrownOnceAndAgainAfterItsStun) {
    Level level;
    Sweeper* bar = level.add<Sweeper>();
    bar->setup(7.5f, 0.0001f, 0.65f, {1, 0, 0, 1}, 0.0f, false);
    bar->knock_force = 0.0f;  // straight up: the racer lands back inside the bar's reach
    Racer* r = level.racer({3.0f, 0.0f, 0.0f});
    int throws = 0;
    float last_stun = 0.0f;
    for (int i = 0; i < 90; ++i) {
        level.step();
        // Stun otherwise only runs down, so a rise marks a new throw. The racer's own step then
        // takes one DT off the 0.55 s, and a larger loss would mean it was counted twice.
        if (r->stun > last_stun) {
            ++throws;
            EXPECT_NEAR(r->stun, 0.55f - static_cast<float>(hazard_test::DT), 1e-4f) << "counted once since";
        }
        last_stun = r->stun;
    }
    // 1.5 s: thrown at once, then again each time the 0.55 s stun ran out.
    EXPECT_GE(throws, 2);
    EXPECT_LE(throws, 3);
}

TEST(Sweeper, ThreatTellsWhenTheBarReachesABearing) {
    struct Case {
        const char* what;
        float speed;
        float bearing;
        float dist;
        bool expected;
    };
    // Within the 0.22 s asked about below, a speed of 1.3 sweeps 0.286 radians, so a bearing of
    // 0.13 is reached and 0.5 is not. The bar has two ends, hence the hit at PI + 0.13. Its 7.5 m
    // reach gets a margin that ends between 8.0 and 8.2 m.
    const Case cases[] = {
        {"just ahead of the bar", 1.3f, 0.13f, 3.0f, true},
        {"far round the turn", 1.3f, 0.5f, 3.0f, false},
        {"ahead of the other end", 1.3f, PI + 0.13f, 3.0f, true},
        {"within the hub", 1.3f, 0.13f, 0.5f, false},
        {"just past the tip's margin", 1.3f, 0.13f, 8.2f, false},
        {"inside the tip's margin", 1.3f, 0.13f, 8.0f, true},
        {"reversed: just behind", -1.3f, -0.13f, 3.0f, true},
        {"reversed: just ahead is far", -1.3f, 0.13f, 3.0f, false},
        {"standing still", 0.0f, 0.13f, 3.0f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        Sweeper* bar = level.add<Sweeper>({10.0f, 0.0f, -5.0f});
        bar->setup(7.5f, c.speed, 0.65f, {1, 0, 0, 1}, 0.0f, false);
        // The minus on z matches the bar's own turning direction, and the 2 m of height must not
        // change the answer.
        const glm::vec3 pos = glm::vec3(10.0f, 2.0f, -5.0f) +
                              c.dist * glm::vec3(std::cos(c.bearing), 0.0f, -std::sin(c.bearing));
        EXPECT_EQ(bar->threat(pos, 0.22f), c.expected);
    }
}

TEST(Sweeper, ChildrenFollowTheLayoutLevelsRestyle) {
    Level level;
    Sweeper* bar = level.add<Sweeper>();
    bar->setup(7.5f, 1.3f, 0.65f, {1, 0, 0, 1}, 0.4f, true);
    ASSERT_EQ(bar->child_count(), 3u);
    // Levels reach these parts by index, so the pivot has to stay third and the area second within
    // it; a new child in front would shift them.
    EXPECT_EQ(bar->child(2), bar->pivot.get());
    ASSERT_EQ(bar->pivot.get()->child_count(), 2u);
    EXPECT_EQ(bar->pivot.get()->child(1), static_cast<Node*>(bar->area.get()));
    EXPECT_FLOAT_EQ(bar->pivot.get()->rotation().y, 0.4f);
}

TEST(Sweeper, NetSetPosesTheBarAndAClientNeverThrows) {
    BarScene s(1.3f);
    s.bar->net_client();
    s.bar->net_set(5.0f);
    EXPECT_FLOAT_EQ(s.bar->pivot.get()->rotation().y, 5.0f);
    EXPECT_FLOAT_EQ(s.bar->net_get(), 5.0f);
    // At PI the bar lies along x again with its other end over the racer, where a bar of the host
    // would throw. Running by itself, it would also turn 0.22 radians in the ten steps.
    s.bar->net_set(PI);  // back across the racer
    s.level.step(10);
    EXPECT_FLOAT_EQ(s.bar->net_get(), PI) << "a client's bar moves only by snapshots";
    EXPECT_EQ(s.racer->velocity, glm::vec3(0.0f));
}

}  // namespace
