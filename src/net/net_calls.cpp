// The session's side of the wire: transport events, the table of calls, the checks every call
// passes before its handler, and the calls of the room.
#include <algorithm>

#include "engine/core/log.h"
#include "net/net.h"
#include "net/net_messages.h"
#include "net/net_show.h"

// A row ties a wire name to the side that may receive it and to its handler; a name sent the wrong
// way counts as unknown. A handler returns false for malformed arguments, and true also for a
// well-formed call it chooses to ignore.
const Net::CallRow Net::CALLS[] = {
    {calls::HELLO, Side::TO_HOST, &Net::_on_hello},
    {calls::SET_TEAM, Side::TO_HOST, &Net::_on_set_team},
    {calls::REQUEST_START, Side::TO_HOST, &Net::_on_request_start},
    {calls::CLIENT_READY, Side::TO_HOST, &Net::_on_client_ready},
    {calls::INPUT, Side::TO_HOST, &Net::_on_input},
    {calls::VOTE_IN, Side::TO_HOST, &Net::_on_vote_in},
    {calls::REFUSED, Side::TO_CLIENT, &Net::_on_refused},
    {calls::LOBBY, Side::TO_CLIENT, &Net::_on_lobby},
    {calls::LOAD_ROUND, Side::TO_CLIENT, &Net::_on_load_round},
    {calls::SNAP, Side::TO_CLIENT, &Net::_on_snap},
    {calls::EVENT, Side::TO_CLIENT, &Net::_on_event},
    {calls::RESULTS, Side::TO_CLIENT, &Net::_on_results},
    {calls::VOTE_STATE, Side::TO_CLIENT, &Net::_on_vote_state},
    {calls::GO_LOBBY, Side::TO_CLIENT, &Net::_on_go_lobby},
};

const Net::CallRow* Net::_find_call(std::string_view name) {
    for (const CallRow& row : CALLS) {
        if (row.name == name) return &row;
    }
    return nullptr;
}

void Net::_event(NetEvent& e, double now) {
    using Kind = NetEvent::Kind;
    if (is_host()) {
        switch (e.kind) {
            case Kind::CONNECTED: {
                const std::string address = _address_of ? _address_of(e.peer) : std::string();
                // The oldest waiting peer goes first, because _drop reports it to _guard.left
                // before admit is asked about the newcomer. A result of 0 means nobody has to go.
                if (const int oldest = _guard.crowded_out(address)) _drop(oldest, "waited longest for its hello");
                if (!_guard.admit(e.peer, address, now)) _drop(e.peer, "too many connections waiting");
                break;
            }
            case Kind::DISCONNECTED:
                // The id stays in _dropped until the transport reports the end; if it were kept
                // longer, a new connection given the same id would have its messages ignored.
                _dropped.erase(e.peer);
                _guard.left(e.peer);
                _handshake.forget(e.peer);
                if (_roster.has(e.peer)) _departure(e.peer);
                // _departure has already done this for a seated peer; the call here covers one
                // that left without a seat.
                _round.forget(e.peer);
                break;
            case Kind::MESSAGE: _host_message(e.peer, e.data, now); break;
            case Kind::CONNECT_FAILED: break;
        }
        return;
    }
    // Captured by value, so a notice deferred from this session does nothing if _generation has
    // changed by the time it runs.
    const uint64_t generation = _generation;
    switch (e.kind) {
        case Kind::CONNECTED: {
            HelloCall hello{std::string(VERSION), _show ? _show->own_profile() : PeerProfile{}};
            _send(Transport::SERVER, Delivery::RELIABLE, calls::HELLO, hello.to_args());
            break;
        }
        case Kind::CONNECT_FAILED:
        case Kind::DISCONNECTED: {
            // The lambda keeps a view and not a copy, so both texts must live until the deferred
            // work has run.
            const std::string_view text = e.kind == Kind::CONNECT_FAILED ? CANNOT_CONNECT : HOST_LOST;
            // Outside the transport's event handling, at the end of the frame.
            auto lost = [this, generation, text] {
                if (_generation == generation) _lost(text);
            };
            if (_screens) {
                _screens->defer(std::move(lost));
            } else {
                lost();
            }
            break;
        }
        case Kind::MESSAGE: _client_message(e.peer, e.data); break;
    }
}

