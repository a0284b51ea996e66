/*
 * Checks a list kept in serial order whose walk can park members. The callback returns true to
 * park the member it was given, and later walks pass over parked members and return how many they
 * skipped. The tests park through one walk, change the list, then read it back through a walk that
 * parks nothing.
 */
#include "engine/physics/join_list.h"

#include <algorithm>
#include <vector>

#include <gtest/gtest.h>

namespace {

struct Item {
    int id;
};

struct ParkedList {
    // The list is given addresses into this vector, so it must not grow or be reassigned once
    // members are added.
    std::vector<Item> items{{1}, {2}, {3}, {4}, {5}};
    JoinList<Item> list;

    ParkedList() {
        // Integer division turns 10, 30 and 50 into indexes 0, 1 and 2, so these serials carry ids
        // 1, 2 and 3. Ids 4 and 5 stay free for tests to add.
        for (int serial : {10, 30, 50}) list.add(static_cast<uint64_t>(serial), &items[static_cast<size_t>(serial / 20)]);
    }
    // Parks the members whose ids are given, in one walk.
    void park(std::vector<int> ids) {
        list.for_each_awake([&](Item* i) { return std::find(ids.begin(), ids.end(), i->id) != ids.end(); });
    }
    std::vector<int> awake() {
        std::vector<int> out;
        list.for_each_awake([&](Item* i) {
            out.push_back(i->id);
            return false;
        });
        return out;
    }
};

TEST(JoinList, AWalkSkipsParkedMembersAndCountsThem) {
    ParkedList p;
    p.park({1, 3});
    std::vector<int> seen;
    const size_t skipped = p.list.for_each_awake([&](Item* i) {
        seen.push_back(i->id);
        return false;
    });
    EXPECT_EQ(seen, (std::vector<int>{2}));
    EXPECT_EQ(skipped, 2u);
    EXPECT_EQ(p.list.parked_count(), 2u);
    EXPECT_TRUE(p.list.parked(10));
    EXPECT_FALSE(p.list.parked(30));
    EXPECT_FALSE(p.list.parked(40));
    // Every member, parked or not, for a plain walk.
    EXPECT_EQ(p.list.members().size(), 3u);
}

TEST(JoinList, FlagsStayWithTheirMembersThroughInsertsRemovalsAndTidying) {
    ParkedList p;
    p.park({1, 3});
    p.list.add(20, &p.items[3]);  // between 10 and 30
    p.list.add(5, &p.items[4]);   // in front
    // Serials 5, 20 and 30 hold ids 5, 4 and 2; 10 and 50 are parked.
    EXPECT_EQ(p.awake(), (std::vector<int>{5, 4, 2}));
    p.list.remove(10);  // parked: its flag goes with it
    EXPECT_EQ(p.list.parked_count(), 1u);
    p.list.tidy();
    EXPECT_EQ(p.awake(), (std::vector<int>{5, 4, 2}));
    EXPECT_TRUE(p.list.parked(50));
    EXPECT_EQ(p.list.for_each_awake([](Item*) { return false; }), 1u);
}

TEST(JoinList, UnparkingBySerialOrAll) {
    ParkedList p;
    p.park({1, 2, 3});
    p.list.unpark(30);
    p.list.unpark(31);  // no such member
    EXPECT_EQ(p.awake(), (std::vector<int>{2}));
    EXPECT_EQ(p.list.parked_count(), 2u);
    p.list.unpark_all();
    EXPECT_EQ(p.awake(), (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(p.list.parked_count(), 0u);
}

TEST(JoinList, AMemberRemovedByTheWalkIsNotParked) {
    ParkedList p;
    p.list.for_each_awake([&](Item* i) {
        // The callback still returns true for the member it has just removed, so only 10 and 50
        // may count as parked.
        if (i->id == 2) p.list.remove(30);
        return true;
    });
    EXPECT_EQ(p.list.parked_count(), 2u);
    EXPECT_EQ(p.list.size(), 2u);
}

}  // namespace
