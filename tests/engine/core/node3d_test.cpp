/*
 * Checks how a Node3D's place in the world follows from its own values and those of its ancestors,
 * and that the matrices it keeps never go stale. Small trees are moved, turned, scaled and
 * reparented after their matrices have been read, then compared with products worked out afresh.
 * expect_near allows for rounding against hand-worked positions, while expect_same asks for equal
 * floats. Reads between edits matter: a matrix has to be kept before a later change can make it
 * stale.
 */
#include "engine/core/node3d.h"

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/random.h"

namespace {

void expect_near(glm::vec3 a, glm::vec3 b) {
    EXPECT_NEAR(a.x, b.x, 1e-5);
    EXPECT_NEAR(a.y, b.y, 1e-5);
    EXPECT_NEAR(a.z, b.z, 1e-5);
}

}  // namespace

TEST(Node3D, EulerOrderIsYawThenPitchThenRoll) {
    const float h = static_cast<float>(M_PI / 2);
    // Ry * Rx * Rz applied to +z: roll leaves z, pitch +90 sends z to -y, yaw keeps -y.
    expect_near(Node3D::euler_basis({h, h, 0}) * glm::vec3(0, 0, 1), {0, -1, 0});
    // Yaw alone turns +z toward +x: forward of yaw t is (sin t, 0, cos t).
    expect_near(Node3D::euler_basis({0, 0.3f, 0}) * glm::vec3(0, 0, 1), {std::sin(0.3f), 0, std::cos(0.3f)});
    // Roll first, then yaw: +x rolls to +y, which yaw keeps.
    expect_near(Node3D::euler_basis({0, h, h}) * glm::vec3(1, 0, 0), {0, 1, 0});
}

TEST(Node3D, GlobalTransformChainsThroughPlainNodes) {
    Node3D root("root");
    root.set_position({10, 0, 0});
    root.set_rotation({0, static_cast<float>(M_PI / 2), 0});
    root.set_scale({2, 2, 2});
    auto* middle = root.make_child<Node>("plain");
    auto* leaf = middle->make_child<Node3D>("leaf");
    leaf->set_position({0, 0, 1});
    // The plain node between them adds nothing. The root doubles (0, 0, 1) to (0, 0, 2), its
    // quarter turn makes that (2, 0, 0), and its position adds 10.
    expect_near(leaf->global_position(), {12, 0, 0});
    leaf->set_global_position({10, 4, 0});
    // The way back: (10, 4, 0) less the root's position is (0, 4, 0), the turn leaves y alone, and
    // the scale of 2 halves it.
    expect_near(leaf->position(), {0, 2, 0});
    const glm::mat4 both = leaf->global_transform() * leaf->global_inverse();
    EXPECT_NEAR(both[0][0], 1.0f, 1e-5);
    EXPECT_NEAR(both[3][1], 0.0f, 1e-5);
}

TEST(Node3D, VisibilityInTree) {
    Node3D root("root");
    auto* leaf = root.make_child<Node3D>("leaf");
    EXPECT_TRUE(leaf->is_visible_in_tree());
    root.hide();
    // Hiding the root leaves the leaf's own flag as it was; only the answer for the whole tree
    // changes.
    EXPECT_TRUE(leaf->is_visible());
    EXPECT_FALSE(leaf->is_visible_in_tree());
}

namespace {

// The world matrix worked out from scratch, as it was before matrices were kept: the product of
// every 3D ancestor's composed matrix.
glm::mat4 uncached_global(const Node3D& n) {
    const glm::mat4 local = Node3D::compose(n.position(), n.rotation(), n.scale());
    const Node3D* up = n.parent_3d();
    // The ancestors' product is formed first and the local matrix comes last. Float products
    // depend on grouping, so another grouping could differ in the last bits and fail expect_same.
    return up ? uncached_global(*up) * local : local;
}

glm::vec3 uncached_position(const Node3D& n) {
    const Node3D* up = n.parent_3d();
    // Sends the position through the parent's matrix instead of reading the last column of the
    // node's own, as the two can round differently. A node with no 3D ancestor gives its position
    // untouched.
    return up ? glm::vec3(uncached_global(*up) * glm::vec4(n.position(), 1.0f)) : n.position();
}

void expect_same(const glm::mat4& a, const glm::mat4& b) {
    for (int c = 0; c < 4; ++c) {
        // No tolerance here, though == takes 0 and -0 as equal and a NaN would fail even against
        // itself.
        for (int r = 0; r < 4; ++r) EXPECT_EQ(a[c][r], b[c][r]) << "column " << c << " row " << r;
    }
}

}  // namespace

