#pragma once

#include <array>

#include "engine/core/value.h"
#include "engine/files/ini_file.h"
#include "kit/look_table.h"

// A racer's nine look options as small integers. A `LookDict` built by `Look::clean` always
// holds values inside the option tables; the conversions below do not check, `Look` does.
struct LookDict {
    std::array<int, LOOK_KEY_COUNT> values = LOOK_DEFAULT;

    int get(LookKey key) const { return values[static_cast<size_t>(key)]; }
    void set(LookKey key, int v) { values[static_cast<size_t>(key)] = v; }

    // {"h": 2, "w": 2, ...} with all nine keys.
    Value to_value() const;
    IniFile::IntDict to_int_dict() const;

    bool operator==(const LookDict& other) const = default;
};
