/*
 * Packs glyph bitmaps into pages and mirrors those pages into renderer textures. insert reserves a
 * rectangle, write fills its alpha and marks the page dirty, and texture uploads the page when it
 * is next asked for. Space is sought on the last page alone. The renderer of the latest texture
 * call is remembered, since the destructor releases through it.
 */
#include "engine/ui/glyph_atlas.h"

#include <algorithm>
#include <cstring>

#include "engine/render/renderer.h"

GlyphAtlas::GlyphAtlas(int page_size) : _page_size(std::clamp(page_size, 64, 4096)) {}

GlyphAtlas::~GlyphAtlas() {
    if (!_renderer) return;
    for (Page& page : _pages) {
        if (page.texture.is_valid()) _renderer->release_texture(page.texture);
    }
}

bool GlyphAtlas::_fit(Page& page, int w, int h, glm::ivec2& pos) const {
    // On a 256 page with the cursor at 250, a width of 10 does not fit, so it starts at x = 0
    // under the current shelf.
    if (page.cursor_x + w > _page_size) {
        // Close the shelf and open one below it.
        page.shelf_y += page.shelf_h;
        page.shelf_h = 0;
        page.cursor_x = 0;
    }
    if (page.shelf_y + h > _page_size || w > _page_size) return false;
    pos = {page.cursor_x, page.shelf_y};
    page.cursor_x += w;
    // The open shelf may still grow, as nothing lies below it yet.
    page.shelf_h = std::max(page.shelf_h, h);
    return true;
}

std::optional<AtlasSlot> GlyphAtlas::insert(int w, int h) {
    if (w <= 0 || h <= 0) return AtlasSlot{0, {0, 0}, {0, 0}};
    // The spare pixel right and below keeps filtering from picking up a neighbour; the returned
    // slot leaves it out.
    const int gw = w + 1;
    const int gh = h + 1;
    // Checked first, so an oversized glyph does not open a page it cannot use.
    if (gw > _page_size || gh > _page_size) return std::nullopt;
    glm::ivec2 pos{0};
    if (!_pages.empty() && _fit(_pages.back(), gw, gh, pos)) {
        return AtlasSlot{page_count() - 1, pos, {w, h}};
    }
    if (page_count() >= MAX_PAGES) return std::nullopt;
    Page page;
    page.image.width = _page_size;
    page.image.height = _page_size;
    // White everywhere, so filtering at glyph edges blends toward the glyph's own colour.
    page.image.rgba.assign(static_cast<size_t>(_page_size) * _page_size * 4, 255);
    for (size_t i = 3; i < page.image.rgba.size(); i += 4) page.image.rgba[i] = 0;
    _pages.push_back(std::move(page));
    if (!_fit(_pages.back(), gw, gh, pos)) return std::nullopt;
    return AtlasSlot{page_count() - 1, pos, {w, h}};
}

void GlyphAtlas::write(const AtlasSlot& slot, const uint8_t* coverage, int pitch) {
    if (slot.page < 0 || slot.page >= page_count() || !coverage) return;
    Page& page = _pages[static_cast<size_t>(slot.page)];
    for (int y = 0; y < slot.size.y; ++y) {
        // With a negative pitch, `coverage` points at the top row and later rows lie earlier in
        // memory.
        const uint8_t* row = coverage + static_cast<ptrdiff_t>(y) * pitch;
        for (int x = 0; x < slot.size.x; ++x) page.image.pixel(slot.pos.x + x, slot.pos.y + y)[3] = row[x];
    }
    page.dirty = true;
}

TextureHandle GlyphAtlas::texture(int page_index, Renderer& renderer) {
    if (page_index < 0 || page_index >= page_count()) return {};
    // Handles mean nothing to another renderer, so they are forgotten and pages are created again
    // as asked for.
    if (_renderer && _renderer != &renderer) drop_textures();
    _renderer = &renderer;
    Page& page = _pages[static_cast<size_t>(page_index)];
    if (!page.texture.is_valid()) {
        page.texture = renderer.create_texture(page.image, true, false);
        page.dirty = false;
    } else if (page.dirty) {
        renderer.update_texture(page.texture, page.image);
        page.dirty = false;
    }
    return page.texture;
}

void GlyphAtlas::drop_textures() {
    // The pixels stay in each page's image, from which texture can rebuild.
    for (Page& page : _pages) {
        page.texture = {};
        page.dirty = true;
    }
    _renderer = nullptr;
}
