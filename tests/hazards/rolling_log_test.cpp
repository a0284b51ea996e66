/*
 * Follows a log from growing in, through rolling and flattening racers, to thinning away and being
 * freed, and checks the boulder that shares its setup and roll node. Distances are chosen as whole
 * numbers of steps, so speed, travel and step count have to be changed together. The visible roll
 * node is scaled and turned while the detection area keeps its size.
 */
#include "hazards/rolling_log.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "hazards/boulder.h"
#include "hazards/hazard_test_level.h"
#include "kit/mesh_cache.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

constexpr glm::vec4 BROWN{0.65f, 0.42f, 0.22f, 1.0f};
// Already of unit length (0.36 + 0.64 = 1), so each metre rolled on the slope is 0.6 m down and
// 0.8 m along +z.
const glm::vec3 DOWNHILL{0.0f, -0.6f, 0.8f};

RollingLog* log_at(Level& level, glm::vec3 at, float travel = 40.0f, float speed = 5.0f) {
    RollingLog* l = level.add<RollingLog>(at);
    l->setup(0.45f, 6.5f, speed, DOWNHILL, travel, BROWN);
    return l;
}

TEST(RollingLog, RollsDownItsSlopeThenOnAlongTheGround) {
    Level level;
    RollingLog* l = log_at(level, {0.0f, 10.0f, -20.0f}, 1.0f, 6.0f);
    level.step(10);  // exactly 1 m: the travel is used up
    EXPECT_NEAR(l->position().y, 10.0f - 0.6f, 1e-4f);
    EXPECT_NEAR(l->position().z, -20.0f + 0.8f, 1e-4f);
    EXPECT_NEAR(l->travel, 0.0f, 1e-4f);
    level.step(5);
    EXPECT_NEAR(l->position().y, 10.0f - 0.6f, 1e-3f) << "level once its travel is over";
    EXPECT_NEAR(l->position().z, -20.0f + 0.8f + 0.5f, 1e-3f);
    // The angle is distance over radius: 1 m on the slope plus 0.5 m on the level makes 1.5 /
    // 0.45, about 3.33 radians. The level part has to count too.
    EXPECT_NEAR(l->roll.get()->rotation().x, 1.5f / 0.45f, 1e-3f) << "rolls without sliding";
}

TEST(RollingLog, GrowsInFromAThirdOverItsFirstMoments) {
    Level level;
    RollingLog* l = log_at(level, {0.0f, 10.0f, -20.0f});
    EXPECT_FLOAT_EQ(l->roll.get()->scale().x, 0.3f);
    level.step();
    // Growth runs from 0.3 to 1 in 0.35 s, so the first step reaches 0.3 + 0.7 / 21, about 0.333.
    // After 0.4 s the scale must have stopped at exactly 1.
    EXPECT_NEAR(l->roll.get()->scale().x, 0.3f + 0.7f * static_cast<float>(DT) / 0.35f, 1e-5f);
    level.seconds(0.4);
    EXPECT_EQ(l->roll.get()->scale(), glm::vec3(1.0f));
    EXPECT_EQ(l->area.get()->scale(), glm::vec3(1.0f)) << "the detection box never grows";
}

TEST(RollingLog, FlattensEachRacerOnceAlongTheFlatDownhill) {
    Level level;
    RollingLog* l = log_at(level, {0.0f, 0.3f, -2.0f}, 40.0f, 0.0f);  // standing still over the racers
    Racer* a = level.racer({-3.0f, 0.0f, -2.0f});
    Racer* b = level.racer({4.0f, 0.0f, -2.0f});
    Racer* stunned = level.racer({0.0f, 0.0f, -2.0f});
    for (Racer* r : {a, b, stunned}) r->set_physics_processing(false);
    int throws = 0;
    for (int i = 0; i < 90; ++i) {
        // Clearing the stun before each step leaves the log's own record of whom it has hit as the
        // one thing that prevents a second throw. The third racer's stun is renewed instead, so it
        // never becomes a valid victim.
        a->stun = 0.0f;
        stunned->stun = 0.2f;
        a->velocity = glm::vec3(0.0f);
        level.step();
        if (a->velocity != glm::vec3(0.0f)) {
            ++throws;
            EXPECT_NEAR(a->velocity.x, 0.0f, 1e-6f);
            EXPECT_NEAR(a->velocity.y, 1.0f, 1e-6f);
            // The downhill direction loses its y part and is brought back to unit length before
            // the throw; without that second step the speed would be 3 * 0.8 = 2.4 m/s.
            EXPECT_NEAR(a->velocity.z, 3.0f, 1e-6f) << "3 m/s along the downhill's flat direction";
        }
    }
    EXPECT_EQ(throws, 1);
    EXPECT_TRUE(l->has_hit(*a));
    EXPECT_TRUE(l->has_hit(*b));
    EXPECT_EQ(b->fx, Racer::FX_FLAT);
    EXPECT_FALSE(l->has_hit(*stunned)) << "a stunned racer is neither thrown nor marked";
    EXPECT_EQ(stunned->velocity, glm::vec3(0.0f));
}

