/*
 * Checks event values received as loosely typed data before a level's handlers use them. Each
 * argument becomes a list of doubles tested against its rule, and a single refusal rejects the
 * whole event, so handlers never see part of one. LevelEvents::dispatch calls decode and reports a
 * refusal through dropped.
 */
#include "round/level/level_events.h"

#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace {

constexpr size_t NAME_SHOWN = 40;

bool fits(double x, const EventArg& rule) {
    // NaN fails every comparison and would slip past the range tests, so finiteness is checked
    // first.
    if (!std::isfinite(x) || x > rule.max) return false;
    if (rule.above_min ? !(x > rule.min) : x < rule.min) return false;
    return !rule.whole || x == std::floor(x);
}

// The numbers of an array of numbers or a float list; nothing when any is not a finite number.
std::optional<std::vector<double>> all_numbers(const Value& v) {
    std::vector<double> out;
    if (const Value::Floats* f = v.as_floats()) {
        for (float x : *f) {
            if (!std::isfinite(x)) return std::nullopt;
            out.push_back(x);
        }
        return out;
    }
    const Value::Array* a = v.as_array();
    if (!a) return std::nullopt;
    for (const Value& e : *a) {
        const std::optional<double> x = e.as_real();
        if (!x) return std::nullopt;
        out.push_back(*x);
    }
    return out;
}

std::optional<std::vector<double>> one(const Value& v, const EventArg& rule) {
    if (rule.list == 0) {
        const std::optional<double> x = v.as_real();
        if (!x || !fits(*x, rule)) return std::nullopt;
        // A single number is stored as a list of one, which is what EventValues reads with
        // front().
        return std::vector<double>{*x};
    }
    auto n = all_numbers(v);
    if (!n || n->size() != rule.list) return std::nullopt;
    for (double x : *n) {
        if (!fits(x, rule)) return std::nullopt;
    }
    return n;
}

}  // namespace

std::vector<int> EventValues::wholes(size_t i) const {
    std::vector<int> out;
    out.reserve(_args[i].size());
    // The cast is defined only within the range of int, so the argument's rule has to set such
    // bounds.
    for (double x : _args[i]) out.push_back(static_cast<int>(x));
    return out;
}

namespace level_events {

std::optional<EventValues> decode(const Value::Array& event, std::span<const EventArg> args) {
    // The extra element is the tag: two rules need an event of three elements.
    if (event.size() != args.size() + 1) return std::nullopt;
    std::vector<std::vector<double>> out;
    out.reserve(args.size());
    for (size_t i = 0; i < args.size(); ++i) {
        auto v = one(event[i + 1], args[i]);
        if (!v) return std::nullopt;
        out.push_back(std::move(*v));
    }
    return EventValues(std::move(out));
}

std::optional<std::vector<double>> numbers(const Value& v, std::span<const EventArg> rules) {
    auto n = all_numbers(v);
    // Numbers beyond the last rule are kept and returned without a range check.
    if (!n || n->size() < rules.size()) return std::nullopt;
    for (size_t i = 0; i < rules.size(); ++i) {
        if (!fits((*n)[i], rules[i])) return std::nullopt;
    }
    return n;
}

void dropped(std::string_view level, std::string_view what) {
    // The tag of an unknown event can be any text, so the log shows at most its first 40 bytes.
    const std::string name(what.substr(0, NAME_SHOWN));
    zlog::warn("level", std::string(level) + ": dropped the event " + name);
}

}  // namespace level_events
