#include "net/peer_guard.h"

#include <gtest/gtest.h>

#include <string>

// Eight handshakes wait at most: a new connection pushes out the one waiting longest, unless its
// own address has its four waiting already. Seated peers are never pushed out.
TEST(PeerGuard, TheConnectionWaitingLongestMakesRoom) {
    PeerGuard guard;
    for (int id = 2; id < 10; ++id) {
        EXPECT_EQ(guard.crowded_out("10.0.0." + std::to_string(id)), 0) << "room for " << id;
        ASSERT_TRUE(guard.admit(id, "10.0.0." + std::to_string(id), 0.1 * id));
    }
    EXPECT_EQ(guard.crowded_out("10.0.1.1"), 2);
    guard.seated(2);
    EXPECT_EQ(guard.crowded_out("10.0.1.1"), 0) << "a seat frees a waiting slot";
    ASSERT_TRUE(guard.admit(10, "10.0.1.1", 1.5));
    EXPECT_EQ(guard.crowded_out("10.0.1.2"), 3) << "the seated one stays";
    guard.left(3);
    ASSERT_TRUE(guard.admit(11, "10.0.1.2", 1.6));

    PeerGuard one_address;
    for (int id = 2; id < 10; ++id) ASSERT_TRUE(one_address.admit(id, id < 6 ? "10.0.0.1" : "10.0.0." + std::to_string(id), 0.0));
    EXPECT_EQ(one_address.crowded_out("10.0.0.1"), 0) << "an address with four waiting gets no more";
    EXPECT_NE(one_address.crowded_out("10.0.0.99"), 0);
}

TEST(PeerGuard, TheHelloWaitIsThreeSeconds) {
    PeerGuard guard;
    ASSERT_TRUE(guard.admit(2, "10.0.0.1", 1.0));
    ASSERT_TRUE(guard.admit(3, "10.0.0.2", 1.0));
    guard.seated(3);
    EXPECT_TRUE(guard.overdue(3.9).empty());
    EXPECT_EQ(guard.overdue(4.1), std::vector<int>{2});
}
