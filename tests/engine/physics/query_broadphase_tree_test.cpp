// The quick walk over boxes made by hand: any number of boxes that stay put (leaves and nodes
// with unused lanes), any number that move, several layers, and boxes that are not finite.
#include <limits>
#include <random>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/broadphase_rays.h"
#include "engine/physics/query_broadphase.h"

namespace {

struct Boxes {
    QueryBroadphase bp{nullptr};
    std::vector<btBroadphaseProxy*> proxies;
    std::mt19937 rng{3};

    ~Boxes() {
        for (btBroadphaseProxy* p : proxies) bp.destroyProxy(p, nullptr);
    }
    float grid(float lo, float hi) {
        return std::round(std::uniform_real_distribution<float>(lo, hi)(rng) * 4.0f) * 0.25f;
    }
    btVector3 corner() { return {grid(-20, 20), grid(-2, 6), grid(-20, 20)}; }
    btVector3 size() { return {grid(0, 3), grid(0, 2), grid(0, 3)}; }
    btBroadphaseProxy* add(const btVector3& lo, const btVector3& hi, int group) {
        proxies.push_back(bp.createProxy(lo, hi, BOX_SHAPE_PROXYTYPE, nullptr, group, -1, nullptr));
        return proxies.back();
    }
    void move(btBroadphaseProxy* p, const btVector3& lo, const btVector3& hi) { bp.setAabb(p, lo, hi, nullptr); }

    // Placed once, then moved twice: tested one by one from then on.
    btBroadphaseProxy* add_mover(int group) {
        btBroadphaseProxy* p = add(btVector3(0, 0, 0), btVector3(1, 1, 1), group);
        move(p, btVector3(5, 0, 5), btVector3(6, 1, 6));
        const btVector3 lo = corner();
        move(p, lo, lo + size());
        return p;
    }
};

std::set<const btBroadphaseProxy*> on_layers(const std::set<const btBroadphaseProxy*>& seen, uint32_t mask) {
    std::set<const btBroadphaseProxy*> out;
    for (const btBroadphaseProxy* p : seen) {
        if (static_cast<uint32_t>(p->m_collisionFilterGroup) & mask) out.insert(p);
    }
    return out;
}

// Rays, sweeps and boxes through the scene, each with every layer mask: the quick walk must meet
// exactly the tree's boxes on the layers asked for. Returns how many it met.
size_t expect_walks_as_tree(Boxes& b, int queries) {
    const uint32_t masks[] = {~0u, 1u, 2u, 4u | 1u};
    size_t met = 0;
    for (int q = 0; q < queries; ++q) {
        const btVector3 from = b.corner(), to = q % 3 == 0 ? from + btVector3(0, -b.grid(0, 6), 0) : b.corner();
        const float r = q % 2 == 0 ? 0.0f : b.grid(0.25f, 1.0f);
        const btVector3 lo(-r, -r, -r), hi(r, r, r);
        SeenRay tree;
        aim(tree, from, to);
        b.bp.btDbvtBroadphase::rayTest(from, to, tree, lo, hi);
        const btVector3 box_lo = from, box_hi = from + b.size();
        SeenBox tree_box;
        b.bp.btDbvtBroadphase::aabbTest(box_lo, box_hi, tree_box);
        for (uint32_t mask : masks) {
            SeenRay quick;
            aim(quick, from, to);
            SeenBox quick_box;
            {
                UnorderedScope any_order(b.bp, mask);
                EXPECT_TRUE(b.bp.is_quick());
                b.bp.rayTest(from, to, quick, lo, hi);
                b.bp.aabbTest(box_lo, box_hi, quick_box);
            }
            EXPECT_EQ(on_layers(tree.seen, mask), quick.seen) << "ray " << q << " mask " << mask;
            EXPECT_EQ(on_layers(tree_box.seen, mask), quick_box.seen) << "box " << q << " mask " << mask;
            met += quick.seen.size() + quick_box.seen.size();
        }
    }
    return met;
}

struct Count {
    int fixed, moving;
};

class QuickWalkCountsTest : public ::testing::TestWithParam<Count> {};

TEST_P(QuickWalkCountsTest, MeetsTheTreesBoxesOnTheLayersAskedFor) {
    const Count k = GetParam();
    Boxes b;
    for (int i = 0; i < k.fixed; ++i) {
        const btVector3 lo = b.corner();
        // A few floors across the whole scene.
        const btVector3 hi = i % 11 == 0 ? lo + btVector3(40, 0.5f, 40) : lo + b.size();
        b.add(i % 11 == 0 ? btVector3(-20, lo.y(), -20) : lo, i % 11 == 0 ? btVector3(20, hi.y(), 20) : hi,
              i % 3 == 0 ? 2 : (i % 5 == 0 ? 4 : 1));
    }
    for (int i = 0; i < k.moving; ++i) b.add_mover(i % 2 == 0 ? 2 : 1);
    ASSERT_EQ(b.bp.fixed_count(), static_cast<size_t>(k.fixed));
    ASSERT_EQ(b.bp.mobile_count(), static_cast<size_t>(k.moving));
    EXPECT_GT(expect_walks_as_tree(b, 400), 0u);
}

INSTANTIATE_TEST_SUITE_P(Counts, QuickWalkCountsTest,
                         ::testing::Values(Count{1, 0}, Count{2, 1}, Count{3, 3}, Count{4, 4}, Count{5, 5},
                                           Count{7, 0}, Count{8, 9}, Count{9, 2}, Count{16, 1}, Count{17, 6},
                                           Count{63, 0}, Count{64, 4}, Count{65, 7}, Count{250, 13}),
                         [](const ::testing::TestParamInfo<Count>& info) {
                             return std::to_string(info.param.fixed) + "_fixed_" + std::to_string(info.param.moving) +
                                    "_moving";
                         });

// A box that is not finite may lie outside the boxes of the nodes that hold it: while there is
// one, fixed or moving, queries walk the tree; once it is finite again, the quick walk is back.
TEST(QuickWalk, TurnsOffWhileABoxIsNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    Boxes b;
    for (int i = 0; i < 30; ++i) {
        const btVector3 lo = b.corner();
        b.add(lo, lo + b.size(), 1);
    }
    btBroadphaseProxy* mover = b.add_mover(1);
    btBroadphaseProxy* odd = b.add(btVector3(nan, 0, 0), btVector3(1, 1, 1), 1);
    UnorderedScope any_order(b.bp);
    EXPECT_FALSE(b.bp.is_quick());
    b.move(odd, btVector3(0, 0, 0), btVector3(1, 1, 1));
    EXPECT_TRUE(b.bp.is_quick());
    b.move(mover, btVector3(0, 0, 0), btVector3(1, std::numeric_limits<float>::infinity(), 1));
    EXPECT_FALSE(b.bp.is_quick());
    // The tree keeps a box that still holds the new one: the endless box stays.
    b.move(mover, btVector3(0, 0, 0), btVector3(1, 1, 1));
    EXPECT_FALSE(b.bp.is_quick());
    b.move(mover, btVector3(100, 0, 100), btVector3(101, 1, 101));
    EXPECT_TRUE(b.bp.is_quick());
    btBroadphaseProxy* gone = b.add(btVector3(0, 0, 0), btVector3(nan, 1, 1), 1);
    EXPECT_FALSE(b.bp.is_quick());
    b.bp.destroyProxy(gone, nullptr);
    b.proxies.pop_back();
    EXPECT_TRUE(b.bp.is_quick());
    EXPECT_GT(expect_walks_as_tree(b, 50), 0u);
}

}  // namespace
