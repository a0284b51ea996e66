/*
 * Places glyphs one after another from a moving pen and cuts the text into lines as it goes. The
 * main build carries one pen through all the runs, so kerning and wrapping continue across run
 * borders; the plain-text overload hands its string over as a single run. When a line overflows,
 * _wrap takes the unfinished word down, and _finish then derives line ranges, widths and the total
 * size from the placed glyphs.
 */
#include "engine/ui/text_layout.h"

#include <algorithm>

#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

namespace {

bool is_space(char32_t cp) { return cp == U' ' || cp == U'\t'; }
// Control characters other than the line break take no room and draw nothing.
bool is_skipped(char32_t cp) { return cp < 0x20 && cp != U'\n' && cp != U'\t'; }

}  // namespace

void TextLayout::build(Font& font, std::string_view text, float wrap_width) {
    const TextRun run{std::string(text), std::nullopt};
    build(font, std::span<const TextRun>(&run, 1), wrap_width);
}

void TextLayout::build(Font& font, std::span<const TextRun> runs, float wrap_width) {
    _glyphs.clear();
    _lines.clear();
    _line_height = font.line_height();
    _ascent = font.ascent();
    _wrap_width = std::max(0.0f, wrap_width);
    _last_space = -1;
    int line = 0;
    int line_start = 0;
    float pen = 0.0f;
    char32_t prev = 0;
    bool any = false;
    for (size_t r = 0; r < runs.size(); ++r) {
        Utf8Reader reader(runs[r].text);
        char32_t cp = 0;
        while (reader.next(cp)) {
            any = true;
            if (cp == U'\n') {
                ++line;
                line_start = static_cast<int>(_glyphs.size());
                pen = 0.0f;
                prev = 0;
                _last_space = -1;
                continue;
            }
            if (is_skipped(cp)) continue;
            const char32_t shown = cp == U'\t' ? U' ' : cp;
            const Glyph& g = font.glyph(shown);
            if (prev) pen += font.kerning(prev, shown);
            const bool overflows = _wrap_width > 0.0f && pen + g.advance > _wrap_width;
            // A space never starts a break and may hang past the width. A line must hold a glyph
            // before it can break, so a glyph wider than the limit still gets placed.
            if (overflows && !is_space(cp) && static_cast<int>(_glyphs.size()) > line_start) {
                // With width 50, advances of 10 and no kerning, "ab cdef" overflows at e: c moves
                // from x 30 to 0, d to 10, and e lands at 20 on the next line.
                _wrap(line_start, pen, line);
                ++line;
                line_start = _last_space >= 0 ? _last_space + 1 : static_cast<int>(_glyphs.size());
                _last_space = -1;
                if (line_start == static_cast<int>(_glyphs.size())) pen = 0.0f;
            }
            if (is_space(cp)) _last_space = static_cast<int>(_glyphs.size());
            // The address of the font's glyph is kept, so the layout is usable only while that
            // glyph stays in place.
            _glyphs.push_back(
                PlacedGlyph{&g, shown, pen, line, static_cast<uint16_t>(std::min<size_t>(r, UINT16_MAX))});
            pen += g.advance;
            prev = shown;
        }
    }
    // Empty text has no lines, while a lone line break gives two.
    _finish(any ? line + 1 : 0);
}

// Moves the glyphs after the last space of the open line to the next line; with no space the
// whole next glyph starts the new line.
void TextLayout::_wrap(int line_start, float& pen, int line) {
    if (_last_space < line_start) {
        _last_space = -1;
        return;
    }
    const int first = _last_space + 1;
    // If the space was the last glyph, nothing moves and the shift equals the pen, which takes it
    // back to 0.
    const float shift = first < static_cast<int>(_glyphs.size()) ? _glyphs[static_cast<size_t>(first)].x : pen;
    for (size_t i = static_cast<size_t>(first); i < _glyphs.size(); ++i) {
        _glyphs[i].x -= shift;
        _glyphs[i].line = line + 1;
    }
    pen -= shift;
}

void TextLayout::_finish(int line_count) {
    _lines.assign(static_cast<size_t>(line_count), TextLine{});
    for (size_t i = 0; i < _glyphs.size(); ++i) {
        const PlacedGlyph& g = _glyphs[i];
        TextLine& l = _lines[static_cast<size_t>(g.line)];
        // Glyphs are stored in line order, so the first one met opens the range; an empty line
        // keeps first and count at 0.
        if (l.count == 0) l.first = static_cast<int>(i);
        ++l.count;
        if (!is_space(g.cp)) l.width = std::max(l.width, g.x + g.glyph->advance);
    }
    float widest = 0.0f;
    for (const TextLine& l : _lines) widest = std::max(widest, l.width);
    _size = {widest, static_cast<float>(line_count) * _line_height};
}

glm::vec2 TextLayout::measure(Font& font, std::string_view text, float wrap_width) {
    TextLayout layout;
    layout.build(font, text, wrap_width);
    return layout.size();
}
