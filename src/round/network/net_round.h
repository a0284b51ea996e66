#pragma once

#include "round/controller/round_seams.h"
#include "round/network/client_controls.h"
#include "round/network/client_mirror.h"
#include "round/network/snap_coder.h"
#include "round/services/session.h"

class Main;
class Session;

// The network side of one round. On the host: the wait for the clients' ready reports (at most
// 8 s, a snapshot every step meanwhile), the snapshots, and the remote players' racers turned
// into bots when their peer leaves. On a client: input to the host, the host's snapshots applied
// and smoothed, and the host's calls handed to the round. It is the session's receiver while it
// lives. Snapshots travel coded against the newest one each client acknowledged (SnapCoder).
class NetRound final : public RoundNetLink, public RoundReceiver {
public:
    static constexpr double READY_TIMEOUT = 8.0;
    static constexpr double LEFT_SKILL = 0.7;

    explicit NetRound(Session& net) : _net(net) {}
    ~NetRound() override;
    NetRound(const NetRound&) = delete;
    NetRound& operator=(const NetRound&) = delete;

    // The round's controller, once made; from then on the session's calls reach it.
    void attach(Main& main);

    // RoundNetLink.
    [[nodiscard]] bool ready_wait(Main& main, double delta) override;
    void send_snapshot(Main& main) override;
    void client_tick(Main& main, double delta) override;
    void send_client_ready(int64_t round_no) override;
    void frame(Main& main, double delta) override;

    // RoundReceiver.
    void net_peer_left(int peer) override;
    void net_results(const Value& data) override;
    void net_vote(const Value& data) override;
    void net_event(const Value& args) override;
    void vote_from(int peer, int option) override;
    [[nodiscard]] const SnapBook* snap_book() const override { return &_book; }

    [[nodiscard]] bool clients_ready() const { return _ready; }
    [[nodiscard]] double waited() const { return _waited; }
    const ClientMirror& mirror() const { return _mirror; }
    const ClientControls& controls() const { return _controls; }

private:
    [[nodiscard]] double _now(const Main& main) const;

    Session& _net;
    Main* _main = nullptr;
    bool _ready = false;
    double _waited = 0.0;
    ClientMirror _mirror;
    ClientControls _controls;
    SnapBook _book;  // host: the snapshots sent; client: the snapshots decoded
    int64_t _next_seq = 0;
};
