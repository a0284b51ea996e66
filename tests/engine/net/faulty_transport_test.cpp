/*
 * Wraps the client end of a LoopbackHub connection in a FaultyTransport and checks what loss,
 * delay and jitter do to reliable and sequenced messages. Link builds the connected pair, exchange
 * sends numbered messages both ways and sorts the arrivals into Seen, and most tests judge those
 * lists. Time is a number handed to poll, so seconds of traffic run without waiting. The server
 * end is bare, so the faults of both directions come from the client's wrapper.
 */
#include "engine/net/faulty_transport.h"

#include <gtest/gtest.h>

#include "engine/net/loopback_hub.h"

namespace {

using Bytes = std::vector<uint8_t>;

std::vector<NetEvent> poll(Transport& t, double now) {
    std::vector<NetEvent> events;
    t.poll(now, events);
    return events;
}

struct Link {
    // First member, so destroyed last: the two transports made from it go before it does.
    LoopbackHub hub;
    std::unique_ptr<Transport> server;
    std::unique_ptr<FaultyTransport> client;

    Link(LinkFaults faults, uint64_t seed) {
        server = hub.listen();
        client = std::make_unique<FaultyTransport>(hub.connect(), faults, seed);
        std::vector<NetEvent> ignored;
        // Takes out what connecting reported, so that it doesn't mix with the events a test looks
        // at.
        client->poll(0.0, ignored);
        server->poll(0.0, ignored);
    }
};

// Sends one reliable and one sequenced message a step both ways for `steps` steps at 60 a
// second and returns what the server and the client saw, in order.
struct Seen {
    std::vector<int> reliable_at_server, sequenced_at_server, reliable_at_client, sequenced_at_client;
    // Holds at most one entry, the time of the client's first message; empty means none arrived.
    std::vector<double> first_arrival;
};

Seen exchange(Link& link, int steps) {
    Seen seen;
    for (int step = 0; step < steps; ++step) {
        const double now = step / 60.0;
        // Only the low byte of the step travels, so step 300 arrives as 44 and readers must allow
        // for the wrap at 256.
        const Bytes b = {static_cast<uint8_t>(step)};
        link.client->send(Transport::SERVER, Delivery::RELIABLE, b);
        link.client->send(Transport::SERVER, Delivery::SEQUENCED, b);
        link.server->send(Transport::EVERYONE, Delivery::RELIABLE, b);
        link.server->send(Transport::EVERYONE, Delivery::SEQUENCED, b);
        // send takes no time, so the clock for held messages comes from poll. The client goes
        // first so that what falls due in this step can still reach the server's poll below.
        for (const NetEvent& e : poll(*link.client, now)) {
            if (e.kind != NetEvent::Kind::MESSAGE) continue;
            if (seen.first_arrival.empty()) seen.first_arrival.push_back(now);
            auto& into = e.delivery == Delivery::RELIABLE ? seen.reliable_at_client : seen.sequenced_at_client;
            into.push_back(e.data[0]);
        }
        for (const NetEvent& e : poll(*link.server, now)) {
            if (e.kind != NetEvent::Kind::MESSAGE) continue;
            auto& into = e.delivery == Delivery::RELIABLE ? seen.reliable_at_server : seen.sequenced_at_server;
            into.push_back(e.data[0]);
        }
    }
    return seen;
}

bool ascending(const std::vector<int>& v) {
    for (size_t i = 1; i < v.size(); ++i) {
        // The difference is taken modulo 256: from 255 to 0 is 1 and passes, from 5 back to 4 is
        // 255 and fails. A repeated number gives 0 and passes too.
        if (((v[i] - v[i - 1]) & 0xFF) > 128) return false;
    }
    return true;
}

}  // namespace

TEST(FaultyTransport, WithoutFaultsEverythingPassesAtOnce) {
    Link link({}, 1);
    const Seen seen = exchange(link, 100);
    EXPECT_EQ(seen.reliable_at_server.size(), 100u);
    EXPECT_EQ(seen.sequenced_at_server.size(), 100u);
    EXPECT_EQ(seen.reliable_at_client.size(), 100u);
    EXPECT_EQ(seen.sequenced_at_client.size(), 100u);
    // The wrapper must hand on the id and the peer list of the transport inside it.
    EXPECT_EQ(link.client->my_id(), 2);
    EXPECT_EQ(link.client->peers(), std::vector<int>{Transport::SERVER});
}

