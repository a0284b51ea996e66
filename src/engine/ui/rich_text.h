#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

// A piece of text in one colour; no colour means the label's own.
struct TextRun {
    std::string text;
    std::optional<glm::vec4> color;
};

// Reads the one markup the interface knows: "[color=#rrggbb]...[/color]", nested. Anything else,
// a malformed tag or a stray closing tag included, stays in the text as it is.
class RichText {
public:
    static void parse(std::string_view markup, std::vector<TextRun>& out);
    static std::vector<TextRun> parse(std::string_view markup);
    // "#ff6a88" (or "ff6a88") to an opaque colour; none unless exactly six hex digits.
    static std::optional<glm::vec4> parse_hex_color(std::string_view hex);
    // The text without its colour tags.
    static std::string plain(std::string_view markup);
};
