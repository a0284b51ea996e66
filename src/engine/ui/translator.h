#pragma once

#include <array>
#include <string>
#include <string_view>

#include "engine/ui/text_format.h"

// The translation lookup as the game's texts use it: the text of the interface language for a
// source text; a text without an entry comes back unchanged. Placeholders are filled in after
// the lookup. The language service implements it.
class Translator {
public:
    virtual ~Translator() = default;
    [[nodiscard]] virtual std::string t(std::string_view text) const = 0;
};

// Every text as it is written: tests, tools, and a game without translation tables.
class PassThroughTranslator final : public Translator {
public:
    [[nodiscard]] std::string t(std::string_view text) const override { return std::string(text); }
};

// The one pass-through, for defaults; it holds no state.
inline const PassThroughTranslator PASS_THROUGH_TRANSLATOR;

// A looked-up text with its placeholders filled by position. Whatever the table holds, nothing is
// read past the given values (see TextFormat), so no translation can break the formatting.
template <typename... Args>
[[nodiscard]] std::string trf(const Translator& tr, std::string_view text, const Args&... args) {
    const std::array<FormatArg, sizeof...(Args)> values{FormatArg(args)...};
    return TextFormat::fill(tr.t(text), values);
}
