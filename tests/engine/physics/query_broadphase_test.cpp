// The broadphase's quick walk must meet exactly the boxes the tree's own walk meets, and moves
// made with it must be, bit for bit, the moves made without it.
#include <algorithm>
#include <cstring>
#include <random>
#include <set>
#include <vector>

#include "engine/physics/broadphase_rays.h"
#include "engine/physics/physics_fixture.h"
#include "engine/physics/physics_local.h"

namespace {

// Boxes of all sizes and turns, some of which keep moving (tested one by one).
struct Clutter {
    PhysicsScene s;
    std::vector<StaticBody*> movers;
    // A fixed seed repeats the same draws on each run, so a failing round and query number can be
    // found again.
    std::mt19937 rng{7};

    float uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(rng); }
    // The braces fix the order of the draws as x, y, z. Heights stay between -2 and 6, which keeps
    // points near the floor and the boxes.
    glm::vec3 point(float r) { return {uniform(-r, r), uniform(-2.0f, 6.0f), uniform(-r, r)}; }

    Clutter() {
        s.floor_at(0.0f, 40.0f);
        for (int i = 0; i < 120; ++i) {
            const glm::vec3 half(uniform(0.05f, 3.0f), uniform(0.05f, 1.5f), uniform(0.05f, 3.0f));
            const glm::vec3 turn = i % 3 == 0 ? glm::vec3(uniform(-1, 1), uniform(-3, 3), uniform(-1, 1)) : glm::vec3(0);
            StaticBody* b = s.box(point(30.0f), half, turn);
            // Boxes on whole and half metres: query boxes meet their faces exactly.
            if (i % 4 == 1) b->set_position(glm::round(b->position() * 2.0f) * 0.5f);
            // Takes i = 0, 10, ... 110, twelve boxes in all. These are even numbers, while the
            // boxes snapped to the grid above have odd ones, so no box is both.
            if (i % 10 == 0) movers.push_back(b);
        }
        s.world.sync();
    }

    // Moves each mover and passes its new transform on at once, so queries can follow without a
    // sync. A box counts as mobile only after moving twice since it was placed, so tests that need
    // mobile boxes must call this at least twice.
    void shuffle_movers() {
        for (StaticBody* b : movers) {
            b->set_position(point(30.0f));
            b->update_transform();
        }
    }

    QueryBroadphase& broadphase() { return s.world.local().broadphase; }
};

TEST(QueryBroadphase, MeetsTheSameBoxesAsTheTreeForRaysSweepsAndBoxes) {
    Clutter c;
    QueryBroadphase& bp = c.broadphase();
    for (int round = 0; round < 6; ++round) {
        c.shuffle_movers();
        for (int q = 0; q < 300; ++q) {
            const btVector3 from = to_bt(c.point(32.0f));
            btVector3 to = to_bt(c.point(32.0f));
            // Straight along an axis, short, or long.
            if (q % 5 == 0) to = from + btVector3(0, c.uniform(-8.0f, 8.0f), 0);
            if (q % 5 == 1) to = from + btVector3(c.uniform(-0.2f, 0.2f), 0, 0);
            const float r = q % 2 == 0 ? 0.0f : c.uniform(0.05f, 1.2f);
            // The shape's box is 0.45 taller than wide each way, like an upright capsule's: r =
            // 0.4 gives half extents 0.4, 0.85, 0.4. With r = 0 it is still a vertical line and
            // not a point.
            const btVector3 lo(-r, -r - 0.45f, -r), hi(r, r + 0.45f, r);
            SeenRay tree_ray, quick_ray;
            aim(tree_ray, from, to);
            aim(quick_ray, from, to);
            // Naming the base class bypasses the override, so this is the tree's own walk over the
            // same boxes. It serves as the reference for the quick walk.
            bp.btDbvtBroadphase::rayTest(from, to, tree_ray, lo, hi);
            {
                // The quick walk is allowed only while such a scope lives, since it may report
                // boxes in another order. That is why the results are compared as sets, and why
                // the block ends right after the query.
                UnorderedScope any_order(bp);
                bp.rayTest(from, to, quick_ray, lo, hi);
            }
            ASSERT_EQ(tree_ray.seen, quick_ray.seen) << "round " << round << " ray " << q;

            // The lower corner is the smaller of both points on each axis and the upper is never
            // below from, so the box cannot be inside out. With r = 0 its upper corner is from
            // itself.
            btVector3 box_lo = from, box_hi = from + btVector3(r, 2 * r, r);
            box_lo.setMin(to);
            SeenBox tree_box, quick_box;
            bp.btDbvtBroadphase::aabbTest(box_lo, box_hi, tree_box);
            {
                UnorderedScope any_order(bp);
                bp.aabbTest(box_lo, box_hi, quick_box);
            }
            ASSERT_EQ(tree_box.seen, quick_box.seen) << "round " << round << " box " << q;
        }
    }
    EXPECT_EQ(bp.fixed_count() + bp.mobile_count(), c.s.world.body_count());
    // The boxes snapped to the grid moved just once after they were made and still count as fixed;
    // only the shuffled ones have become mobile.
    EXPECT_EQ(bp.mobile_count(), c.movers.size());
}