TEST(RollingLog, ThinsAwayHarmlesslyAndIsFreedAfterItsTravel) {
    Level level;
    RollingLog* l = log_at(level, {0.0f, 0.3f, -2.0f}, 0.5f, 6.0f);
    // The log frees itself during the test, so its end is read from this reference; the plain
    // pointer must not be used after that.
    NodeRef<RollingLog> ref(l);
    level.step(5);  // 0.5 m: travel over
    ASSERT_TRUE(l->is_thinning());
    Racer* r = level.racer(l->position() - glm::vec3(0.0f, 0.3f, 0.0f));
    r->set_physics_processing(false);
    level.step(10);
    EXPECT_EQ(r->velocity, glm::vec3(0.0f)) << "no hits while thinning";
    const glm::vec3 s = l->roll.get()->scale();
    // The log is only 15 steps (0.25 s) old, younger than its 0.35 s of growth, so thinning has to
    // override the growth for the length to be full.
    EXPECT_FLOAT_EQ(s.x, 1.0f) << "keeps its length";
    // Eleven steps and not ten, because the step that used up the travel already thinned the log
    // once.
    EXPECT_NEAR(s.y, 1.0f - 11.0f * static_cast<float>(DT) / 0.35f, 1e-4f);
    EXPECT_FLOAT_EQ(s.z, s.y);
    // This makes 20 thinning steps, 0.333 s. The next two pass 0.35 s together, so the test does
    // not depend on rounding at step 21, which falls right on the limit.
    level.step(9);
    EXPECT_TRUE(ref) << "still there just before 0.35 s";
    level.step(2);
    EXPECT_FALSE(ref) << "freed once it has shrunk to nothing";
}

TEST(RollingLog, LogLiesAlongXWithItsStripeLast) {
    Level level;
    MeshCache cache;
    HazardEnv env = level.env();
    env.meshes = &cache;
    auto* l = level.stage.tree.root().make_child<RollingLog>(env);
    l->setup(0.5f, 3.0f, 5.0f, {0.0f, 0.0f, 1.0f}, 10.0f, BROWN);
    Node3D* roll = l->roll.get();
    ASSERT_EQ(roll->child_count(), 2u);
    const auto* body = dynamic_cast<MeshInstance*>(roll->child(0));
    const auto* stripe = dynamic_cast<MeshInstance*>(roll->child(1));
    ASSERT_TRUE(body && stripe);
    EXPECT_EQ(body->mesh(), cache.cylinder());
    EXPECT_EQ(body->material(), cache.mat(BROWN)) << "the shared material";
    // Setup leaves the roll at its starting scale of 0.3, which would shrink the world bounds
    // measured below.
    roll->set_scale(glm::vec3(1.0f));
    const Aabb b = body->world_bounds();
    EXPECT_NEAR(b.max.x - b.min.x, 6.0f, 1e-3f);
    EXPECT_NEAR(b.max.y - b.min.y, 1.0f, 0.06f) << "ten sides";
    // The stripe is 0.04 longer and thicker than the log's 6 by 1 m, so its faces stand clear of
    // the body instead of lying in the same plane.
    EXPECT_EQ(stripe->scale(), glm::vec3(6.04f, 0.14f, 1.04f));
    EXPECT_NEAR(stripe->material()->albedo.r, 0.65f * 0.65f, 1e-6f);
}

TEST(RollingLog, BoulderIsABallWithADarkerSpotAndANarrowerBox) {
    Level level;
    Boulder* b = level.add<Boulder>({0.0f, 1.0f, 0.0f});
    b->setup(1.0f, 0.8f, 4.0f, {0.0f, 0.0f, 1.0f}, 20.0f, BROWN);
    Node3D* roll = b->roll.get();
    ASSERT_EQ(roll->child_count(), 2u);
    const auto* ball = dynamic_cast<MeshInstance*>(roll->child(0));
    const auto* spot = dynamic_cast<MeshInstance*>(roll->child(1));
    ASSERT_TRUE(ball && spot);
    EXPECT_EQ(ball->scale(), glm::vec3(1.0f));
    EXPECT_EQ(spot->scale(), glm::vec3(0.9f, 2.05f, 0.5f));
    EXPECT_NEAR(spot->material()->albedo.g, 0.42f * 0.7f, 1e-6f);
    // The box reaches 0.8 m to each side, the ball 1 m: a racer at 0.9 m is missed.
    Racer* r = level.racer({1.3f, 0.0f, 0.0f});
    r->set_physics_processing(false);
    // Speed is read while stepping, so setting it after setup holds the boulder in place.
    b->speed = 0.0f;
    level.step(3);
    EXPECT_FALSE(b->has_hit(*r));
}

TEST(RollingLog, BadSetupValuesAreReplaced) {
    constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();
    Level level;
    RollingLog* l = level.add<RollingLog>();
    // Each argument is bad in its own way: zero radius, NaN length, negative speed, a direction
    // that cannot be normalised and a travel that is far too long. A speed of zero is different,
    // as the flattening test uses it for a log that stands still.
    l->setup(0.0f, NAN_F, -4.0f, glm::vec3(0.0f), 1e9f, BROWN);
    EXPECT_FLOAT_EQ(l->radius, 0.45f);
    EXPECT_FLOAT_EQ(l->half_len, 6.5f);
    EXPECT_FLOAT_EQ(l->speed, 5.0f);
    EXPECT_FLOAT_EQ(l->travel, 40.0f);
    EXPECT_EQ(l->dir, glm::vec3(0.0f, 0.0f, 1.0f));
    level.step(3);
    EXPECT_TRUE(std::isfinite(l->position().z));
}

}  // namespace
