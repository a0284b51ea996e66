#include "round/network/net_round.h"

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "round/brains/brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/network/host_snaps.h"
#include "round/racer/racer.h"
#include "round/show/round_plan.h"

NetRound::~NetRound() {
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
    if (_net.all_ready(main.services().plan->round_no()) || _waited > READY_TIMEOUT) {
        _ready = true;
        return false;
    }
    send_snapshot(main);
    return true;
}

void NetRound::send_snapshot(Main& main) {
    _net.send_snap(HostSnaps::make(main, main.services().plan->round_no()).to_value());
}

void NetRound::client_tick(Main& main, double delta) {
    if (main.state() == Main::State::RESULTS) return;
    _net.send_input(_controls.step(main, delta));
    if (auto v = _net.take_snap()) {
        const auto snap = Snapshot::from_value(*v);
        if (!snap) {
            if (_bad_snaps++ == 0) zlog::warn("round", "dropped a malformed snapshot from the host");
        } else if (snap->round_no == main.services().plan->round_no()) {
            _mirror.apply(main, *snap, _now(main));
        }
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
