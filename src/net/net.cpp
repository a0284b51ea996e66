/*
 * Runs a network game over one transport at a time, whose role decides which room and round calls
 * may be sent; a call made in the wrong role does nothing. Opening a role first closes the last
 * one, which clears the roster, round and discovery state. The frame method drives the rest in a
 * fixed order: it polls and handles events, disconnects peers whose time is up, then runs the room
 * timers, discovery and HTTP. A lost link ends in a close, a message for the user and the way back
 * to the menu.
 */
#include "net/net.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "net/discovery_datagram.h"
#include "net/net_brain.h"
#include "net/net_messages.h"
#include "net/net_show.h"
#include "switches/game_switches.h"

namespace {

// Takes only http and https, up to 512 bytes, with no blanks or control characters. Where char is
// signed, bytes above 0x7F are negative and fail the first comparison too.
bool plain_url(std::string_view url) {
    const bool scheme = url.starts_with("http://") || url.starts_with("https://");
    if (!scheme || url.size() > 512) return false;
    for (char c : url) {
        if (c <= ' ' || c == 0x7F) return false;
    }
    return true;
}

// A host name or address as typed: no blanks or controls, not too long.
bool plain_host(std::string_view ip) {
    if (ip.empty() || ip.size() > 253) return false;
    return std::all_of(ip.begin(), ip.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '.' || c == '-' ||
               c == ':';
    });
}

// The code becomes the last part of the room's URL path, so only letters and digits pass; a slash
// or a question mark would change which address is opened.
bool plain_code(std::string_view code) {
    if (code.empty() || code.size() > 16) return false;
    return std::all_of(code.begin(), code.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    });
}

// The room WebSocket's base: HTTPS becomes WSS, HTTP becomes WS.
std::string ws_base(std::string_view url) {
    // The 8 here and the 7 below are the lengths of the schemes cut off.
    if (url.starts_with("https://")) return "wss://" + std::string(url.substr(8));
    if (url.starts_with("http://")) return "ws://" + std::string(url.substr(7));
    return std::string(url);
}

}  // namespace

// The reply callback captures this, so the object must stay at one address while the poster lives.
// A refused server switch leaves the default URL in place.
Net::Net(const Os& os, NetLinks* links)
    : server_url(DEFAULT_SERVER),
      _links(links),
      _discovery(VERSION),
      _scores(links ? links->http() : nullptr, [this](const ScoreReply& reply) { emit_score_posted(reply); }) {
    if (const auto& url = GameSwitches::of(os).server) {
        if (plain_url(*url)) {
            server_url = *url;
        } else {
            zlog::warn("net", "ignored a --server= value that is not an http(s) URL");
        }
    }
}

Net::~Net() { close(); }

void Net::attach(NetShow* show, NetScreens* screens, const Translator* translator) {
    _show = show;
    _screens = screens;
    // Never left null, because _lost calls through it without a test.
    _tr = translator ? translator : &PASS_THROUGH_TRANSLATOR;
}

int Net::my_id() const {
    if (is_client()) return _transport->my_id();
    // Offline play also counts as peer 1, the same number a host has.
    return 1;
}

bool Net::is_leader() const {
    // Leadership is not stored: whoever stands first in the roster leads, so it follows each
    // change of the roster.
    return _role == Role::ROOM_CLIENT && active() && !players().empty() && players().front() == my_id();
}

std::string Net::local_ip() const {
    if (!_links) return "?";
    const std::vector<std::string> all = _links->local_addresses();
    return LocalAddress::pick(all);
}

NetOpen Net::_open(Role role, OpenedLink link) {
    if (link.result != NetOpen::OK || !link.transport) {
        // A link that reports OK but brings no transport counts as a failure. The role is set only
        // after this test, so a failed open leaves the role that close set, NONE.
        return link.result == NetOpen::OK ? NetOpen::NO_TRANSPORT : link.result;
    }
    _role = role;
    _transport = std::move(link.transport);
    _address_of = std::move(link.address_of);
    return NetOpen::OK;
}

NetOpen Net::host() {
    close();
    if (!_links) return NetOpen::NO_TRANSPORT;
    const NetOpen r = _open(Role::LAN_HOST, _links->listen_lan(PORT, MAX_CLIENTS));
    if (r != NetOpen::OK) return r;
    // The LAN host plays too and takes seat 1 before discovery starts, so the first announcement
    // already counts it. A room server seats nobody at this point.
    _roster.seat(1, _show ? _show->own_profile() : PeerProfile{});
    accepting = true;
    _discovery.open_sender(_links->discovery_sender(DISCOVERY_PORT));
    _lobby_changed.emit();
    return NetOpen::OK;
}

