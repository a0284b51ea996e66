/*
 * Checks what a PhysicsWorld reports for rays while bodies are added, switched off, detached,
 * freed or moved. Bodies come from the fixture's helpers, and the queries go to the world they
 * were registered in. Several tests depend on the order of a step: sync first, then moves and
 * deferred switches, then end_step. The later tests aim rays at thin, long and overlapping boxes,
 * where the expected height is worked out from the box's centre and half extents.
 */
#include "engine/physics/physics_world.h"

#include <memory>
#include <vector>

#include "engine/physics/physics_fixture.h"

namespace {

// Adds nothing to the fixture and only gives these tests their own suite name. GoogleTest builds a
// new fixture object for each TEST_F, so bodies from one test never stand in the way of another's
// rays.
class PhysicsWorldTest : public PhysicsFixture {};

TEST_F(PhysicsWorldTest, RaysReturnPointNormalAndBody) {
    StaticBody* ground = floor_at(0.0f);
    StaticBody* block = box({3, 1, 0}, {1, 1, 1});
    // Turned by 45 degrees, the upper right face lies where dx + dy = sqrt(2), measured from the
    // centre. The ray at x = -3 has dx = 1, so it lands at y = sqrt(2) - 1, about 0.414, still
    // above the floor at 0.
    StaticBody* tilted = box({-4, 0, 0}, {1, 1, 1}, {0, 0, glm::radians(45.0f)});
    tilted->set_scripted(true);
    struct Case {
        const char* name;
        glm::vec3 from, to;
        StaticBody* body;
        glm::vec3 point, normal;
    };
    const float s = std::sqrt(0.5f);
    const Case cases[] = {
        {"down onto the floor", {0, 5, 0}, {0, -5, 0}, ground, {0, 0, 0}, {0, 1, 0}},
        {"down onto the block", {3, 5, 0}, {3, -5, 0}, block, {3, 2, 0}, {0, 1, 0}},
        {"sideways into the block", {0, 1, 0}, {10, 1, 0}, block, {2, 1, 0}, {-1, 0, 0}},
        {"onto a turned face", {-3, 5, 0}, {-3, -5, 0}, tilted, {-3, std::sqrt(2.0f) - 1.0f, 0}, {s, s, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const std::optional<RayHit> hit = world.ray(k.from, k.to, LAYER_WORLD);
        ASSERT_TRUE(hit.has_value());
        EXPECT_EQ(hit->body, k.body);
        EXPECT_EQ(hit->node, k.body);
        EXPECT_EQ(hit->scripted, k.body == tilted);
        // The length of the difference bounds all three axes at once: the point may be at most a
        // millimetre off.
        EXPECT_NEAR(glm::length(hit->point - k.point), 0.0f, 1e-3f);
        EXPECT_NEAR(glm::length(hit->normal - k.normal), 0.0f, 1e-3f);
    }
}

TEST_F(PhysicsWorldTest, ARayThatMeetsNothingIsEmpty) {
    floor_at(0.0f);
    const float nan = std::nanf("");
    EXPECT_FALSE(world.ray({0, 5, 0}, {0, 1, 0}, LAYER_WORLD).has_value());  // stops short
    EXPECT_FALSE(world.ray({0, 5, 0}, {0, 5, 0}, LAYER_WORLD).has_value());  // no length
    EXPECT_FALSE(world.ray({0, 5, 0}, {0, nan, 0}, LAYER_WORLD).has_value());
    // The same line as a ray that would cross the floor, so only the empty mask can make the
    // result empty.
    EXPECT_FALSE(world.ray({0, 5, 0}, {0, -5, 0}, 0u).has_value());
}

TEST_F(PhysicsWorldTest, RaysHonourTheMaskAndTheExcludeList) {
    StaticBody* ground = floor_at(0.0f);
    CharacterBody* racer = character({0, 0.01f, 0});
    const glm::vec3 from(0, 5, 0), to(0, -5, 0);
    // The racer stands between the ray's start and the floor, so with both layers in the mask it
    // is the closer hit.
    auto hit = world.ray(from, to, LAYER_WORLD | LAYER_RACERS);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, racer);
    hit = world.ray(from, to, LAYER_WORLD);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, ground);
    const Node* skip_racer[] = {racer};
    hit = world.ray(from, to, LAYER_WORLD | LAYER_RACERS, skip_racer);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, ground);
    const Node* skip_both[] = {racer, ground};
    EXPECT_FALSE(world.ray(from, to, LAYER_WORLD | LAYER_RACERS, skip_both));
    hit = world.ray(from, to, LAYER_RACERS);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, racer);
    // The capsule's top is measured from the body's position, which is at the feet, so the
    // expected height follows the racer rather than the floor.
    EXPECT_NEAR(hit->point.y, racer->position().y + STANDING.top(), 1e-3f);
}

