#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/value.h"
#include "net/net_records.h"

class Os;

// The network session, a long-lived service. This build has no transport yet: it is always
// offline, every send is dropped, and a score post answers at once with an empty reply.
class Net {
public:
    static constexpr std::string_view VERSION = "zibo-net-16";
    static constexpr int PORT = 47600;
    static constexpr int DISCOVERY_PORT = 47601;
    static constexpr int MAX_CLIENTS = 7;
    static constexpr size_t ROOM_MAX = 8;

    using ScoreListener = std::function<void(const ScoreReply&)>;

    explicit Net(const Os& os);

    bool active() const { return _role != Role::NONE; }
    bool is_host() const { return _role == Role::LAN_HOST || _role == Role::ROOM_SERVER; }
    bool is_client() const { return _role == Role::LAN_CLIENT || _role == Role::ROOM_CLIENT; }
    int my_id() const { return is_client() ? _client_id : 1; }
    bool is_leader() const;
    bool online() const { return !room_code.empty(); }

    // Every seated peer but the host reported ready for exactly this round.
    bool all_ready(int64_t round_no) const;

    void send_round(const Value& data);
    void send_snap(const Value& data);
    void send_event(const Value& args);
    void send_results(const Value& data);
    void send_vote(const Value& data);
    void cast_vote(int i);
    void send_input(glm::vec2 move, int64_t jump_n, int64_t dive_n, int64_t push_n);
    void back_to_lobby();

    // Answers exactly once through the `score_posted` listeners; offline with an empty reply,
    // delivered before this call returns.
    void post_score(std::string_view level, double time);
    // Returns a handle for `disconnect_score_posted`.
    int connect_score_posted(ScoreListener listener);
    void disconnect_score_posted(int handle);

    // Ends any network game; safe to call when there is none.
    void close();

    std::vector<int> players;
    std::map<int, PeerProfile> profiles;
    bool accepting = false;
    std::map<int, PeerInput> inputs;
    std::map<int, int64_t> ready_round;
    std::vector<std::string> hosts;
    std::string last_msg;
    std::optional<Value> latest_snap;
    bool dedicated = false;
    std::string room_code;
    std::string server_url;

private:
    enum class Role { NONE, LAN_HOST, LAN_CLIENT, ROOM_CLIENT, ROOM_SERVER };
    void _emit_score_posted(const ScoreReply& reply);

    Role _role = Role::NONE;
    int _client_id = 1;
    int _next_handle = 1;
    std::map<int, ScoreListener> _score_listeners;
};
