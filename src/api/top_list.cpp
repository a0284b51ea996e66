/*
 * Turns top lists into Values and back through two shapes, LIST for the reply and ENTRY for each
 * row, joined by entries_to and entries_from. Reading is lenient: a bad field or row falls back to
 * its default, so one of them does not cost the player the whole list.
 */
#include "api/top_list.h"

#include <cmath>
#include <limits>

#include "api/api_fields.h"
#include "api/api_json.h"
#include "engine/core/record_shape.h"

namespace {

// A function pointer cannot carry shown_text's default argument, so this gives the shape a
// one-argument form with the usual limit.
std::string clean(std::string_view s) { return api_fields::shown_text(s); }

// Texts are cut rather than refused: a long name still shows its start.
constexpr rules::Text TEXT{.max_bytes = std::numeric_limits<size_t>::max(),
                           .missing = rules::Bad::DEFAULT,
                           .wrong = rules::Bad::DEFAULT,
                           .clean = &clean};

Value time_to(const double& t) { return Value(t); }

// The limit is open: a time of 1e7 s is no race.
bool time_from(const Value& v, double& out) {
    const auto t = v.as_real();
    // fabs bounds both signs: 9999999.5 passes, while 10000000 and -10000000 are refused.
    if (!t || std::fabs(*t) >= TopEntry::TIME_LIMIT) return false;
    out = *t;
    return true;
}

// Writes every entry; the cut at ENTRIES_READ belongs to reading.
Value entries_to(const std::vector<TopEntry>& top) {
    Value::Array out;
    out.reserve(top.size());
    for (const TopEntry& e : top) out.push_back(e.to_value());
    return Value(std::move(out));
}

bool entries_from(const Value& v, std::vector<TopEntry>& out) {
    const Value::Array* a = v.as_array();
    // Still a success, with the list left as it was, so the other fields of the record are kept.
    if (!a) return true;
    for (const Value& e : *a) {
        if (out.size() >= TopList::ENTRIES_READ) break;
        // A default entry holds the place of a bad one, so those after it keep their positions.
        out.push_back(TopEntry::from_value(e).value_or(TopEntry{}));
    }
    return true;
}

// Points are clamped, not refused: 2000000000 reads as 1000000000 and -5 as 0.
constexpr auto ENTRY = dict_record(
    field("name", &TopEntry::name, TEXT), field("cc", &TopEntry::cc, TEXT),
    field("time", &TopEntry::time, rules::Custom<double>{.to = &time_to, .from = &time_from}),
    field("points", &TopEntry::points,
          rules::Int{.min = 0, .max = TopEntry::POINTS_MAX, .outside = OutOfRange::CLAMP}));

constexpr auto LIST = dict_record(
    field("level", &TopList::level, TEXT), field("period", &TopList::period, TEXT), field("cc", &TopList::cc, TEXT),
    field("top", &TopList::top, rules::Custom<std::vector<TopEntry>>{.to = &entries_to, .from = &entries_from}));

}  // namespace

Value TopEntry::to_value() const { return ENTRY.encode(*this); }

std::optional<TopEntry> TopEntry::from_value(const Value& v) { return ENTRY.decode(v); }

Value TopList::to_value() const { return LIST.encode(*this); }

std::optional<TopList> TopList::from_value(const Value& v) { return LIST.decode(v); }

std::string TopList::body() const { return api_body(to_value()); }

std::optional<TopList> TopList::read(std::string_view body) {
    const auto v = api_object(body);
    return v ? from_value(*v) : std::nullopt;
}
