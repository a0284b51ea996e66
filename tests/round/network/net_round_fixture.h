#pragma once

#include <deque>
#include <optional>
#include <vector>

#include "round/brains/brain.h"
#include "round/network/net_round.h"
#include "round/network/snap_coder.h"
#include "round/racer_test_fixture.h"
#include "round/round_harness.h"
#include "round/services/session.h"

namespace net_round_test {

// A remote player's brain as the session would hand it: it only says whose it is.
class RemoteBrain final : public Brain {
public:
    explicit RemoteBrain(int peer) : _peer(peer) {}
    void update(Racer& racer, double) override { racer.move_input = {0.0f, 1.0f}; }
    int remote_peer() const override { return _peer; }

private:
    int _peer;
};

// A session that plays a role the test gives it and records the round calls that went out.
class RoundSession final : public Session {
public:
    bool active() const override { return host || client; }
    bool is_host() const override { return host; }
    bool is_client() const override { return client; }
    int my_id() const override { return id; }
    void send_results(const Value& data) override { results.push_back(data); }

    bool all_ready(int64_t) const override { return ready; }
    void send_snap(const Value& data) override { snaps.push_back(data); }
    // One wire form a step, decoded as it arrives, the way the network session does it.
    std::optional<SnapCoder::Coded> take_snap() override {
        if (incoming.empty()) return std::nullopt;
        const Value wire = incoming.front();
        incoming.pop_front();
        return SnapBook::decode(receiver ? receiver->snap_book() : nullptr, wire);
    }
    void send_client_ready(int64_t round_no) override { readies.push_back(round_no); }
    void send_input(const PeerInput& in) override {
        inputs.push_back(in);
        acks.push_back(ack);
    }
    void set_snap_ack(int64_t seq) override { ack = seq; }
    std::unique_ptr<Brain> make_remote_brain(int peer) override { return std::make_unique<RemoteBrain>(peer); }
    void set_round_receiver(RoundReceiver* r) override { receiver = r; }
    RoundReceiver* round_receiver() const override { return receiver; }

    bool host = false;
    bool client = false;
    int id = 1;
    bool ready = true;
    std::vector<Value> snaps;
    std::vector<Value> results;
    std::deque<Value> incoming;
    std::vector<int64_t> readies;
    std::vector<PeerInput> inputs;
    std::vector<int64_t> acks;  // what each input acknowledged
    int64_t ack = -1;
    RoundReceiver* receiver = nullptr;
};

// A round with the network link plugged in, as host or as client peer 2 (seat 0 is peer 2's).
struct NetHarness {
    explicit NetHarness(bool client) {
        session.host = !client;
        session.client = client;
        session.id = client ? 2 : 1;
        h.net = &session;
        h.net_link = &link;
        h.sound = &sound;
        h.plan.autotest_on = false;
        h.plan.seats[0].peer = 2;
        h.plan.seats[0].is_player = true;
        h.plan.seats[1].peer = 3;
    }
    Main& start() {
        Main& m = h.start();
        link.attach(m);
        return m;
    }
    RoundSession session;
    racer_test::RecordingSink sound;
    round_test::RoundHarness h;
    NetRound link{session};
};

}  // namespace net_round_test
