/*
 * Sets out the syntax of a language file: a quoted key, an equals sign and a quoted text on each
 * line, with blank lines and # comments skipped. One bad line refuses the whole source, and the
 * error then carries the line number and a reason.
 */
#include "lang/lang_table.h"

#include <gtest/gtest.h>

TEST(LangTable, ReadsPairsKeepingEverySpaceAndEscape) {
    // Also covers a line of spaces only, a CRLF ending and a last line without a newline.
    const std::string source =
        "# a comment\n"
        "\n"
        "\"Inapoi\" = \"Back\"\n"
        "   \n"
        "\"   Ai deblocat: \"   =   \"   Unlocked: \"\r\n"
        "\"Joc creat pe %s\\nJucatori: %d/8\" = \"Game created on %s\\nPlayers: %d/8\"\n"
        "\"a \\\"b\\\" \\\\c\" = \"x\"";
    LangTable::ParseError error;
    const auto table = LangTable::parse("en", source, &error);
    ASSERT_TRUE(table) << error.line << ": " << error.reason;
    EXPECT_EQ(table->code(), "en");
    ASSERT_EQ(table->size(), 4u);
    EXPECT_EQ(table->entries()[0].key, "Inapoi");
    EXPECT_EQ(table->entries()[1].key, "   Ai deblocat: ");
    EXPECT_EQ(table->entries()[1].text, "   Unlocked: ");
    EXPECT_EQ(table->entries()[2].text, "Game created on %s\nPlayers: %d/8");
    EXPECT_EQ(table->entries()[3].key, "a \"b\" \\c");
    ASSERT_NE(table->find("Joc creat pe %s\nJucatori: %d/8"), nullptr);
    EXPECT_EQ(*table->find("Inapoi"), "Back");
    // Lookup is exact: one trailing space is enough to miss.
    EXPECT_EQ(table->find("Inapoi "), nullptr);
    EXPECT_EQ(table->find(""), nullptr);
}

TEST(LangTable, RefusesAWholeFileForOneBadLineAndNamesTheLine) {
    struct Case {
        const char* source;
        int line;
    };
    const Case cases[] = {
        {"Inapoi = Back", 1},
        {"\"Inapoi\" \"Back\"", 1},
        {"\"Inapoi\" = Back", 1},
        {"\"Inapoi\" =", 1},
        {"\"Inapoi", 1},
        {"\"Inapoi\" = \"Back", 1},
        {"\"Inapoi\" = \"Back\" extra", 1},
        {"\"Inapoi\" = \"Back\"\n\"Tab\\t\" = \"x\"", 2},
        {"\"ok\" = \"ok\"\n\n\"end\\\" = \"x\"", 3},
        {"\"Inapoi\" = \"Back\"\n\"Inapoi\" = \"Zurück\"", 2},
        {" \"Inapoi\" = \"Back\"", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.source);
        LangTable::ParseError error;
        EXPECT_FALSE(LangTable::parse("xx", c.source, &error));
        EXPECT_EQ(error.line, c.line);
        EXPECT_FALSE(error.reason.empty());
    }
}

TEST(LangTable, AnEmptyFileIsAnEmptyTable) {
    // The error argument may be left out.
    const auto table = LangTable::parse("xx", "# nothing yet\n");
    ASSERT_TRUE(table);
    EXPECT_EQ(table->size(), 0u);
}
