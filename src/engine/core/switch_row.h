#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include <glm/glm.hpp>

// What a switch holds: nothing ("--hq"), a text, a whole number, a repeatable whole number or a
// size "WxH".
enum class SwitchType { FLAG, TEXT, WHOLE, WHOLES, SIZE };

// Whether a run with the switch has somebody watching; an unattended run ends on a bad switch.
enum class SwitchUse { PLAIN, UNATTENDED };

// The rules of one switch's value: a text of at most `max_bytes` that `accept` takes, or numbers
// (each side of a size) from `min` to `max`.
struct SwitchSpec {
    SwitchType type = SwitchType::FLAG;
    int64_t min = 0;
    int64_t max = 0;
    size_t max_bytes = 0;
    bool (*accept)(std::string_view) = nullptr;
    std::string_view shape = {};  // the value's rule in words when `accept` has one, "four digits"

    // The value checked, or nothing: "" when it is taken, else why it is not.
    [[nodiscard]] std::string problem(std::string_view value) const;
    // The range as the help and the messages say it: "0 to 9", "64 to 4096 each side".
    [[nodiscard]] std::string range_text() const;
    [[nodiscard]] static std::optional<int> whole(std::string_view text, int64_t min, int64_t max);
    [[nodiscard]] static std::optional<glm::ivec2> size(std::string_view text, int64_t min, int64_t max);
};

template <class R>
using SwitchField = std::variant<bool R::*, std::optional<std::string> R::*, std::optional<int> R::*,
                                 std::vector<int> R::*, std::optional<glm::ivec2> R::*>;

// One switch of a program: its name as typed ("--variant=" takes a value, "--hq" none), the
// value's rules, the field of `R` that holds it, the value's placeholder and a line of help.
template <class R>
struct SwitchRow {
    std::string_view name;
    SwitchSpec spec;
    SwitchField<R> field;
    std::string_view value = {};  // "N", "ID", "WxH"
    std::string_view help = {};
    SwitchUse use = SwitchUse::PLAIN;
};

template <class R>
constexpr SwitchRow<R> flag_switch(std::string_view name, bool R::*field, std::string_view help,
                                   SwitchUse use = SwitchUse::PLAIN) {
    return {name, SwitchSpec{}, field, {}, help, use};
}

template <class R>
constexpr SwitchRow<R> text_switch(std::string_view name, std::string_view value, std::optional<std::string> R::*field,
                                   size_t max_bytes, std::string_view help, SwitchUse use = SwitchUse::PLAIN) {
    return {name, SwitchSpec{.type = SwitchType::TEXT, .max_bytes = max_bytes}, field, value, help, use};
}

// A text that must have a shape of its own (`accept`), said in words by `shape`.
template <class R>
constexpr SwitchRow<R> shaped_switch(std::string_view name, std::string_view value,
                                     std::optional<std::string> R::*field, bool (*accept)(std::string_view),
                                     std::string_view shape, std::string_view help) {
    return {name, SwitchSpec{.type = SwitchType::TEXT, .max_bytes = 64, .accept = accept, .shape = shape},
            field, value, help, SwitchUse::PLAIN};
}

template <class R>
constexpr SwitchRow<R> whole_switch(std::string_view name, std::string_view value, std::optional<int> R::*field,
                                    int64_t min, int64_t max, std::string_view help) {
    return {name, SwitchSpec{.type = SwitchType::WHOLE, .min = min, .max = max}, field, value, help, SwitchUse::PLAIN};
}

// Repeatable: every value in order.
template <class R>
constexpr SwitchRow<R> wholes_switch(std::string_view name, std::string_view value, std::vector<int> R::*field,
                                     int64_t min, int64_t max, std::string_view help) {
    return {name, SwitchSpec{.type = SwitchType::WHOLES, .min = min, .max = max}, field, value, help,
            SwitchUse::PLAIN};
}

template <class R>
constexpr SwitchRow<R> size_switch(std::string_view name, std::optional<glm::ivec2> R::*field, int64_t min,
                                   int64_t max, std::string_view help) {
    return {name, SwitchSpec{.type = SwitchType::SIZE, .min = min, .max = max}, field, "WxH", help,
            SwitchUse::PLAIN};
}

// The name a row is matched by: "--variant=" matches "--variant=3", "--hq" only "--hq".
[[nodiscard]] bool switch_takes_value(std::string_view name);
// One help line: "  --variant=N   with --autotest: ... (0 to 9)".
[[nodiscard]] std::string switch_help_line(std::string_view name, std::string_view value, const SwitchSpec& spec,
                                           std::string_view help);
