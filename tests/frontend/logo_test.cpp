/*
 * Sets up a Logo of five letter labels at several pixel sizes and checks its font, its layout and
 * its hopping. setup() builds the labels and lays them out; process() then adds the frame time to
 * a clock, and the height and scale of a letter follow from that clock and its place in the word.
 * The tests share one font cache, which the logo must leave empty.
 */
#include "frontend/logo.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/core/os.h"
#include "engine/files/resources.h"
#include "engine/ui/font.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/label.h"

namespace {

// Built on the first call and kept for the whole run. The check for an empty cache holds only
// while no test here loads a font through it.
FontCache& fonts() {
    static FontCache cache(Resources::locate(Os::from_process(0, nullptr)));
    return cache;
}

}  // namespace

TEST(Logo, OutlineAndShadowFollowTheSize) {
    struct Case {
        int px;
        int outline;
        int drop;
    };
    // Outline and drop are whole pixels, so nearby sizes can share them: 58 and 64 both give 5 and
    // 4.
    const Case cases[] = {{58, 5, 4}, {46, 4, 3}, {30, 3, 2}, {64, 5, 4}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.px);
        Logo logo;
        logo.setup(fonts(), c.px);
        ASSERT_EQ(logo.labels().size(), 5u);
        const Label& z = *logo.labels()[0];
        ASSERT_TRUE(z.font());
        EXPECT_EQ(z.font()->px(), c.px);
        EXPECT_EQ(z.font()->outline(), c.outline);
        EXPECT_FLOAT_EQ(z.shadow_offset().y, static_cast<float>(c.drop));
        EXPECT_FLOAT_EQ(z.shadow_offset().x, 0.0f);
        EXPECT_FLOAT_EQ(z.shadow_color().a, 0.55f);
        EXPECT_EQ(fonts().size(), 0u) << "the logo's font stays out of the cache";
    }
}

TEST(Logo, LettersStandInOrderWithTheirColoursAndTiltsOverlappingByFourPercent) {
    Logo logo;
    logo.setup(fonts(), 58);
    const auto& l = logo.labels();
    const char* letters[] = {"Z", "i", "b", "o", "!"};
    const float tilt[] = {-0.12f, 0.08f, -0.05f, 0.10f, 0.16f};
    float x = 0.0f;
    // Adds up the expected left edges: at 58 px a letter starts 2.32 px before the previous one
    // ends. The overlap is also taken off after the last letter, so the logo is 5 * 2.32 = 11.6 px
    // narrower than its letters together.
    for (size_t i = 0; i < 5; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l[i]->text(), letters[i]);
        EXPECT_FLOAT_EQ(l[i]->rotation(), tilt[i]);
        EXPECT_FLOAT_EQ(l[i]->color().r, Logo::COLS[i].r);
        EXPECT_NEAR(l[i]->position().x, x, 1e-3f);
        const float w = l[i]->size().x;
        EXPECT_GT(w, 0.0f);
        EXPECT_FLOAT_EQ(l[i]->size().y, 1.2f * 58.0f);
        EXPECT_FLOAT_EQ(l[i]->pivot().x, w / 2.0f);
        EXPECT_FLOAT_EQ(l[i]->pivot().y, 0.6f * 58.0f);
        x += w - 0.04f * 58.0f;
    }
    EXPECT_NEAR(logo.size().x, x, 1e-3f);
    EXPECT_FLOAT_EQ(logo.size().y, 1.2f * 58.0f);
}

TEST(Logo, HopsInAWaveFromLeftToRight) {
    Logo logo;
    logo.setup(fonts(), 50);
    const auto& l = logo.labels();
    // At the start the first letter rests; the others lie in the low half of the wave.
    EXPECT_FLOAT_EQ(l[0]->position().y, 0.0f);
    EXPECT_FLOAT_EQ(l[0]->scale().x, 1.0f);
    EXPECT_FLOAT_EQ(l[0]->scale().y, 1.0f);
    // With a lag of 0.7 rad per letter the phases are -0.7 to -2.8, where the sine is negative:
    // such a letter stays on the ground and gets narrower instead of hopping.
    for (size_t i = 1; i < 5; ++i) {
        EXPECT_FLOAT_EQ(l[i]->position().y, 0.0f);
        EXPECT_LT(l[i]->scale().x, 1.0f);
        EXPECT_GE(l[i]->scale().x, 0.96f);
        EXPECT_FLOAT_EQ(l[i]->scale().y, 1.0f);
    }
    logo.process(0.3);
    // The sine of 0.96 is about 0.819, so the letter rises about 4.9 px; up is negative y.
    const double k = std::sin(3.2 * 0.3);
    EXPECT_NEAR(l[0]->position().y, -k * 50.0 * 0.12, 1e-4);
    EXPECT_NEAR(l[0]->scale().y, 1.0 + k * 0.05, 1e-5);
    EXPECT_FLOAT_EQ(l[0]->rotation(), -0.12f) << "the tilt stays";
    // A letter lags its left neighbour by 0.7 rad: letter 1 reaches letter 0's height 0.7/3.2 s later.
    const float y0 = l[0]->position().y;
    // The clock now gives 3.2 * 0.51875 = 1.66 rad, and less 0.7 that is again 0.96 for letter 1.
    logo.process(0.7 / 3.2);
    EXPECT_NEAR(l[1]->position().y, y0, 1e-3);
    // Nonsense frame times leave the clock alone.
    const double t = logo.clock();
    logo.process(NAN);
    logo.process(-1.0);
    EXPECT_DOUBLE_EQ(logo.clock(), t);
}
