#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/value.h"

// One racer's thirteen numbers in a snapshot: position, body yaw, pitch and height, flags,
// falls, finish place, effect (plus 10 while sticky) and velocity.
struct SnapRacer {
    static constexpr size_t FIELDS = 13;
    static constexpr int STUNNED = 1;
    static constexpr int OUT = 2;
    static constexpr int FINISHED = 4;
    static constexpr int VISIBLE = 8;
    static constexpr int ON_FLOOR = 16;
    static constexpr int LIVES_SHIFT = 5;
    // Beyond these no round goes: a number past them is no snapshot of ours.
    static constexpr float POS_MAX = 1.0e5f;
    static constexpr float VEL_MAX = 1.0e4f;
    static constexpr float SCALE_MAX = 10.0f;
    static constexpr float ANGLE_MAX = 1.0e3f;
    static constexpr int FALLS_MAX = 1'000'000;

    glm::vec3 pos{0.0f};
    float yaw = 0.0f;
    float pitch = 0.0f;
    float height = 1.0f;
    int flags = 0;
    int falls = 0;
    int finish_idx = -1;
    int fx = 0;  // 0..4, plus 10 while sticky
    glm::vec3 vel{0.0f};

    void write(std::vector<float>& out) const;
    // Checked: whole numbers where whole numbers belong, every value finite and in range; a
    // finish place must lie below `racers`.
    static std::optional<SnapRacer> read(std::span<const float, FIELDS> in, size_t racers);
    [[nodiscard]] int lives() const { return ((flags >> LIVES_SHIFT) & 7) - 1; }
};

// The host's snapshot of a running round: round number, clock, state, first finish, the racer
// block in spawn order, the level's synchronised numbers in tree order and the level's own array.
struct Snapshot {
    static constexpr size_t RACERS_MAX = 64;
    static constexpr size_t NET_STATE_MAX = 4096;
    static constexpr size_t LEVEL_ITEMS_MAX = 4096;
    static constexpr double TIME_MAX = 1.0e6;

    int64_t round_no = 0;
    double race_time = 0.0;
    int state = 0;  // 0 countdown, 1 running
    double first_finish_t = -1.0;
    std::vector<SnapRacer> racers;
    std::vector<float> net_state;
    Value::Array level;

    Value to_value() const;
    // Refuses the whole snapshot for any wrong type, count, non-finite or out-of-range number. A
    // trailing part of the racer block shorter than one racer is ignored.
    static std::optional<Snapshot> from_value(const Value& v);
};