// With layers named, the quick walk meets the tree's boxes on those layers, and only them: fixed
// boxes and moving ones, a box switched to another layer after the tree was built included.
TEST(QueryBroadphase, WithLayersMeetsTheTreesBoxesOnThoseLayers) {
    Clutter c;
    // Shuffled twice so that the movers are already tested one by one when their layers change
    // below, which covers both kinds of box.
    c.shuffle_movers();
    c.shuffle_movers();
    const btCollisionObjectArray& objects = c.s.world.local().world.getCollisionObjectArray();
    int other = 0;
    // Every third body, starting with the first: 41 of 121, counting the floor and 120 boxes. The
    // switch comes after the boxes were placed, so the broadphase has to bring the layers it holds
    // up to date.
    for (int i = 0; i < objects.size(); i += 3) {
        body_of(objects[i])->set_collision_layer(LAYER_RACERS);
        ++other;
    }
    c.s.world.sync();
    QueryBroadphase& bp = c.broadphase();
    size_t kept = 0;
    size_t left_out = 0;
    for (int q = 0; q < 300; ++q) {
        const btVector3 from = to_bt(c.point(32.0f));
        const btVector3 to = to_bt(c.point(32.0f));
        const btVector3 lo(-0.4f, -0.85f, -0.4f), hi(0.4f, 0.85f, 0.4f);
        SeenRay tree_ray, quick_ray;
        aim(tree_ray, from, to);
        aim(quick_ray, from, to);
        bp.btDbvtBroadphase::rayTest(from, to, tree_ray, lo, hi);
        {
            UnorderedScope any_order(bp, LAYER_WORLD);
            bp.rayTest(from, to, quick_ray, lo, hi);
        }
        // The tree's walk ignores the scope's mask and reports all layers, so its result is
        // filtered here before the two are compared.
        std::set<const btBroadphaseProxy*> on_layer;
        for (const btBroadphaseProxy* p : tree_ray.seen) {
            if (filter_group(p) & LAYER_WORLD) on_layer.insert(p);
        }
        kept += on_layer.size();
        left_out += tree_ray.seen.size() - on_layer.size();
        ASSERT_EQ(on_layer, quick_ray.seen) << "ray " << q;
    }
    EXPECT_GT(other, 30);
    // Without these two counts the comparison could pass on empty sets, or on rays that never met
    // a box from the other layer.
    EXPECT_GT(kept, 0u);
    EXPECT_GT(left_out, 0u);
    // The mask belongs to the scope: once the last one has ended, all layers are asked for again.
    EXPECT_EQ(bp.layers(), ~0u);
}

