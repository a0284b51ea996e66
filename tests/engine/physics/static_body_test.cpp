/*
 * Checks where a StaticBody's shapes really stand by shooting rays at them and comparing the hit
 * points with heights and sides worked out by hand. The bodies live in the fixture's node tree and
 * physics world, so the tests also cover how a node's scale, turn, parent and position reach the
 * collision side, and when. A moving body is carried over by world.sync(), while a still one that
 * has already been synced waits for update_transform(). The last test builds its own scenes to
 * look at the faces of very thin boxes.
 */
#include "engine/physics/static_body.h"

#include "engine/physics/physics_fixture.h"

namespace {

class StaticBodyTest : public PhysicsFixture {
protected:
    // Height of the first surface straight below (x, 10, z), or -100.
    float top_at(float x, float z) {
        // The ray covers heights from 10 down to -10 only. A miss gives -100, far below that
        // range, so a result under -50 can only mean that nothing was hit.
        auto hit = world.ray({x, 10, z}, {x, -10, z}, LAYER_WORLD);
        return hit ? hit->point.y : -100.0f;
    }
    // x where a ray from the side along -x meets a surface at height y.
    float side_at(float y) {
        auto hit = world.ray({10, y, 0}, {-10, y, 0}, LAYER_WORLD);
        return hit ? hit->point.x : -100.0f;
    }
};

TEST_F(StaticBodyTest, ShapesTakeTheNodesScaleAndRotation) {
    struct Case {
        const char* name;
        ShapeDesc shape;
        glm::vec3 scale, rotation;
        // Worked from the shape: the stretched box's top is 0.5 * 2 = 1 and its side 1 * 3 = 3. A
        // quarter turn about z swaps the two. The capsule's top is half its middle plus its
        // radius, 0.5 + 0.5 = 1.
        float top, side;  // at x = z = 0, and the +x face at y = 0
    };
    const ShapeDesc box = box_shape({1, 0.5f, 1});
    const ShapeDesc cyl = cylinder_shape(0.5f, 2.0f);
    const ShapeDesc cap = capsule_shape(0.5f, 1.0f);
    const float r90 = glm::radians(90.0f);
    const Case cases[] = {
        {"box", box, {1, 1, 1}, {0, 0, 0}, 0.5f, 1.0f},
        {"stretched box", box, {3, 2, 1}, {0, 0, 0}, 1.0f, 3.0f},
        {"box on its side", box, {1, 1, 1}, {0, 0, r90}, 1.0f, 0.5f},
        {"upright cylinder", cyl, {1, 1, 1}, {0, 0, 0}, 1.0f, 0.5f},
        {"lying cylinder", cyl, {1, 1, 1}, {0, 0, r90}, 0.5f, 1.0f},
        {"tall cylinder", cyl, {2, 3, 2}, {0, 0, 0}, 3.0f, 1.0f},
        {"capsule", cap, {1, 1, 1}, {0, 0, 0}, 1.0f, 0.5f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        auto* b = tree.root().make_child<StaticBody>(world, "b");
        b->set_scale(k.scale);
        b->set_rotation(k.rotation);
        b->add_shape(k.shape);
        EXPECT_NEAR(top_at(0, 0), k.top, 2e-3f);
        EXPECT_NEAR(side_at(0.0f), k.side, 2e-3f);
        // Every case stands at the origin, so a body left behind would catch the next case's rays.
        tree.root().remove_child(b);
    }
}

TEST_F(StaticBodyTest, SeveralShapesSitAtTheirOffsetsUnderAParent) {
    auto* holder = tree.root().make_child<Node3D>("holder");
    holder->set_position({10, 0, 0});
    holder->set_rotation({0, glm::radians(90.0f), 0});
    auto* b = holder->make_child<StaticBody>(world, "gate");
    // Each post is centred 1 m up with a half height of 1, so its top is at 2.
    b->add_box({0.2f, 1, 0.2f}, Node3D::compose({0, 1, 2}, {}, {1, 1, 1}));   // post at local +z
    b->add_box({0.2f, 1, 0.2f}, Node3D::compose({0, 1, -2}, {}, {1, 1, 1}));  // post at local -z
    EXPECT_EQ(b->shape_count(), 2u);
    // Turned a quarter about y, local +z points along +x.
    EXPECT_NEAR(top_at(12, 0), 2.0f, 1e-3f);
    // The other post lies at 10 - 2 = 8 along x.
    EXPECT_NEAR(top_at(8, 0), 2.0f, 1e-3f);
    // Without the parent's turn a post would stand here, at z = 2, so this miss shows that the
    // turn was applied.
    EXPECT_LT(top_at(10, 2), -50.0f);
}

TEST_F(StaticBodyTest, AMovingBodyFollowsItsNodeEachStepAndAStillOneOnlyWhenTold) {
    StaticBody* lift = box({0, 0, 0}, {1, 0.5f, 1});
    StaticBody* wall = box({5, 0, 0}, {1, 0.5f, 1});
    lift->set_moving(true);
    // Both bodies are synced once where they started, so the moves below are changes to bodies the
    // world already knows.
    world.sync();
    lift->set_position({0, 2, 0});
    wall->set_position({5, 2, 0});
    world.sync();
    EXPECT_NEAR(top_at(0, 0), 2.5f, 1e-3f);
    // The node is at height 2 by now, but the collision shape still has its old top at 0.5.
    EXPECT_NEAR(top_at(5, 0), 0.5f, 1e-3f);
    wall->update_transform();
    EXPECT_NEAR(top_at(5, 0), 2.5f, 1e-3f);
    lift->set_moving(false);
    // Following would put the top at 4.5. It stays at 2.5, where the last sync() as a moving body
    // left it.
    lift->set_position({0, 4, 0});
    world.sync();
    EXPECT_NEAR(top_at(0, 0), 2.5f, 1e-3f);
}

TEST_F(StaticBodyTest, APositionSetJustAfterJoiningIsPickedUp) {
    auto* b = tree.root().make_child<StaticBody>(world, "b");
    b->add_box({1, 0.5f, 1});
    b->set_position({0, 3, 0});  // after it joined
    // No sync() or update_transform() comes before this ray, unlike for the still wall above,
    // which had been synced before it was moved.
    EXPECT_NEAR(top_at(0, 0), 3.5f, 1e-3f);
}

TEST_F(StaticBodyTest, ShapesAddedAfterJoiningCollideAndClearedOnesDoNot) {
    auto* b = tree.root().make_child<StaticBody>(world, "b");
    // A body without shapes is allowed and gives a ray nothing to hit.
    EXPECT_LT(top_at(0, 0), -50.0f);
    b->add_box({1, 0.5f, 1});
    EXPECT_NEAR(top_at(0, 0), 0.5f, 1e-3f);
    b->clear_shapes();
    EXPECT_LT(top_at(0, 0), -50.0f);
}

TEST_F(StaticBodyTest, LayerZeroIsSeenByNoQueryAndLayersComeBack) {
    StaticBody* b = floor_at(0.0f);
    // Zero has no bit set, so it shares none with the ray's LAYER_WORLD.
    b->set_collision_layer(0);
    EXPECT_LT(top_at(0, 0), -50.0f);
    b->set_collision_layer(LAYER_WORLD);
    EXPECT_NEAR(top_at(0, 0), 0.0f, 1e-3f);
}

}  // namespace

TEST_F(StaticBodyTest, ThinBoxesKeepTheirFacesWhicheverAxisIsThin) {
    // Panes, decks and boards thinner than the rounded margin Bullet adds to boxes.
    struct Case {
        const char* name;
        glm::vec3 half;
    };
    const Case cases[] = {
        {"thin across x", {0.015f, 0.5f, 0.5f}},
        {"thin across y", {0.5f, 0.015f, 0.5f}},
        {"thin across z", {0.5f, 0.5f, 0.015f}},
        {"board thin in x and y", {0.012f, 0.03f, 0.6f}},
    };
    const glm::vec3 axes[] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // A new scene for each case keeps the earlier boxes, which share the same centre, out of
        // the rays' way.
        PhysicsScene s;
        const glm::vec3 centre(0.0f, 3.0f, 0.0f);
        s.box(centre, k.half);
        for (const glm::vec3& axis : axes) {
            for (float side : {1.0f, -1.0f}) {
                // Square onto each face, a little off its middle.
                const glm::vec3 face = centre + axis * (side * glm::dot(axis, k.half));
                // Shifts the target by 30% of the half extents along the two axes that span the
                // face, and by nothing along the ray. For the box thin across x, seen from +x, the
                // target is (0.015, 3.15, 0.15).
                const glm::vec3 off = (glm::vec3(1.0f) - axis) * k.half * 0.3f;
                const glm::vec3 at = face + off;
                // Starts 2 m outside and ends 0.5 m past the face. That passes right through a
                // thin box, and the near face must still be the one reported.
                const std::optional<RayHit> hit = s.world.ray(at + axis * side * 2.0f, at - axis * side * 0.5f, LAYER_WORLD);
                ASSERT_TRUE(hit.has_value()) << axis.x << axis.y << axis.z << side;
                // The 1 mm allowed is far less than the thinnest half extent of 12 mm, so a face
                // pushed out by a rounding margin would show.
                EXPECT_LT(glm::length(hit->point - at), 1e-3f) << axis.x << axis.y << axis.z << side;
                // A cosine of 0.999 allows the normal to lean about 2.6 degrees.
                EXPECT_GT(glm::dot(hit->normal, axis * side), 0.999f) << axis.x << axis.y << axis.z << side;
            }
        }
    }
}
