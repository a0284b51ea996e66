/*
 * Checks that TapScript::parse turns a comma-separated text into taps and drags in the order
 * given, drops the items it can't read and stops at 64 of them.
 */
#include "round/services/tap_script.h"

#include <gtest/gtest.h>

#include <string>

TEST(TapScript, ReadsTapsAndDragsInOrder) {
    const auto items = TapScript::parse("100:200,d:150:300:-40,620.5:34");
    ASSERT_EQ(items.size(), 3u);
    EXPECT_FALSE(items[0].drag);
    EXPECT_FLOAT_EQ(items[0].at.x, 100.0f);
    EXPECT_FLOAT_EQ(items[0].at.y, 200.0f);
    EXPECT_TRUE(items[1].drag);
    EXPECT_FLOAT_EQ(items[1].at.x, 150.0f);
    EXPECT_FLOAT_EQ(items[1].dy, -40.0f);
    EXPECT_FLOAT_EQ(items[2].at.x, 620.5f);
}

TEST(TapScript, DropsMalformedItemsAndKeepsTheRest) {
    const char* bad[] = {"", "1", "1:2:3", "a:2", "1:b", "d:1:2", "x:1:2:3", "nan:1", "1:inf", "1e9:1", "1:2:", ":",
                         "d:1:2:nan", "1 :2", "0x10:2"};
    for (const char* b : bad) {
        SCOPED_TRACE(b);
        // A good item follows each bad one, so the test fails both when the bad item gets through
        // and when it ends the parse early.
        const auto items = TapScript::parse(std::string(b) + ",5:6");
        ASSERT_EQ(items.size(), 1u);
        EXPECT_FLOAT_EQ(items[0].at.x, 5.0f);
    }
}

TEST(TapScript, HoldsAtMostSixtyFourItems) {
    std::string text;
    for (int i = 0; i < 500; ++i) text += (i ? "," : "") + std::to_string(i) + ":1";
    EXPECT_EQ(TapScript::parse(text).size(), 64u);
}
