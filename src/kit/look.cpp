/*
 * Turns look data of any quality into a LookDict whose values index the option tables, and applies
 * the level rules to it. Both clean overloads start from the defaults and pass each known key
 * through clamp_option; the one for Value first reduces whatever it finds to an integer. A cleaned
 * look can then go through allowed, which swaps locked values for defaults. No state is kept
 * between calls.
 */
#include "kit/look.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "engine/core/random.h"
#include "engine/ui/translator.h"

namespace {

// Keys whose newly unlocked values a level-up names; cloth colours and voices are left out.
constexpr std::array<LookKey, 7> NEWS_KEYS = {LookKey::H,    LookKey::W,    LookKey::EAR, LookKey::EYE,
                                              LookKey::GL,   LookKey::BODY, LookKey::LEGS};

// Normal ears and normal eyes come up twice as often.
constexpr std::array<int, 6> RANDOM_EARS = {1, 1, 0, 2, 3, 4};
constexpr std::array<int, 6> RANDOM_EYES = {0, 0, 1, 2, 3, 4};

// The top is the number of option rows less one, so the rows of a key must hold the values 0 to n
// - 1 without gaps. With five ear rows, 9 becomes 4 and -3 becomes 0.
int clamp_option(LookKey key, int64_t v) {
    const int top = LOOK_SIZES[static_cast<size_t>(key)] - 1;
    return static_cast<int>(std::clamp<int64_t>(v, 0, top));
}

// Clamps before the cast, because converting a double outside the int64_t range is undefined. The
// fraction is cut off, so 2.9 gives 2; NaN and infinities give 0.
int64_t saturate(double d) {
    if (!std::isfinite(d)) return 0;
    return static_cast<int64_t>(std::clamp(d, -1.0e9, 1.0e9));
}

// A text counts by its number; anything that is not one counts as 0.
int64_t text_number(std::string_view s) {
    while (!s.empty() && s.front() == ' ') s.remove_prefix(1);
    while (!s.empty() && s.back() == ' ') s.remove_suffix(1);
    int64_t i = 0;
    // A parse counts only if it uses up the whole text. "3" ends here; "2.7" stops at the point,
    // is read again as a real and gives 2; "3x" fails both ways and gives 0. An integer too long
    // for int64_t also goes on to the real parse and saturates.
    auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), i);
    if (ec == std::errc() && end == s.data() + s.size() && !s.empty()) return i;
    double d = 0.0;
    auto [rend, rec] = std::from_chars(s.data(), s.data() + s.size(), d);
    if (rec == std::errc() && rend == s.data() + s.size() && !s.empty()) return saturate(d);
    return 0;
}

// A type that holds no number counts as 0, which need not be the key's default: a dictionary under
// "h" gives 0, while a missing "h" leaves 2.
int64_t number_of(const Value& v) {
    switch (v.type()) {
        case Value::Type::INT: return *v.as_int();
        case Value::Type::REAL: return v.as_real() ? saturate(*v.as_real()) : 0;
        case Value::Type::BOOL: return *v.as_bool() ? 1 : 0;
        case Value::Type::TEXT: return text_number(*v.as_text());
        default: return 0;
    }
}

}  // namespace

// The position in LOOK_KEY_NAMES is cast straight to the enum, so both must keep the same order.
std::optional<LookKey> Look::key_of(std::string_view name) {
    for (size_t i = 0; i < LOOK_KEY_NAMES.size(); ++i) {
        if (LOOK_KEY_NAMES[i] == name) return static_cast<LookKey>(i);
    }
    return std::nullopt;
}

std::string_view Look::name_of(std::string_view key, int v) {
    const auto k = key_of(key);
    if (!k) return "";
    for (const auto& row : LOOK_OPTIONS) {
        if (row.key == *k && row.value == v) return row.label;
    }
    return "";
}

LookDict Look::clean(const Value& l) {
    LookDict out;
    const auto* dict = l.as_dict();
    if (!dict) return out;
    // Unknown names are skipped and absent keys keep their defaults, so {"ear": 9, "x": 1} gives
    // the default look with ear 4.
    for (const auto& [name, value] : *dict) {
        if (auto k = key_of(name)) out.set(*k, clamp_option(*k, number_of(value)));
    }
    return out;
}

