#pragma once

#include <string>
#include <string_view>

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
