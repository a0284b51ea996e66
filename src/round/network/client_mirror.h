#pragma once

#include <deque>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "round/network/snapshot.h"

class Main;
class Racer;

// A client's view of the host's round: each snapshot sets the racers' state, flags and bodies at
// once, while positions glide. Other racers are shown 0.1 s in the host's past from a short
// history; the own racer is drawn a little ahead along its newest velocity.
class ClientMirror {
public:
    static constexpr size_t HISTORY = 12;
    static constexpr float TELEPORT = 3.0f;
    static constexpr double INTERP_DELAY = 0.1;
    static constexpr double OWN_LEAD = 0.05;
    static constexpr double LEAD_MAX = 0.25;
    static constexpr double DRIFT_MAX = 0.4;
    static constexpr double GLIDE_MAX = 0.15;

    // `now` is the local clock in seconds.
    void apply(Main& main, const Snapshot& s, double now);
    void smooth(Main& main, double delta, double now);

    [[nodiscard]] bool own_floor() const { return _own_floor; }
    [[nodiscard]] double server_time() const { return _server_time; }
    [[nodiscard]] double render_clock() const { return _render; }
    [[nodiscard]] size_t history_size(size_t racer) const { return racer < _history.size() ? _history[racer].size() : 0; }

private:
    struct Entry {
        double t = 0.0;
        glm::vec3 pos{0.0f};
        glm::vec3 vel{0.0f};
    };
    struct Prediction {
        double at = 0.0;
        glm::vec3 pos{0.0f};
        glm::vec3 vel{0.0f};
    };

    void _flags(Main& main, Racer& r, const SnapRacer& s, bool own);
    [[nodiscard]] glm::vec3 _past(const std::deque<Entry>& h) const;

    std::vector<std::deque<Entry>> _history;  // by racer index
    std::optional<Prediction> _own;
    double _server_time = -100.0;
    double _render = -100.0;
    bool _own_floor = true;
};
