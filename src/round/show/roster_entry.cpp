#include "round/show/roster_entry.h"

#include <algorithm>
#include <limits>

#include "kit/look.h"
#include "round/profile/name_filter.h"
#include "round/show/roster_tables.h"

namespace {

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

// Missing keys keep `fallback`; a present key of the wrong type is refused.
std::optional<int64_t> int_or(const Value& v, int64_t fallback) {
    if (v.is_nil()) return fallback;
    return v.as_int();
}

}  // namespace

glm::vec3 RosterEntry::rgb() const {
    const auto& p = COLORS[static_cast<size_t>(wrap_index(color, COLOR_COUNT))];
    return {p.r, p.g, p.b};
}

Value RosterEntry::to_value() const {
    Value::Dict d;
    d.emplace("name", name);
    d.emplace("color", rgb());
    d.emplace("is_player", is_player);
    d.emplace("peer", peer);
    d.emplace("skill", skill);
    d.emplace("skin", skin);
    d.emplace("team", team);
    d.emplace("look", look.to_value());
    return Value(std::move(d));
}

std::optional<RosterEntry> RosterEntry::from_value(const Value& v) {
    if (!v.as_dict()) return std::nullopt;
    const std::string* name = v["name"].as_text();
    const auto color = v["color"].as_vec3();
    if (!name || name->size() > NAME_BYTES_MAX || !color) return std::nullopt;
    const auto index = palette_index(*color);
    if (!index) return std::nullopt;

    const Value& is_player = v["is_player"];
    if (!is_player.is_nil() && !is_player.as_bool()) return std::nullopt;
    const auto peer = int_or(v["peer"], 0);
    const auto skin = int_or(v["skin"], 0);
    const auto team = int_or(v["team"], 0);
    if (!peer || *peer < 0 || *peer > std::numeric_limits<int32_t>::max() || !skin || !team) return std::nullopt;
    double skill = 0.7;
    if (!v["skill"].is_nil()) {
        const auto s = v["skill"].as_real();
        if (!s) return std::nullopt;
        skill = std::clamp(*s, 0.0, 1.0);
    }

    RosterEntry e;
    e.name = is_bot_name(*name) ? *name : NameFilter::clean_name(*name);
    e.color = *index;
    e.is_player = is_player.as_bool().value_or(false);
    e.peer = static_cast<int>(*peer);
    e.skill = skill;
    e.skin = wrap_index(*skin, SKIN_COUNT);
    e.team = wrap_index(*team, TEAM_PREF_COUNT);
    e.look = Look::clean(v["look"]);
    return e;
}
