#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <variant>

#include "engine/core/range_fit.h"
#include "engine/files/ini_file.h"

enum class SettingType { BOOL, INT, REAL, TEXT, DICT };

// The rules of one setting apart from where it lives. Reading never fails: a missing value or
// one of another type reads as the default, a number outside min..max as `outside` says
// (REFUSE: the default), a text longer than `max` bytes or refused by `accept` as the default;
// a text kept then goes through `clean`. Dictionaries have no range: their field cleans them.
struct SettingSpec {
    SettingType type = SettingType::BOOL;
    bool def_bool = false;
    int64_t def_int = 0;
    double def_real = 0.0;
    std::string_view def_text = {};
    double min = 0.0;
    double max = 0.0;
    OutOfRange outside = OutOfRange::REFUSE;
    bool (*accept)(std::string_view) = nullptr;
    std::string (*clean)(std::string_view) = nullptr;

    IniFile::Value default_value() const;
    IniFile::Value read(const IniFile& ini, std::string_view section, std::string_view key) const;
    // Whether `v` is of the type and inside the rules as it is, so that it reads back unchanged.
    bool accepts(const IniFile::Value& v) const;
    // A fault of the rules at [section] key (a default they refuse, bounds that are no range, a
    // name the file cannot hold), or "".
    std::string problem(std::string_view section, std::string_view key) const;
};

// A setting's own conversion for a dictionary field (a look kept as small integers).
template <class S>
struct DictField {
    void (*read)(S&, const IniFile::IntDict&);
    IniFile::IntDict (*write)(const S&);
};

template <class S>
using SettingField = std::variant<bool S::*, int S::*, int64_t S::*, double S::*, std::string S::*, DictField<S>>;

// One setting of a table: where it lives, its rules, the field of `S` that holds it, and a line
// of help.
template <class S>
struct SettingRow {
    std::string_view section;
    std::string_view key;
    SettingSpec spec;
    SettingField<S> field;
    std::string_view help;
};

template <class S>
constexpr SettingRow<S> bool_setting(std::string_view section, std::string_view key, bool S::*field, bool def,
                                     std::string_view help) {
    return {section, key, SettingSpec{.type = SettingType::BOOL, .def_bool = def}, field, help};
}

// `field` is an int or an int64_t member; the range must fit it.
template <class S, class I>
constexpr SettingRow<S> int_setting(std::string_view section, std::string_view key, I S::*field, int64_t def,
                                    int64_t min, int64_t max, OutOfRange outside, std::string_view help) {
    return {section, key,
            SettingSpec{.type = SettingType::INT, .def_int = def, .min = static_cast<double>(min),
                        .max = static_cast<double>(max), .outside = outside},
            field, help};
}

template <class S>
constexpr SettingRow<S> real_setting(std::string_view section, std::string_view key, double S::*field, double def,
                                     double min, double max, OutOfRange outside, std::string_view help) {
    return {section, key,
            SettingSpec{.type = SettingType::REAL, .def_real = def, .min = min, .max = max, .outside = outside},
            field, help};
}

template <class S>
constexpr SettingRow<S> text_setting(std::string_view section, std::string_view key, std::string S::*field,
                                     std::string_view def, size_t max_bytes, std::string_view help,
                                     bool (*accept)(std::string_view) = nullptr,
                                     std::string (*clean)(std::string_view) = nullptr) {
    return {section, key,
            SettingSpec{.type = SettingType::TEXT, .def_text = def, .max = static_cast<double>(max_bytes),
                        .accept = accept, .clean = clean},
            field, help};
}

template <class S>
constexpr SettingRow<S> dict_setting(std::string_view section, std::string_view key, DictField<S> field,
                                     std::string_view help) {
    return {section, key, SettingSpec{.type = SettingType::DICT}, field, help};
}