TEST_F(PhysicsWorldTest, SwitchingCollisionOffHidesTheBodyAtOnceOrAtTheEndOfTheStep) {
    StaticBody* tile = floor_at(0.0f);
    const glm::vec3 from(0, 5, 0), to(0, -5, 0);
    tile->set_collision_enabled(false);
    EXPECT_FALSE(world.ray(from, to, LAYER_WORLD));
    tile->set_collision_enabled(true);
    EXPECT_TRUE(world.ray(from, to, LAYER_WORLD));

    // sync also applies pending switches, so it has to run before the deferred call below; after
    // it, the tile would already be gone when the next ray is cast.
    world.sync();
    tile->set_collision_enabled_deferred(false);
    EXPECT_TRUE(world.ray(from, to, LAYER_WORLD));  // still there for the rest of the step
    EXPECT_TRUE(tile->is_collision_enabled());
    world.end_step();
    EXPECT_FALSE(world.ray(from, to, LAYER_WORLD));
    tile->set_collision_enabled_deferred(true);
    world.sync();  // a step that never reached end_step still applies it first
    EXPECT_TRUE(world.ray(from, to, LAYER_WORLD));
}

TEST_F(PhysicsWorldTest, ADetachedOrFreedNodeNeverCollides) {
    StaticBody* lid = box({0, 1, 0}, {1, 0.2f, 1});
    StaticBody* other = box({0, -1, 0}, {1, 0.2f, 1});
    const glm::vec3 from(0, 5, 0), to(0, -5, 0);
    EXPECT_EQ(world.body_count(), 2u);
    // remove_child hands over ownership. Holding the pointer keeps the lid alive while it is out
    // of the tree, so the same body can be put back and found again.
    std::unique_ptr<Node> held = tree.root().remove_child(lid);
    EXPECT_EQ(world.ray(from, to, LAYER_WORLD)->node, other);
    tree.root().add_child(std::move(held));
    EXPECT_EQ(world.ray(from, to, LAYER_WORLD)->node, lid);
    // The order matters: the switch is queued first, the node is destroyed by end_frame, and only
    // then does end_step go through what is pending. An entry left behind would refer to a
    // destroyed body.
    lid->set_collision_enabled_deferred(false);
    lid->queue_free();
    tree.end_frame();
    world.end_step();  // the pending switch of a freed body is dropped
    EXPECT_EQ(world.ray(from, to, LAYER_WORLD)->node, other);
    EXPECT_EQ(world.body_count(), 1u);
}

TEST_F(PhysicsWorldTest, BodiesOutlivingTheWorldForgetIt) {
    // A world of its own, apart from the fixture's, so that it can be destroyed while its bodies
    // are still in the tree.
    auto lone = std::make_unique<PhysicsWorld>();
    auto* b = tree.root().make_child<StaticBody>(*lone, "b");
    b->add_box({1, 1, 1});
    auto* a = tree.root().make_child<Area>(*lone, "a");
    a->add_box({1, 1, 1});
    EXPECT_TRUE(b->is_registered());
    lone.reset();
    EXPECT_FALSE(b->is_registered());
    EXPECT_FALSE(a->is_registered());
    // There is nothing to expect from these calls except that they run: each could reach for the
    // world that is gone. The pointer returned by remove_child is dropped, so b is destroyed here
    // too, without a world to leave.
    b->set_collision_enabled_deferred(false);
    b->update_transform();
    tree.root().remove_child(b);
}

