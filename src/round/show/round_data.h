#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "round/show/roster_entry.h"

// What the host sends every client when a round starts ("load_round").
struct RoundData {
    static constexpr size_t PLAN_MAX = 16;  // planned rounds a client accepts
    static constexpr int ROUND_IDX_MAX = 64;
    static constexpr int64_t POINTS_MAX = 1'000'000;

    std::string mode = "show";  // "show" or "cup"; a single level is never sent
    int round_idx = 0;
    std::string round_level;
    uint32_t level_seed = 0;
    std::vector<RosterEntry> roster;
    std::vector<int> alive;
    int64_t round_no = 0;
    std::vector<std::string> cup_levels;  // "" for a party round not voted yet
    std::map<int, int64_t> points;        // seat -> points
    bool party = false;
    std::vector<int> cup_variants;  // -1 = no world planned

    Value to_value() const;
    // Decodes and checks a whole message: a roster of 1 to 8 valid seats, `alive` and the points
    // inside it, known level ids, worlds -1 to 9. Anything else is refused whole.
    static std::optional<RoundData> from_value(const Value& v);
};
