/*
 * Checks an index that finds the areas whose boxes meet a query box. IndexScene makes areas, fills
 * shape slots with boxes by hand and adds them to the index; build must run after the adds and
 * before the first find. Small cases pin touching edges and values that are not finite, and a
 * random test compares the index with Bullet's own box test over every box.
 */
#include "engine/physics/area_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

#include <LinearMath/btAabbUtil2.h>
#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape_slot.h"

namespace {

using Slots = std::vector<std::unique_ptr<ShapeSlot>>;

// Areas outside any tree: the index only keeps their addresses.
struct IndexScene {
    // Declared first and so destroyed last, after the areas that were made with it.
    PhysicsWorld world;
    std::vector<std::unique_ptr<Area>> areas;
    std::vector<Slots> slots;  // per area
    AreaIndex index{LAYER_RACERS};

    // The area is kept even when the index refuses it, so areas[i] is the area of the i-th call.
    Area* add(std::vector<std::pair<btVector3, btVector3>> boxes, bool& taken) {
        areas.push_back(std::make_unique<Area>(world));
        Slots s;
        for (const auto& [lo, hi] : boxes) {
            s.push_back(std::make_unique<ShapeSlot>());
            s.back()->box_lo = lo;
            s.back()->box_hi = hi;
        }
        taken = index.add(s, areas.back().get());
        slots.push_back(std::move(s));
        return areas.back().get();
    }
    Area* add(btVector3 lo, btVector3 hi) {
        bool taken = false;
        Area* a = add({{lo, hi}}, taken);
        EXPECT_TRUE(taken);
        return a;
    }
    std::vector<Area*> find(btVector3 lo, btVector3 hi) const {
        std::vector<Area*> out;
        index.find(lo, hi, out);
        // Sorted by address, since the tests care about which areas are found and not in what
        // order. Expected lists must be sorted alike.
        std::sort(out.begin(), out.end());
        return out;
    }
};

TEST(AreaIndex, FindsExactlyTheBoxesThatMeetOrTouch) {
    IndexScene s;
    Area* a = s.add({0, 0, 0}, {1, 1, 1});
    Area* b = s.add({0, 0, 5}, {1, 1, 6});
    Area* c = s.add({-2, 0, 40}, {2, 1, 41});
    s.index.build();
    EXPECT_EQ(s.find({1, 1, 1}, {2, 2, 2}), std::vector<Area*>{a});          // a corner touching
    EXPECT_TRUE(s.find({1.001f, 0, 0}, {2, 1, 1}).empty());                  // just clear
    EXPECT_TRUE(s.find({0, 1.001f, 5}, {1, 2, 6}).empty());                  // clear above
    // A box of no width, a line along z from 0.5 to 5.5, meets both. Which area has the lower
    // address is not known, hence min and max.
    EXPECT_EQ(s.find({0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 5.5f}), (std::vector<Area*>{std::min(a, b), std::max(a, b)}));
    // Lies in the gap along z between a, which ends at 1, and b, which starts at 5.
    EXPECT_EQ(s.find({-10, -10, 2}, {10, 10, 4}), std::vector<Area*>{});
    EXPECT_EQ(s.find({1.5f, 0.5f, 40.5f}, {9, 9, 90}), std::vector<Area*>{c});
}

TEST(AreaIndex, RefusesAreasWithNoShapeOrABoxThatIsNotFinite) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    IndexScene s;
    bool taken = true;
    s.add({}, taken);
    EXPECT_FALSE(taken);
    // The second box's NaN would vanish from the box around both.
    s.add({{{0, 0, 0}, {1, 1, 1}}, {{nan, 0, 0}, {1, 1, 1}}}, taken);
    EXPECT_FALSE(taken);
    s.add({{{0, 0, 0}, {1, inf, 1}}}, taken);
    EXPECT_FALSE(taken);
    s.add({{{0, 0, 0}, {1, 1, 1}}, {{0, 0, 3}, {1, 1, 4}}}, taken);
    EXPECT_TRUE(taken);
    // Of the four areas only the last was taken, and its two boxes count as one entry.
    EXPECT_EQ(s.index.size(), 1u);
}

TEST(AreaIndex, ABoxThatIsNotFiniteFindsEveryArea) {
    IndexScene s;
    s.add({0, 0, 0}, {1, 1, 1});
    s.add({0, 0, 50}, {1, 1, 51});
    s.index.build();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Comparisons with NaN are false, so an ordinary search could miss areas. Such a query returns
    // everything instead, even the area at z = 50.
    EXPECT_EQ(s.find({nan, 0, 0}, {1, 1, 1}).size(), 2u);
    EXPECT_EQ(s.find({0, 0, 0}, {1, std::numeric_limits<float>::infinity(), 1}).size(), 2u);
}

// Boxes of every length (some far longer than the rest, along each axis), scattered along a
// course or over a field: each found set is the one a test of every box gives.
TEST(AreaIndex, AgreesWithATestOfEveryBox) {
    for (int layout = 0; layout < 3; ++layout) {
        SCOPED_TRACE(layout);
        // A fixed seed for each layout makes a failure repeatable.
        std::mt19937 rng(20270101u + static_cast<unsigned>(layout));
        std::uniform_real_distribution<float> along(-400.0f, 400.0f), across(-20.0f, 20.0f), size(0.05f, 6.0f),
            coin(0.0f, 1.0f);
        IndexScene s;
        std::vector<std::pair<btVector3, btVector3>> boxes;
        for (int i = 0; i < 300; ++i) {
            // Layout 0 is a course along z, 1 a course along x with all centres at height 0, and 2
            // a crowded cube 40 wide.
            btVector3 c(across(rng), across(rng) * 0.2f, along(rng));
            if (layout == 1) c = btVector3(along(rng), 0.0f, across(rng));
            if (layout == 2) c = btVector3(across(rng), across(rng), across(rng));
            btVector3 half(size(rng), size(rng), size(rng));
            // About one box in twenty gets a half length of 30 to 90 along one axis, against at
            // most 6 otherwise. An index that took all boxes for short would miss these.
            if (coin(rng) < 0.05f) half[i % 3] = 30.0f + 60.0f * coin(rng);
            boxes.push_back({c - half, c + half});
            s.add(c - half, c + half);
        }
        s.index.build();
        size_t met = 0;
        for (int q = 0; q < 2000; ++q) {
            // Starts from the low corner of a known box and shifts by at most 20 on an axis, so
            // that many queries land near something. Each box serves six or seven times.
            const btVector3 c = boxes[static_cast<size_t>(q) % boxes.size()].first +
                                btVector3(across(rng), across(rng) * 0.3f, across(rng));
            const btVector3 half(size(rng) * 0.3f, size(rng) * 0.3f, size(rng) * 0.3f);
            std::vector<Area*> want;
            for (size_t i = 0; i < boxes.size(); ++i) {
                // Counts touching boxes as meeting, the same rule the index must keep.
                if (TestAabbAgainstAabb2(boxes[i].first, boxes[i].second, c - half, c + half)) {
                    want.push_back(s.areas[i].get());
                }
            }
            std::sort(want.begin(), want.end());
            ASSERT_EQ(s.find(c - half, c + half), want) << q;
            met += want.size();
        }
        // Without this the comparison could pass on empty lists alone.
        EXPECT_GT(met, 500u);  // the queries do meet boxes
    }
}

}  // namespace