TEST_F(PhysicsWorldTest, TheFrameOrderLetsAMoverMovedEarlierInTheStepBlockTheRacer) {
    floor_at(0.0f);
    StaticBody* door = box({0, 1, -20}, {3, 1, 0.2f});
    door->set_moving(true);
    CharacterBody* c = character({0, 0.01f, 0});
    world.sync();
    // No sync follows this move, so the slide below has to meet the door at its new place and not
    // at z = -20, where it stood when the step began.
    door->set_position({0, 1, -1.0f});  // the level's step, before the racers'
    glm::vec3 v(0, 0, -60.0f);
    c->move_and_slide(v, DT);
    // The door's near face is at -1.0 + 0.2 = -0.8, and the racer's centre must stay on the near
    // side of it.
    EXPECT_GT(c->position().z, -1.0f + 0.2f);
}

}  // namespace

// Both queries get the same arguments and are held to the same expected answer, so a shortcut
// taken by the yes-or-no query cannot drift from the closest-hit one.
TEST_F(PhysicsWorldTest, ABlockedRaySaysWhatTheClosestHitWouldFind) {
    StaticBody* ground = floor_at(0.0f);
    CharacterBody* racer = character({0, 0.01f, 0});
    // Spans z from -120 to 40 with its top at y = 1. The ray of the thin wall case ends at y =
    // 0.5, inside the wall and above the floor, so only the wall can block it.
    box({6, 0.5f, -40}, {0.25f, 0.5f, 80});  // a thin long wall
    const Node* skip_racer[] = {racer};
    const Node* skip_both[] = {racer, ground};
    const float nan = std::nanf("");
    struct Case {
        const char* name;
        glm::vec3 from, to;
        uint32_t mask;
        // A view only: the arrays it points into must outlive the cases. An empty one skips
        // nobody.
        std::span<const Node* const> exclude;
        bool blocked;
    };
    const Case cases[] = {
        {"down onto the floor", {3, 5, 0}, {3, -5, 0}, LAYER_WORLD, {}, true},
        {"stops short of the floor", {3, 5, 0}, {3, 1, 0}, LAYER_WORLD, {}, false},
        {"down onto the thin wall", {6, 5, -60}, {6, 0.5f, -60}, LAYER_WORLD, {}, true},
        {"a racer on its layer", {0, 5, 0}, {0, 0.5f, 0}, LAYER_RACERS, {}, true},
        {"the racer skipped", {0, 5, 0}, {0, 0.5f, 0}, LAYER_RACERS, skip_racer, false},
        {"everything skipped", {0, 5, 0}, {0, -5, 0}, LAYER_WORLD | LAYER_RACERS, skip_both, false},
        {"no layer", {3, 5, 0}, {3, -5, 0}, 0u, {}, false},
        {"no length", {3, -1, 0}, {3, -1, 0}, LAYER_WORLD, {}, false},
        {"not a number", {3, 5, 0}, {3, nan, 0}, LAYER_WORLD, {}, false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        EXPECT_EQ(world.ray_blocked(k.from, k.to, k.mask, k.exclude), k.blocked);
        EXPECT_EQ(world.ray(k.from, k.to, k.mask, k.exclude).has_value(), k.blocked);
    }
}

TEST_F(PhysicsWorldTest, RaysHitThinLongBoxes) {
    // Side walls of a walkway: thin across, long along the course.
    struct Case {
        glm::vec3 center, half;
    };
    const Case cases[] = {
        {{0, 0.5f, 0}, {0.25f, 0.5f, 8}},
        {{6.25f, 0.5f, -4}, {0.25f, 0.5f, 8}},
        {{0, 0.5f, -40}, {0.25f, 0.5f, 80}},
        {{0, -0.5f, -100}, {6, 0.5f, 120}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.half.z);
        StaticBody* wall = box(k.center, k.half);
        // Points along the top face away from the middle. The shortest half length is 8, so
        // offsets of -3 and 5 stay on each box.
        for (float dz : {0.0f, -3.0f, 5.0f}) {
            const glm::vec3 top = k.center + glm::vec3(0, k.half.y, dz);
            const std::optional<RayHit> hit = world.ray(top + glm::vec3(0, 5, 0), top - glm::vec3(0, 5, 0), LAYER_WORLD);
            ASSERT_TRUE(hit.has_value()) << dz;
            EXPECT_EQ(hit->body, wall);
            EXPECT_NEAR(hit->point.y, top.y, 5e-3f);
        }
        // The wall must be gone before the next case: the first and third boxes share their x
        // range and their top at y = 1, so a leftover would take the other's hits.
        wall->queue_free();
        tree.end_frame();
    }
}

TEST_F(PhysicsWorldTest, RaysReturnAThinBoxInFrontOfAnotherBody) {
    // Rails, beams and walls that the exact cast can miss, with the ground far below them: a
    // downward ray anywhere over their top face must stop on them.
    const glm::vec3 cases[] = {
        {0.1f, 0.1f, 14.0f},   // rail along the course
        {0.1f, 0.25f, 14.0f},
        {14.0f, 0.5f, 0.1f},   // beam across it
        {14.0f, 1.0f, 0.1f},
        {120.0f, 0.25f, 0.1f},
        {0.25f, 0.5f, 8.0f},   // walkway side wall
        {0.25f, 0.5f, 80.0f},
        {6.0f, 0.5f, 120.0f},  // walkway
        {3.0f, 0.02f, 3.0f},   // deck
    };
    for (const glm::vec3& half : cases) {
        SCOPED_TRACE(testing::Message() << half.x << " " << half.y << " " << half.z);
        // A new scene for each shape, so no earlier box is left under the ray.
        PhysicsScene s;
        s.box({0, -200.5f, 0}, {300, 0.5f, 300});
        const glm::vec3 centre(0.3f, 1.0f, -0.2f);
        StaticBody* thin = s.box(centre, half);
        // Fractions of the half extents, all below 1 in size, keep the ray inside the top face.
        // With half.x = 14, -0.7 gives x = 0.3 - 9.8 = -9.5.
        for (float fx : {0.0f, 0.3f, -0.7f}) {
            for (float fz : {0.0f, 0.45f, -0.8f}) {
                const glm::vec3 top = centre + glm::vec3(fx * half.x, half.y, fz * half.z);
                // Runs far past the ground, whose top is at y = -200. If the thin box were missed,
                // the ray would still hit something, and the body check would show it.
                const std::optional<RayHit> hit = s.world.ray(top + glm::vec3(0, 3, 0), top - glm::vec3(0, 400, 0), LAYER_WORLD);
                ASSERT_TRUE(hit.has_value());
                EXPECT_EQ(hit->body, thin) << fx << " " << fz;
                EXPECT_NEAR(hit->point.y, top.y, 1e-2f) << fx << " " << fz;
            }
        }
    }
}

TEST_F(PhysicsWorldTest, RaysKeepTheExactHitWhereTwoBodiesShareAFace) {
    // Overlapping floor tiles with one top face: the other cast's millimetre-early hit on the
    // neighbour must not replace the exact one.
    box({-1, -0.5f, 0}, {1.2f, 0.5f, 1});
    box({1, -0.5f, 0}, {1.2f, 0.5f, 1});
    // The tiles cover x from -2.2 to 0.2 and from -0.2 to 2.2, so each of these points lies over
    // both. Either body is a right answer, which is why only the height and normal are checked.
    for (float x : {-0.15f, -0.05f, 0.0f, 0.07f, 0.15f}) {
        for (float z : {-0.5f, 0.0f, 0.3f}) {
            SCOPED_TRACE(x);
            SCOPED_TRACE(z);
            const std::optional<RayHit> hit = world.ray({x, 3, z}, {x, -3, z}, LAYER_WORLD);
            ASSERT_TRUE(hit.has_value());
            // A tenth of a millimetre, tight enough to tell the exact hit from one that is a
            // millimetre early.
            EXPECT_NEAR(hit->point.y, 0.0f, 1e-4f);
            EXPECT_GT(hit->normal.y, 0.999f);
        }
    }
}
