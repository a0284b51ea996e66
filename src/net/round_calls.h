#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <vector>

#include "engine/core/value.h"
#include "round/network/snap_coder.h"
#include "round/services/session_records.h"

struct InputCall;

class NetScreens;
class NetShow;
class RoundReceiver;

// The calls that carry a round, both ends: what the host keeps of its clients (newest inputs,
// ready reports) and what a client keeps of the host (the newest snapshot, decoded), and where
// each checked call goes. Inputs and snapshots are numbered, so a late or repeated one is dropped.
// Each receiving function returns false for a malformed call.
class RoundCalls {
public:
    [[nodiscard]] const std::map<int, PeerInput>& inputs() const { return _inputs; }
    [[nodiscard]] const std::map<int, int64_t>& ready_round() const { return _ready_round; }
    [[nodiscard]] const std::optional<SnapCoder::Coded>& latest_snap() const { return _latest_snap; }
    [[nodiscard]] bool all_ready(const std::vector<int>& players, int64_t round_no) const;
    // Host: the newest snapshot number a client decoded, from its newest input; -1 for none.
    [[nodiscard]] int64_t snap_ack(int peer) const;
    void clear_snap_acks() { _snap_acks.clear(); }
    // Client: what the next inputs acknowledge.
    void set_snap_ack(int64_t seq) { _my_snap_ack = seq; }

    void set_receiver(RoundReceiver* receiver) { _receiver = receiver; }
    [[nodiscard]] RoundReceiver* receiver() const { return _receiver; }

    // Host, from a seated client.
    bool client_ready(int peer, const Value::Array& args);
    bool input(int peer, const Value::Array& args);
    // One already checked (read in place from the wire).
    void input(int peer, const InputCall& call);
    bool vote_in(int peer, const Value::Array& args);
    // Client, from the host.
    bool load_round(const Value::Array& args, NetShow& show);
    bool snap(const Value::Array& args);
    bool event(const Value::Array& args);
    bool results(const Value::Array& args);
    bool vote_state(const Value::Array& args);
    bool go_lobby(const Value::Array& args, NetScreens& screens);

    // The arguments of the next numbered call out.
    [[nodiscard]] Value::Array next_input(const PeerInput& input);
    // The number of the next snapshot call out.
    [[nodiscard]] int64_t next_snap_seq() { return _next_snap_seq++; }
    // The client's round takes the snapshot; none is left.
    [[nodiscard]] std::optional<SnapCoder::Coded> take_snap();

    void forget(int peer);
    // A new connection: inputs, reports and numbering start again.
    void clear();

    // Tests and the room code set a stored input or report directly.
    std::map<int, PeerInput>& inputs_for_tests() { return _inputs; }
    std::map<int, int64_t>& ready_for_tests() { return _ready_round; }

private:
    std::map<int, PeerInput> _inputs;
    std::map<int, int64_t> _ready_round;
    std::map<int, int64_t> _input_seen;  // newest input number per peer
    std::map<int, int64_t> _snap_acks;
    int64_t _my_snap_ack = -1;
    std::optional<SnapCoder::Coded> _latest_snap;
    int64_t _snap_seen = -1;
    int64_t _next_input_seq = 0;
    int64_t _next_snap_seq = 0;
    RoundReceiver* _receiver = nullptr;
};
