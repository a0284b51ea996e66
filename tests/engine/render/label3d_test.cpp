/*
 * Checks how a text label turns glyph quads into a centred row, and when it asks for them again. A
 * fake glyph source with fixed sizes counts its layout calls, so caching shows as a count that
 * stands still. A label with a texture and no glyph source gives one quad.
 */
#include "engine/render/label3d.h"

#include <gtest/gtest.h>

#include "engine/render/null_renderer.h"

namespace {

// Ten pixels a character, one quad each, counting its calls.
class FixedGlyphs : public LabelGlyphs {
public:
    bool layout(std::string_view text, Renderer& /*renderer*/, std::vector<LabelQuad>& quads) override {
        ++calls;
        quads.clear();
        for (size_t i = 0; i < text.size(); ++i) {
            quads.push_back(LabelQuad{TextureHandle{7, 64, 64}, {10.0f * i, -12.0f}, {10.0f, 16.0f}});
        }
        return !text.empty();
    }
    int calls = 0;
};

}  // namespace

TEST(Label3D, CentresItsGlyphsAndLaysOutOnlyAfterChanges) {
    NullRenderer r;
    auto glyphs = std::make_shared<FixedGlyphs>();
    Label3D label;
    // The test keeps its own pointer to the glyphs, to read the count later.
    label.set_glyphs(glyphs);
    label.set_text("abcd");
    const auto& q = label.quads(r);
    ASSERT_EQ(q.size(), 4u);
    EXPECT_FLOAT_EQ(q.front().pos.x, -20.0f);
    EXPECT_FLOAT_EQ(q.back().pos.x + q.back().size.x, 20.0f);
    // The quads run from y -12 to 4, so centring their 16 pixels puts the top at -8.
    EXPECT_FLOAT_EQ(q.front().pos.y, -8.0f);
    (void)label.quads(r);
    label.set_text("abcd");
    (void)label.quads(r);
    // Setting an equal text does not spoil the layout already made.
    EXPECT_EQ(glyphs->calls, 1);
    label.set_text("ab");
    EXPECT_EQ(label.quads(r).size(), 2u);
    EXPECT_EQ(glyphs->calls, 2);
    label.set_text("");
    EXPECT_TRUE(label.quads(r).empty());
}

TEST(Label3D, ATextureStandsForTheTextWithoutGlyphs) {
    NullRenderer r;
    Label3D label;
    EXPECT_TRUE(label.quads(r).empty());
    label.set_texture(TextureHandle{3, 128, 32}, {128, 32});
    const auto& q = label.quads(r);
    ASSERT_EQ(q.size(), 1u);
    EXPECT_EQ(q[0].pos, glm::vec2(-64, -16));
    label.set_pixel_size(-1.0f);
    EXPECT_FLOAT_EQ(label.pixel_size(), 0.01f);
}