void Net::_host_message(int from, const std::vector<uint8_t>& data, double now) {
    // Messages still queued from a dropped peer end here, before they reach the guard or a
    // decoder.
    if (_dropped.contains(from)) return;
    // The guard sees the size before any decoding, so a peer over its allowance costs no parsing.
    if (!_guard.message(from, data.size(), now)) {
        _drop(from, "too many messages");
        return;
    }
    // Inputs come every step: read in place; anything else, or an input not as the encoder
    // writes it, takes the whole decoder and its verdict.
    if (const auto input = InputCall::from_wire(data, PeerGuard::client_limits())) {
        // Input from a peer without a seat is ignored and does not count as junk, the same as in
        // _on_input.
        if (_seated_sender(from)) _round.input(from, *input);
        return;
    }
    DecodeError err = DecodeError::OK;
    const auto call = NetWire::decode(data, PeerGuard::client_limits(), &err);
    if (!call) {
        // An error still at OK means the codec accepted the value but the envelope was wrong, for
        // example an empty array.
        _junk(from, err == DecodeError::OK ? "not a call" : ValueCodec::error_name(err), now);
        return;
    }
    const CallRow* row = _find_call(call->name);
    if (!row || row->side != Side::TO_HOST) {
        _junk(from, "unknown call", now);
        return;
    }
    // The cause is the table's own name, and an unknown name is reported by a fixed text, so
    // nothing the peer wrote reaches the log.
    if (!(this->*row->handler)(from, call->args)) _junk(from, row->name, now);
}

void Net::_client_message(int from, const std::vector<uint8_t>& data) {
    // A client takes calls from the server id alone; whatever another id sends is ignored without
    // a log line.
    if (from != Transport::SERVER) return;
    DecodeError err = DecodeError::OK;
    const auto call = NetWire::decode(data, CodecLimits{}, &err);
    if (!call) {
        _client_log_once(err == DecodeError::OK ? "not a call" : ValueCodec::error_name(err));
        return;
    }
    const CallRow* row = _find_call(call->name);
    if (!row || row->side != Side::TO_CLIENT) {
        _client_log_once("unknown call");
        return;
    }
    if (!(this->*row->handler)(from, call->args)) _client_log_once(row->name);
}

// The warning is written on the first report of a cause, but the guard counts every call, and its
// refusal drops the peer.
void Net::_junk(int peer, std::string_view cause, double now) {
    if (_guard.first_report(peer, cause)) {
        zlog::warn("net", "dropped a malformed call (" + std::string(cause) + ") from peer " + std::to_string(peer));
    }
    if (!_guard.junk(peer, now)) _drop(peer, "too many malformed calls");
}

// Leaves the roster alone: a seated peer is taken out by _departure when the DISCONNECTED event
// arrives. Until then its id in _dropped silences it.
void Net::_drop(int peer, std::string_view cause) {
    if (!_dropped.insert(peer).second) return;  // once, whatever is still queued from it
    zlog::warn("net", "disconnecting peer " + std::to_string(peer) + ": " + std::string(cause));
    _guard.left(peer);
    if (_transport) _transport->disconnect(peer);
}

// Causes come from fixed texts, codec error names and table names, so the set stays small however
// many bad calls arrive.
void Net::_client_log_once(std::string_view cause) {
    if (_client_reported.emplace(cause).second) {
        zlog::warn("net", "dropped a malformed call (" + std::string(cause) + ") from the host");
    }
}

// The roster loses the peer first, so the show, the round receiver and the lobby call that follow
// all work with a roster without it.
void Net::_departure(int peer) {
    _roster.remove(peer);
    _round.forget(peer);
    if (_show) _show->drop_peer(peer);
    if (RoundReceiver* r = _round.receiver()) r->net_peer_left(peer);
    _send_lobby();
    _lobby_changed.emit();
}

