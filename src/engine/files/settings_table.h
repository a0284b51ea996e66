#pragma once

#include <algorithm>
#include <climits>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <variant>

#include "engine/files/setting_row.h"
#include "engine/files/settings_file.h"

// The settings one writer keeps in one file, read into and written from the fields of `S`.
// Loading and saving keep the file rules of `SettingsFile` and log under `tag`; `file` is the
// name inside the data folder.
template <class S>
struct SettingsTable {
    std::string_view file;
    SettingsShare share;
    std::string_view tag;
    std::span<const SettingRow<S>> rows;

    // Every row's default.
    void reset(S& s) const {
        for (const auto& row : rows) put(row, s, row.spec.default_value());
    }
    S defaults() const {
        S s{};
        reset(s);
        return s;
    }

    // Reads every row over `s`: a missing key reads as its default, a value outside the rules as
    // the row says. A missing or unreadable file leaves `s` as it is; the unreadable one is logged.
    [[nodiscard]] SettingsFile::State load(const std::string& path, S& s) const {
        SettingsFile f;
        const SettingsFile::State state = f.load(path, tag);
        if (state != SettingsFile::State::OK) return state;
        for (const auto& row : rows) put(row, s, row.spec.read(f.ini(), row.section, row.key));
        return state;
    }

    // Holds every field to its row's rules, the way a load reads back what `save` would write:
    // a record about to be saved is checked as strictly as the file it becomes.
    void hold(S& s) const {
        IniFile ini;
        for (const auto& row : rows) ini.set(row.section, row.key, get(row, s));
        for (const auto& row : rows) put(row, s, row.spec.read(ini, row.section, row.key));
    }

    // Writes every row from `s`. Refused, and logged, when the file is there but cannot be read.
    [[nodiscard]] bool save(const std::string& path, const S& s) const {
        return SettingsFile::write(path, share, tag, [&](IniFile& ini) {
            for (const auto& row : rows) ini.set(row.section, row.key, get(row, s));
        });
    }

    // The first fault of the table (a row's own, a field of another type, two rows on one key),
    // or "" when there is none. Every table is tested with it.
    std::string problem() const {
        for (auto row = rows.begin(); row != rows.end(); ++row) {
            const std::string where = std::string(row->section) + "." + std::string(row->key) + ": ";
            if (std::string p = row->spec.problem(row->section, row->key); !p.empty()) return where + p;
            if (!holds_type(*row)) return where + "the field is not of the row's type";
            const bool repeated = std::any_of(rows.begin(), row, [&](const SettingRow<S>& r) {
                return r.section == row->section && r.key == row->key;
            });
            if (repeated) return where + "a second row on the key";
        }
        return {};
    }

private:
    // A value of the row's type into its field, and back; the row has already held it to its rules.
    // Both kept out of line: inlined into a caller holding a small record, the optimiser warns
    // about member kinds the table never holds.
    [[gnu::noinline]] static void put(const SettingRow<S>& row, S& s, const IniFile::Value& v) {
        std::visit(
            [&](const auto& f) {
                using F = std::decay_t<decltype(f)>;
                if constexpr (std::is_same_v<F, DictField<S>>) {
                    if (const auto* d = std::get_if<IniFile::IntDict>(&v)) f.read(s, *d);
                } else if constexpr (std::is_same_v<F, int S::*>) {
                    if (const auto* i = std::get_if<int64_t>(&v)) {
                        s.*f = static_cast<int>(std::clamp<int64_t>(*i, INT_MIN, INT_MAX));
                    }
                } else {
                    using M = std::remove_reference_t<decltype(s.*f)>;
                    if (const auto* m = std::get_if<M>(&v)) s.*f = *m;
                }
            },
            row.field);
    }

    [[gnu::noinline]] static IniFile::Value get(const SettingRow<S>& row, const S& s) {
        return std::visit(
            [&](const auto& f) -> IniFile::Value {
                using F = std::decay_t<decltype(f)>;
                if constexpr (std::is_same_v<F, DictField<S>>) {
                    return f.write(s);
                } else if constexpr (std::is_same_v<F, int S::*>) {
                    return static_cast<int64_t>(s.*f);
                } else {
                    return s.*f;
                }
            },
            row.field);
    }

    static bool holds_type(const SettingRow<S>& row) {
        switch (row.spec.type) {
            case SettingType::BOOL: return std::holds_alternative<bool S::*>(row.field);
            case SettingType::INT:
                return std::holds_alternative<int64_t S::*>(row.field) ||
                       (std::holds_alternative<int S::*>(row.field) && row.spec.min >= INT_MIN &&
                        row.spec.max <= INT_MAX);
            case SettingType::REAL: return std::holds_alternative<double S::*>(row.field);
            case SettingType::TEXT: return std::holds_alternative<std::string S::*>(row.field);
            case SettingType::DICT: return std::holds_alternative<DictField<S>>(row.field);
        }
        return false;
    }
};
