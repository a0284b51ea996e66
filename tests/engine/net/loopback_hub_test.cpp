/*
 * Tests a hub that joins a server and its clients within one process, through the `Transport`
 * interface. Each side learns of events when it is polled, with a time the test passes in, so
 * nothing waits on a real clock. Where a test goes on after connecting, it first polls to take out
 * the connection events, so that later polls show the step under test.
 */
#include "engine/net/loopback_hub.h"

#include <gtest/gtest.h>

namespace {

std::vector<uint8_t> bytes(uint8_t b) { return {b}; }

// Returns this call's events in a new list. Callers mostly use `at(0)`, which throws on an empty
// list, so a missing event fails the test.
std::vector<NetEvent> poll(Transport& t, double now) {
    std::vector<NetEvent> events;
    t.poll(now, events);
    return events;
}

}  // namespace

TEST(LoopbackHub, ClientsConnectWithIdsFromTwoAndMessagesFlowBothWays) {
    LoopbackHub hub;
    auto server = hub.listen();
    auto a = hub.connect();
    auto b = hub.connect();
    ASSERT_EQ(poll(*a, 0.0).at(0).kind, NetEvent::Kind::CONNECTED);
    ASSERT_EQ(poll(*b, 0.0).at(0).kind, NetEvent::Kind::CONNECTED);
    EXPECT_EQ(a->my_id(), 2);
    EXPECT_EQ(b->my_id(), 3);
    auto joined = poll(*server, 0.0);
    ASSERT_EQ(joined.size(), 2u);
    EXPECT_EQ(joined[1].peer, 3);
    EXPECT_EQ(server->peers(), (std::vector<int>{2, 3}));

    a->send(Transport::SERVER, Delivery::RELIABLE, bytes(7));
    auto got = poll(*server, 0.1);
    ASSERT_EQ(got.size(), 1u);
    EXPECT_EQ(got[0].peer, 2);
    EXPECT_EQ(got[0].data, bytes(7));

    server->send(Transport::EVERYONE, Delivery::RELIABLE, bytes(9));
    EXPECT_EQ(poll(*a, 0.1).at(0).data, bytes(9));
    EXPECT_EQ(poll(*b, 0.1).at(0).data, bytes(9));
}

TEST(LoopbackHub, AServerAdmitsOnlyItsClientCount) {
    LoopbackHub hub;
    auto server = hub.listen(1);
    auto a = hub.connect();
    auto b = hub.connect();
    EXPECT_EQ(poll(*a, 0).at(0).kind, NetEvent::Kind::CONNECTED);
    EXPECT_EQ(poll(*b, 0).at(0).kind, NetEvent::Kind::CONNECT_FAILED);
    // With nobody listening the client object is still made, and the failure comes as its first
    // event.
    LoopbackHub empty;
    auto nobody = empty.connect();
    EXPECT_EQ(poll(*nobody, 0).at(0).kind, NetEvent::Kind::CONNECT_FAILED);
}

TEST(LoopbackHub, DeparturesAreReportedOnTheOtherSide) {
    LoopbackHub hub;
    auto server = hub.listen();
    auto a = hub.connect();
    auto b = hub.connect();
    poll(*a, 0);
    poll(*b, 0);
    poll(*server, 0);

    a->close();
    auto left = poll(*server, 0.1);
    ASSERT_EQ(left.size(), 1u);
    EXPECT_EQ(left[0].kind, NetEvent::Kind::DISCONNECTED);
    EXPECT_EQ(left[0].peer, 2);

    // The server gets an event even for a client it removed itself, just as the client does.
    server->disconnect(3);
    EXPECT_EQ(poll(*b, 0.2).at(0).kind, NetEvent::Kind::DISCONNECTED);
    EXPECT_EQ(poll(*server, 0.2).at(0).peer, 3);
    EXPECT_TRUE(server->peers().empty());

    auto c = hub.connect();
    poll(*c, 0.3);
    // Destroying the server, with no disconnect before it, must also end the connection for its
    // client.
    server.reset();
    EXPECT_EQ(poll(*c, 0.4).at(0).kind, NetEvent::Kind::DISCONNECTED);
}

TEST(LoopbackHub, FaultsDropAndReorderOnlySequencedMessages) {
    LoopbackHub hub(LinkFaults{0.1, 0.05, 0.1}, 5);
    auto server = hub.listen();
    auto a = hub.connect();
    poll(*a, 0);
    poll(*server, 0);
    std::vector<uint8_t> reliable_seen;
    int sequenced_seen = 0;
    int last_sequenced = -1;
    bool in_order = true;
    for (int step = 0; step < 600; ++step) {
        const double now = step / 60.0;
        // The payload is the low byte of the step, so it wraps: step 256 sends 0 again.
        a->send(Transport::SERVER, Delivery::RELIABLE, bytes(static_cast<uint8_t>(step)));
        a->send(Transport::SERVER, Delivery::SEQUENCED, bytes(static_cast<uint8_t>(step)));
        (void)poll(*a, now);
        for (const NetEvent& e : poll(*server, now)) {
            if (e.kind != NetEvent::Kind::MESSAGE) continue;
            if (e.delivery == Delivery::RELIABLE) {
                reliable_seen.push_back(e.data[0]);
            } else {
                ++sequenced_seen;
                const int n = e.data[0];
                // The difference modulo 256 allows for the wrap: 255 to 0 gives 1, a step forward,
                // while 10 back to 9 gives 255, which is over 128 and counts as out of order.
                if (last_sequenced >= 0 && ((n - last_sequenced) & 0xFF) > 128) in_order = false;
                last_sequenced = n;
            }
        }
    }
    // Fewer than the 600 sent are asked for, since the last ones may still be on their way when
    // the loop ends.
    EXPECT_GT(reliable_seen.size(), 590u);
    for (size_t i = 0; i < reliable_seen.size(); ++i) ASSERT_EQ(reliable_seen[i], static_cast<uint8_t>(i));
    EXPECT_LT(sequenced_seen, 560) << "about a tenth dropped and late ones discarded";
    EXPECT_GT(sequenced_seen, 200);
    EXPECT_TRUE(in_order) << "a late sequenced message never arrives after a newer one";
}