NetOpen Net::host_ws(int port, std::string_view code) {
    close();
    if (!_links) return NetOpen::NO_TRANSPORT;
    if (port < 1 || port > 65535 || !plain_code(code)) return NetOpen::BAD_ADDRESS;
    const NetOpen r = _open(Role::ROOM_SERVER, _links->listen_ws(port));
    if (r != NetOpen::OK) return r;
    accepting = true;
    dedicated = true;
    room_code = std::string(code);
    _lobby_changed.emit();
    return NetOpen::OK;
}

NetOpen Net::join(std::string_view ip) {
    close();
    if (!_links) return NetOpen::NO_TRANSPORT;
    if (!plain_host(ip)) return NetOpen::BAD_ADDRESS;
    return _open(Role::LAN_CLIENT, _links->connect_lan(std::string(ip), PORT));
}

NetOpen Net::join_ws(std::string_view code) {
    close();
    if (!_links) return NetOpen::NO_TRANSPORT;
    if (!plain_code(code)) return NetOpen::BAD_ADDRESS;
    const NetOpen r = _open(Role::ROOM_CLIENT, _links->connect_ws(ws_base(server_url) + "/ws/" + std::string(code)));
    // online() looks only at this code, so it is set after the link has opened; a failed join
    // stays offline.
    if (r == NetOpen::OK) room_code = std::string(code);
    return r;
}

void Net::close() {
    // Raised on every close, even with no game open, so that frame can tell when a handler has
    // ended the game whose events it is walking through.
    ++_generation;
    if (_transport) _transport->close();
    _transport.reset();
    _address_of = nullptr;
    _role = Role::NONE;
    _roster.clear();
    _round.clear();
    _handshake.clear();
    _guard.clear();
    _discovery.close();
    _client_reported.clear();
    _refusal.clear();
    _dropped.clear();
    accepting = false;
    dedicated = false;
    room_code.clear();
}

void Net::listen_hosts(bool on) {
    if (on) {
        if (!_discovery.has_socket() && _links) _discovery.open_listener(_links->discovery_listener(DISCOVERY_PORT));
        return;
    }
    // A LAN host's sender sits in the same _discovery object, so ending a search must not close
    // it.
    if (_discovery.has_socket() && !is_host()) _discovery.close();
}

void Net::send_team(int team) {
    if (is_client()) {
        _send(Transport::SERVER, Delivery::RELIABLE, calls::SET_TEAM, {Value(team)});
    } else if (is_host() && !dedicated) {
        // The host has no server to ask, so it changes its own seat directly; when set_team
        // returns false, neither the peers nor the listeners are told.
        if (!_roster.set_team(1, team)) return;
        _send_lobby();
        _lobby_changed.emit();
    }
}

void Net::request_start(std::string_view kind) {
    if (!is_client() || kind.empty() || kind.size() > calls::KIND_BYTES_MAX) return;
    _send(Transport::SERVER, Delivery::RELIABLE, calls::REQUEST_START, {Value(kind)});
}

bool Net::all_ready(int64_t round_no) const { return _round.all_ready(players(), round_no); }

void Net::send_round(const Value& data) {
    if (!is_host()) return;
    // A new round numbers its snapshots afresh.
    _round.clear_snap_acks();
    _send(Transport::EVERYONE, Delivery::RELIABLE, calls::LOAD_ROUND, {data});
}

void Net::send_snap(const Value& data) {
    if (is_host()) _send_snap(Transport::EVERYONE, data);
}

void Net::send_snaps(const SnapCoding& code) {
    if (!is_host()) return;
    for (int peer : _transport->peers()) {
        // The coder may answer null for a peer, which then gets no snapshot in this pass. The
        // pointer is used at once and not kept.
        if (const Value* data = code(_round.snap_ack(peer))) _send_snap(peer, *data);
    }
}

void Net::send_event(const Value& args) {
    if (is_host()) _send(Transport::EVERYONE, Delivery::RELIABLE, calls::EVENT, {args});
}

void Net::send_results(const Value& data) {
    if (is_host()) _send(Transport::EVERYONE, Delivery::RELIABLE, calls::RESULTS, {data});
}

void Net::send_vote(const Value& data) {
    if (is_host()) _send(Transport::EVERYONE, Delivery::RELIABLE, calls::VOTE_STATE, {data});
}

void Net::cast_vote(int option) {
    if (is_client()) _send(Transport::SERVER, Delivery::RELIABLE, calls::VOTE_IN, {Value(option)});
}

void Net::send_input(const PeerInput& input) {
    if (is_client()) _send(Transport::SERVER, Delivery::SEQUENCED, calls::INPUT, _round.next_input(input));
}

void Net::send_client_ready(int64_t round_no) {
    if (is_client()) _send(Transport::SERVER, Delivery::RELIABLE, calls::CLIENT_READY, {Value(round_no)});
}

std::unique_ptr<Brain> Net::make_remote_brain(int peer) {
    // Gives null for a client, for peer 0 or below and for the host's own number, so callers must
    // test the result.
    if (!is_host() || peer <= 0 || peer == my_id()) return nullptr;
    return std::make_unique<NetBrain>(_round.inputs(), peer);
}

