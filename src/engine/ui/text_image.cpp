/*
 * Draws the first line of a text into an RGBA image in memory, cropped to its glyph bitmaps.
 * render() lays out the text, measures the bitmaps, makes a transparent image of that size and has
 * blend() add all outlines and then all fills. The image is empty when no glyph has a bitmap.
 */
#include "engine/ui/text_image.h"

#include <algorithm>
#include <cmath>

#include "engine/ui/font.h"
#include "engine/ui/text_layout.h"

namespace {

// Straight-alpha "over" of a coverage mask in one colour.
void blend(Image& out, const Image& page, const AtlasSlot& slot, glm::ivec2 at, glm::vec4 color) {
    for (int y = 0; y < slot.size.y; ++y) {
        const int oy = at.y + y;
        if (oy < 0 || oy >= out.height) continue;
        for (int x = 0; x < slot.size.x; ++x) {
            const int ox = at.x + x;
            // Cuts off what lies beyond the right edge when render() has capped the width.
            if (ox < 0 || ox >= out.width) continue;
            const float a = page.pixel(slot.pos.x + x, slot.pos.y + y)[3] / 255.0f * color.a;
            // Also keeps oa above 0, by which the colours are divided below.
            if (a <= 0.0f) continue;
            uint8_t* d = out.pixel(ox, oy);
            const float da = d[3] / 255.0f;
            const float oa = a + da * (1.0f - a);
            for (int c = 0; c < 3; ++c) {
                // With a 0.5, white over opaque black gives oa 1 and v 0.5, stored as 128.
                const float v = (color[c] * a + d[c] / 255.0f * da * (1.0f - a)) / oa;
                d[c] = static_cast<uint8_t>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
            }
            d[3] = static_cast<uint8_t>(std::lround(oa * 255.0f));
        }
    }
}

}  // namespace

Image TextImage::render(Font& font, std::string_view text, glm::vec4 color) {
    TextLayout layout;
    layout.build(font, text);
    if (layout.glyphs().empty()) return {};
    // Bounds of every bitmap relative to the first line's baseline.
    glm::ivec2 lo(0, 0);
    glm::ivec2 hi(0, 0);
    bool any = false;
    for (const PlacedGlyph& pg : layout.glyphs()) {
        // Relies on the glyphs being stored line by line.
        if (pg.line != 0) break;
        for (const auto* part : {&pg.glyph->outline, &pg.glyph->fill}) {
            if (part->size.x == 0) continue;
            const glm::ivec2 off = part == &pg.glyph->outline ? pg.glyph->outline_offset : pg.glyph->fill_offset;
            // Rounded down exactly as in the drawing loop, so bounds and drawing agree to the
            // pixel.
            const glm::ivec2 p0 = glm::ivec2(static_cast<int>(std::floor(pg.x)), 0) + off;
            // The first bitmap replaces the zero bounds; joining them would always include the
            // origin and could leave an empty margin.
            lo = any ? glm::min(lo, p0) : p0;
            hi = any ? glm::max(hi, p0 + part->size) : p0 + part->size;
            any = true;
        }
    }
    if (!any) return {};
    Image out;
    out.width = std::min(hi.x - lo.x, MAX_WIDTH);
    out.height = hi.y - lo.y;
    out.rgba.assign(static_cast<size_t>(out.width) * out.height * 4, 0);
    const glm::vec4 outline(glm::vec3(font.outline_color()), font.outline_color().a * color.a);
    for (int pass = 0; pass < 2; ++pass) {
        for (const PlacedGlyph& pg : layout.glyphs()) {
            if (pg.line != 0) break;
            const AtlasSlot& slot = pass == 0 ? pg.glyph->outline : pg.glyph->fill;
            if (slot.size.x == 0) continue;
            const glm::ivec2 off = pass == 0 ? pg.glyph->outline_offset : pg.glyph->fill_offset;
            // Subtracting lo moves the bounds to pixel 0,0: with lo (-2, -14) a bitmap at (0, -10)
            // lands at (2, 4).
            const glm::ivec2 at = glm::ivec2(static_cast<int>(std::floor(pg.x)), 0) + off - lo;
            blend(out, font.atlas().page_image(slot.page), slot, at, pass == 0 ? outline : color);
        }
    }
    return out;
}
