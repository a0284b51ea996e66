/*
 * Turns a round's data into a Value and back through one field table, ROUND_DATA, shared by both
 * directions. Decoding runs in two steps: the table checks each field by itself, with the small
 * functions before it as hooks, and seats_in_roster then compares fields with each other. The
 * second step relies on the ranges the first has enforced, so their order matters. A failure in
 * either gives nullopt.
 */
#include "round/show/round_data.h"

#include <charconv>
#include <limits>

#include "engine/core/record_shape.h"
#include "round/show/level_table.h"
#include "round/show/roster_tables.h"

namespace {

using rules::Bad;

// Accepts a number sent as text too. The text must be a number to its last character: "12" gives
// 12, while "", "12x" and a value too big for int64_t are refused.
std::optional<int64_t> int_of(const Value& v) {
    if (const std::string* t = v.as_text()) {
        int64_t i = 0;
        auto [end, ec] = std::from_chars(t->data(), t->data() + t->size(), i);
        if (ec != std::errc() || end != t->data() + t->size() || t->empty()) return std::nullopt;
        return i;
    }
    return v.as_int();
}

// Takes the whole key or nothing: from_chars skips no blanks and takes no plus sign, so "3" gives
// 3 while " 3" and "+3" are refused.
std::optional<int> int_key(std::string_view key) {
    int i = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), i);
    if (ec != std::errc() || end != key.data() + key.size() || key.empty()) return std::nullopt;
    return i;
}

bool is_mode(std::string_view mode) { return mode == "show" || mode == "cup"; }

bool is_level(std::string_view id) { return find_level(id) != nullptr; }

// "" stands for a party round not voted yet.
bool is_planned_level(std::string_view id) { return id.empty() || is_level(id); }

// The codec's dictionaries have text keys; the seat travels as its number text.
Value points_value(const std::map<int, int64_t>& points) {
    Value::Dict out;
    for (const auto& [seat, pts] : points) out.emplace(std::to_string(seat), pts);
    return Value(std::move(out));
}

// Seats are checked against the roster once the whole message is read.
bool points_of(const Value& v, std::map<int, int64_t>& out) {
    if (v.is_nil()) return true;
    const auto* dict = v.as_dict();
    // Checked before the loop, so no more than SEATS entries are parsed.
    if (!dict || dict->size() > SEATS) return false;
    for (const auto& [key, value] : *dict) {
        const auto seat = int_key(key);
        const auto pts = int_of(value);
        if (!seat || *seat < 0 || *seat >= SEATS) return false;
        if (!pts || *pts < 0 || *pts > RoundData::POINTS_MAX) return false;
        out[*seat] = *pts;
    }
    return true;
}

constexpr size_t LEVEL_ID_BYTES_MAX = 64;

// The upper bound on `alive` also keeps the shift in seats_in_roster within the width of its mask.
constexpr auto ROUND_DATA = dict_record(
    field("mode", &RoundData::mode, rules::Text{.max_bytes = 8, .missing = Bad::DEFAULT, .accept = is_mode}),
    field("round_idx", &RoundData::round_idx, rules::Int{.min = 0, .max = RoundData::ROUND_IDX_MAX}),
    field("round_level", &RoundData::round_level, rules::Text{.max_bytes = LEVEL_ID_BYTES_MAX, .accept = is_level}),
    field("level_seed", &RoundData::level_seed, rules::Int{.min = 0, .max = std::numeric_limits<uint32_t>::max()}),
    field("roster", &RoundData::roster, rules::List<rules::Nested>{.element = {}, .min_size = 1, .max_size = SEATS}),
    field("alive", &RoundData::alive,
          rules::List<rules::Int>{.element = {.min = 0, .max = SEATS - 1}, .min_size = 1, .max_size = SEATS}),
    field("round_no", &RoundData::round_no, rules::Int{.min = 0}),
    field("cup_levels", &RoundData::cup_levels,
          rules::List<rules::Text>{.element = {.max_bytes = LEVEL_ID_BYTES_MAX, .accept = is_planned_level},
                                   .max_size = RoundData::PLAN_MAX,
                                   .missing = Bad::DEFAULT}),
    field("points", &RoundData::points, rules::Custom<std::map<int, int64_t>>{points_value, points_of}),
    field("party", &RoundData::party, rules::Flag{.missing = Bad::DEFAULT}),
    field("cup_variants", &RoundData::cup_variants,
          rules::List<rules::Int>{.element = {.min = -1, .max = VARIANTS - 1},
                                  .max_size = RoundData::PLAN_MAX,
                                  .missing = Bad::DEFAULT}));

// What the fields alone cannot check: `alive` and the points name seats of this roster, once each.
bool seats_in_roster(const RoundData& d) {
    const int seats = static_cast<int>(d.roster.size());
    // One bit per seat already met: for `alive` 0, 2, 2 the mask becomes 1, then 5, and the second
    // 2 finds its bit set.
    uint32_t seen = 0;
    for (const int seat : d.alive) {
        const uint32_t bit = 1u << seat;  // seat is 0..SEATS-1 here
        if (seat >= seats || (seen & bit) != 0) return false;
        seen |= bit;
    }
    // The map is sorted by seat, so checking its last key covers them all; with 4 seats a last key
    // of 4 is refused.
    return d.points.empty() || d.points.rbegin()->first < seats;
}

}  // namespace

Value RoundData::to_value() const { return ROUND_DATA.encode(*this); }

std::optional<RoundData> RoundData::from_value(const Value& v) {
    auto out = ROUND_DATA.decode(v);
    if (!out || !seats_in_roster(*out)) return std::nullopt;
    return out;
}
