#pragma once

#include <optional>
#include <string>
#include <vector>

#include "engine/core/value.h"
#include "round/show/show.h"

// What the host of a party vote sends its clients four times a second: the options, the counts,
// the time left and the winner. Decoding checks every field and refuses the whole record on any
// fault.
struct VoteRecord {
    static constexpr size_t MAX_OPTIONS = 8;
    static constexpr size_t MAX_ID = 32;
    static constexpr int64_t MAX_COUNT = 64;
    static constexpr double MAX_TIME = 60.0;

    std::vector<VoteOption> opts;
    std::vector<int> counts;  // one per option
    double t = 0.0;
    int winner = -1;  // -1 until decided

    Value to_value() const;
    [[nodiscard]] static std::optional<VoteRecord> from_value(const Value& v);
};
