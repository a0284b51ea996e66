/*
 * Feeds markup strings to RichText and compares the resulting runs, each a piece of text with an
 * optional colour. Valid colour tags vanish from the text and colour what they enclose, with inner
 * tags overriding outer ones until they close. Anything else in brackets must come through as
 * literal text without a colour. The plain-text and hex-colour helpers are checked on their own.
 */
#include "engine/ui/rich_text.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

const glm::vec4 RED{1.0f, 0.0f, 0.0f, 1.0f};
const glm::vec4 GOLD{1.0f, 225.0f / 255.0f, 77.0f / 255.0f, 1.0f};

// Runs as "text" or "text@rrggbb" for compact expectations.
std::vector<std::string> describe(const std::vector<TextRun>& runs) {
    std::vector<std::string> out;
    for (const TextRun& r : runs) {
        std::string s = r.text;
        if (r.color) {
            // Six hex digits and the terminator need seven bytes, which fits as long as each
            // channel lies in 0..1.
            char hex[8];
            // Adding 0.5 rounds to the nearest integer. Without it, a channel stored as 225/255
            // could come back as 224.99 and print e0 instead of e1.
            std::snprintf(hex, sizeof hex, "%02x%02x%02x", int(r.color->r * 255 + 0.5f), int(r.color->g * 255 + 0.5f),
                          int(r.color->b * 255 + 0.5f));
            s += std::string("@") + hex;
        }
        out.push_back(s);
    }
    return out;
}

}  // namespace

TEST(RichText, ParsesColourTagsNestedAndPlain) {
    struct Case {
        const char* markup;
        std::vector<std::string> runs;
    };
    const Case cases[] = {
        {"plain", {"plain"}},
        {"", {}},
        {"[color=#ff0000]red[/color]", {"red@ff0000"}},
        {"1. Ana [color=#ff6a88]3v[/color]", {"1. Ana ", "3v@ff6a88"}},
        {"[color=#ffe14d]1. Me [color=#ff6a88]2v[/color] [color=#ffe14d]4p[/color][/color]",
         {"1. Me @ffe14d", "2v@ff6a88", " @ffe14d", "4p@ffe14d"}},
        {"[color=#FFE14D]up[/color]", {"up@ffe14d"}},
        {"open [color=#00ff00]to the end", {"open ", "to the end@00ff00"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.markup);
        EXPECT_EQ(describe(RichText::parse(c.markup)), c.runs);
    }
}

TEST(RichText, MalformedOrForeignTagsStayAsText) {
    const char* cases[] = {
        "[color=#ff00]short[/color]",
        "[color=ff0000]no hash[/color]",
        "[color=#gg0000]not hex[/color]",
        "[color=#ff0000 unclosed",
        "[b]bold[/b]",
        "[/color] stray close",
        "[[color]]",
        "[",
        "[color=",
        "]",
    };
    for (const char* markup : cases) {
        SCOPED_TRACE(markup);
        const auto runs = RichText::parse(markup);
        std::string joined;
        for (const TextRun& r : runs) joined += r.text;
        // A well-formed closing tag after a malformed opening one has nothing to close either.
        EXPECT_EQ(joined, markup);
        for (const TextRun& r : runs) EXPECT_FALSE(r.color.has_value());
    }
}

TEST(RichText, ColourOfAnInnerTagEndsAtItsClose) {
    const auto runs = RichText::parse("[color=#ffe14d]a[color=#ff0000]b[/color]c[/color]d");
    // Stops the test here on a wrong count, because the lines below index four runs and
    // dereference their colours.
    ASSERT_EQ(runs.size(), 4u);
    EXPECT_EQ(*runs[0].color, GOLD);
    EXPECT_EQ(*runs[1].color, RED);
    EXPECT_EQ(*runs[2].color, GOLD);
    EXPECT_FALSE(runs[3].color.has_value());
}

TEST(RichText, DeepNestingNeverCrashes) {
    std::string markup;
    for (int i = 0; i < 200; ++i) markup += "[color=#102030]";
    markup += "x";
    // There are 100 more closing tags than opening ones, so the parser also meets closes with
    // nothing left open. Only the survival of the x is checked, not its colour or the number of
    // runs.
    for (int i = 0; i < 300; ++i) markup += "[/color]";
    const auto runs = RichText::parse(markup);
    std::string plain;
    for (const TextRun& r : runs) plain += r.text;
    EXPECT_NE(plain.find('x'), std::string::npos);
}

// The colour tags disappear, but [i] is not a recognised tag and so counts as text.
TEST(RichText, PlainDropsOnlyTheTags) { EXPECT_EQ(RichText::plain("a[color=#010203]b[/color]c[i]"), "abc[i]"); }

TEST(RichText, HexColourNeedsSixDigits) {
    // The leading hash is optional here, whereas inside a colour tag it is required.
    EXPECT_EQ(RichText::parse_hex_color("#ff0000"), RED);
    EXPECT_EQ(RichText::parse_hex_color("ff0000"), RED);
    EXPECT_FALSE(RichText::parse_hex_color("#ff000").has_value());
    EXPECT_FALSE(RichText::parse_hex_color("#ff00000").has_value());
    EXPECT_FALSE(RichText::parse_hex_color("#xx0000").has_value());
}
