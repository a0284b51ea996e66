/*
 * Checks how Label and RichLabel translate, measure, wrap and draw their text. A label asks the
 * UiContext for the translation and the base font, and lays its text out from them; UiDrawer then
 * turns a node tree into a CanvasList of textured triangles. Translations and layouts are kept
 * between calls, so several tests change one input and check when the result follows. Most drawing
 * tests count vertices, at six per glyph quad.
 */
#include "engine/ui/label.h"

#include <gtest/gtest.h>

#include <map>

#include "engine/render/canvas_list.h"
#include "engine/ui/canvas_layer.h"
#include "engine/ui/font.h"
#include "engine/ui/rich_label.h"
#include "engine/ui/ui_context.h"
#include "engine/ui/ui_drawer.h"
#include "ui_test_support.h"

// Members are built in the order written and destroyed in reverse, so the context goes before the
// fonts it refers to, and the fonts before the renderer.
class LabelTest : public testing::Test {
protected:
    FakeRenderer renderer;  // outlives the fonts, whose atlases release their textures into it
    FontCache fonts = make_test_fonts();
    UiContext ui{fonts, &renderer};
    // The transparent comparator lets find() take a string_view without building a string.
    std::map<std::string, std::string, std::less<>> table{{"Inapoi", "Back"}};

    void use_table() {
        // Reads the table at the time of each call, so a test can change entries later without
        // setting the translator again. Text with no entry comes back as it is.
        ui.set_translator([this](std::string_view text) {
            auto it = table.find(text);
            return it == table.end() ? std::string(text) : it->second;
        });
    }

    CanvasList draw(Node& root) {
        CanvasList list;
        UiDrawer(ui).draw(root, list);
        return list;
    }

    // Sums over all batches, so the result doesn't depend on how the quads were split among them.
    static size_t vertex_count(const CanvasList& list) {
        size_t n = 0;
        for (const auto& b : list.batches()) n += b.vertices.size();
        return n;
    }
};

TEST_F(LabelTest, ShowsItsTextUnchangedWithoutATranslator) {
    Label label("Inapoi");
    EXPECT_EQ(label.shown_text(ui), "Inapoi");
}

TEST_F(LabelTest, LooksUpItsWholeTextAndAgainAfterALanguageChange) {
    use_table();
    Label key("Inapoi");
    // Contains a key but isn't one, so it must stay untranslated: parts of a text are not looked
    // up.
    Label other("Inapoi acum");
    EXPECT_EQ(key.shown_text(ui), "Back");
    EXPECT_EQ(other.shown_text(ui), "Inapoi acum");
    const float english = key.text_size(ui).x;

    // The literal is split because a hex escape takes in all hex digits that follow, and the "c"
    // of "ck" would become part of \xBC.
    table["Inapoi"] =
        "Zur\xC3\xBC"
        "ck";
    EXPECT_EQ(key.shown_text(ui), "Back");  // no change announced yet
    ui.language_changed();
    EXPECT_EQ(key.shown_text(ui),
              "Zur\xC3\xBC"
              "ck");
    // The measured size has to follow too, so the change must discard the layout as well as the
    // text.
    EXPECT_NE(key.text_size(ui).x, english);
    EXPECT_EQ(key.text(), "Inapoi");
}

TEST_F(LabelTest, PlainAndRichLabelsFollowTheTranslatorsRevision) {
    uint32_t revision = 1;
    std::string language = "en";
    ui.set_translator(
        [&language](std::string_view text) {
            if (text == "Inapoi") return std::string(language == "en" ? "Back" : "Retour");
            if (text == "[color=#ff0000]Inapoi[/color]") return std::string("[color=#ff0000]") + language + "[/color]";
            return std::string(text);
        },
        [&revision] { return revision; });
    Label plain("Inapoi");
    // The whole markup string is the key, tags included, and the translation brings its own tags.
    RichLabel rich("[color=#ff0000]Inapoi[/color]");
    EXPECT_EQ(plain.shown_text(ui), "Back");
    EXPECT_EQ(rich.shown_text(ui), "[color=#ff0000]en[/color]");

    language = "fr";
    EXPECT_EQ(plain.shown_text(ui), "Back");  // the same revision: nothing is looked up again
    ++revision;
    EXPECT_EQ(plain.shown_text(ui), "Retour");
    EXPECT_EQ(rich.shown_text(ui), "[color=#ff0000]fr[/color]");
    EXPECT_EQ(plain.text(), "Inapoi");
}

TEST_F(LabelTest, UntranslatedLabelsKeepTheirText) {
    use_table();
    Label name("Inapoi");
    name.set_translated(false);
    EXPECT_EQ(name.shown_text(ui), "Inapoi");
}

TEST_F(LabelTest, UsesTheBaseFontUntilOneIsSet) {
    Label label("FPS 60");
    EXPECT_FLOAT_EQ(label.text_size(ui).x, fonts.font(FontCache::BASE)->advance("FPS 60"));
    label.set_font(fonts.font(30));
    EXPECT_FLOAT_EQ(label.text_size(ui).x, fonts.font(30)->advance("FPS 60"));
}

TEST_F(LabelTest, WrapsAtItsWidthWhenAsked) {
    Label label("unu doi trei patru cinci");
    label.set_size({60, 0});
    // Without wrapping the width is ignored, and the text stays on one line although it is wider
    // than 60.
    EXPECT_EQ(label.layout(ui).lines().size(), 1u);
    label.set_autowrap(true);
    // The first layout was already made, so set_autowrap() has to cause a new one.
    EXPECT_GT(label.layout(ui).lines().size(), 1u);
    EXPECT_LE(label.text_size(ui).x, 60.0f);
}

