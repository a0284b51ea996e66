/*
 * Ties a round to the network. The host holds the start until the clients are ready and sends
 * snapshots; a client sends its input, applies what arrives to the mirror and smooths in between.
 * Each side keeps a book of coded snapshots: the client acknowledges its newest, and the host
 * codes the next one against it. Calls coming in from the network do nothing until attach has set
 * the Main.
 */
#include "round/network/net_round.h"

#include <map>

#include "engine/core/clock.h"
#include "round/brains/brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/network/host_snaps.h"
#include "round/racer/racer.h"
#include "round/show/round_plan.h"

NetRound::~NetRound() {
    // Another round may have registered itself since; its place is left alone.
    if (_net.round_receiver() == this) _net.set_round_receiver(nullptr);
}

void NetRound::attach(Main& main) {
    _main = &main;
    _net.set_round_receiver(this);
}

double NetRound::_now(const Main& main) const {
    const Clock* clock = main.services().clock;
    return clock ? clock->now() : 0.0;
}

bool NetRound::ready_wait(Main& main, double delta) {
    if (_ready) return false;
    _waited += delta;
    // The timeout lets the round start without a client that never reports ready.
    if (_net.all_ready(main.services().plan->round_no()) || _waited > READY_TIMEOUT) {
        _ready = true;
        return false;
    }
    send_snapshot(main);
    return true;
}

void NetRound::send_snapshot(Main& main) {
    SnapCoder::Coded coded = SnapCoder::quantise(HostSnaps::make(main, main.services().plan->round_no()), _next_seq++);
    // One coding per base: the clients that acknowledged the same snapshot share it.
    std::map<int64_t, Value> by_base;
    _net.send_snaps([&](int64_t ack) -> const Value* {
        const SnapCoder::Coded* base = _book.find(ack);
        // Clients whose acknowledged snapshot the book does not hold share the key -1 and one
        // coding without a base.
        const int64_t key = base ? base->seq : -1;
        auto it = by_base.find(key);
        if (it == by_base.end()) it = by_base.emplace(key, SnapCoder::encode(coded, base)).first;
        // Map entries stay where they are when others are added, so this pointer holds for the
        // whole send.
        return &it->second;
    });
    // Stored only after the send, which looks up bases in the book and still reads coded.
    _book.put(std::move(coded));
}

void NetRound::client_tick(Main& main, double delta) {
    if (main.state() == Main::State::RESULTS) return;
    _net.set_snap_ack(_book.newest());
    _net.send_input(_controls.step(main, delta));
    // Decoded on arrival against this book: one coded against a snapshot this client no longer
    // holds never got this far, and the host codes the next against what was acknowledged.
    if (auto coded = _net.take_snap(); coded && coded->snap.round_no == main.services().plan->round_no()) {
        // Reached only by a snapshot of the current round; others are taken and dropped. Applying
        // comes first because put moves the snapshot away.
        _mirror.apply(main, coded->snap, _now(main));
        _book.put(std::move(*coded));
    }
    _mirror.smooth(main, delta, _now(main));
}

void NetRound::send_client_ready(int64_t round_no) { _net.send_client_ready(round_no); }

void NetRound::frame(Main& main, double delta) {
    if (!main.net_client() || main.state() == Main::State::RESULTS) return;
    _controls.frame(main, delta, _mirror.own_floor());
}

void NetRound::net_peer_left(int peer) {
    if (!_main || !_main->level()) return;
    for (Racer* r : _main->racers()) {
        if (!r->brain || r->brain->remote_peer() != peer) continue;
        // A bot takes over each racer the lost peer was steering, so none is left waiting for
        // input.
        r->own_brain(_main->level()->make_brain(*_main, LEFT_SKILL));
        r->is_bot = true;
    }
}

void NetRound::net_results(const Value& data) {
    if (_main) _main->net_results(data, 1);
}

void NetRound::net_vote(const Value& data) {
    if (_main) _main->services().results->net_vote(*_main, data);
}

void NetRound::net_event(const Value& args) {
    if (!_main || !_main->level()) return;
    if (const Value::Array* a = args.as_array()) _main->level()->net_event(*a);
}

void NetRound::vote_from(int peer, int option) {
    if (_main) _main->services().results->vote_from(*_main, peer, option);
}
