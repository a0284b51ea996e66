/*
 * Defines how the host's results travel as a `Value`. Each table below serves both `encode` and
 * `decode`, so names, order and bounds are set in one place for both directions. The record itself
 * is a dictionary keyed by field name, while each racer's entry is a bare array. Decoding returns
 * an empty optional when the data is refused.
 */
#include "round/results/results_record.h"

#include "engine/core/record_shape.h"

namespace {

constexpr int64_t MAX_FALLS = 1'000'000;
constexpr int64_t MAX_ROSTER_IDX = 1'000;

// Leaves out -1, the default of `Entry::roster_idx`, so the sender has to fill in a real index.
constexpr rules::Int ROSTER_IDX{.min = 0, .max = MAX_ROSTER_IDX};
constexpr rules::Real TIME{.min = 0.0, .max = ResultsRecord::MAX_TIME};
constexpr rules::List<rules::Int> INDEX_LIST{.element = ROSTER_IDX, .max_size = ResultsRecord::MAX_RACERS};

// Fields are told apart by position alone, so host and clients have to agree on this order.
constexpr auto ENTRY = array_record(field("roster_idx", &ResultsRecord::Entry::roster_idx, ROSTER_IDX),
                                    field("finished", &ResultsRecord::Entry::finished, rules::Flag{}),
                                    field("finish_time", &ResultsRecord::Entry::finish_time, TIME),
                                    field("out", &ResultsRecord::Entry::out, rules::Flag{}),
                                    field("out_time", &ResultsRecord::Entry::out_time, TIME),
                                    field("falls", &ResultsRecord::Entry::falls, rules::Int{.min = 0, .max = MAX_FALLS}));

constexpr auto RESULTS = dict_record(
    field("round_no", &ResultsRecord::round_no, rules::Int{}),
    field("racers", &ResultsRecord::racers,
          rules::List<rules::Nested>{.element = {}, .max_size = ResultsRecord::MAX_RACERS}),
    field("rank", &ResultsRecord::rank, INDEX_LIST), field("qualified", &ResultsRecord::qualified, INDEX_LIST));

}  // namespace

Value ResultsRecord::Entry::to_value() const { return ENTRY.encode(*this); }

std::optional<ResultsRecord::Entry> ResultsRecord::Entry::from_value(const Value& v) { return ENTRY.decode(v); }

Value ResultsRecord::to_value() const { return RESULTS.encode(*this); }

std::optional<ResultsRecord> ResultsRecord::from_value(const Value& v) { return RESULTS.decode(v); }
