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
#include "round/services/score_listeners.h"
#include "round/services/session.h"

class Os;

// The network session, a long-lived service. This build has no transport yet: it is always
// offline, every send is dropped, and a score post answers at once with an empty reply.
class Net final : public Session {
public:
    static constexpr std::string_view VERSION = "zibo-net-16";
    static constexpr int PORT = 47600;
    static constexpr int DISCOVERY_PORT = 47601;
    static constexpr int MAX_CLIENTS = 7;
    static constexpr size_t ROOM_MAX = 8;

    explicit Net(const Os& os);

    bool active() const override { return _role != Role::NONE; }
    bool is_host() const override { return _role == Role::LAN_HOST || _role == Role::ROOM_SERVER; }
    bool is_client() const override { return _role == Role::LAN_CLIENT || _role == Role::ROOM_CLIENT; }
    int my_id() const override { return is_client() ? _client_id : 1; }
    bool is_dedicated() const override { return dedicated; }
    std::vector<int> seated_players() const override { return players; }
    const PeerProfile* peer_profile(int peer) const override;
    void set_accepting(bool on) override { accepting = on; }
    bool is_leader() const;
    bool online() const { return !room_code.empty(); }

    // Every seated peer but the host reported ready for exactly this round.
    bool all_ready(int64_t round_no) const;

    void send_round(const Value& data) override;
    void send_snap(const Value& data);
    void send_event(const Value& args) override;
    void send_results(const Value& data) override;
    void send_vote(const Value& data);
    void cast_vote(int i);
    void send_input(glm::vec2 move, int64_t jump_n, int64_t dive_n, int64_t push_n);
    void back_to_lobby() override;

    // Answers exactly once through the `score_posted` listeners; offline with an empty reply,
    // delivered before this call returns.
    void post_score(std::string_view level, double time) override;
    // Returns a handle for `disconnect_score_posted`.
    int connect_score_posted(ScoreListener listener) override;
    void disconnect_score_posted(int handle) override;

    // Ends any network game; safe to call when there is none.
    void close() override;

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

    Role _role = Role::NONE;
    int _client_id = 1;
    ScoreListeners _score_listeners;
};