TEST(QueryBroadphase, MeetsBoxesThatOnlyTouchTheQuery) {
    Clutter c;
    c.shuffle_movers();
    c.shuffle_movers();
    QueryBroadphase& bp = c.broadphase();
    const btCollisionObjectArray& objects = c.s.world.local().world.getCollisionObjectArray();
    for (int i = 0; i < objects.size(); ++i) {
        const auto* proxy = static_cast<const btDbvtProxy*>(objects[i]->getBroadphaseHandle());
        // Read from the tree's leaf and not from the body, because the tree may keep a larger box
        // than the body needs. Touching has to be exact to the last bit, so the corner must be the
        // one that is really tested.
        const btVector3 corner = proxy->leaf->volume.Maxs();
        // A box whose corner is the tree box's corner, and a sweep that ends on it.
        SeenBox tree_box, quick_box;
        bp.btDbvtBroadphase::aabbTest(corner, corner + btVector3(1, 1, 1), tree_box);
        {
            UnorderedScope any_order(bp);
            bp.aabbTest(corner, corner + btVector3(1, 1, 1), quick_box);
        }
        // Touching counts as meeting. Comparing the two sets alone would not notice if both walks
        // missed the box.
        ASSERT_EQ(tree_box.seen.count(proxy), 1u);
        ASSERT_EQ(tree_box.seen, quick_box.seen);
        const btVector3 from = corner + btVector3(2, 0, 0);
        SeenRay tree_ray, quick_ray;
        aim(tree_ray, from, corner);
        aim(quick_ray, from, corner);
        const btVector3 lo(-0.25f, -0.25f, -0.25f), hi(0.25f, 0.25f, 0.25f);
        bp.btDbvtBroadphase::rayTest(from, corner, tree_ray, lo, hi);
        {
            UnorderedScope any_order(bp);
            bp.rayTest(from, corner, quick_ray, lo, hi);
        }
        ASSERT_EQ(tree_ray.seen, quick_ray.seen);
    }
}

TEST(NearestHit, NotesASecondHitExactlyAsNear) {
    NearestHit a;
    EXPECT_TRUE(a.offer(0.5f));
    EXPECT_FALSE(a.offer(0.7f));
    EXPECT_FALSE(a.tied);
    // Equal to the best so far: it does not replace it, but it marks the result as tied, because
    // which of the two wins would depend on the order they came in. The farther 0.7 before it left
    // no mark.
    EXPECT_FALSE(a.offer(0.5f));
    EXPECT_TRUE(a.tied);
    // A nearer hit stands alone again.
    EXPECT_TRUE(a.offer(0.25f));
    EXPECT_FALSE(a.tied);
    EXPECT_EQ(a.best, 0.25f);
    NearestHit none;
    // A hit at the very end of the path, fraction 1, is not accepted even when nothing else was
    // found, and does not count as a tie.
    EXPECT_FALSE(none.offer(1.0f));
    EXPECT_FALSE(none.tied);
}

// What one step left behind. play also stores ray results in it: the hit point as position, the
// normal as velocity, and the blocked answer as on_floor.
struct Trace {
    glm::vec3 position, velocity, floor_normal;
    bool on_floor, on_wall, on_ceiling;
};

struct Case {
    const char* name;
    void (*build)(PhysicsScene&);
    glm::vec3 feet;
    glm::vec3 run;
};

// Runs one case for 180 steps in its own scene and records each step, plus a ray record after
// every 40th, which makes 184 entries. The walk is chosen before the scene is built, and the retry
// count is read before the scene is destroyed.
std::vector<Trace> play(const Case& k, bool quick, uint64_t* retries = nullptr) {
    PhysicsScene s;
    s.world.local().broadphase.set_enabled(quick);
    k.build(s);
    CharacterBody* c = s.character(k.feet);
    c->set_repeat_moves(false);
    glm::vec3 v(0.0f);
    std::vector<Trace> out;
    for (int i = 0; i < 180; ++i) {
        s.walk(*c, v, k.run);
        out.push_back({c->position(), v, c->floor_normal(), c->is_on_floor(), c->is_on_wall(), c->is_on_ceiling()});
        if (i % 40 == 39) {
            // Rays from the racer: the closest hit and the blocked test.
            const glm::vec3 p = c->global_position();
            const auto hit = s.world.ray(p + glm::vec3(0, 2, 0), p + glm::vec3(3, -4, 1), LAYER_WORLD);
            // A miss is stored as a vector of -1, so a hit in one run and a miss in the other
            // cannot compare equal.
            out.push_back({hit ? hit->point : glm::vec3(-1), hit ? hit->normal : glm::vec3(-1), glm::vec3(0),
                           s.world.ray_blocked(p + glm::vec3(0, 1, 0), p + glm::vec3(-2, -3, 0), LAYER_WORLD), false,
                           false});
        }
    }
    if (retries) *retries = s.world.local().broadphase.retries();
    return out;
}

