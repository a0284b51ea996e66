#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/texture.h"

class Renderer;

// A place in the atlas: page and top-left pixel.
struct AtlasSlot {
    int page = 0;
    glm::ivec2 pos{0};
    glm::ivec2 size{0};
};

// Glyph coverage packed into fixed-size pages (white pixels, alpha = coverage) on shelves. Pages
// never grow or move, so texture handles already handed to the canvas stay valid; a full atlas
// opens another page. Textures are made and refreshed through the renderer on demand and
// released with the atlas, so that renderer must outlive it.
class GlyphAtlas {
public:
    static constexpr int MAX_PAGES = 16;

    explicit GlyphAtlas(int page_size);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // A free rectangle of w x h (plus a one-pixel gap), or none when it cannot fit any page.
    [[nodiscard]] std::optional<AtlasSlot> insert(int w, int h);
    // Copies a coverage bitmap (one byte a pixel, `pitch` bytes a row) into the slot.
    void write(const AtlasSlot& slot, const uint8_t* coverage, int pitch);

    int page_size() const { return _page_size; }
    int page_count() const { return static_cast<int>(_pages.size()); }
    const Image& page_image(int page) const { return _pages[static_cast<size_t>(page)].image; }
    // The page's texture, created or refreshed first when the page changed since.
    TextureHandle texture(int page, Renderer& renderer);
    // Forgets the textures (their renderer is gone) without releasing them.
    void drop_textures();

private:
    struct Page {
        Image image;
        TextureHandle texture;
        bool dirty = true;
        int shelf_y = 0;   // top of the open shelf
        int shelf_h = 0;   // height of the open shelf
        int cursor_x = 0;  // next free x on it
    };
    [[nodiscard]] bool _fit(Page& page, int w, int h, glm::ivec2& pos) const;

    int _page_size;
    std::vector<Page> _pages;
    Renderer* _renderer = nullptr;  // the one the textures belong to
};
