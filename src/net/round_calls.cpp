/*
 * Checks the arguments of each round call, then stores the result or hands it to the receiver, the
 * show or the screens. On the host, inputs are kept per peer for the round to read. On a client,
 * snap() leaves one decoded snapshot waiting until take_snap() collects it. A missing receiver is
 * no error: the call still counts as well formed and its content is dropped.
 */
#include "net/round_calls.h"

#include "net/net_messages.h"
#include "net/net_show.h"
#include "round/network/snap_coder.h"
#include "round/services/session.h"

namespace {

// Round numbers a report may carry.
constexpr int64_t ROUND_NO_MAX = int64_t{1} << 40;

}  // namespace

// A report for another round counts as not ready, and peer 1 needs none. An empty list, or one
// with only peer 1, is ready at once.
bool RoundCalls::all_ready(const std::vector<int>& players, int64_t round_no) const {
    for (int peer : players) {
        if (peer == 1) continue;
        auto it = _ready_round.find(peer);
        if (it == _ready_round.end() || it->second != round_no) return false;
    }
    return true;
}

bool RoundCalls::client_ready(int peer, const Value::Array& args) {
    const auto n = call_args::whole(args, 0, ROUND_NO_MAX);
    if (!n) return false;
    _ready_round[peer] = *n;
    return true;
}

bool RoundCalls::input(int peer, const Value::Array& args) {
    const auto call = InputCall::from_args(args);
    if (!call) return false;
    input(peer, *call);
    return true;
}

void RoundCalls::input(int peer, const InputCall& call) {
    auto seen = _input_seen.find(peer);
    // Older than one already applied, or the same again: its presses counted already.
    if (seen != _input_seen.end() && call.seq <= seen->second) return;
    // The three are written together, so the acknowledgement belongs to the input now stored.
    // After number 7, a late 5 changes none of them.
    _input_seen[peer] = call.seq;
    _inputs[peer] = call.input;
    _snap_acks[peer] = call.snap_ack;
}

int64_t RoundCalls::snap_ack(int peer) const {
    const auto it = _snap_acks.find(peer);
    return it == _snap_acks.end() ? -1 : it->second;
}

bool RoundCalls::vote_in(int peer, const Value::Array& args) {
    const auto i = call_args::whole(args, 0, calls::VOTE_OPTION_MAX);
    if (!i) return false;
    if (_receiver) _receiver->vote_from(peer, static_cast<int>(*i));
    return true;
}

bool RoundCalls::load_round(const Value::Array& args, NetShow& show) {
    auto data = call_args::any(args);
    if (!data || !data->as_dict()) return false;
    // A snapshot still waiting belongs to what came before this record, so the new round must not
    // take it. The numbering in `_snap_seen` runs on.
    _latest_snap.reset();
    // The show checks the record whole; refused data sends this client back to the menu.
    (void)show.apply_round(*data);
    return true;
}

bool RoundCalls::snap(const Value::Array& args) {
    auto call = SnapCall::from_args(args);
    if (!call) return false;
    // Late or repeated is not malformed, so this answers true and skips the decoding. `_snap_seen`
    // starts at -1, which lets number 0 through.
    if (call->seq <= _snap_seen) return true;
    // Decoded whole here, once, against the snapshots the round holds: one that does not decode
    // neither pushes out the snapshot waiting nor moves the numbering on, and the round takes the
    // decoded record as it is.
    auto coded = SnapBook::decode(_receiver ? _receiver->snap_book() : nullptr, call->data);
    if (!coded) return false;
    _snap_seen = call->seq;
    // A snapshot not yet taken is replaced, so the round gets the newest one and no queue builds
    // up.
    _latest_snap = std::move(*coded);
    return true;
}

bool RoundCalls::event(const Value::Array& args) {
    auto e = call_args::event(args);
    if (!e) return false;
    if (_receiver) _receiver->net_event(*e);
    return true;
}

bool RoundCalls::results(const Value::Array& args) {
    auto data = call_args::any(args);
    if (!data) return false;
    if (_receiver) _receiver->net_results(*data);
    return true;
}

bool RoundCalls::vote_state(const Value::Array& args) {
    auto data = call_args::any(args);
    if (!data || !data->as_dict()) return false;
    if (_receiver) _receiver->net_vote(*data);
    return true;
}

bool RoundCalls::go_lobby(const Value::Array& args, NetScreens& screens) {
    if (!call_args::none(args)) return false;
    _latest_snap.reset();
    screens.to_lobby();
    return true;
}

Value::Array RoundCalls::next_input(const PeerInput& input) {
    return InputCall{_next_input_seq++, input, _my_snap_ack}.to_args();
}

std::optional<SnapCoder::Coded> RoundCalls::take_snap() {
    std::optional<SnapCoder::Coded> out = std::move(_latest_snap);
    // Moving out of an optional leaves it holding a moved-from value; without the reset the next
    // call would hand that out as a snapshot.
    _latest_snap.reset();
    return out;
}

void RoundCalls::forget(int peer) {
    _inputs.erase(peer);
    // With the last number gone, the same peer id can start again from 0 without its inputs being
    // dropped as old.
    _input_seen.erase(peer);
    _snap_acks.erase(peer);
}

// Both directions of the numbering restart together, since a kept `_snap_seen` would reject the
// low numbers of a new connection. The receiver stays set.
void RoundCalls::clear() {
    _inputs.clear();
    _ready_round.clear();
    _input_seen.clear();
    _snap_acks.clear();
    _my_snap_ack = -1;
    _latest_snap.reset();
    _snap_seen = -1;
    _next_input_seq = 0;
    _next_snap_seq = 0;
}
