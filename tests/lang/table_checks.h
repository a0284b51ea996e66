#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "lang/lang_data.h"

// Readings of table texts written for the tests, apart from the code under test.
namespace table_checks {

inline const LangData& tables() {
    static const LangData data = LangData::built_in();
    return data;
}

// "%d", "%s", "%.1f", "%.0f" in order.
inline std::vector<std::string> placeholders(std::string_view t) {
    std::vector<std::string> out;
    for (size_t i = 0; i + 1 < t.size(); ++i) {
        if (t[i] != '%') continue;
        if (t[i + 1] == 'd' || t[i + 1] == 's') {
            out.emplace_back(t.substr(i, 2));
        } else if (i + 3 < t.size() && t[i + 1] == '.' && t[i + 3] == 'f') {
            out.emplace_back(t.substr(i, 4));
        }
    }
    return out;
}

inline size_t count(std::string_view t, char c) {
    size_t n = 0;
    for (char x : t) n += x == c;
    return n;
}

inline size_t leading_spaces(std::string_view t) {
    const size_t at = t.find_first_not_of(' ');
    return at == std::string_view::npos ? t.size() : at;
}

inline size_t trailing_spaces(std::string_view t) {
    const size_t at = t.find_last_not_of(' ');
    return at == std::string_view::npos ? t.size() : t.size() - 1 - at;
}

// Runs of two or more spaces: they cut hint lines into segments.
inline size_t space_runs(std::string_view t) {
    size_t runs = 0;
    for (size_t i = 0; i < t.size();) {
        if (t[i] != ' ') {
            ++i;
            continue;
        }
        size_t j = i;
        while (j < t.size() && t[j] == ' ') ++j;
        runs += j - i >= 2;
        i = j;
    }
    return runs;
}

inline std::vector<std::string_view> segments(std::string_view t) {
    std::vector<std::string_view> out;
    size_t start = 0;
    for (size_t i = 0; i < t.size();) {
        if (t[i] == ' ' && i + 1 < t.size() && t[i + 1] == ' ') {
            out.push_back(t.substr(start, i - start));
            while (i < t.size() && t[i] == ' ') ++i;
            start = i;
        } else {
            ++i;
        }
    }
    out.push_back(t.substr(start));
    return out;
}

// The pad button names a key legend rewrites, in order: "NAME = action" segments (after an
// optional opening bracket) and the inline forms "(X / JOS)" and "+ A)".
inline std::vector<std::string> button_names(std::string_view t) {
    static const std::vector<std::string_view> NAMES = {"A",     "B",      "Y",            "Y/R1",     "X/L1",
                                                        "Start", "Select", "Select+Start", "A / Start"};
    std::vector<std::string> out;
    for (std::string_view seg : segments(t)) {
        const size_t eq = seg.find(" = ");
        if (eq != std::string_view::npos) {
            std::string_view head = seg.substr(0, eq);
            while (!head.empty() && (head.front() == ' ' || head.front() == '(')) head.remove_prefix(1);
            for (std::string_view n : NAMES) {
                if (head == n) out.emplace_back(n);
            }
        } else if (seg.find("(X / JOS)") != std::string_view::npos) {
            out.emplace_back("X / JOS");
        } else if (seg.find("+ A)") != std::string_view::npos) {
            out.emplace_back("A");
        }
    }
    return out;
}

}  // namespace table_checks
