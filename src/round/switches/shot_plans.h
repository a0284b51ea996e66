#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

// "z": the followed racer's z below the threshold; "t": the round clock above it (seconds);
// "finish": a place given in metres before the level's finish line, for a course whose length
// changes with its world (a round turns it into a "z" shot).
enum class ShotKind { Z, T, FINISH };

// One row of a level's screenshot plan.
struct ShotRow {
    ShotKind kind;
    double threshold;
    std::string_view name;
};

// A shot still to take in this round.
struct PlannedShot {
    ShotKind kind = ShotKind::T;
    double threshold = 0.0;
    std::string name;
};

// The fixed screenshot places of every level, and the plan a round follows.
class ShotPlans {
public:
    static constexpr size_t MIN_SHOTS = 2;
    static constexpr size_t MAX_SHOTS = 7;
    static constexpr double CLIENT_FIRST = 2.0;
    static constexpr double CLIENT_SECOND = 9.0;

    // The rows of a level id; empty for an unknown id.
    [[nodiscard]] static std::span<const ShotRow> rows(std::string_view level_id);
    // Every level id that has a plan, in table order.
    [[nodiscard]] static std::vector<std::string_view> level_ids();
    // What a round takes: a network client replaces the level's plan by two timed
    // shots named after the round number. "finish" rows are placed from `finish_z`, the
    // level's finish line, and left out without one.
    [[nodiscard]] static std::vector<PlannedShot> plan_for(std::string_view level_id, bool net_client,
                                                           int64_t round_no,
                                                           std::optional<float> finish_z = std::nullopt);
    // Whether a shot fires for the followed racer's z and the round clock.
    [[nodiscard]] static bool fires(const PlannedShot& shot, float racer_z, bool has_racer, double race_time);
};
