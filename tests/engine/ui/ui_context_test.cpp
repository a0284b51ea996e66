/*
 * Checks the state that UI nodes share through UiContext: the translation hook, the generation
 * number, the default font and the canvas size. The generation changes whenever translated text
 * may have become stale, so a caller can compare it with a remembered value.
 */
#include "engine/ui/ui_context.h"

#include <gtest/gtest.h>

#include <limits>

#include "engine/ui/font.h"
#include "ui_test_support.h"

TEST(UiContext, TranslatesOnlyWithAHook) {
    FontCache fonts = make_test_fonts();
    UiContext ui(fonts);
    EXPECT_FALSE(ui.has_translator());
    EXPECT_EQ(ui.translate("Inapoi"), "Inapoi");
    const uint32_t before = ui.generation();
    ui.set_translator([](std::string_view t) { return std::string(t) + "!"; });
    EXPECT_NE(ui.generation(), before);
    EXPECT_EQ(ui.translate("Inapoi"), "Inapoi!");
    const uint32_t set = ui.generation();
    // The hook stays the same here, so this call alone must move the generation.
    ui.language_changed();
    EXPECT_NE(ui.generation(), set);
}

TEST(UiContext, GenerationFollowsTheTranslatorsRevision) {
    FontCache fonts = make_test_fonts();
    UiContext ui(fonts);
    uint32_t revision = 7;
    // The second hook reads revision by reference. Changing the variable is enough for the next
    // generation() call to notice, with no call to language_changed().
    ui.set_translator([](std::string_view t) { return std::string(t); }, [&revision] { return revision; });
    const uint32_t set = ui.generation();
    EXPECT_EQ(ui.generation(), set);  // asking again changes nothing
    revision = 8;
    const uint32_t switched = ui.generation();
    EXPECT_NE(switched, set);
    EXPECT_EQ(ui.generation(), switched);
}

TEST(UiContext, DefaultFontIsTheBaseSizeFromTheCache) {
    FontCache fonts = make_test_fonts();
    UiContext ui(fonts);
    EXPECT_EQ(ui.default_font(), fonts.font(FontCache::BASE));
}

TEST(UiContext, CanvasIsAtLeastTheVirtualSize) {
    FontCache fonts = make_test_fonts();
    UiContext ui(fonts);
    EXPECT_EQ(ui.canvas_size(), glm::vec2(640, 480));
    ui.set_canvas_size({853, 480});
    EXPECT_EQ(ui.canvas_size(), glm::vec2(853, 480));
    ui.set_canvas_size({100, 100});
    EXPECT_EQ(ui.canvas_size(), glm::vec2(640, 480));
    // NaN fails every ordered comparison, so a NaN width must still end up as the minimum of 640.
    ui.set_canvas_size({std::numeric_limits<float>::quiet_NaN(), 480});
    EXPECT_EQ(ui.canvas_size(), glm::vec2(640, 480));
}
