#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "round/services/session_records.h"

class Value;

// The network session as the round engine sees it. The network layer implements it; with no
// game open every query answers offline and every send is dropped.
class Session {
public:
    using ScoreListener = std::function<void(const ScoreReply&)>;

    virtual ~Session() = default;

    [[nodiscard]] virtual bool active() const = 0;
    [[nodiscard]] virtual bool is_host() const = 0;
    [[nodiscard]] virtual bool is_client() const = 0;
    [[nodiscard]] virtual int my_id() const = 0;
    [[nodiscard]] virtual bool is_dedicated() const = 0;

    // Seated peers in seat order, and the cleaned profile of one (null when unknown).
    [[nodiscard]] virtual std::vector<int> seated_players() const = 0;
    [[nodiscard]] virtual const PeerProfile* peer_profile(int peer) const = 0;

    virtual void set_accepting(bool on) = 0;
    virtual void send_round(const Value& data) = 0;
    virtual void send_event(const Value& args) = 0;
    virtual void send_results(const Value& data) = 0;
    virtual void back_to_lobby() = 0;
    // Ends any network game; safe to call when there is none.
    virtual void close() = 0;

    // Answers exactly once through the `score_posted` listeners.
    virtual void post_score(std::string_view level, double time) = 0;
    // Returns a handle for `disconnect_score_posted`.
    virtual int connect_score_posted(ScoreListener listener) = 0;
    virtual void disconnect_score_posted(int handle) = 0;
};