// Gate for ready, input and vote calls: a place in the roster is not enough, the show must also
// have a seat played by this peer. Without a show nobody passes.
bool Net::_seated_sender(int from) const { return _roster.has(from) && _show && _show->seats_peer(from); }

bool Net::_on_hello(int from, const Value::Array& args) {
    const auto hello = HelloCall::from_args(args);
    if (!hello) return false;
    if (const auto reason = Handshake::refusal(*hello, VERSION, accepting, _roster, from)) {
        _send(from, Delivery::RELIABLE, calls::REFUSED, {Value(*reason)});
        _handshake.refused(from, _now);
        // A refused hello is still well formed, so it must not count as junk. The handshake is
        // told the time of the refusal.
        return true;
    }
    _ever_joined = true;
    _guard.seated(from);
    _transport->seat(from);
    _roster.seat(from, hello->profile);
    // Sent after the roster has taken the newcomer, so the lobby it describes includes them.
    _send_lobby();
    _lobby_changed.emit();
    return true;
}

bool Net::_on_refused(int /*from*/, const Value::Array& args) {
    const auto key = call_args::text(args, 128);
    // Accepts known reason keys only, so the text shown comes from the translation table and not
    // from the host's free wording.
    if (!key || !Handshake::is_reason(*key)) return false;
    _refusal = *key;
    last_msg = _tr->t(*key);
    return true;
}

bool Net::_on_lobby(int /*from*/, const Value::Array& args) {
    const auto call = LobbyCall::from_args(args);
    if (!call) return false;
    _roster.replace(*call);
    _lobby_changed.emit();
    return true;
}

bool Net::_on_set_team(int from, const Value::Array& args) {
    // The limits make the value fit an int, which set_team takes; whether that team exists is left
    // to the roster, and its false answer ends the call without a new lobby.
    const auto team = call_args::whole(args, INT32_MIN, INT32_MAX);
    if (!team) return false;
    if (!_roster.has(from) || !_roster.set_team(from, *team)) return true;
    _send_lobby();
    _lobby_changed.emit();
    return true;
}

bool Net::_on_request_start(int from, const Value::Array& args) {
    const auto kind = call_args::text(args, calls::KIND_BYTES_MAX);
    if (!kind) return false;
    // Only the first player of the roster may start, and only on a dedicated host that is
    // accepting. The empty check must come before front(), which is undefined on an empty list.
    if (!dedicated || !accepting || _roster.empty() || _roster.players().front() != from || !_show) return true;
    const std::string_view k = *kind;
    _show->set_no_bots(k.ends_with(":faraboti"));
    // For "cup:faraboti" the suffix turns bots off and the mode is "cup". Without a colon find
    // gives npos and substr keeps the whole text; an unknown mode starts a plain show.
    const std::string_view mode = k.substr(0, k.find(':'));
    if (mode == "cup") {
        _show->new_cup();
    } else if (mode == "party") {
        _show->new_party();
    } else {
        _show->new_show();
    }
    return true;
}

// Without a show the call is ignored and reported as well formed, so it leaves no malformed-call
// warning; _on_go_lobby does the same without screens.
bool Net::_on_load_round(int, const Value::Array& args) { return !_show || _round.load_round(args, *_show); }

bool Net::_on_client_ready(int from, const Value::Array& args) {
    if (!_seated_sender(from)) return true;
    return _round.client_ready(from, args);
}

bool Net::_on_input(int from, const Value::Array& args) {
    if (!_seated_sender(from)) return true;
    return _round.input(from, args);
}

bool Net::_on_snap(int, const Value::Array& args) { return _round.snap(args); }
bool Net::_on_event(int, const Value::Array& args) { return _round.event(args); }
bool Net::_on_results(int, const Value::Array& args) { return _round.results(args); }
bool Net::_on_vote_state(int, const Value::Array& args) { return _round.vote_state(args); }

bool Net::_on_vote_in(int from, const Value::Array& args) {
    if (!_seated_sender(from)) return true;
    return _round.vote_in(from, args);
}

bool Net::_on_go_lobby(int, const Value::Array& args) { return !_screens || _round.go_lobby(args, *_screens); }
