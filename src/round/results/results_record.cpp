#include "round/results/results_record.h"

#include <cmath>
#include <limits>

namespace {

constexpr int64_t MAX_FALLS = 1'000'000;
constexpr int64_t MAX_ROSTER_IDX = 1'000;

std::optional<int> small_int(const Value& v, int64_t lo, int64_t hi) {
    const auto i = v.as_int();
    if (!i || *i < lo || *i > hi) return std::nullopt;
    return static_cast<int>(*i);
}

std::optional<double> time_of(const Value& v) {
    const auto t = v.as_real();
    if (!t || !std::isfinite(*t) || *t < 0.0 || *t > ResultsRecord::MAX_TIME) return std::nullopt;
    return t;
}

std::optional<std::vector<int>> index_list(const Value& v) {
    const Value::Array* a = v.as_array();
    if (!a || a->size() > ResultsRecord::MAX_RACERS) return std::nullopt;
    std::vector<int> out;
    out.reserve(a->size());
    for (const Value& e : *a) {
        const auto i = small_int(e, 0, MAX_ROSTER_IDX);
        if (!i) return std::nullopt;
        out.push_back(*i);
    }
    return out;
}

std::optional<ResultsRecord::Entry> entry_of(const Value& v) {
    const Value::Array* a = v.as_array();
    if (!a || a->size() != 6) return std::nullopt;
    ResultsRecord::Entry e;
    const auto idx = small_int((*a)[0], 0, MAX_ROSTER_IDX);
    const auto finished = (*a)[1].as_bool();
    const auto finish_time = time_of((*a)[2]);
    const auto out = (*a)[3].as_bool();
    const auto out_time = time_of((*a)[4]);
    const auto falls = small_int((*a)[5], 0, MAX_FALLS);
    if (!idx || !finished || !finish_time || !out || !out_time || !falls) return std::nullopt;
    e.roster_idx = *idx;
    e.finished = *finished;
    e.finish_time = *finish_time;
    e.out = *out;
    e.out_time = *out_time;
    e.falls = *falls;
    return e;
}

}  // namespace

Value ResultsRecord::to_value() const {
    Value::Array list;
    list.reserve(racers.size());
    for (const Entry& e : racers) {
        list.emplace_back(Value::Array{Value(e.roster_idx), Value(e.finished), Value(e.finish_time), Value(e.out),
                                       Value(e.out_time), Value(e.falls)});
    }
    auto ints = [](const std::vector<int>& v) {
        Value::Array a;
        a.reserve(v.size());
        for (int i : v) a.emplace_back(i);
        return Value(std::move(a));
    };
    Value::Dict d;
    d["round_no"] = Value(round_no);
    d["racers"] = Value(std::move(list));
    d["rank"] = ints(rank);
    d["qualified"] = ints(qualified);
    return Value(std::move(d));
}

std::optional<ResultsRecord> ResultsRecord::from_value(const Value& v) {
    if (!v.as_dict()) return std::nullopt;
    const auto round = v["round_no"].as_int();
    const Value::Array* list = v["racers"].as_array();
    auto rank = index_list(v["rank"]);
    auto qualified = index_list(v["qualified"]);
    if (!round || !list || list->size() > MAX_RACERS || !rank || !qualified) return std::nullopt;
    ResultsRecord r;
    r.round_no = *round;
    r.racers.reserve(list->size());
    for (const Value& e : *list) {
        auto entry = entry_of(e);
        if (!entry) return std::nullopt;
        r.racers.push_back(*entry);
    }
    r.rank = std::move(*rank);
    r.qualified = std::move(*qualified);
    return r;
}