TEST(Node3D, MovingAParentMovesItsDescendantsAlreadyRead) {
    Node3D root("root");
    auto* parent = root.make_child<Node3D>("parent");
    auto* plain = parent->make_child<Node>("plain");
    auto* child = plain->make_child<Node3D>("child");
    auto* grandchild = child->make_child<Node3D>("grandchild");
    child->set_position({1, 0, 0});
    grandchild->set_position({0, 0, 2});
    // This read works the matrices out once, so the moves below have something to make stale.
    expect_near(grandchild->global_position(), {1, 0, 2});
    const uint64_t stamp = grandchild->global_stamp();

    struct Move {
        const char* what;
        std::function<void()> apply;
        glm::vec3 child_at;
        glm::vec3 grandchild_at;
    };
    const float h = static_cast<float>(M_PI / 2);
    // The moves add up, each row starting where the last one ended. After the quarter turn the
    // child's offset (1, 0, 0) points to (0, 0, -1) and the grandchild's (0, 0, 2) to (2, 0, 0);
    // scaling by 2 then gives (0, 5, -2) and (4, 5, -2).
    const Move moves[] = {
        {"parent moved", [&] { parent->set_position({0, 5, 0}); }, {1, 5, 0}, {1, 5, 2}},
        {"parent turned", [&] { parent->set_rotation({0, h, 0}); }, {0, 5, -1}, {2, 5, -1}},
        {"parent scaled", [&] { parent->set_scale({2, 2, 2}); }, {0, 5, -2}, {4, 5, -2}},
        {"root moved", [&] { root.set_position({0, 0, 10}); }, {0, 5, 8}, {4, 5, 8}},
        {"child moved", [&] { child->set_position({0, 0, 0}); }, {0, 5, 10}, {4, 5, 10}},
    };
    for (const Move& m : moves) {
        SCOPED_TRACE(m.what);
        m.apply();
        expect_near(child->global_position(), m.child_at);
        expect_near(grandchild->global_position(), m.grandchild_at);
        expect_near(glm::vec3(grandchild->global_transform()[3]), m.grandchild_at);
        expect_same(grandchild->global_transform(), uncached_global(*grandchild));
    }
    // The stamp tells a holder of an old matrix that the world matrix has changed, even when the
    // change came from an ancestor.
    EXPECT_NE(grandchild->global_stamp(), stamp);
}

TEST(Node3D, SettingTheSameValuesKeepsTheWorldMatrix) {
    Node3D root("root");
    auto* leaf = root.make_child<Node3D>("leaf");
    leaf->set_position({1, 2, 3});
    root.set_rotation({0.1f, 0.2f, 0.3f});
    const uint64_t stamp = leaf->global_stamp();
    root.set_rotation({0.1f, 0.2f, 0.3f});
    leaf->set_position({1, 2, 3});
    // The root was never scaled, so this sets the value it already has.
    root.set_scale({1, 1, 1});
    EXPECT_EQ(leaf->global_stamp(), stamp);
    // Bit for bit: -0 is a change.
    root.set_position({-0.0f, 0, 0});
    EXPECT_NE(leaf->global_stamp(), stamp);
    // Needs signbit, because -0 == 0 is true and a plain comparison would not show that the sign
    // was stored.
    EXPECT_TRUE(std::signbit(root.position().x));
}

TEST(Node3D, AReparentedNodeTakesItsNewParentsPlace) {
    Node3D root("root");
    auto* a = root.make_child<Node3D>("a");
    auto* b = root.make_child<Node3D>("b");
    a->set_position({10, 0, 0});
    b->set_position({0, 0, -10});
    // Half a turn sends the leaf's (1, 0, 0) to (-1, 0, 0), so under b it lands at (-1, 0, -10).
    b->set_rotation({0, static_cast<float>(M_PI), 0});
    auto* leaf = a->make_child<Node3D>("leaf");
    auto* tip = leaf->make_child<Node3D>("tip");
    leaf->set_position({1, 0, 0});
    tip->set_position({0, 1, 0});
    expect_near(tip->global_position(), {11, 1, 0});

    // held now owns the leaf and, through it, the tip. It keeps the raw pointers good until b
    // takes the subtree over.
    std::unique_ptr<Node> held = a->remove_child(leaf);
    // Out of the tree: its own place only.
    expect_near(tip->global_position(), {1, 1, 0});
    b->add_child(std::move(held));
    expect_near(leaf->global_position(), {-1, 0, -10});
    expect_near(tip->global_position(), {-1, 1, -10});
    expect_same(tip->global_transform(), uncached_global(*tip));
    a->set_position({50, 0, 0});
    // The old parent no longer carries it.
    expect_near(tip->global_position(), {-1, 1, -10});
}

