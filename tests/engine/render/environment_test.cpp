/*
 * Checks the sky gradient image row by row: the top colour in row 0, a smooth blend down to row
 * 20, then the horizon colour to the end. Bad colours and sizes must be clamped.
 */
#include "engine/render/environment.h"

#include <gtest/gtest.h>

TEST(Environment, GradientBlendsTopToHorizonThenHoldsHorizon) {
    const Image img = vertical_gradient({0.0f, 0.2f, 1.0f}, {1.0f, 1.0f, 1.0f});
    ASSERT_EQ(img.width, 1);
    ASSERT_EQ(img.height, 32);
    EXPECT_EQ(img.pixel(0, 0)[0], 0);
    // The green of 0.2 is stored as 0.2 * 255 = 51.
    EXPECT_EQ(img.pixel(0, 0)[1], 51);
    EXPECT_EQ(img.pixel(0, 0)[2], 255);
    for (int y = 20; y < 32; ++y) {
        SCOPED_TRACE(y);
        EXPECT_EQ(img.pixel(0, y)[0], 255);
        EXPECT_EQ(img.pixel(0, y)[1], 255);
        EXPECT_EQ(img.pixel(0, y)[3], 255);
    }
    // Smoothstep: the middle row is half way, the rows before it change monotonically.
    EXPECT_EQ(img.pixel(0, 10)[0], 128);
    for (int y = 1; y < 20; ++y) EXPECT_GT(img.pixel(0, y)[0], img.pixel(0, y - 1)[0]);
}

TEST(Environment, GradientClampsColoursAndSizes) {
    // A size of zero becomes one, and the NaN channel must come out as 0.
    const Image img = vertical_gradient({2.0f, -1.0f, std::nanf("")}, {0, 0, 0}, 0, 0);
    ASSERT_EQ(img.height, 1);
    EXPECT_EQ(img.pixel(0, 0)[0], 255);
    EXPECT_EQ(img.pixel(0, 0)[1], 0);
    EXPECT_EQ(img.pixel(0, 0)[2], 0);
}
