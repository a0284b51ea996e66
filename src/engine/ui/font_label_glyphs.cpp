/*
 * Lays out one line of text as textured quads, with the pen starting at x = 0 and y = 0 on the
 * baseline. Glyphs, kerning and atlas pages come from the shared font, and measure uses the same
 * advances, so its width matches where the pen ends.
 */
#include "engine/ui/font_label_glyphs.h"

#include "engine/ui/font.h"
#include "engine/ui/utf8.h"

FontLabelGlyphs::FontLabelGlyphs(std::shared_ptr<Font> font, glm::vec4 fill) : _font(std::move(font)), _fill(fill) {}

bool FontLabelGlyphs::layout(std::string_view text, Renderer& renderer, std::vector<LabelQuad>& quads) {
    quads.clear();
    if (!_font) return false;
    const std::u32string cps = Utf8Reader::decode(text);
    const float page = static_cast<float>(_font->atlas().page_size());
    // The outline pass covers the whole line first, so a letter's border cannot cover its
    // neighbour's fill.
    for (int pass = 0; pass < 2; ++pass) {
        const bool outline = pass == 0;
        if (outline && _font->outline() == 0) continue;
        float pen = 0.0f;
        char32_t prev = 0;
        for (char32_t cp : cps) {
            if (prev) pen += _font->kerning(prev, cp);
            const Glyph& g = _font->glyph(cp);
            const AtlasSlot& slot = outline ? g.outline : g.fill;
            // A blank glyph, such as a space, adds no quad but still moves the pen.
            if (slot.size.x > 0 && slot.size.y > 0) {
                LabelQuad q;
                // Asked for after glyph, which may just have written to this page, so the texture
                // includes the new pixels.
                q.texture = _font->page_texture(slot.page, renderer);
                q.pos = glm::vec2(pen, 0.0f) + glm::vec2(outline ? g.outline_offset : g.fill_offset);
                q.size = glm::vec2(slot.size);
                q.uv0 = glm::vec2(slot.pos) / page;
                q.uv1 = glm::vec2(slot.pos + slot.size) / page;
                q.color = outline ? _font->outline_color() : _fill;
                quads.push_back(q);
            }
            pen += g.advance;
            prev = cp;
        }
    }
    return !quads.empty();
}

glm::vec2 FontLabelGlyphs::measure(std::string_view text) {
    if (!_font) return glm::vec2(0.0f);
    return {_font->advance(text), _font->line_height()};
}