LookDict Look::clean(const IniFile::IntDict& l) {
    LookDict out;
    for (const auto& [name, value] : l) {
        if (auto k = key_of(name)) out.set(*k, clamp_option(*k, value));
    }
    return out;
}

int Look::level_of(int64_t xp) {
    int level = 1;
    for (size_t i = 0; i < LEVEL_XP.size(); ++i) {
        // There is no early exit: the thresholds ascend, so the last one reached wins. 129 points
        // give level 2 and 130 give level 3; negative points stay at 1 and anything from 1700 up
        // at 10.
        if (xp >= LEVEL_XP[i]) level = static_cast<int>(i) + 1;
    }
    return level;
}

std::optional<int> Look::unlock_of(LookKey key, int v) {
    for (const auto& row : LOOK_OPTIONS) {
        if (row.key == key && row.value == v) return row.unlock;
    }
    return std::nullopt;
}

// A value outside the table has no unlock level and so counts as locked at every level.
bool Look::unlocked(LookKey key, int v, int level) {
    const auto need = unlock_of(key, v);
    return need && level >= *need;
}

bool Look::unlocked(std::string_view key, int v, int level) {
    const auto k = key_of(key);
    return k && unlocked(*k, v, level);
}

// Ordered by NEWS_KEYS, then by table row. Level 4 gives the labels of body 1, body 2 and legs 1,
// though the cloth colours open at 4 as well.
std::vector<std::string> Look::news(int lv, const Translator& tr) {
    std::vector<std::string> out;
    for (LookKey key : NEWS_KEYS) {
        for (const auto& row : LOOK_OPTIONS) {
            if (row.key == key && row.unlock == lv) out.push_back(tr.t(row.label));
        }
    }
    return out;
}

LookDict Look::allowed(const LookDict& l, int level) {
    LookDict out;
    for (size_t i = 0; i < LOOK_KEY_COUNT; ++i) {
        const auto key = static_cast<LookKey>(i);
        const int v = clamp_option(key, l.get(key));
        // The default must be given untested: all cc rows unlock at 4, so a level 1 player gets cc
        // 0 although that is locked too.
        out.set(key, unlocked(key, v, level) ? v : LOOK_DEFAULT[i]);
    }
    return out;
}

LookDict Look::random(Random& rng) {
    // The order of the draws is fixed so one seed always gives the same look.
    LookDict out;
    out.set(LookKey::H, static_cast<int>(rng.randi_range(0, 4)));
    out.set(LookKey::W, static_cast<int>(rng.randi_range(0, 4)));
    out.set(LookKey::EAR, RANDOM_EARS[rng.randi_range(0, 5)]);
    out.set(LookKey::EYE, RANDOM_EYES[rng.randi_range(0, 5)]);
    // The chance is drawn first and the value only if it succeeds, so the number of draws varies
    // and a changed chance can shift the later options of a seed.
    out.set(LookKey::GL, rng.randf() < 0.25 ? static_cast<int>(rng.randi_range(1, 4)) : 0);
    out.set(LookKey::BODY, rng.randf() < 0.55 ? static_cast<int>(rng.randi_range(1, 5)) : 0);
    out.set(LookKey::LEGS, rng.randf() < 0.45 ? static_cast<int>(rng.randi_range(1, 3)) : 0);
    out.set(LookKey::CC, static_cast<int>(rng.randi_range(0, 7)));
    out.set(LookKey::V, rng.randf() < 0.85 ? static_cast<int>(rng.randi_range(1, 4)) : 0);
    return out;
}

// Clamped again because LookDict::set stores any integer; an h of 7 reads the last entry, 1.2.
float Look::height_factor(const LookDict& l) {
    return HEIGHT_FACTORS[static_cast<size_t>(clamp_option(LookKey::H, l.get(LookKey::H)))];
}

float Look::width_factor(const LookDict& l) {
    return WIDTH_FACTORS[static_cast<size_t>(clamp_option(LookKey::W, l.get(LookKey::W)))];
}

glm::vec3 Look::cloth_color(const LookDict& l) {
    const auto& c = CLOTH_COLORS[static_cast<size_t>(clamp_option(LookKey::CC, l.get(LookKey::CC)))];
    return {c[0], c[1], c[2]};
}
