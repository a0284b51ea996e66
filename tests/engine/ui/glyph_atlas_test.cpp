/*
 * Checks how GlyphAtlas packs rectangles into square pages, stores coverage in them and mirrors
 * each page in a texture. insert() reserves a slot, write() fills it, and texture() creates the
 * page's texture on first use or updates it after a write.
 */
#include "engine/ui/glyph_atlas.h"

#include <gtest/gtest.h>

#include <vector>

#include "ui_test_support.h"

TEST(GlyphAtlas, SlotsNeverOverlapAndOpenNewPagesWhenFull) {
    GlyphAtlas atlas(64);
    std::vector<AtlasSlot> slots;
    // The slots cover 5760 pixels in all and a page has 64 * 64 = 4096, so one page can't hold
    // them.
    for (int i = 0; i < 40; ++i) {
        auto slot = atlas.insert(10 + i % 5, 12);
        ASSERT_TRUE(slot.has_value());
        slots.push_back(*slot);
    }
    EXPECT_GT(atlas.page_count(), 1);
    for (size_t i = 0; i < slots.size(); ++i) {
        const AtlasSlot& a = slots[i];
        EXPECT_LE(a.pos.x + a.size.x, 64);
        EXPECT_LE(a.pos.y + a.size.y, 64);
        for (size_t j = i + 1; j < slots.size(); ++j) {
            const AtlasSlot& b = slots[j];
            if (a.page != b.page) continue;
            // Slots that merely touch count as apart, since position plus size is the first pixel
            // past the slot.
            const bool apart = a.pos.x + a.size.x <= b.pos.x || b.pos.x + b.size.x <= a.pos.x ||
                               a.pos.y + a.size.y <= b.pos.y || b.pos.y + b.size.y <= a.pos.y;
            EXPECT_TRUE(apart) << i << " and " << j;
        }
    }
}

TEST(GlyphAtlas, RefusesWhatCannotFit) {
    GlyphAtlas atlas(64);
    // As wide as the page and still refused, so a slot can't use the full page width.
    EXPECT_FALSE(atlas.insert(64, 10).has_value());
    EXPECT_FALSE(atlas.insert(10, 200).has_value());
    // Two 60-pixel squares don't fit in one 64-pixel page, so each insert takes a page of its own
    // until none is left.
    for (int i = 0; i < GlyphAtlas::MAX_PAGES; ++i) ASSERT_TRUE(atlas.insert(60, 60).has_value());
    EXPECT_FALSE(atlas.insert(60, 60).has_value());
}

TEST(GlyphAtlas, WritesCoverageIntoAlpha) {
    GlyphAtlas atlas(64);
    auto slot = atlas.insert(2, 2);
    ASSERT_TRUE(slot);
    const uint8_t coverage[4] = {0, 64, 128, 255};
    // The last argument is the length of a source row, so coverage[1] lands at (1, 0) and
    // coverage[3] at (1, 1).
    atlas.write(*slot, coverage, 2);
    const Image& page = atlas.page_image(slot->page);
    EXPECT_EQ(page.pixel(slot->pos.x + 1, slot->pos.y)[3], 64);
    EXPECT_EQ(page.pixel(slot->pos.x + 1, slot->pos.y + 1)[3], 255);
    EXPECT_EQ(page.pixel(slot->pos.x + 1, slot->pos.y + 1)[0], 255);
}

TEST(GlyphAtlas, MakesATextureOnceAndRefreshesItOnlyAfterChanges) {
    FakeRenderer renderer;
    GlyphAtlas atlas(64);
    auto slot = atlas.insert(4, 4);
    ASSERT_TRUE(slot);
    const TextureHandle first = atlas.texture(0, renderer);
    EXPECT_TRUE(first.is_valid());
    EXPECT_EQ(atlas.texture(0, renderer), first);
    EXPECT_EQ(renderer.created, 1);
    // The slot was inserted before the texture was made, so there is nothing to refresh yet.
    EXPECT_EQ(renderer.updated, 0);
    const uint8_t coverage[16] = {255};
    atlas.write(*slot, coverage, 4);
    // The handle must stay the same after a refresh, so that quads which already use it remain
    // valid.
    EXPECT_EQ(atlas.texture(0, renderer), first);
    EXPECT_EQ(renderer.updated, 1);
    EXPECT_FALSE(atlas.texture(5, renderer).is_valid());
}

TEST(GlyphAtlas, ReleasesItsTexturesWithIt) {
    FakeRenderer renderer;
    {
        GlyphAtlas atlas(64);
        ASSERT_TRUE(atlas.insert(4, 4));
        (void)atlas.texture(0, renderer);
    }
    // The destructor takes no renderer, so the atlas has to remember the one given to texture(),
    // which must outlive it.
    EXPECT_EQ(renderer.released, 1);
}
