#pragma once

#include <span>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/switch_row.h"

// A program's switches as one table of rows, read once into the record `R`. A word no row names,
// a flag given a value or a value its rules refuse leaves the field as it was and adds a message
// naming the switch and its range; for a repeated switch the last taken value wins.
template <class R>
class SwitchTable {
public:
    constexpr explicit SwitchTable(std::span<const SwitchRow<R>> rows) : _rows(rows) {}

    struct Read {
        R record{};
        std::vector<std::string> problems;
        bool unattended = false;  // a row of SwitchUse::UNATTENDED was given
    };

    [[nodiscard]] Read read(const std::vector<std::string>& args) const {
        Read out;
        for (const std::string& arg : args) {
            const SwitchRow<R>* row = find(arg);
            if (!row) {
                out.problems.push_back(_unknown(arg));
                continue;
            }
            if (row->use == SwitchUse::UNATTENDED) out.unattended = true;
            const std::string_view value = switch_takes_value(row->name) ? std::string_view(arg).substr(row->name.size())
                                                                         : std::string_view();
            const std::string why = row->spec.type == SwitchType::FLAG ? std::string() : row->spec.problem(value);
            if (!why.empty()) {
                out.problems.push_back(std::string(row->name) + std::string(row->value) + ": " + why);
                continue;
            }
            std::visit([&](auto member) { _take(out.record.*member, row->spec, value); }, row->field);
        }
        return out;
    }

    // The row an argument belongs to, or none.
    [[nodiscard]] const SwitchRow<R>* find(std::string_view arg) const {
        for (const SwitchRow<R>& row : _rows) {
            if (switch_takes_value(row.name) ? arg.starts_with(row.name) : arg == row.name) return &row;
        }
        return nullptr;
    }

    // Every row, one help line each, in table order.
    [[nodiscard]] std::string help() const {
        std::string out;
        for (const SwitchRow<R>& row : _rows) out += switch_help_line(row.name, row.value, row.spec, row.help);
        return out;
    }

    [[nodiscard]] std::span<const SwitchRow<R>> rows() const { return _rows; }

private:
    // A flag typed with a value ("--hq=1") is named as the flag; anything else as it came, cut short.
    std::string _unknown(std::string_view arg) const {
        const size_t eq = arg.find('=');
        if (eq != std::string_view::npos) {
            for (const SwitchRow<R>& row : _rows) {
                if (!switch_takes_value(row.name) && row.name == arg.substr(0, eq)) {
                    return std::string(row.name) + " takes no value (given \"" + std::string(arg.substr(0, 40)) + "\")";
                }
            }
        }
        constexpr size_t SHOWN = 40;
        return "unknown switch \"" + std::string(arg.substr(0, SHOWN)) + (arg.size() > SHOWN ? "...\"" : "\"") +
               " (--help lists them)";
    }

    static void _take(bool& out, const SwitchSpec&, std::string_view) { out = true; }
    static void _take(std::optional<std::string>& out, const SwitchSpec&, std::string_view v) { out = std::string(v); }
    static void _take(std::optional<int>& out, const SwitchSpec& s, std::string_view v) {
        out = SwitchSpec::whole(v, s.min, s.max);
    }
    static void _take(std::vector<int>& out, const SwitchSpec& s, std::string_view v) {
        if (const auto n = SwitchSpec::whole(v, s.min, s.max)) out.push_back(*n);
    }
    static void _take(std::optional<glm::ivec2>& out, const SwitchSpec& s, std::string_view v) {
        out = SwitchSpec::size(v, s.min, s.max);
    }

    std::span<const SwitchRow<R>> _rows;
};
