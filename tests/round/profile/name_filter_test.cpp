/*
 * Feeds raw byte strings to the name cleaner and compares the results with fixed answers. The
 * tables cover trimming, the limit of eight characters, bytes outside ASCII, and the two
 * replacement names: TU when nothing usable is left, JELEU when a hidden stem is found. The last
 * test goes the other way and checks that ordinary names come through untouched.
 */
#include "round/profile/name_filter.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "round/show/roster_tables.h"

// The cut to eight comes before the trailing trim: "abcdefg hij" is cut to "ABCDEFG " and then
// loses its last space, giving seven characters.
TEST(NameFilter, CleansToUpperCaseLettersDigitsAndSpaces) {
    struct Case {
        const char* in;
        const char* out;
    };
    const std::vector<Case> cases = {
        {"ana-maria 2", "ANAMARIA"},
        {"  ", "TU"},
        {"", "TU"},
        {"  zibo  ", "ZIBO"},
        {"a b", "A B"},
        {"!!!", "TU"},
        {"x\ty", "XY"},
        {"ab\xff\xfe" "c", "ABC"},
        {"\xc3", "TU"},
        {"\xe2\x82", "TU"},
        {"J\xc3\xb6rg", "JRG"},
        {"123456789", "12345678"},
        {"abcdefg hij", "ABCDEFG"},
        {"Mihaela Pop", "MIHAELA"},
        {"  ab      cd", "AB"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NameFilter::clean_name(c.in), c.out);
    }
}

TEST(NameFilter, LettersWithDiacriticsAreDroppedWhole) {
    struct Case {
        const char* in;
        const char* out;
    };
    const std::vector<Case> cases = {
        {"\xc8\x99tefan", "TEFAN"},                  // s with comma below
        {"\xc5\x9f\xc5\xa3", "TU"},                  // the cedilla forms
        {"m\xc4\x83r\xc4\x83", "MR"},               // a breve, one character each
        {"\xc8\x98\xc8\x9a\xc4\x82\xc3\x82\xc3\x8e", "TU"},  // the capitals as well
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NameFilter::clean_name(c.in), c.out);
    }
    // Nine dropped letters between plain ones still leave eight plain characters.
    std::string mixed;
    // Each round adds one plain byte and one two-byte letter. A limit counted on raw bytes would
    // keep only three of the A's.
    for (int i = 0; i < 9; ++i) mixed += "a\xc8\x9b";
    EXPECT_EQ(NameFilter::clean_name(mixed), "AAAAAAAA");
}

// Digits standing for letters, V for U and spaces inside the word must not hide a stem.
TEST(NameFilter, HiddenStemsAreBlocked) {
    const std::vector<const char*> cases = {
        "fuck", "FVCK", "sh1t", "p1zda", "PU LA", "mu ie", "c4c4t", "ab bitch", "curv4",
        "b4st4rd", "j1zz", "retard", "sp3rm", "scr0tum", "bl0wj0b", "0rg4sm", "zdreanta", "fut4i",
        "pr0stitu", "b0ll0cks", "cvmsh0t", "5lut", "7wa7", "8ulan", "n 4 z 1",
    };
    for (const char* c : cases) {
        SCOPED_TRACE(c);
        EXPECT_EQ(NameFilter::clean_name(c), "JELEU");
    }
}

TEST(NameFilter, OrdinaryNamesPass) {
    for (std::string_view bot : BOT_NAMES) {
        SCOPED_TRACE(bot);
        EXPECT_FALSE(NameFilter::is_offensive(NameFilter::clean_name(bot)));
    }
    // TU and JELEU are in the list because the cleaner's own replacements must survive a second
    // cleaning.
    for (const char* name : {"ANAMARIA", "TU", "JELEU", "MIHAI", "ELENA", "ANDREI", "J1", "IOANA", "SCOALA"}) {
        SCOPED_TRACE(name);
        EXPECT_EQ(NameFilter::clean_name(name), name);
    }
}
