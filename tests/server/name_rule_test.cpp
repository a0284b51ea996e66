#include "server/name_rule.h"

#include <gtest/gtest.h>

#include "round/profile/name_filter.h"

TEST(NameRule, KeepsTheSameStemsAsTheGame) {
    const auto game = NameFilter::stems();
    ASSERT_EQ(game.size(), NameRule::STEMS.size());
    for (size_t i = 0; i < game.size(); ++i) EXPECT_EQ(game[i], NameRule::STEMS[i]);
}

TEST(NameRule, TakesWhatTheGameWouldSendAndNothingElse) {
    struct Case {
        const char* name;
        bool taken;
    };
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
