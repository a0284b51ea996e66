/*
 * Loads font files into an ordered chain of FreeType faces and answers which face has a character,
 * at what size it is set and how pairs kern. _faces, _data, _gpos and _sized run in parallel: one
 * index means the same font in each, so a file enters all four or none. After construction the
 * face sizes are what changes, through set_size.
 */
#include "engine/ui/font_faces.h"

#include <optional>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include "engine/core/log.h"
#include "engine/files/file_bytes.h"

namespace {

constexpr size_t MAX_FONT_BYTES = 64u << 20;

std::vector<uint8_t> gpos_table(FT_Face face) {
    // The first call, without a buffer, asks for the table's length; the second reads it.
    FT_ULong length = 0;
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, nullptr, &length) != 0 || length == 0 || length > MAX_FONT_BYTES)
        return {};
    std::vector<uint8_t> table(length);
    if (FT_Load_Sfnt_Table(face, TTAG_GPOS, 0, table.data(), &length) != 0) return {};
    return table;
}

}  // namespace

FontFaces::FontFaces(const std::vector<std::string>& paths) {
    if (FT_Init_FreeType(&_library) != 0) {
        // A null library with an empty chain makes later lookups return their fallback values.
        _library = nullptr;
        zlog::error("ui", "FreeType did not start; text is not drawn");
        return;
    }
    for (const std::string& path : paths) {
        std::optional<std::vector<uint8_t>> data = read_file_bytes(path, MAX_FONT_BYTES);
        if (!data) {
            zlog::warn("ui", "font file missing or unreadable: " + path);
            continue;
        }
        FT_Face face = nullptr;
        if (FT_New_Memory_Face(_library, data->data(), static_cast<FT_Long>(data->size()), 0, &face) != 0) {
            zlog::warn("ui", "not a font file: " + path);
            continue;
        }
        _data.push_back(std::move(*data));  // the vector's buffer does not move with it
        _faces.push_back(face);
        // GPOS is read just for faces without a "kern" table; the others get an empty entry to
        // keep the indices aligned.
        _gpos.emplace_back(FT_HAS_KERNING(face) ? std::vector<uint8_t>{} : gpos_table(face));
        _sized.push_back(0);
    }
}

FontFaces::~FontFaces() {
    // Faces go before the library, because FT_Done_FreeType would free them itself and they would
    // then be freed twice.
    for (FT_Face face : _faces) FT_Done_Face(face);
    if (_library) FT_Done_FreeType(_library);
}

FT_FaceRec_* FontFaces::face(int index) const {
    return index >= 0 && index < face_count() ? _faces[static_cast<size_t>(index)] : nullptr;
}

GlyphSource FontFaces::find(char32_t cp) const {
    // The whole chain is searched for the character before U+FFFD is considered, so a fallback's
    // real glyph beats the first face's replacement mark.
    for (char32_t want : {cp, char32_t{0xFFFD}}) {
        for (int i = 0; i < face_count(); ++i) {
            const FT_UInt index = FT_Get_Char_Index(_faces[static_cast<size_t>(i)], want);
            if (index != 0) return {i, index};
        }
    }
    return {_faces.empty() ? -1 : 0, 0};
}

bool FontFaces::set_size(int face, int px) const {
    FT_Face f = this->face(face);
    if (!f) return false;
    auto& sized = _sized[static_cast<size_t>(face)];
    // _sized changes after a successful call alone, so a failed size is tried again next time.
    if (sized == px) return true;
    if (FT_Set_Pixel_Sizes(f, 0, static_cast<FT_UInt>(px)) != 0) return false;
    sized = px;
    return true;
}

int FontFaces::kerning_units(int face, uint32_t left, uint32_t right) const {
    FT_Face f = this->face(face);
    if (!f) return 0;
    if (FT_HAS_KERNING(f)) {
        FT_Vector delta{0, 0};
        // Unscaled values do not depend on the size the face is set to now.
        return FT_Get_Kerning(f, left, right, FT_KERNING_UNSCALED, &delta) == 0 ? static_cast<int>(delta.x) : 0;
    }
    // GPOS glyph ids have 16 bits; a larger index would be cut down to a different glyph.
    if (left > 0xFFFF || right > 0xFFFF) return 0;
    return _gpos[static_cast<size_t>(face)].adjustment(static_cast<uint16_t>(left), static_cast<uint16_t>(right));
}

int FontFaces::units_per_em(int face) const {
    FT_Face f = this->face(face);
    // The fallback keeps Font::kerning from dividing by zero.
    return f && f->units_per_EM > 0 ? f->units_per_EM : 1000;
}
