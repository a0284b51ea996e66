#pragma once

#include <string>
#include <string_view>

// Steps through UTF-8 text one code point at a time. Total: every byte sequence decodes, and a
// byte that cannot start or continue a valid sequence reads as U+FFFD.
class Utf8Reader {
public:
    static constexpr char32_t REPLACEMENT = 0xFFFD;

    explicit Utf8Reader(std::string_view text) : _text(text) {}

    // False at the end of the text.
    [[nodiscard]] bool next(char32_t& out);
    size_t offset() const { return _pos; }

    static std::u32string decode(std::string_view text);
    static void append(std::string& out, char32_t cp);

private:
    std::string_view _text;
    size_t _pos = 0;
};
