#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "api/api_version.h"
#include "engine/core/value.h"
#include "engine/net/transport.h"
#include "engine/ui/translator.h"
#include "net/handshake.h"
#include "net/lan_discovery.h"
#include "net/net_links.h"
#include "net/notifier.h"
#include "net/peer_guard.h"
#include "net/room_roster.h"
#include "net/round_calls.h"
#include "net/score_poster.h"
#include "round/services/session.h"

class NetScreens;
class NetShow;
class Os;
struct NetCall;

// The network session, a long-lived service: it opens and closes the four roles (LAN host, LAN
// client, online room client, dedicated room server), seats players through the handshake,
// keeps the room's roster, carries the calls of the room and of the round, announces and finds
// LAN hosts, runs the room server's idle timers and posts race times. The host is always peer 1
// and alone decides. With no game open it behaves as offline.
class Net final : public Session {
public:
    static constexpr std::string_view VERSION = PROTOCOL_VERSION;
    static constexpr int PORT = 47600;
    static constexpr int DISCOVERY_PORT = 47601;
    static constexpr int MAX_CLIENTS = 7;
    static constexpr size_t ROOM_MAX = 8;
    static constexpr double EMPTY_QUIT = 25.0;
    static constexpr double NOBODY_QUIT = 120.0;
    static constexpr double KEEP_EVERY = 10.0;
    static constexpr std::string_view DEFAULT_SERVER = "http://127.0.0.1:8080";
    static constexpr std::string_view CANNOT_CONNECT = "Nu m-am putut conecta la host.";
    static constexpr std::string_view HOST_LOST = "S-a pierdut conexiunea cu host-ul.";

    // `links` may be null: every role then fails to open and every post answers empty.
    Net(const Os& os, NetLinks* links);
    ~Net() override;
    Net(const Net&) = delete;
    Net& operator=(const Net&) = delete;

    // The show, the program and the translation of the texts a user reads, once they exist;
    // null detaches (a null translator keeps texts as written).
    void attach(NetShow* show, NetScreens* screens, const Translator* translator = nullptr);

    // Queries.
    bool active() const override { return _transport != nullptr; }
    bool is_host() const override { return active() && (_role == Role::LAN_HOST || _role == Role::ROOM_SERVER); }
    bool is_client() const override { return active() && (_role == Role::LAN_CLIENT || _role == Role::ROOM_CLIENT); }
    int my_id() const override;
    bool is_dedicated() const override { return dedicated; }
    bool is_leader() const;
    bool online() const { return !room_code.empty(); }
    std::vector<int> seated_players() const override { return _roster.players(); }
    const PeerProfile* peer_profile(int peer) const override { return _roster.profile(peer); }
    const std::vector<int>& players() const { return _roster.players(); }
    const std::map<int, PeerProfile>& profiles() const { return _roster.profiles(); }
    const std::map<int, PeerInput>& inputs() const { return _round.inputs(); }
    const std::map<int, int64_t>& ready_round() const { return _round.ready_round(); }
    const std::optional<SnapCoder::Coded>& latest_snap() const { return _round.latest_snap(); }
    const std::vector<FoundHost>& hosts() const { return _discovery.hosts(); }
    // The program's HTTP requests (null in a build without them).
    HttpRequests* http() const { return _links ? _links->http() : nullptr; }
    // The first private address of this machine; "?" when it has none.
    std::string local_ip() const;

    // Roles. Each first closes any game; a failure leaves none.
    [[nodiscard]] NetOpen host();
    [[nodiscard]] NetOpen host_ws(int port, std::string_view code);
    [[nodiscard]] NetOpen join(std::string_view ip);
    [[nodiscard]] NetOpen join_ws(std::string_view code);
    void close() override;

    // The room.
    void send_team(int team);
    void request_start(std::string_view kind);
    void listen_hosts(bool on);
    void set_accepting(bool on) override { accepting = on; }

    // The round calls.
    bool all_ready(int64_t round_no) const override;
    void send_round(const Value& data) override;
    void send_snap(const Value& data) override;
    void send_snaps(const SnapCoding& code) override;
    void set_snap_ack(int64_t seq) override { _round.set_snap_ack(seq); }
    void send_event(const Value& args) override;
    void send_results(const Value& data) override;
    void send_vote(const Value& data) override;
    void cast_vote(int option) override;
    void send_input(const PeerInput& input) override;
    void send_client_ready(int64_t round_no) override;
    std::optional<SnapCoder::Coded> take_snap() override { return _round.take_snap(); }
    std::unique_ptr<Brain> make_remote_brain(int peer) override;
    void set_round_receiver(RoundReceiver* receiver) override { _round.set_receiver(receiver); }
    RoundReceiver* round_receiver() const override { return _round.receiver(); }
    void back_to_lobby() override;

