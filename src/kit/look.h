#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/value.h"
#include "engine/files/ini_file.h"
#include "kit/look_dict.h"
#include "kit/look_table.h"

class Random;
class Translator;

// The character-look rules: cleaning any input into a valid look, unlock levels, experience to
// player level, and random looks for bots. Stateless; every operation is class-level.
class Look {
public:
    static LookDict defaults() { return LookDict{}; }
    static const std::array<int, LOOK_KEY_COUNT>& sizes() { return LOOK_SIZES; }
    static std::optional<LookKey> key_of(std::string_view name);

    // Untranslated label of value `v` of `key`; "" for an unknown key or value.
    static std::string_view name_of(std::string_view key, int v);

    // Total: any value (a peer's, a file's) gives a valid look; non-dictionaries the defaults.
    static LookDict clean(const Value& l);
    static LookDict clean(const IniFile::IntDict& l);

    // Player level 1 to 10.
    static int level_of(int64_t xp);
    // Unlock level of a value; nullopt outside the table.
    static std::optional<int> unlock_of(LookKey key, int v);
    static bool unlocked(LookKey key, int v, int level);
    static bool unlocked(std::string_view key, int v, int level);

    // Labels, in `tr`, of the shape and clothes values first kept at level `lv`.
    static std::vector<std::string> news(int lv, const Translator& tr);

    // Locked values fall back to the key's default (the default itself is not tested again).
    static LookDict allowed(const LookDict& l, int level);
    static LookDict allowed(const Value& l, int level) { return allowed(clean(l), level); }

    // Unlock levels are ignored: bots wear anything.
    static LookDict random(Random& rng);

    static float height_factor(const LookDict& l);
    static float width_factor(const LookDict& l);
    static glm::vec3 cloth_color(const LookDict& l);
};
