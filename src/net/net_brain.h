#pragma once

#include <map>

#include "round/brains/brain.h"
#include "round/services/session_records.h"

// The host's brain for a remote player's racer: it turns the peer's newest input into controls.
// Presses arrive as running counts; every change of a count is one press.
class NetBrain final : public Brain {
public:
    static constexpr double BUFFER = 0.15;

    // Presses counted before the racer existed do not fire.
    NetBrain(const std::map<int, PeerInput>& inputs, int peer);

    void update(Racer& racer, double delta) override;
    [[nodiscard]] int remote_peer() const override { return peer; }

    const int peer;

private:
    const std::map<int, PeerInput>& _inputs;
    int64_t _jump_seen = 0;
    int64_t _dive_seen = 0;
    int64_t _push_seen = 0;
    double _jump_buf = 0.0;
    double _dive_buf = 0.0;
};
