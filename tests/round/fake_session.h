#pragma once

#include <vector>

#include "engine/core/value.h"
#include "round/services/session.h"

namespace round_test {

// A session with the network facts a test gives it and a record of what went out; no transport.
// A score post answers at once with an empty reply, as offline.
class FakeSession final : public Session {
public:
    bool active() const override { return is_active; }
    bool is_host() const override { return host; }
    bool is_client() const override { return client; }
    int my_id() const override { return id; }
    bool is_dedicated() const override { return dedicated; }
    void send_round(const Value& data) override { rounds.push_back(data); }
    void send_event(const Value& args) override { events.push_back(args); }
    void send_results(const Value& data) override { results.push_back(data); }
    void back_to_lobby() override { ++lobbies; }
    void send_vote(const Value& data) override { votes.push_back(data); }
    void cast_vote(int option) override { cast.push_back(option); }

    // The host (peer 1) of a network game.
    void play_host() {
        is_active = host = true;
        client = false;
        id = 1;
    }
    // A client of a network game, as peer `peer`.
    void play_client(int peer = 2) {
        is_active = client = true;
        host = false;
        id = peer;
    }

    bool is_active = false;
    bool host = false;
    bool client = false;
    int id = 1;
    bool dedicated = false;
    std::vector<Value> rounds;
    std::vector<Value> events;
    std::vector<Value> results;
    int lobbies = 0;
    std::vector<Value> votes;
    std::vector<int> cast;
};

}  // namespace round_test
