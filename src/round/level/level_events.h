#pragma once

#include <cstddef>
#include <initializer_list>
#include <limits>
#include <optional>
#include <span>
#include <string_view>
#include <vector>

#include "engine/core/value.h"

// One argument of a level event or one number of a level array: a finite number in [min, max]
// (above min when `above_min`), whole when `whole`; with `list` set, an array of exactly that
// many such numbers.
struct EventArg {
    double min = std::numeric_limits<double>::lowest();
    double max = std::numeric_limits<double>::max();
    bool whole = false;
    bool above_min = false;
    size_t list = 0;
};

// The checked arguments of one event, in order; a list argument holds its numbers.
class EventValues {
public:
    explicit EventValues(std::vector<std::vector<double>> args) : _args(std::move(args)) {}
    [[nodiscard]] double real(size_t i) const { return _args[i].front(); }
    [[nodiscard]] float num(size_t i) const { return static_cast<float>(_args[i].front()); }
    [[nodiscard]] int whole(size_t i) const { return static_cast<int>(_args[i].front()); }
    [[nodiscard]] std::vector<int> wholes(size_t i) const;
    [[nodiscard]] const std::vector<double>& list(size_t i) const { return _args[i]; }

private:
    std::vector<std::vector<double>> _args;
};

namespace level_events {

// The event's arguments after its tag, each under its rule, or nothing; the count must match.
[[nodiscard]] std::optional<EventValues> decode(const Value::Array& event, std::span<const EventArg> args);
// The numbers of a level array (numbers or a float list), at least as many as `rules`, each
// under its rule; nothing when any is refused.
[[nodiscard]] std::optional<std::vector<double>> numbers(const Value& v, std::span<const EventArg> rules);
// One warning line for a dropped event.
void dropped(std::string_view level, std::string_view what);

}  // namespace level_events

// The events a level receives from the host, declared once: name, argument rules and handler.
// An event is decoded whole and handed on, or dropped with a warning.
template <class L>
class LevelEvents {
public:
    struct Row {
        std::string_view name;
        std::vector<EventArg> args;
        void (L::*handler)(const EventValues&);
    };

    LevelEvents(std::string_view level, std::initializer_list<Row> rows) : _level(level), _rows(rows) {}

    // Hands a decoded event to its row's handler; an unknown event, or one whose arguments are
    // refused, is dropped with a warning.
    void dispatch(L& level, const Value::Array& event) const {
        const std::string* tag = event.empty() ? nullptr : event.front().as_text();
        for (const Row& row : _rows) {
            if (!tag || row.name != *tag) continue;
            if (const auto values = level_events::decode(event, row.args)) {
                (level.*row.handler)(*values);
            } else {
                level_events::dropped(_level, row.name);
            }
            return;
        }
        level_events::dropped(_level, tag ? std::string_view(*tag) : std::string_view("an event without a name"));
    }

private:
    std::string_view _level;
    std::vector<Row> _rows;
};