// Compares bytes and not values, so 0.0 and -0.0 differ and no tolerance hides a drift that would
// grow over the steps. It goes member by member because the bytes that pad the struct after its
// three bools are not set.
bool same_bits(const std::vector<Trace>& a, const std::vector<Trace>& b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        if (std::memcmp(&a[i].position, &b[i].position, sizeof(glm::vec3)) != 0 ||
            std::memcmp(&a[i].velocity, &b[i].velocity, sizeof(glm::vec3)) != 0 ||
            std::memcmp(&a[i].floor_normal, &b[i].floor_normal, sizeof(glm::vec3)) != 0 ||
            a[i].on_floor != b[i].on_floor || a[i].on_wall != b[i].on_wall || a[i].on_ceiling != b[i].on_ceiling) {
            return false;
        }
    }
    return true;
}

// The retry test below picks cases by index (0 flat, 1 seam, 4 corner), so new ones belong at the
// end.
const Case CASES[] = {
    {"flat floor", [](PhysicsScene& s) { s.floor_at(0.0f); }, {0, 0.5f, 0}, {3, 0, -4}},
    // Two floors side by side with one top: a fall onto the seam hits both at once.
    {"seam of two floors",
     [](PhysicsScene& s) {
         s.box({-2.0f, -0.5f, 0}, {2.0f, 0.5f, 4.0f});
         s.box({2.0f, -0.5f, 0}, {2.0f, 0.5f, 4.0f});
     },
     {0, 0.3f, 0}, {0, 0, 0}},
    {"across the seam",
     [](PhysicsScene& s) {
         s.box({-2.0f, -0.5f, 0}, {2.0f, 0.5f, 4.0f});
         s.box({2.0f, -0.5f, 0}, {2.0f, 0.5f, 4.0f});
     },
     {-1.5f, 0.3f, -3.5f}, {1, 0, 1.5f}},
    {"ramp and wall",
     [](PhysicsScene& s) {
         s.floor_at(0.0f);
         s.ramp(25.0f, -2.0f);
         s.box({0, 1, -12}, {6, 2, 0.3f});
     },
     {0, 0.5f, 1}, {0.5f, 0, -6}},
    // A corner of three boxes the capsule starts inside: three contacts at once.
    {"inside a corner",
     [](PhysicsScene& s) {
         // The walls' inner faces are at x = 0.3 and z = 0.3 and the floor's top is at 0. Feet at
         // 0.05, -0.05, 0.05 put the capsule's axis 0.25 from both walls and its bottom 0.05 under
         // the floor.
         s.floor_at(0.0f);
         s.box({0.6f, 1, 0}, {0.3f, 1, 2});
         s.box({0, 1, 0.6f}, {2, 1, 0.3f});
     },
     {0.05f, -0.05f, 0.05f}, {1, 0, 1}},
    {"clutter of turned boxes",
     [](PhysicsScene& s) {
         s.floor_at(0.0f);
         for (int i = 0; i < 12; ++i) {
             const float f = static_cast<float>(i);
             s.box({-3 + f * 0.7f, 0.1f * f, -2 - f * 1.1f}, {0.4f, 0.3f + 0.05f * f, 0.5f}, {0.1f * f, 0.5f * f, 0});
         }
     },
     {0, 0.5f, 0}, {0.4f, 0, -5}},
};

class QuickWalkTest : public ::testing::TestWithParam<int> {};

TEST_P(QuickWalkTest, MovesAndRaysAreTheSameBitForBit) {
    const Case& k = CASES[GetParam()];
    uint64_t retries = 0;
    // Two separate scenes built from the same case, so the kind of walk is the only difference
    // between the runs.
    const std::vector<Trace> quick = play(k, true, &retries);
    const std::vector<Trace> tree = play(k, false);
    EXPECT_TRUE(same_bits(quick, tree)) << k.name;
}

INSTANTIATE_TEST_SUITE_P(Cases, QuickWalkTest, ::testing::Range(0, static_cast<int>(std::size(CASES))));

// Where the answer could depend on the order of the boxes, the query is repeated with the tree's
// walk and counted as a retry. A lone floor offers nothing to tie with, so its count must stay at
// zero; the other two scenes must raise it.
TEST(QuickWalk, TiesAndManyContactsAreAskedAgainInTheTreesOrder) {
    uint64_t seam = 0, corner = 0, flat = 0;
    play(CASES[1], true, &seam);
    play(CASES[4], true, &corner);
    play(CASES[0], true, &flat);
    EXPECT_GT(seam, 0u);
    EXPECT_GT(corner, 0u);
    EXPECT_EQ(flat, 0u);
}

}  // namespace
