/*
 * Turns code points into atlas bitmaps at one pixel size and remembers each glyph and kerning
 * pair. A first request runs through _load, which picks a face, sets its size and lets rasterise
 * store the stroked border and the fill; later requests read the map. Kerning and advance go
 * through glyph too, so measuring text also rasterises it.
 */
#include "engine/ui/font.h"

#include <algorithm>
#include <cmath>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_GLYPH_H
#include FT_STROKER_H

#include "engine/ui/utf8.h"

namespace {

int page_size_for(int px, int outline) {
    // The border adds to both sides: 15 px with outline 2 gives a cell of 19 and a 256 page.
    const int cell = px + 2 * outline;
    if (cell <= 24) return 256;
    if (cell <= 64) return 512;
    return 1024;
}

// Renders a glyph object to coverage and stores it; the glyph object is consumed.
void rasterise(FT_Glyph glyph, GlyphAtlas& atlas, AtlasSlot& slot, glm::ivec2& offset) {
    // On success the last argument frees the source glyph and `glyph` becomes the bitmap; on
    // failure the source is still ours to free.
    if (FT_Glyph_To_Bitmap(&glyph, FT_RENDER_MODE_NORMAL, nullptr, 1) != 0) {
        FT_Done_Glyph(glyph);
        return;
    }
    auto* bitmap_glyph = reinterpret_cast<FT_BitmapGlyph>(glyph);
    const FT_Bitmap& bm = bitmap_glyph->bitmap;
    if (bm.pixel_mode == FT_PIXEL_MODE_GRAY && bm.width > 0 && bm.rows > 0) {
        // When the atlas has no room the slot keeps its zero size, so the glyph draws nothing but
        // still advances the pen.
        if (auto placed = atlas.insert(static_cast<int>(bm.width), static_cast<int>(bm.rows))) {
            // A negative pitch means the buffer starts at the bottom row.
            const uint8_t* top =
                bm.pitch >= 0 ? bm.buffer : bm.buffer + static_cast<ptrdiff_t>(bm.rows - 1) * -bm.pitch;
            atlas.write(*placed, top, bm.pitch);
            slot = *placed;
            // FreeType counts `top` upward from the baseline while offsets run down: 12 becomes
            // -12.
            offset = {bitmap_glyph->left, -bitmap_glyph->top};
        }
    }
    FT_Done_Glyph(glyph);
}

}  // namespace

Font::Font(std::shared_ptr<const FontFaces> faces, int px, int outline, glm::vec4 outline_color)
    : _faces(std::move(faces)),
      _px(std::clamp(px, 1, MAX_PX)),
      _outline(std::clamp(outline, 0, MAX_OUTLINE)),
      _outline_color(outline_color),
      _atlas(page_size_for(_px, _outline)) {
    // Estimates that stand when the first face cannot be sized.
    _ascent = 0.8f * static_cast<float>(_px);
    _descent = 0.2f * static_cast<float>(_px);
    _line_height = 1.2f * static_cast<float>(_px);
    if (_faces->set_size(0, _px)) {
        const FT_Size_Metrics& m = _faces->face(0)->size->metrics;
        // FreeType metrics are in 1/64 pixel, so 1216 means 19 pixels.
        _ascent = static_cast<float>(m.ascender) / 64.0f;
        _descent = static_cast<float>(-m.descender) / 64.0f;
        _line_height = static_cast<float>(m.height) / 64.0f;
    }
    if (_outline > 0 && _faces->library() && FT_Stroker_New(_faces->library(), &_stroker) == 0) {
        // The stroker's radius is in 1/64 pixel as well.
        FT_Stroker_Set(_stroker, _outline * 64, FT_STROKER_LINECAP_ROUND, FT_STROKER_LINEJOIN_ROUND, 0);
    } else {
        _stroker = nullptr;
    }
}

Font::~Font() {
    // Runs before the _faces member is released, so the library the stroker came from still
    // exists.
    if (_stroker) FT_Stroker_Done(_stroker);
}

const Glyph& Font::glyph(char32_t cp) {
    auto it = _glyphs.find(cp);
    if (it != _glyphs.end()) return it->second;
    // A failed load is stored too, as a blank glyph, and is not tried again. References to map
    // elements survive rehashing.
    return _glyphs.emplace(cp, _load(cp)).first->second;
}

Glyph Font::_load(char32_t cp) {
    Glyph g;
    g.source = _faces->find(cp);
    // The face may have been left at another font's size, so it is set before each load.
    if (!_faces->set_size(g.source.face, _px)) return g;
    FT_Face face = _faces->face(g.source.face);
    if (FT_Load_Glyph(face, g.source.index, FT_LOAD_NO_BITMAP) != 0) return g;
    g.advance = static_cast<float>(face->glyph->advance.x) / 64.0f;
    FT_Glyph shape = nullptr;
    if (FT_Get_Glyph(face->glyph, &shape) != 0) return g;
    if (_stroker && shape->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Glyph stroked = nullptr;
        // Stroking replaces the glyph it is given; the copy keeps the plain shape for the fill.
        if (FT_Glyph_Copy(shape, &stroked) == 0) {
            if (FT_Glyph_Stroke(&stroked, _stroker, 1) == 0) {
                rasterise(stroked, _atlas, g.outline, g.outline_offset);
            } else {
                FT_Done_Glyph(stroked);
            }
        }
    }
    rasterise(shape, _atlas, g.fill, g.fill_offset);
    return g;
}

float Font::kerning(char32_t left, char32_t right) {
    // The left character takes the upper 32 bits, so a pair and its reverse have separate entries.
    const uint64_t key = (static_cast<uint64_t>(left) << 32) | right;
    if (auto it = _kerning.find(key); it != _kerning.end()) return it->second;
    float value = 0.0f;
    const GlyphSource a = glyph(left).source;
    const GlyphSource b = glyph(right).source;
    if (a.face >= 0 && a.face == b.face) {
        // Units scale by px / units per em, then round: -80 units at 15 px and 1000 per em is
        // -1.2, stored as -1.
        const int units = _faces->kerning_units(a.face, a.index, b.index);
        // Whole pixels, as the hinted advances are.
        value = std::round(static_cast<float>(units) * static_cast<float>(_px) /
                           static_cast<float>(_faces->units_per_em(a.face)));
    }
    _kerning.emplace(key, value);
    return value;
}

float Font::advance(std::string_view text) {
    Utf8Reader reader(text);
    float width = 0.0f;
    char32_t prev = 0;
    char32_t cp = 0;
    while (reader.next(cp)) {
        if (prev) width += kerning(prev, cp);
        width += glyph(cp).advance;
        prev = cp;
    }
    return width;
}