    // Score posts, answered through the session's `score_posted` listeners.
    void post_score(std::string_view level, double time) override;

    // Notifications; each returns a handle for its disconnect.
    int connect_lobby_changed(Notifier::Listener l) { return _lobby_changed.connect(std::move(l)); }
    void disconnect_lobby_changed(int handle) { _lobby_changed.disconnect(handle); }
    int connect_hosts_changed(Notifier::Listener l) { return _hosts_changed.connect(std::move(l)); }
    void disconnect_hosts_changed(int handle) { _hosts_changed.disconnect(handle); }

    // Once per frame, paused or not, on the loop's monotonic clock in seconds: transport events
    // and calls, the refusal and hello timers, the room server's timers, discovery, HTTP answers.
    void frame(double now);
    // Between frames: up to `seconds` blocked on the transport's sockets, false when it cannot.
    [[nodiscard]] bool wait(double seconds);

    bool accepting = false;
    std::string last_msg;
    bool dedicated = false;
    std::string room_code;
    std::string server_url;

    // Tests set stored inputs and reports directly.
    RoundCalls& round_calls_for_tests() { return _round; }

private:
    enum class Role { NONE, LAN_HOST, LAN_CLIENT, ROOM_CLIENT, ROOM_SERVER };
    enum class Side { TO_HOST, TO_CLIENT };
    using Handler = bool (Net::*)(int from, const Value::Array& args);
    struct CallRow {
        std::string_view name;
        Side side;
        Handler handler;
    };
    static const CallRow* _find_call(std::string_view name);

    NetOpen _open(Role role, OpenedLink link);
    void _event(NetEvent& e, double now);
    void _host_message(int from, const std::vector<uint8_t>& data, double now);
    void _client_message(int from, const std::vector<uint8_t>& data);
    void _junk(int peer, std::string_view cause, double now);
    void _drop(int peer, std::string_view cause);
    void _client_log_once(std::string_view cause);
    void _departure(int peer);
    void _lost(std::string_view text);
    void _room_timers(double delta);
    void _discovery_tick(double delta);
    void _send(int peer, Delivery delivery, std::string_view name, const Value::Array& args);
    void _send_lobby();
    void _send_snap(int peer, const Value& data);
    // The host hears round calls only from peers both listed and seated in the show.
    [[nodiscard]] bool _seated_sender(int from) const;

    // Calls of the room (net_calls.cpp).
    bool _on_hello(int from, const Value::Array& args);
    bool _on_refused(int from, const Value::Array& args);
    bool _on_lobby(int from, const Value::Array& args);
    bool _on_set_team(int from, const Value::Array& args);
    bool _on_request_start(int from, const Value::Array& args);
    // Calls of the round.
    bool _on_load_round(int from, const Value::Array& args);
    bool _on_client_ready(int from, const Value::Array& args);
    bool _on_input(int from, const Value::Array& args);
    bool _on_snap(int from, const Value::Array& args);
    bool _on_event(int from, const Value::Array& args);
    bool _on_results(int from, const Value::Array& args);
    bool _on_vote_state(int from, const Value::Array& args);
    bool _on_vote_in(int from, const Value::Array& args);
    bool _on_go_lobby(int from, const Value::Array& args);

    static const CallRow CALLS[];

    NetLinks* _links;
    NetShow* _show = nullptr;
    NetScreens* _screens = nullptr;
    const Translator* _tr = &PASS_THROUGH_TRANSLATOR;
    Role _role = Role::NONE;
    std::unique_ptr<Transport> _transport;
    std::function<std::string(int)> _address_of;
    uint64_t _generation = 0;  // raised by every close: a loss deferred from an older game is void
    RoomRoster _roster;
    Handshake _handshake;
    PeerGuard _guard;
    RoundCalls _round;
    LanDiscovery _discovery;
    ScorePoster _scores;
    Notifier _lobby_changed;
    Notifier _hosts_changed;
    std::string _refusal;  // the reason a host gave this client, as sent (untranslated)
    std::set<int> _dropped;  // peers being disconnected: their queued messages are void
    std::set<std::string, std::less<>> _client_reported;
    std::vector<NetEvent> _events;
    double _now = -1.0;
    double _empty_t = 0.0;
    bool _ever_joined = false;
    double _keep_t = 0.0;
};
