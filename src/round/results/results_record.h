#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/core/value.h"

// The host's results of one round, sent to every client: each racer's outcome in `racers`
// order, the ranking and the qualified, all by roster index.
struct ResultsRecord {
    static constexpr size_t MAX_RACERS = 64;
    // Racers keep their times as floats; nothing near this is a real round.
    static constexpr double MAX_TIME = 1.0e6;

    struct Entry {
        int roster_idx = -1;
        bool finished = false;
        double finish_time = 0.0;
        bool out = false;
        double out_time = 0.0;
        int falls = 0;

        // Sent as an array of the six fields in this order.
        Value to_value() const;
        static std::optional<Entry> from_value(const Value& v);
    };

    int64_t round_no = 0;
    std::vector<Entry> racers;
    std::vector<int> rank;
    std::vector<int> qualified;

    Value to_value() const;
    // Refuses wrong types, times that are not finite or lie outside 0..MAX_TIME, and lists
    // longer than MAX_RACERS.
    static std::optional<ResultsRecord> from_value(const Value& v);
};
