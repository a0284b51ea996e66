#pragma once

#include <cstdint>

#include "round/services/session_records.h"

class Main;

// A client's own controls for the host: press counts that only grow (counted in the frame, so no
// press between two steps is lost), the held crouch button, and the stick of each step. In
// automatic tests a simple runner presses jump every 0.8 s and steers by itself.
class ClientControls {
public:
    static constexpr double AUTO_JUMP_EVERY = 0.8;
    static constexpr float AUTO_STEER = 0.4f;

    // Every frame outside the results: fresh presses, with their sounds.
    void frame(Main& main, double delta, bool own_floor);
    // Every step outside the results: this step's input as the host's brain reads it.
    [[nodiscard]] PeerInput step(Main& main, double delta);

    [[nodiscard]] int64_t jumps() const { return _jump_n; }
    [[nodiscard]] int64_t dives() const { return _dive_n; }
    [[nodiscard]] int64_t pushes() const { return _push_n; }

private:
    int64_t _jump_n = 0;
    int64_t _dive_n = 0;
    int64_t _push_n = 0;
    double _auto_jump_t = 0.0;
};