TEST(FaultyTransport, LossAndJitterHitOnlySequencedMessagesBothWays) {
    // Loss as a fraction, then delay and jitter in seconds. The last value is the seed.
    Link link({0.2, 0.05, 0.1}, 9);
    const Seen seen = exchange(link, 600);
    // Reliable: all of them in order, but for the last few still on the way.
    for (const auto* got : {&seen.reliable_at_server, &seen.reliable_at_client}) {
        // The delay of 0.05 s is three steps, so the last few sends are still held when the loop
        // ends; 20 leaves ample room.
        ASSERT_GT(got->size(), 580u);
        for (size_t i = 0; i < got->size(); ++i) ASSERT_EQ((*got)[i], static_cast<int>(i & 0xFF));
    }
    // Sequenced: a fifth lost and the ones overtaken dropped, never one out of order.
    for (const auto* got : {&seen.sequenced_at_server, &seen.sequenced_at_client}) {
        // Losing a fifth of 600 leaves about 480, and messages dropped for being overtaken bring
        // it lower. The floor of 100 catches a link that loses nearly everything.
        EXPECT_LT(got->size(), 480u);
        EXPECT_GT(got->size(), 100u);
        EXPECT_TRUE(ascending(*got));
    }
    ASSERT_FALSE(seen.first_arrival.empty());
    // Three steps are 0.05 s, with 1e-9 for rounding. The upper bound leaves room for step 4, at
    // about 0.067 s, but not for step 5.
    EXPECT_GE(seen.first_arrival[0], 0.05 - 1e-9) << "the delay";
    EXPECT_LT(seen.first_arrival[0], 0.07);
}

TEST(FaultyTransport, TheSameSeedLosesTheSameMessages) {
    Link a({0.3, 0.02, 0.05}, 42);
    Link b({0.3, 0.02, 0.05}, 42);
    // Differs from the other two in its seed alone, so a different pattern of losses must come
    // from there.
    Link c({0.3, 0.02, 0.05}, 43);
    const Seen sa = exchange(a, 300);
    const Seen sb = exchange(b, 300);
    const Seen sc = exchange(c, 300);
    EXPECT_EQ(sa.sequenced_at_server, sb.sequenced_at_server);
    EXPECT_EQ(sa.sequenced_at_client, sb.sequenced_at_client);
    EXPECT_NE(sa.sequenced_at_server, sc.sequenced_at_server);
}

TEST(FaultyTransport, NoMessageFollowsTheReportOfItsSendersDeparture) {
    // No loss and a wide jitter, so the 20 messages are spread over about half a second and many
    // are still held when the server lets the client go.
    Link link({0.0, 0.01, 0.5}, 3);
    for (int i = 0; i < 20; ++i) link.server->send(Transport::EVERYONE, Delivery::SEQUENCED, Bytes{1});
    poll(*link.client, 0.001);  // all in, each due within half a second
    link.server->disconnect(2);
    std::vector<NetEvent> after;
    // Sixty steps make one second, well past the latest time a held message could be due.
    for (int step = 1; step <= 60; ++step) {
        for (NetEvent& e : poll(*link.client, 0.001 + step / 60.0)) after.push_back(std::move(e));
    }
    ASSERT_FALSE(after.empty());
    bool gone = false;
    for (const NetEvent& e : after) {
        // The flag is set before the check and stays set, so a message later in the list fails,
        // whether it came from the same poll or a later one.
        if (e.kind == NetEvent::Kind::DISCONNECTED) gone = true;
        if (gone) {
            EXPECT_NE(e.kind, NetEvent::Kind::MESSAGE);
        }
    }
    // Without this the loop would pass even if the departure were not reported at all.
    EXPECT_TRUE(gone);
    EXPECT_EQ(link.client->my_id(), 0);
}

TEST(FaultyTransport, ClosingDropsWhatIsStillOnTheWay) {
    Link link({0.0, 1.0, 0.0}, 1);
    link.client->send(Transport::SERVER, Delivery::RELIABLE, Bytes{5});
    link.client->close();
    // Polled a second past the time the message was due, so it is the close that keeps it back,
    // not the delay.
    poll(*link.client, 2.0);
    // Other events, such as word of the client leaving, may still come; just messages are ruled
    // out.
    for (const NetEvent& e : poll(*link.server, 2.0)) EXPECT_NE(e.kind, NetEvent::Kind::MESSAGE);
}