void Net::back_to_lobby() {
    if (!is_host()) return;
    // Opening the room again also lets a LAN host's announcements resume, since send_tick is
    // silent while accepting is false.
    accepting = true;
    _send(Transport::EVERYONE, Delivery::RELIABLE, calls::GO_LOBBY, {});
    if (_screens) _screens->to_lobby();
}

void Net::post_score(std::string_view level, double time) {
    ScorePoster::Post p;
    p.server_url = server_url;
    p.level = std::string(level);
    p.name = _show ? _show->own_profile().name : std::string("TU");
    p.time = time;
    p.version = std::string(VERSION);
    p.country = _show ? _show->country() : std::string();
    _scores.post(p);
}

void Net::frame(double now) {
    // _now starts at -1, so the first frame gives a delta of 0 instead of the whole clock value. A
    // clock that steps back gives 0 as well.
    const double delta = _now < 0.0 ? 0.0 : std::max(0.0, now - _now);
    _now = now;
    if (_transport) {
        _events.clear();
        _transport->poll(now, _events);
        // Testing _transport alone would miss a handler that closed this game and opened another;
        // the rest of the old events would then reach the new one.
        const uint64_t generation = _generation;
        for (NetEvent& e : _events) {
            // A call may close the game (a refusal read, the menu opened): the rest is void.
            if (_generation != generation || !_transport) break;
            _event(e, now);
        }
    }
    if (_transport && is_host()) {
        for (int peer : _handshake.due(now)) _transport->disconnect(peer);
        // This comes after the events, so a hello that arrived in this frame is handled before its
        // sender is judged late.
        for (int peer : _guard.overdue(now)) _drop(peer, "no hello in time");
    }
    _room_timers(delta);
    _discovery_tick(delta);
    // Polled with no game open too, since scores are also posted offline.
    if (_links && _links->http()) _links->http()->poll(now);
}

bool Net::wait(double seconds) { return _transport && _transport->wait(seconds); }

void Net::_room_timers(double delta) {
    if (!dedicated || !is_host()) return;
    if (_roster.empty()) {
        _empty_t += delta;
        // A room that has had a player ends after more than 25 s empty; one that nobody has joined
        // yet waits for more than 120 s.
        if (_empty_t > (_ever_joined ? EMPTY_QUIT : NOBODY_QUIT)) {
            zlog::console("ZIBO camera " + room_code + " goala, ma inchid");
            _empty_t = 0.0;
            if (_screens) _screens->quit(0);
        }
    } else {
        _empty_t = 0.0;
    }
    // The timer goes on falling while the room is empty or shut, so once both conditions hold an
    // overdue lobby goes out on that very tick.
    _keep_t -= delta;
    if (_keep_t <= 0.0 && accepting && !_roster.empty()) {
        _send_lobby();
        _keep_t = KEEP_EVERY;
    }
}

void Net::_discovery_tick(double delta) {
    if (!_discovery.has_socket()) return;
    if (_discovery.is_sender()) {
        _discovery.send_tick(delta, accepting, static_cast<int>(players().size()));
        return;
    }
    // Discovery counts whole milliseconds: a clock of 12.5 s becomes 12500.
    const uint64_t now_ms = _now < 0.0 ? 0 : static_cast<uint64_t>(_now * 1000.0);
    if (_discovery.listen_tick(now_ms)) _hosts_changed.emit();
}

void Net::_send(int peer, Delivery delivery, std::string_view name, const Value::Array& args) {
    if (!_transport) return;
    const std::vector<uint8_t> bytes = NetWire::encode(name, args);
    _transport->send(peer, delivery, bytes);
}

// Written from where the snapshot lies: it may go to several clients, and is not copied for each.
void Net::_send_snap(int peer, const Value& data) {
    // The sequence number is asked for on each send: once for a send to everyone, but once per
    // peer in send_snaps.
    if (_transport) _transport->send(peer, Delivery::SEQUENCED, NetWire::encode_snap(_round.next_snap_seq(), data));
}

void Net::_send_lobby() { _send(Transport::EVERYONE, Delivery::RELIABLE, calls::LOBBY, _roster.lobby().to_args()); }

void Net::_lost(std::string_view text) {
    // A refused client is told why, on screen and in the log, not that the line dropped.
    const std::string why = _refusal.empty() ? std::string(text) : _refusal;
    // close clears _refusal, which is why the text was copied first. It leaves last_msg alone, and
    // the menu opens only after the game is fully closed and the message set.
    close();
    last_msg = _tr->t(why);
    zlog::console("NET " + why);
    if (_show && _show->autotest()) {
        if (_screens) _screens->quit(0);
    } else if (_show) {
        _show->to_menu();
    }
}