TEST(Node3D, RotationSetAsEulerReadsBackWithTheSameBasis) {
    // Some angles lie beyond the range a matrix could give back, such as the yaw of 6.5, more than
    // a full turn. They read back unchanged only if the angles themselves are kept.
    const glm::vec3 cases[] = {
        {0, 0, 0}, {0.5f, 0, 0}, {0, -1.25f, 0}, {0, 0, 3.0f}, {0.3f, 1.2f, -0.7f}, {-3.1f, 6.5f, 0.01f},
    };
    Node3D n("n");
    n.set_position({1, 2, 3});
    n.set_scale({2, 1, 0.5f});
    for (const glm::vec3& r : cases) {
        SCOPED_TRACE(testing::Message() << r.x << " " << r.y << " " << r.z);
        n.set_rotation(r);
        EXPECT_EQ(n.rotation(), r) << "the angles read back as set";
        const glm::mat3 expected = Node3D::euler_basis(r);
        // The node is scaled by (2, 1, 0.5), yet basis must equal the bare rotation; the scale
        // comes in with transform.
        for (int c = 0; c < 3; ++c) EXPECT_EQ(n.basis()[c], expected[c]);
        expect_same(n.transform(), Node3D::compose({1, 2, 3}, r, {2, 1, 0.5f}));
        // With no parent, the world matrix is the local one.
        expect_same(n.global_transform(), n.transform());
    }
}

TEST(Node3D, KeptMatricesMatchAFreshProductThroughRandomEdits) {
    // A small tree edited at random; after every edit each node's kept matrices must equal the
    // ones worked out from scratch, bit for bit.
    Node3D root("root");
    // Pointers only; the tree under root owns the nodes. Edits move nodes but never destroy one,
    // so the pointers stay good throughout.
    std::vector<Node3D*> nodes{&root};
    std::vector<Node*> plain;
    // A fixed seed makes the same tree and edits on each run, so a failure can be repeated.
    Random rng(2024);
    for (int i = 0; i < 24; ++i) {
        Node* holder = nodes[rng.below(static_cast<uint32_t>(nodes.size()))];
        // Turns 4, 9, 14 and 19 add a plain node, leaving 20 new 3D nodes beside the root.
        if (i % 5 == 4) {
            plain.push_back(holder->make_child<Node>("plain"));
            continue;
        }
        // About a third of the time the new node hangs under a plain one, so matrices also have to
        // follow changes across nodes without a place of their own.
        if (!plain.empty() && rng.below(3) == 0) holder = plain[rng.below(static_cast<uint32_t>(plain.size()))];
        nodes.push_back(holder->make_child<Node3D>("n"));
    }
    auto real = [&rng](double a) { return static_cast<float>(rng.randf_range(-a, a)); };
    for (int edit = 0; edit < 400; ++edit) {
        // Skips index 0, the root: it has no parent, and the move below goes through n->parent().
        Node3D* n = nodes[1 + rng.below(static_cast<uint32_t>(nodes.size() - 1))];
        switch (rng.below(4)) {
        case 0: n->set_position({real(5), real(5), real(5)}); break;
        case 1: n->set_rotation({real(3), real(3), real(3)}); break;
        // Each factor stays between about 0.1 and 0.9. A zero would leave a matrix without an
        // inverse, and the inverse is compared below.
        case 2: n->set_scale({0.5f + real(0.4), 0.5f + real(0.4), 0.5f + real(0.4)}); break;
        default: {
            // Moves n under a node outside its own subtree.
            Node* to = nodes[rng.below(static_cast<uint32_t>(nodes.size()))];
            // Hanging a node under itself or a descendant would close a loop. The break leaves
            // only the switch, so the reads below still run for this edit.
            if (to == n || n->is_ancestor_of(to)) break;
            // Ownership passes straight from the old parent to the new one. The new parent may be
            // the old one again, in which case n is taken out and put back.
            to->add_child(n->parent()->remove_child(n));
        }
        }
        // Only some nodes are read between edits, so stale and fresh ones mix.
        for (Node3D* m : nodes) {
            // Each node has a one in three chance of being read, so some go through several edits
            // before their next read.
            if (rng.below(3) != 0) continue;
            SCOPED_TRACE(edit);
            expect_same(m->global_transform(), uncached_global(*m));
            const glm::vec3 p = m->global_position();
            EXPECT_EQ(p, uncached_position(*m));
            // The kept inverse follows every edit above the node too.
            expect_same(m->global_inverse(), glm::inverse(uncached_global(*m)));
        }
    }
}
