#include "round/show/roster_entry.h"

#include <algorithm>
#include <limits>

#include "engine/core/record_shape.h"
#include "kit/look_field.h"
#include "round/profile/name_filter.h"
#include "round/show/roster_tables.h"

namespace {

using rules::Bad;

// Longer texts are not names; refusing them keeps the cleaner's work bounded.
constexpr size_t NAME_BYTES_MAX = 64;
// A sent colour farther than this from every palette colour is not one of ours.
constexpr float COLOR_SNAP = 0.02f;

std::optional<int> palette_index(glm::vec3 c) {
    int best = -1;
    float best_d = std::numeric_limits<float>::max();
    for (int i = 0; i < COLOR_COUNT; ++i) {
        const auto& p = COLORS[static_cast<size_t>(i)];
        const glm::vec3 d = c - glm::vec3(p.r, p.g, p.b);
        const float dist = glm::dot(d, d);
        if (dist < best_d) {
            best_d = dist;
            best = i;
        }
    }
    if (best < 0 || best_d > COLOR_SNAP * COLOR_SNAP) return std::nullopt;
    return best;
}

bool is_bot_name(std::string_view name) {
    return std::find(BOT_NAMES.begin(), BOT_NAMES.end(), name) != BOT_NAMES.end();
}

// A name a host may send: a bot's as it is, a person's cleaned again.
std::string seat_name(std::string_view name) {
    return is_bot_name(name) ? std::string(name) : NameFilter::clean_name(name);
}

glm::vec3 palette_rgb(int index) {
    const auto& p = COLORS[static_cast<size_t>(wrap_index(index, COLOR_COUNT))];
    return {p.r, p.g, p.b};
}

// The colour travels as its palette value; one off the palette refuses the seat.
Value color_value(const int& index) { return Value(palette_rgb(index)); }

bool color_of(const Value& v, int& out) {
    const auto c = v.as_vec3();
    const auto index = c ? palette_index(*c) : std::nullopt;
    if (!index) return false;
    out = *index;
    return true;
}

// A table index: missing reads as 0, a number outside the table is wrapped into it.
constexpr rules::Int index_into(int count) {
    return {.min = 0, .max = count - 1, .outside = OutOfRange::WRAP, .missing = Bad::DEFAULT};
}

constexpr auto ROSTER_ENTRY = dict_record(
    field("name", &RosterEntry::name, rules::Text{.max_bytes = NAME_BYTES_MAX, .clean = seat_name}),
    field("color", &RosterEntry::color, rules::Custom<int>{color_value, color_of}),
    field("is_player", &RosterEntry::is_player, rules::Flag{.missing = Bad::DEFAULT}),
    field("peer", &RosterEntry::peer,
          rules::Int{.min = 0, .max = std::numeric_limits<int32_t>::max(), .missing = Bad::DEFAULT}),
    field("skill", &RosterEntry::skill,
          rules::Real{.min = 0.0, .max = 1.0, .outside = OutOfRange::CLAMP, .missing = Bad::DEFAULT}),
    field("skin", &RosterEntry::skin, index_into(SKIN_COUNT)),
    field("team", &RosterEntry::team, index_into(TEAM_PREF_COUNT)),
    field("look", &RosterEntry::look, LOOK_FIELD));

}  // namespace

glm::vec3 RosterEntry::rgb() const { return palette_rgb(color); }

Value RosterEntry::to_value() const { return ROSTER_ENTRY.encode(*this); }

std::optional<RosterEntry> RosterEntry::from_value(const Value& v) { return ROSTER_ENTRY.decode(v); }
