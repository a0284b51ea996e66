/*
 * Turns the newest input record of one peer into a racer's controls at every update. The
 * constructor takes the counts already in the record as seen, and update compares later records
 * with them. A jump waits in a short buffer for the floor, while a dive needs no floor. The map is
 * held by reference, so it must outlive the brain.
 */
#include "net/net_brain.h"

#include <algorithm>

#include "round/racer/racer.h"

namespace {

// In double: a huge but finite stick overflows a float's length.
glm::vec2 shortened(glm::vec2 move) {
    const glm::dvec2 stick(move);
    const double len = glm::length(stick);
    return len > 1.0 ? glm::vec2(stick / len) : move;
}

}  // namespace

NetBrain::NetBrain(const std::map<int, PeerInput>& inputs, int peer_id) : peer(peer_id), _inputs(inputs) {
    if (auto it = _inputs.find(peer); it != _inputs.end()) {
        _jump_seen = it->second.jump;
        _dive_seen = it->second.dive;
        _push_seen = it->second.push;
    }
}

void NetBrain::update(Racer& racer, double delta) {
    auto it = _inputs.find(peer);
    if (it == _inputs.end()) {
        racer.move_input = glm::vec2(0.0f);
        racer.want_crouch = false;
        return;
    }
    const PeerInput& in = it->second;
    racer.move_input = shortened(in.move);
    racer.want_crouch = in.crouch;
    // Compared by inequality, so a count going from 3 to 5 between two updates gives one press.
    if (in.jump != _jump_seen) {
        _jump_seen = in.jump;
        _jump_buf = BUFFER;
    }
    if (in.dive != _dive_seen) {
        _dive_seen = in.dive;
        _dive_buf = BUFFER;
    }
    if (in.push != _push_seen) {
        _push_seen = in.push;
        racer.want_push = true;
    }
    _jump_buf = std::max(0.0, _jump_buf - delta);
    _dive_buf = std::max(0.0, _dive_buf - delta);
    if (_jump_buf > 0.0 && racer.is_on_floor()) {
        racer.want_jump = true;
        _jump_buf = 0.0;
    }
    if (_dive_buf > 0.0) {
        racer.want_dive = true;
        _dive_buf = 0.0;
    }
}
