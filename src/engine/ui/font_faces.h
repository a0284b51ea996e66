#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/ui/gpos_kerning.h"

struct FT_LibraryRec_;
struct FT_FaceRec_;

// Where a code point's glyph lives: which face of the chain, and its index there.
struct GlyphSource {
    int face = -1;  // -1: no face at all could be loaded
    uint32_t index = 0;
};

// The FreeType library and the chain of font files: the interface font first, then fallbacks for
// the characters it lacks. Shared by every font size made from them.
class FontFaces {
public:
    static constexpr const char* FALLBACK_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

    // Files that fail to load are left out of the chain (and logged).
    explicit FontFaces(const std::vector<std::string>& paths);
    ~FontFaces();
    FontFaces(const FontFaces&) = delete;
    FontFaces& operator=(const FontFaces&) = delete;

    FT_LibraryRec_* library() const { return _library; }
    int face_count() const { return static_cast<int>(_faces.size()); }
    FT_FaceRec_* face(int index) const;
    // The first face that has the code point; else U+FFFD from the first face that has it; else
    // the first face's missing-glyph box.
    GlyphSource find(char32_t cp) const;
    // FreeType face sizes are shared state: every user sets its size before loading a glyph.
    [[nodiscard]] bool set_size(int face, int px) const;
    // Pair kerning in font units from the face's "kern" table, else from its GPOS table.
    int kerning_units(int face, uint32_t left, uint32_t right) const;
    int units_per_em(int face) const;

private:
    FT_LibraryRec_* _library = nullptr;
    std::vector<FT_FaceRec_*> _faces;
    std::vector<GposKerning> _gpos;
    std::vector<std::vector<unsigned char>> _data;  // FreeType reads from memory we keep alive
    mutable std::vector<int> _sized;                // the pixel size each face is set to now
};
