#pragma once

#include "round/services/score_listeners.h"
#include "round/services/session.h"

// The session of a game with no network: never active, every send dropped, a score post answered
// at once with an empty reply.
class OfflineSession final : public Session {
public:
    bool active() const override { return false; }
    bool is_host() const override { return false; }
    bool is_client() const override { return false; }
    int my_id() const override { return 1; }
    bool is_dedicated() const override { return false; }
    std::vector<int> seated_players() const override { return {}; }
    const PeerProfile* peer_profile(int) const override { return nullptr; }
    void set_accepting(bool) override {}
    void send_round(const Value&) override {}
    void send_event(const Value&) override {}
    void send_results(const Value&) override {}
    void back_to_lobby() override {}
    void close() override {}
    void post_score(std::string_view, double) override { _listeners.emit(ScoreReply{}); }
    int connect_score_posted(ScoreListener listener) override { return _listeners.connect(std::move(listener)); }
    void disconnect_score_posted(int handle) override { _listeners.disconnect(handle); }

private:
    ScoreListeners _listeners;
};
