/*
 * Tests the limits put on connections and messages, using invented peer ids and times and no
 * sockets. `admit` only asks about an address; `add` records the connection, `seat` takes it out
 * of the waiting count and `remove` frees its place. `check` judges each message by its size and
 * by a token bucket kept per peer.
 */
#include "engine/net/peer_gate.h"

#include <gtest/gtest.h>

namespace {

// Only the two connection caps vary; the message limits stay at 100 bytes, 10 a second and a burst
// of 3.
PeerLimits limits(int per_address, int unseated) {
    PeerLimits l;
    l.per_address = per_address;
    l.max_unseated = unseated;
    l.max_message = 100;
    l.rate = 10.0;
    l.burst = 3.0;
    return l;
}

}  // namespace

TEST(PeerGate, NewConnectionsMeetTheCapsInOrder) {
    PeerGate gate(limits(2, 3), 4);
    EXPECT_EQ(gate.admit("10.0.0.1"), Admission::OK);
    gate.add(2, "10.0.0.1", 0.0);
    gate.add(3, "10.0.0.1", 0.0);
    EXPECT_EQ(gate.admit("10.0.0.1"), Admission::ADDRESS_FULL);
    EXPECT_EQ(gate.admit("10.0.0.2"), Admission::OK);
    gate.add(4, "10.0.0.2", 0.0);
    EXPECT_EQ(gate.admit("10.0.0.3"), Admission::UNSEATED_FULL);
    gate.seat(2);
    EXPECT_EQ(gate.admit("10.0.0.3"), Admission::OK) << "a seated client leaves the waiting count";
    gate.add(5, "10.0.0.3", 0.0);
    // Peers 3, 4 and 5 are waiting, so the unseated cap of 3 is reached too; FULL shows that the
    // total of 4 comes first.
    EXPECT_EQ(gate.admit("10.0.0.4"), Admission::FULL);
    gate.remove(3);
    EXPECT_EQ(gate.admit("10.0.0.1"), Admission::OK);
    EXPECT_EQ(gate.count(), 3u);
}

TEST(PeerGate, AnAddressNamedLaterCountsAgainstItsCap) {
    PeerGate gate(limits(1, 8), 8);
    ASSERT_EQ(gate.admit(""), Admission::OK) << "an unnamed address is not counted yet";
    gate.add(2, "", 0.0);
    gate.add(3, "", 0.0);
    EXPECT_TRUE(gate.set_address(2, "203.0.113.5"));
    // A refused address leaves the connection in place, so it can still be given another.
    EXPECT_FALSE(gate.set_address(3, "203.0.113.5"));
    EXPECT_TRUE(gate.set_address(3, "203.0.113.6"));
    EXPECT_TRUE(gate.set_address(2, "203.0.113.5")) << "its own address again";
    EXPECT_FALSE(gate.set_address(9, "203.0.113.7")) << "no such connection";
}

TEST(PeerGate, MessagesOverTheSizeOrTheRateAreCaught) {
    PeerGate gate(limits(4, 8), 8);
    gate.add(2, "10.0.0.1", 0.0);
    gate.add(3, "10.0.0.2", 0.0);
    EXPECT_EQ(gate.check(2, 100, 0.0), Verdict::OK) << "exactly the cap";
    // An oversized message takes no token: the next two still pass, which makes three with the one
    // before.
    EXPECT_EQ(gate.check(2, 101, 0.0), Verdict::TOO_BIG);
    EXPECT_EQ(gate.check(2, 1, 0.0), Verdict::OK);
    EXPECT_EQ(gate.check(2, 1, 0.0), Verdict::OK);
    EXPECT_EQ(gate.check(2, 1, 0.0), Verdict::FLOOD) << "a burst of three";
    EXPECT_EQ(gate.check(3, 1, 0.0), Verdict::OK) << "another client has its own bucket";
    EXPECT_EQ(gate.check(2, 1, 0.1), Verdict::OK) << "one token back after 100 ms at 10 a second";
    EXPECT_EQ(gate.check(7, 1, 0.0), Verdict::UNKNOWN_PEER);
}

// Seats apart: the waiting never take a seat, and the one waiting longest is named to make room.
TEST(PeerGate, WithSeatsApartOnlyTheSeatedFillTheCap) {
    PeerGate gate(limits(4, 2), 1, true);
    gate.add(2, "10.0.0.1", 0.0);
    EXPECT_EQ(gate.admit("10.0.0.2"), Admission::OK) << "one waits, the seat is free";
    gate.add(3, "10.0.0.2", 1.0);
    EXPECT_EQ(gate.admit("10.0.0.3"), Admission::UNSEATED_FULL);
    EXPECT_EQ(gate.oldest_unseated(), 2);
    gate.seat(2);
    EXPECT_EQ(gate.oldest_unseated(), 3);
    // Only peer 3 is waiting now, below the cap of 2, so it is the seat count that refuses.
    EXPECT_EQ(gate.admit("10.0.0.3"), Admission::FULL) << "the one seat is taken";
    PeerGate empty(limits(4, 2), 1, true);
    // 0 means that nobody is waiting.
    EXPECT_EQ(empty.oldest_unseated(), 0);
}
