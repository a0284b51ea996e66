#include "round/show/round_data.h"

#include <algorithm>
#include <charconv>
#include <limits>

#include "round/show/level_table.h"
#include "round/show/roster_tables.h"

namespace {

std::optional<int64_t> int_of(const Value& v) {
    if (const std::string* t = v.as_text()) {
        int64_t i = 0;
        auto [end, ec] = std::from_chars(t->data(), t->data() + t->size(), i);
        if (ec != std::errc() || end != t->data() + t->size() || t->empty()) return std::nullopt;
        return i;
    }
    return v.as_int();
}

std::optional<int> int_key(std::string_view key) {
    int i = 0;
    auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), i);
    if (ec != std::errc() || end != key.data() + key.size() || key.empty()) return std::nullopt;
    return i;
}

bool decode_roster(const Value& v, RoundData& out) {
    const auto* arr = v.as_array();
    if (!arr || arr->empty() || arr->size() > SEATS) return false;
    for (const Value& item : *arr) {
        auto entry = RosterEntry::from_value(item);
        if (!entry) return false;
        out.roster.push_back(std::move(*entry));
    }
    return true;
}

bool decode_alive(const Value& v, RoundData& out) {
    const auto* arr = v.as_array();
    if (!arr || arr->empty() || arr->size() > out.roster.size()) return false;
    for (const Value& item : *arr) {
        const auto i = item.as_int();
        if (!i || *i < 0 || *i >= static_cast<int64_t>(out.roster.size())) return false;
        const int seat = static_cast<int>(*i);
        if (std::find(out.alive.begin(), out.alive.end(), seat) != out.alive.end()) return false;
        out.alive.push_back(seat);
    }
    return true;
}

bool decode_plan(const Value& levels, const Value& variants, RoundData& out) {
    if (!levels.is_nil()) {
        const auto* arr = levels.as_array();
        if (!arr || arr->size() > RoundData::PLAN_MAX) return false;
        for (const Value& item : *arr) {
            const std::string* id = item.as_text();
            if (!id || (!id->empty() && !find_level(*id))) return false;
            out.cup_levels.push_back(*id);
        }
    }
    if (!variants.is_nil()) {
        const auto* arr = variants.as_array();
        if (!arr || arr->size() > RoundData::PLAN_MAX) return false;
        for (const Value& item : *arr) {
            const auto w = item.as_int();
            if (!w || *w < -1 || *w >= VARIANTS) return false;
            out.cup_variants.push_back(static_cast<int>(*w));
        }
    }
    return true;
}

bool decode_points(const Value& v, RoundData& out) {
    if (v.is_nil()) return true;
    const auto* dict = v.as_dict();
    if (!dict || dict->size() > SEATS) return false;
    for (const auto& [key, value] : *dict) {
        const auto seat = int_key(key);
        const auto pts = int_of(value);
        if (!seat || *seat < 0 || *seat >= static_cast<int>(out.roster.size())) return false;
        if (!pts || *pts < 0 || *pts > RoundData::POINTS_MAX) return false;
        out.points[*seat] = *pts;
    }
    return true;
}

}  // namespace

Value RoundData::to_value() const {
    Value::Array roster_v;
    for (const auto& e : roster) roster_v.push_back(e.to_value());
    Value::Array alive_v(alive.begin(), alive.end());
    Value::Array levels_v(cup_levels.begin(), cup_levels.end());
    Value::Array variants_v(cup_variants.begin(), cup_variants.end());
    Value::Dict points_v;
    // The codec's dictionaries have text keys; the seat travels as its number text.
    for (const auto& [seat, pts] : points) points_v.emplace(std::to_string(seat), pts);

    Value::Dict d;
    d.emplace("mode", mode);
    d.emplace("round_idx", round_idx);
    d.emplace("round_level", round_level);
    d.emplace("level_seed", level_seed);
    d.emplace("roster", std::move(roster_v));
    d.emplace("alive", std::move(alive_v));
    d.emplace("round_no", round_no);
    d.emplace("cup_levels", std::move(levels_v));
    d.emplace("points", std::move(points_v));
    d.emplace("party", party);
    d.emplace("cup_variants", std::move(variants_v));
    return Value(std::move(d));
}

std::optional<RoundData> RoundData::from_value(const Value& v) {
    if (!v.as_dict()) return std::nullopt;
    RoundData out;
    if (!v["mode"].is_nil()) {
        const std::string* mode = v["mode"].as_text();
        if (!mode || (*mode != "show" && *mode != "cup")) return std::nullopt;
        out.mode = *mode;
    }
    if (!v["party"].is_nil()) {
        const auto party = v["party"].as_bool();
        if (!party) return std::nullopt;
        out.party = *party;
    }
    const auto idx = v["round_idx"].as_int();
    const std::string* level = v["round_level"].as_text();
    const auto seed = v["level_seed"].as_int();
    const auto round_no = v["round_no"].as_int();
    if (!idx || *idx < 0 || *idx > ROUND_IDX_MAX) return std::nullopt;
    if (!level || !find_level(*level)) return std::nullopt;
    if (!seed || *seed < 0 || *seed > std::numeric_limits<uint32_t>::max()) return std::nullopt;
    if (!round_no || *round_no < 0) return std::nullopt;
    out.round_idx = static_cast<int>(*idx);
    out.round_level = *level;
    out.level_seed = static_cast<uint32_t>(*seed);
    out.round_no = *round_no;
    if (!decode_roster(v["roster"], out) || !decode_alive(v["alive"], out)) return std::nullopt;
    if (!decode_plan(v["cup_levels"], v["cup_variants"], out) || !decode_points(v["points"], out)) return std::nullopt;
    return out;
}
