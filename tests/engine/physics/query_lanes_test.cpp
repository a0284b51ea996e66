// The four-lane box tests must give, lane by lane, the library's own answer for each box.
#include <cmath>
#include <limits>
#include <random>
#include <vector>

#include <BulletCollision/BroadphaseCollision/btDbvt.h>
#include <LinearMath/btAabbUtil2.h>
#include <gtest/gtest.h>

#include "engine/physics/broadphase_rays.h"
#include "engine/physics/query_lanes.h"

namespace {

struct Ray : btBroadphaseRayCallback {
    bool process(const btBroadphaseProxy*) override { return true; }
};

struct Sweep {
    const char* name;
    btVector3 from, to, half;  // half: the swept shape's box, around the origin
};

struct Box {
    btVector3 lo, hi;
};

// The tree's test of one box against a sweep (btDbvt::rayTestInternal).
bool library_meets(const btDbvtVolume& box, const btVector3& from, const Ray& ray, const btVector3& half) {
    const btVector3 shape_lo = -half, shape_hi = half;
    const btVector3 bounds[2] = {box.Mins() - shape_hi, box.Maxs() - shape_lo};
    btScalar tmin = 0;
    return btRayAabb2(from, ray.m_rayDirectionInverse, ray.m_signs, bounds, tmin, 0.0f, ray.m_lambda_max);
}

const Sweep SWEEPS[] = {
    {"along +x", {0, 1, 0}, {4, 1, 0}, {0.5f, 0.5f, 0.5f}},
    {"down, a plain ray", {1, 5, 1}, {1, -2, 1}, {0, 0, 0}},
    {"back, down and across", {3, 2, -1}, {-1, 0.5f, 2}, {0.4f, 0.85f, 0.4f}},
    {"a centimetre", {0.5f, 0.5f, 0.5f}, {0.51f, 0.5f, 0.49f}, {0.4f, 0.85f, 0.4f}},
    {"nowhere", {1, 1, 1}, {1, 1, 1}, {0.5f, 0.5f, 0.5f}},
};

// Boxes meeting the first sweep's reach exactly at a face, its start or its end, and others.
const Box BOXES[] = {
    {{1, 1.5f, -1}, {2, 3, 1}},            // on top of the swept box: a zero axis, t = 0
    {{4.5f, 0, -1}, {6, 2, 1}},            // starts where the sweep ends: t = lambda
    {{4.49f, 0, -1}, {6, 2, 1}},           // just before
    {{-3, 0, -1}, {-0.5f, 2, 1}},          // ends where the sweep starts: t = 0
    {{-3, 0, -1}, {-0.49f, 2, 1}},         // just after
    {{-50, -1, -50}, {50, 0.5f, 50}},      // a floor the swept box stands on
    {{-50, -1, -50}, {50, 0.49f, 50}},     // a floor just below it
    {{0, 0, 0}, {2, 2, 2}},                // around the start
    {{1, 1, 1}, {1, 1, 1}},                // a point
    {{2, 2, 2}, {1, 1, 1}},                // inside out
    {{0.9f, 0.1f, 0.4f}, {1.1f, 0.6f, 0.6f}},
    {{-1, -4, -1}, {3, -2, 3}},
    {{-1.5f, 0.5f, 1.5f}, {-0.5f, 1, 2.5f}},
    {{0.91f, 0.5f, 0.5f}, {0.92f, 0.5f, 0.5f}},
};

Ray aimed(const Sweep& s) {
    Ray ray;
    aim(ray, s.from, s.to);
    return ray;
}

// Every box of `boxes` in every lane, beside three others; each lane against the library.
// Returns how many of the boxes the sweep meets.
size_t expect_lanes_as_library(const Sweep& s, const std::vector<Box>& boxes) {
    const Ray ray = aimed(s);
    const RayTest4 test(s.from, ray, -s.half, s.half);
    EXPECT_TRUE(test.usable) << s.name;
    const size_t n = boxes.size();
    size_t met = 0;
    for (size_t i = 0; i < n; ++i) {
        for (int lane = 0; lane < 4; ++lane) {
            FourBoxes four;
            btDbvtVolume in[4];
            for (int k = 0; k < 4; ++k) {
                const Box& b = boxes[(i + static_cast<size_t>(k - lane + 4)) % n];
                in[k] = btDbvtVolume::FromMM(b.lo, b.hi);
                four.put(k, in[k]);
            }
            const int bits = test.meets(four);
            for (int k = 0; k < 4; ++k) {
                if (((bits >> k) & 1) == (library_meets(in[k], s.from, ray, s.half) ? 1 : 0)) continue;
                ADD_FAILURE() << s.name << ", box " << (i + static_cast<size_t>(k - lane + 4)) % n << " in lane " << k;
                return met;
            }
            if (lane == 0) met += static_cast<size_t>(bits & 1);
        }
    }
    return met;
}

class RayLanesTest : public ::testing::TestWithParam<int> {};

TEST_P(RayLanesTest, EachLaneIsTheLibrarysTestOfItsBox) {
    expect_lanes_as_library(SWEEPS[GetParam()], std::vector<Box>(std::begin(BOXES), std::end(BOXES)));
}

// Boxes on a quarter-metre grid around the sweep: many meet its reach exactly.
TEST_P(RayLanesTest, EachLaneIsTheLibrarysTestOfGridBoxes) {
    std::mt19937 rng(11 + GetParam());
    const auto grid = [&](float lo, float hi) {
        return std::round(std::uniform_real_distribution<float>(lo, hi)(rng) * 4.0f) * 0.25f;
    };
    std::vector<Box> boxes;
    for (int i = 0; i < 3000; ++i) {
        const btVector3 lo(grid(-3, 5), grid(-3, 5), grid(-3, 5));
        boxes.push_back({lo, lo + btVector3(grid(0, 2), grid(0, 2), grid(0, 2))});
    }
    const size_t met = expect_lanes_as_library(SWEEPS[GetParam()], boxes);
    EXPECT_GT(met, 0u);
    EXPECT_LT(met, boxes.size());
}

INSTANTIATE_TEST_SUITE_P(Sweeps, RayLanesTest, ::testing::Range(0, static_cast<int>(std::size(SWEEPS))));

TEST(BoxLanes, EachLaneIsTheLibrarysOverlapOfItsBox) {
    const btDbvtVolume query = btDbvtVolume::FromMM(btVector3(0, 0, 0), btVector3(1, 1, 1));
    const BoxTest4 test(query.Mins(), query.Maxs());
    ASSERT_TRUE(test.usable);
    std::vector<Box> boxes = {
        {{1, 0, 0}, {2, 1, 1}},           // face to face
        {{1.0001f, 0, 0}, {2, 1, 1}},     // just apart
        {{1, 1, 1}, {2, 2, 2}},           // corner to corner
        {{-1, -1, -1}, {0, 0, 0}},        // the other corner
        {{0.2f, 0.2f, 0.2f}, {0.8f, 0.8f, 0.8f}},
        {{-5, -5, -5}, {5, 5, 5}},
        {{0.5f, 2, 0.5f}, {0.5f, 3, 0.5f}},
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {{0.5f, 0.5f, -2}, {0.6f, 0.6f, -0.0001f}},
    };
    std::mt19937 rng(5);
    for (int i = 0; i < 3000; ++i) {
        const auto grid = [&] { return std::round(std::uniform_real_distribution<float>(-2, 2)(rng) * 4.0f) * 0.25f; };
        const btVector3 lo(grid(), grid(), grid());
        boxes.push_back({lo, lo + btVector3(std::fabs(grid()), std::fabs(grid()), std::fabs(grid()))});
    }
    int met = 0;
    for (size_t i = 0; i < boxes.size(); ++i) {
        for (int lane = 0; lane < 4; ++lane) {
            FourBoxes four;
            btDbvtVolume in[4];
            for (int k = 0; k < 4; ++k) {
                const Box& b = boxes[(i + static_cast<size_t>(k - lane + 4)) % boxes.size()];
                in[k] = btDbvtVolume::FromMM(b.lo, b.hi);
                four.put(k, in[k]);
            }
            const int bits = test.meets(four);
            for (int k = 0; k < 4; ++k) ASSERT_EQ((bits >> k) & 1, Intersect(in[k], query) ? 1 : 0) << i << " lane " << k;
            met += bits & 1;
        }
    }
    EXPECT_GT(met, 0);
}

// Rays the lanes cannot take exactly: a non-finite input, or a side that disagrees with the
// direction (a bigger box might then miss what a box inside it meets).
TEST(RayLanes, TakesOnlyFiniteRaysWhoseSidesAgreeWithTheirDirection) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case {
        const char* name;
        btVector3 from, inv, lo;
        unsigned int signs[3];
        float lambda;
        bool usable;
    };
    const Case cases[] = {
        {"plain", {1, 2, 3}, {1, -2, 1e18f}, {-1, -1, -1}, {0, 1, 0}, 5, true},
        {"start not a number", {nan, 2, 3}, {1, -2, 1e18f}, {-1, -1, -1}, {0, 1, 0}, 5, false},
        {"endless inverse", {1, 2, 3}, {1, -inf, 1e18f}, {-1, -1, -1}, {0, 1, 0}, 5, false},
        {"endless shape", {1, 2, 3}, {1, -2, 1e18f}, {-1, -inf, -1}, {0, 1, 0}, 5, false},
        {"endless length", {1, 2, 3}, {1, -2, 1e18f}, {-1, -1, -1}, {0, 1, 0}, inf, false},
        {"back side on a forward axis", {1, 2, 3}, {1, -2, 1e18f}, {-1, -1, -1}, {1, 1, 0}, 5, false},
        {"forward side on a back axis", {1, 2, 3}, {1, -2, 1e18f}, {-1, -1, -1}, {0, 0, 0}, 5, false},
        {"a side that is neither", {1, 2, 3}, {1, -2, 1e18f}, {-1, -1, -1}, {0, 1, 2}, 5, false},
        {"no direction on an axis", {1, 2, 3}, {1, -2, 0}, {-1, -1, -1}, {0, 1, 0}, 5, false},
    };
    for (const Case& c : cases) {
        Ray ray;
        ray.m_rayDirectionInverse = c.inv;
        for (int a = 0; a < 3; ++a) ray.m_signs[a] = c.signs[a];
        ray.m_lambda_max = c.lambda;
        EXPECT_EQ(RayTest4(c.from, ray, c.lo, -c.lo).usable, c.usable) << c.name;
    }
    EXPECT_TRUE(BoxTest4(btVector3(0, 0, 0), btVector3(1, 1, 1)).usable);
    EXPECT_FALSE(BoxTest4(btVector3(0, nan, 0), btVector3(1, 1, 1)).usable);
    EXPECT_FALSE(BoxTest4(btVector3(0, 0, 0), btVector3(1, 1, inf)).usable);
}

}  // namespace
