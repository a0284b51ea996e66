#pragma once

#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>

#include <glm/glm.hpp>

#include "engine/render/texture.h"
#include "engine/ui/font_faces.h"
#include "engine/ui/glyph_atlas.h"

class Renderer;
struct FT_StrokerRec_;

// One rasterised glyph. Offsets are from the pen on the baseline to the bitmap's top left
// (x right, y down); the outline bitmap is the glyph's stroked border.
struct Glyph {
    float advance = 0.0f;
    GlyphSource source;
    glm::ivec2 fill_offset{0};
    glm::ivec2 outline_offset{0};
    AtlasSlot fill;
    AtlasSlot outline;
    bool is_blank() const { return fill.size.x == 0 && outline.size.x == 0; }
};

// The interface font at one pixel size with one outline width and colour: metrics, kerning and
// glyphs rasterised on first use into its own atlas. Works without a renderer.
class Font {
public:
    static constexpr int MAX_PX = 400;
    static constexpr int MAX_OUTLINE = 64;

    // Size and width are clamped to [1, MAX_PX] and [0, MAX_OUTLINE].
    Font(std::shared_ptr<const FontFaces> faces, int px, int outline, glm::vec4 outline_color);
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

    int px() const { return _px; }
    int outline() const { return _outline; }
    glm::vec4 outline_color() const { return _outline_color; }
    float ascent() const { return _ascent; }
    float descent() const { return _descent; }
    float line_height() const { return _line_height; }

    // Stable reference: glyphs are never evicted.
    const Glyph& glyph(char32_t cp);
    // The pair adjustment between two neighbours, 0 across faces or where the face has none.
    float kerning(char32_t left, char32_t right);
    // Width of one line of UTF-8 text with kerning (line breaks are not treated here).
    float advance(std::string_view text);

    TextureHandle page_texture(int page, Renderer& renderer) { return _atlas.texture(page, renderer); }
    const GlyphAtlas& atlas() const { return _atlas; }
    const FontFaces& faces() const { return *_faces; }

private:
    Glyph _load(char32_t cp);

    std::shared_ptr<const FontFaces> _faces;
    int _px;
    int _outline;
    glm::vec4 _outline_color;
    float _ascent = 0.0f;
    float _descent = 0.0f;
    float _line_height = 0.0f;
    FT_StrokerRec_* _stroker = nullptr;
    GlyphAtlas _atlas;
    std::unordered_map<char32_t, Glyph> _glyphs;
    std::unordered_map<uint64_t, float> _kerning;
};