TEST_F(LabelTest, DrawsOnItsLayerInsideItsAlignedBox) {
    CanvasLayer layer(5);
    auto* label = layer.make_child<Label>("START!");
    label->set_position({100, 100});
    label->set_size({200, 50});
    label->set_align(HAlign::CENTER, VAlign::CENTER);
    const CanvasList list = draw(layer);
    // With no vertices the limits below would keep their reversed starting values and mean
    // nothing.
    ASSERT_FALSE(list.batches().empty());
    // Starts with the limits reversed, so the first vertex sets both.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (const auto& b : list.batches()) {
        EXPECT_EQ(b.layer, 5);
        EXPECT_TRUE(b.texture.is_valid());
        for (const auto& v : b.vertices) {
            lo = glm::min(lo, v.position);
            hi = glm::max(hi, v.position);
        }
    }
    // Centred: equal room left and right, within the outline and rounding.
    EXPECT_NEAR((lo.x - 100.0f) - (300.0f - hi.x), 0.0f, 3.0f);
    EXPECT_GT(lo.y, 100.0f);
    EXPECT_LT(hi.y, 150.0f);
}

TEST_F(LabelTest, ShadowOutlineAndFillEachDrawEveryGlyph) {
    Label label("ab");
    label.set_font(fonts.font(20, 2));
    const size_t plain = vertex_count(draw(label));
    // Two passes of two glyphs at six vertices each make 24, which also shows that a new label has
    // no visible shadow.
    EXPECT_EQ(plain, 2u * 2u * 6u);  // outline and fill quads
    label.set_shadow_color({0, 0, 0, 0.6f});
    // The shadow adds one quad per glyph, not two: 3 * 2 * 6 = 36.
    EXPECT_EQ(vertex_count(draw(label)), 3u * 2u * 6u);
    // With neither outline nor shadow only the fill is left, 12 vertices.
    label.set_font(fonts.font(20, 0));
    label.set_shadow_color({0, 0, 0, 0});
    EXPECT_EQ(vertex_count(draw(label)), 2u * 6u);
}

TEST_F(LabelTest, TransparentLabelsDrawNothing) {
    Label label("ab");
    label.set_color({1, 1, 1, 0});
    // Full modulate alpha can't bring the text back, as the label's own alpha is 0.
    label.set_modulate({1, 1, 1, 1});
    EXPECT_EQ(vertex_count(draw(label)), 0u);
}

TEST_F(LabelTest, DrawsNothingWithoutARendererButStillMeasures) {
    // No renderer means no glyph textures, so drawing gives no batches, while measuring needs only
    // the fonts.
    UiContext headless(fonts);
    Label label("Loc 1/8");
    CanvasList list;
    UiDrawer(headless).draw(label, list);
    EXPECT_TRUE(list.batches().empty());
    EXPECT_GT(label.text_size(headless).x, 0.0f);
}

TEST_F(LabelTest, RichLabelColoursItsTaggedParts) {
    RichLabel board("1. Ana [color=#ff6a88]3v[/color]");
    // Without an outline each visible glyph is a single quad, so the loop below can take one
    // vertex in six as one letter.
    board.set_font(fonts.font(16, 0));
    board.set_color({1, 1, 1, 1});
    const CanvasList list = draw(board);
    int pink = 0, white = 0;
    for (const auto& b : list.batches()) {
        for (size_t i = 0; i < b.vertices.size(); i += 6) {
            const glm::vec4 c = b.vertices[i].color;
            if (c.r == 1.0f && c.g == 1.0f) ++white;
            // The green of the tag is 0x6a, 106 / 255 = 0.42, which is below 0.5 and so apart from
            // white.
            if (c.r == 1.0f && c.g < 0.5f) ++pink;
        }
    }
    EXPECT_EQ(pink, 2);   // "3v"
    EXPECT_EQ(white, 5);  // "1.Ana" (the spaces draw nothing)
    // The tags take no width: the text measures like the same line without them.
    EXPECT_FLOAT_EQ(board.text_size(ui).x, fonts.font(16, 0)->advance("1. Ana 3v"));
}

TEST_F(LabelTest, RichLabelShowsMalformedMarkupAsText) {
    RichLabel label("[color=#12]x[/color]");
    // Two hex digits are no colour, so both tags are measured as plain characters.
    EXPECT_FLOAT_EQ(label.text_size(ui).x, fonts.font(15)->advance("[color=#12]x[/color]"));
}

TEST_F(LabelTest, GlyphPagesAreUploadedOnceAndRefreshedForNewGlyphs) {
    Label label("abc");
    label.set_font(fonts.font(22, 2));
    UiDrawer drawer(ui);
    CanvasList list;
    drawer.draw(label, list);
    const int created = renderer.created;
    EXPECT_GE(created, 1);
    // Emptied before each draw, because the drawer adds to the list it is given.
    list.clear();
    drawer.draw(label, list);
    EXPECT_EQ(renderer.created, created);
    // Drawing the same glyphs again must not upload anything.
    EXPECT_EQ(renderer.updated, 0);
    label.set_text("xyz");
    list.clear();
    drawer.draw(label, list);
    // The new letters fit on a page that already has a texture, so it is refreshed and no other is
    // created.
    EXPECT_EQ(renderer.created, created);
    EXPECT_GE(renderer.updated, 1);
}
