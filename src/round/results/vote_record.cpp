/*
 * Converts the vote state to a dictionary for the network and back. `to_value` writes without
 * checks, and `from_value` enforces the limits, so both must agree on the keys and shapes.
 */
#include "round/results/vote_record.h"

#include <algorithm>
#include <cmath>

Value VoteRecord::to_value() const {
    Value::Array o, c;
    // An option travels as a pair, level then world, and is read back by those positions.
    for (const VoteOption& opt : opts) o.emplace_back(Value::Array{Value(opt.level), Value(opt.world)});
    for (int n : counts) c.emplace_back(n);
    Value::Dict d;
    d["opts"] = Value(std::move(o));
    d["counts"] = Value(std::move(c));
    d["t"] = Value(t);
    d["winner"] = Value(winner);
    return Value(std::move(d));
}

std::optional<VoteRecord> VoteRecord::from_value(const Value& v) {
    const Value::Array* o = v["opts"].as_array();
    const Value::Array* c = v["counts"].as_array();
    const std::optional<double> t = v["t"].as_real();
    const std::optional<int64_t> winner = v["winner"].as_int();
    // Equal lengths let one index serve both the options and the counts.
    if (!o || !c || !t || !winner || o->empty() || o->size() > MAX_OPTIONS || c->size() != o->size()) return std::nullopt;
    if (!std::isfinite(*t)) return std::nullopt;
    VoteRecord r;
    for (const Value& opt : *o) {
        const std::string* id = opt.at(0).as_text();
        const std::optional<int64_t> world = opt.at(1).as_int();
        if (opt.size() != 2 || !id || id->empty() || id->size() > MAX_ID || !world || *world < 0 || *world > 9) {
            return std::nullopt;
        }
        r.opts.push_back({*id, static_cast<int>(*world)});
    }
    for (const Value& n : *c) {
        const std::optional<int64_t> count = n.as_int();
        if (!count || *count < 0 || *count > MAX_COUNT) return std::nullopt;
        r.counts.push_back(static_cast<int>(*count));
    }
    // With three options, -1 to 2 pass; -1 means undecided.
    if (*winner < -1 || *winner >= static_cast<int64_t>(r.opts.size())) return std::nullopt;
    // A finite time out of range is pulled in rather than refused: 75 becomes 60 and -1 becomes 0.
    r.t = std::clamp(*t, 0.0, MAX_TIME);
    r.winner = static_cast<int>(*winner);
    return r;
}
