/*
 * Holds the server's NameRule and the game's NameFilter together: both must know the same stems,
 * and whatever the game's cleaning produces the server must accept. Fixed cases pin the limits and
 * random text looks for gaps between the two.
 */
#include "server/name_rule.h"

#include <gtest/gtest.h>

#include <iterator>
#include <random>
#include <string>

#include "round/profile/name_filter.h"

TEST(NameRule, KeepsTheSameStemsAsTheGame) {
    const auto game = NameFilter::stems();
    // Stops here on a difference in length, as the loop indexes both lists by the game's size.
    ASSERT_EQ(game.size(), NameRule::STEMS.size());
    for (size_t i = 0; i < game.size(); ++i) EXPECT_EQ(game[i], NameRule::STEMS[i]);
}

TEST(NameRule, TakesWhatTheGameWouldSendAndNothingElse) {
    struct Case {
        const char* name;
        bool taken;
    };
    // Eight characters pass and nine do not. Lower case, outer blanks and letters beyond ASCII are
    // refused, and neither a digit in place of a letter nor blanks between letters hide a stem.
    const Case cases[] = {
        {"ANA", true},         {"TU", true},          {"JELEU", true},     {"ZIBO 2", true},   {"12345678", true},
        {"", false},           {"123456789", false},  {"ana", false},      {" ANA", false},    {"ANA ", false},
        {"AN\nA", false},      {"ȘTEFAN", false},     {"A'; DROP", false}, {"<b>X</b>", false}, {"SH1T", false},
        {"F U C K", false},    {"[color=#", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(NameRule::accepts(c.name), c.taken);
        // What the server takes is exactly what the game's cleaning leaves alone.
        const std::string name(c.name);
        if (c.taken) {
            EXPECT_EQ(NameFilter::clean_name(name), name);
        }
    }
    for (const char* cc : {"", "RO", "DE"}) EXPECT_TRUE(NameRule::country_ok(cc)) << cc;
    for (const char* cc : {"ro", "ROU", "R", "R1", "' "}) EXPECT_FALSE(NameRule::country_ok(cc)) << cc;
}

// Random text, heavy on spaces and letters so that cuts often land next to a blank.
TEST(NameRule, CleaningIsIdempotentAndAlwaysTaken) {
    // A fixed seed, so a failure comes back on the next run.
    std::mt19937 rng(30);
    // The pieces include whole multi-byte characters, stray bytes that are not valid UTF-8, and
    // two halves that can join into a stem.
    const std::string pieces[] = {" ", " ", "  ", "a", "Z", "q", "7", "0", "-", "\t", "\n", "\xc8\x99",
                                  "\xc3\xb6", "\xe2\x82\xac", "\xf0\x9f\x98\x80", "\xff", "\xc3", "'", "fu", "ck"};
    std::uniform_int_distribution<size_t> piece(0, std::size(pieces) - 1);
    std::uniform_int_distribution<int> length(0, 24);
    int with_blank_at_cut = 0;
    for (int round = 0; round < 20000; ++round) {
        std::string text;
        for (int n = length(rng); n > 0; --n) text += pieces[piece(rng)];
        const std::string once = NameFilter::clean_name(text);
        SCOPED_TRACE(text);
        ASSERT_EQ(NameFilter::clean_name(once), once);
        ASSERT_TRUE(NameRule::accepts(once)) << "[" << once << "]";
        // A rough sign that a cut met a blank: over 8 bytes went in and fewer than 8 came out.
        if (once.size() < 8 && text.size() > 8) ++with_blank_at_cut;
    }
    EXPECT_GT(with_blank_at_cut, 100) << "the text reaches the cut often enough";
}
