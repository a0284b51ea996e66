#pragma once

#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/ui/rich_text.h"

class Font;
struct Glyph;

// A glyph placed on a line: x of its pen from the line's start, and the run it came from.
struct PlacedGlyph {
    const Glyph* glyph = nullptr;
    char32_t cp = 0;
    float x = 0.0f;
    int line = 0;
    uint16_t run = 0;
};

struct TextLine {
    float width = 0.0f;  // trailing spaces left out
    int first = 0;       // index into the glyphs
    int count = 0;
};

// Breaks text into lines for one font: at "\n", and, with a wrap width, at the last space that
// fits (a word longer than the width is cut between characters). Kerning within a line. Needs
// no renderer.
class TextLayout {
public:
    void build(Font& font, std::span<const TextRun> runs, float wrap_width = 0.0f);
    void build(Font& font, std::string_view text, float wrap_width = 0.0f);

    // Widest line by the number of lines times the line height; (0, 0) for no text.
    glm::vec2 size() const { return _size; }
    float line_height() const { return _line_height; }
    float ascent() const { return _ascent; }
    const std::vector<PlacedGlyph>& glyphs() const { return _glyphs; }
    const std::vector<TextLine>& lines() const { return _lines; }

    static glm::vec2 measure(Font& font, std::string_view text, float wrap_width = 0.0f);

private:
    void _wrap(int line_start, float& pen, int line);
    void _finish(int line_count);

    std::vector<PlacedGlyph> _glyphs;
    std::vector<TextLine> _lines;
    glm::vec2 _size{0.0f};
    float _line_height = 0.0f;
    float _ascent = 0.0f;
    float _wrap_width = 0.0f;
    int _last_space = -1;  // index of the last space on the open line
};
