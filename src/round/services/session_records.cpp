#include "round/services/session_records.h"

#include <cmath>

#include "kit/look.h"
#include "round/profile/name_filter.h"
#include "round/show/roster_tables.h"

namespace {

constexpr size_t NAME_BYTES_MAX = 64;

int wrapped(const Value& v, int n) {
    const auto i = v.as_int();
    return i ? wrap_index(*i, n) : 0;
}

std::optional<int64_t> count_of(const Value& v) {
    if (v.is_nil()) return int64_t{0};
    return v.as_int();
}

}  // namespace

Value PeerProfile::to_value() const {
    Value::Dict d;
    d.emplace("name", name);
    d.emplace("color", color);
    d.emplace("skin", skin);
    d.emplace("team", team);
    d.emplace("look", look.to_value());
    return Value(std::move(d));
}

std::optional<PeerProfile> PeerProfile::from_value(const Value& v) {
    if (!v.as_dict()) return std::nullopt;
    PeerProfile p;
    const std::string* name = v["name"].as_text();
    p.name = NameFilter::clean_name(name && name->size() <= NAME_BYTES_MAX ? *name : std::string());
    p.color = wrapped(v["color"], COLOR_COUNT);
    p.skin = wrapped(v["skin"], SKIN_COUNT);
    p.team = wrapped(v["team"], TEAM_PREF_COUNT);
    p.look = Look::clean(v["look"]);
    return p;
}

Value PeerInput::to_value() const {
    Value::Dict d;
    d.emplace("move", move);
    d.emplace("jump", jump);
    d.emplace("dive", dive);
    d.emplace("push", push);
    return Value(std::move(d));
}

std::optional<PeerInput> PeerInput::from_value(const Value& v) {
    if (!v.as_dict()) return std::nullopt;
    const auto move = v["move"].as_vec2();
    const auto jump = count_of(v["jump"]);
    const auto dive = count_of(v["dive"]);
    const auto push = count_of(v["push"]);
    if (!move || !jump || !dive || !push) return std::nullopt;
    PeerInput in;
    // In double: the length of a huge but finite stick overflows a float.
    const glm::dvec2 stick(*move);
    const double len = glm::length(stick);
    in.move = len > 1.0 ? glm::vec2(stick / len) : *move;
    in.jump = *jump;
    in.dive = *dive;
    in.push = *push;
    return in;
}

Value ScoreReply::to_value() const {
    Value::Dict d;
    if (improved) d.emplace("improved", *improved);
    if (place) d.emplace("place", *place);
    if (best) d.emplace("best", *best);
    if (place_day) d.emplace("place_day", *place_day);
    if (place_cc) d.emplace("place_cc", *place_cc);
    return Value(std::move(d));
}

ScoreReply ScoreReply::from_value(const Value& v) {
    ScoreReply r;
    r.improved = v["improved"].as_bool();
    r.place = v["place"].as_int();
    r.best = v["best"].as_real();
    r.place_day = v["place_day"].as_int();
    r.place_cc = v["place_cc"].as_int();
    return r;
}
