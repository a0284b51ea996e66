/*
 * Draws a string in up to three passes over one cached TextLayout. draw() calls layout(), which
 * gets the current wording from shown_text() and rebuilds only when the wording, font or wrap
 * width has changed or a setter has cleared the flag. _draw_pass() reads _layout and _layout_font
 * directly, so layout() must have run before it. The label's own colour, shadow and alignment are
 * applied while drawing and need no rebuild.
 */
#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/render/renderer.h"
#include "engine/ui/canvas_painter.h"
#include "engine/ui/font.h"
#include "engine/ui/ui_context.h"

namespace {

// Relies on both alignment enums listing start, centre and end in that order: 30 units of room
// give 0, 15 or 30.
float align_offset(float room, int align) { return align == 0 ? 0.0f : align == 1 ? room * 0.5f : room; }

}  // namespace

Label::Label(std::string text, std::string name) : CanvasItem(std::move(name)), _text(std::move(text)) {}

void Label::set_text(std::string text) {
    if (text == _text) return;
    _text = std::move(text);
    // shown_text() compares this with the context's generation; left as it was, the old wording
    // would stay until that changes.
    _shown_generation = 0;
    _layout_valid = false;
}

void Label::set_font(std::shared_ptr<Font> font) {
    _font = std::move(font);
    _layout_valid = false;
}

void Label::set_autowrap(bool on) {
    _autowrap = on;
    _layout_valid = false;
}

void Label::set_translated(bool on) {
    _translated = on;
    _shown_generation = 0;
    _layout_valid = false;
}

const std::string& Label::shown_text(UiContext& ui) {
    if (_shown_generation != ui.generation()) {
        std::string shown = _translated ? ui.translate(_text) : _text;
        // A new generation that yields the same wording keeps the layout.
        if (shown != _shown) _layout_valid = false;
        _shown = std::move(shown);
        _shown_generation = ui.generation();
    }
    return _shown;
}

void Label::make_runs(const std::string& shown, std::vector<TextRun>& runs) const {
    runs.resize(1);
    runs[0].text = shown;
    runs[0].color.reset();
}

const TextLayout& Label::layout(UiContext& ui) {
    const std::string& shown = shown_text(ui);
    const std::shared_ptr<Font>& font = _font ? _font : ui.default_font();
    // Autowrap with a zero or negative width passes 0, the same as autowrap switched off.
    const float wrap = _autowrap ? std::max(0.0f, size().x) : 0.0f;
    // The font and width are compared here because the default font and the item's size can change
    // without a call to this class's setters.
    if (!_layout_valid || _layout_font != font || _layout_wrap != wrap) {
        make_runs(shown, _runs);
        _layout.build(*font, _runs, wrap);
        _layout_font = font;
        _layout_wrap = wrap;
        _layout_valid = true;
    }
    return _layout;
}

// A coloured run keeps its own rgb but takes the label's alpha, so fading the label fades every
// run alike.
glm::vec4 Label::_run_color(uint16_t run) const {
    if (run < _runs.size() && _runs[run].color) return glm::vec4(glm::vec3(*_runs[run].color), _color.a);
    return _color;
}

void Label::draw(CanvasPainter& painter, UiContext& ui) {
    if (_text.empty() || !ui.renderer()) return;
    const TextLayout& l = layout(ui);
    // The box grows to the text when the text is larger, so the room is never negative and an
    // oversized text starts at the top left.
    const glm::vec2 box = glm::max(size(), l.size());
    const float top = align_offset(box.y - l.size().y, static_cast<int>(_v_align));
    if (_shadow_color.a > 0.0f) _draw_pass(painter, *ui.renderer(), Pass::SHADOW, {0.0f, top});
    if (_layout_font->outline() > 0) _draw_pass(painter, *ui.renderer(), Pass::OUTLINE, {0.0f, top});
    _draw_pass(painter, *ui.renderer(), Pass::FILL, {0.0f, top});
}

// Outlines of a whole text go below all its fills, so a thick outline never covers a neighbour.
void Label::_draw_pass(CanvasPainter& painter, Renderer& renderer, Pass pass, glm::vec2 origin) {
    Font& font = *_layout_font;
    const float page = static_cast<float>(font.atlas().page_size());
    const glm::vec2 box = glm::max(size(), _layout.size());
    const glm::vec2 shift = pass == Pass::SHADOW ? _shadow_offset : glm::vec2(0.0f);
    // With an outlined font the shadow uses the outline bitmap, so it is as wide as the outlined
    // letters; otherwise it uses the fill.
    const bool use_outline = pass != Pass::FILL && font.outline() > 0;
    for (size_t li = 0; li < _layout.lines().size(); ++li) {
        const TextLine& line = _layout.lines()[li];
        // Whole pixels keep the filtered glyphs sharp.
        const float x0 = std::round(origin.x + align_offset(box.x - line.width, static_cast<int>(_h_align)));
        const float baseline = std::round(origin.y + static_cast<float>(li) * _layout.line_height() + _layout.ascent());
        for (int i = line.first; i < line.first + line.count; ++i) {
            const PlacedGlyph& pg = _layout.glyphs()[static_cast<size_t>(i)];
            const AtlasSlot& slot = use_outline ? pg.glyph->outline : pg.glyph->fill;
            if (slot.size.x == 0) continue;
            const glm::vec2 offset = use_outline ? pg.glyph->outline_offset : pg.glyph->fill_offset;
            const glm::vec4 text_color = _run_color(pg.run);
            const glm::vec4 under = pass == Pass::SHADOW ? _shadow_color : font.outline_color();
            // Shadow and outline fade with the text: a shadow alpha of 0.5 under a text alpha of
            // 0.5 gives 0.25.
            const glm::vec4 color = pass == Pass::FILL ? text_color : glm::vec4(glm::vec3(under), under.a * text_color.a);
            const glm::vec2 p0 = glm::vec2(x0 + pg.x, baseline) + offset + shift;
            const glm::vec2 uv0 = glm::vec2(slot.pos) / page;
            const glm::vec2 uv1 = glm::vec2(slot.pos + slot.size) / page;
            painter.quad(font.page_texture(slot.page, renderer), p0, p0 + glm::vec2(slot.size), color, uv0, uv1);
        }
    }
}
