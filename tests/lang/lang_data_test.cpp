/*
 * Holds the language tables to their rules. Most tests walk every row of every table and compare
 * the display text with its key through the table_checks helpers: same placeholders, line breaks,
 * spacing and button names. Others fix exact counts and sample rows, so a change to the tables'
 * rows can require new numbers here. The last test builds its own LangData from small sources to
 * show how bad and repeated tables are treated.
 */
#include "lang/lang_data.h"

#include <gtest/gtest.h>

#include <map>
#include <string>

#include "engine/ui/utf8.h"
#include "lang/table_checks.h"
#include "engine/ui/text_format.h"

using namespace table_checks;

namespace {

// The order of the tables in the data. The language menu has its own order, with Romanian first.
constexpr const char* ORDER[] = {"en", "ro", "es", "de", "fr", "it", "pt", "nl"};
// An exact count, also used as the loop bound over rows, so adding or removing a key means
// changing it.
constexpr size_t KEYS = 545;

// Dereferenced unchecked, so the tests that use it need the Romanian table to have loaded.
const LangTable& ro() { return *tables().table("ro"); }

// Romanian letters with diacritics, each with the plain letter of the keys.
std::string without_diacritics(std::string_view text) {
    // Only the comma-below forms of s and t are listed. A cedilla form would pass through
    // unchanged and fail the comparison with the key.
    static const std::map<char32_t, char> PLAIN = {
        {U'ă', 'a'}, {U'â', 'a'}, {U'î', 'i'}, {U'ș', 's'}, {U'ț', 't'},
        {U'Ă', 'A'}, {U'Â', 'A'}, {U'Î', 'I'}, {U'Ș', 'S'}, {U'Ț', 'T'},
    };
    std::string out;
    for (char32_t cp : Utf8Reader::decode(text)) {
        const auto it = PLAIN.find(cp);
        if (it != PLAIN.end()) {
            out += it->second;
        } else {
            Utf8Reader::append(out, cp);
        }
    }
    return out;
}

}  // namespace

TEST(LangData, HoldsTheEightTablesInTableOrder) {
    // Must stop the test on a wrong count, because the loop indexes eight tables.
    ASSERT_EQ(tables().tables().size(), 8u);
    for (size_t i = 0; i < 8; ++i) EXPECT_EQ(tables().tables()[i].code(), ORDER[i]);
    EXPECT_EQ(tables().table("xx"), nullptr);
}

TEST(LangData, EveryTableHoldsTheSameKeysInTheSameOrderAndNoEmptyText) {
    const LangTable& first = tables().tables().front();
    ASSERT_EQ(first.size(), KEYS);
    for (const LangTable& t : tables().tables()) {
        SCOPED_TRACE(t.code());
        // Both size checks are fatal because the loop indexes rows of two tables by the same
        // number.
        ASSERT_EQ(t.size(), KEYS);
        for (size_t i = 0; i < KEYS; ++i) {
            EXPECT_EQ(t.entries()[i].key, first.entries()[i].key) << "row " << i;
            EXPECT_FALSE(t.entries()[i].text.empty()) << t.entries()[i].key;
            const std::u32string cps = Utf8Reader::decode(t.entries()[i].text);
            EXPECT_EQ(cps.find(Utf8Reader::REPLACEMENT), std::u32string::npos) << "not UTF-8: " << t.entries()[i].key;
        }
    }
}

TEST(LangData, KeysArePlainSourceTextsWithTheirKnownPlaceholdersAndBreaks) {
    std::map<std::string, int> kinds;
    std::map<size_t, int> per_key;
    int with_break = 0;
    for (const LangTable::Entry& e : ro().entries()) {
        // Only ASCII gives one code point per byte; "ș" takes two bytes, so a key holding it
        // decodes to fewer code points than it has bytes.
        const bool ascii = Utf8Reader::decode(e.key).size() == e.key.size();
        EXPECT_TRUE(ascii || e.key == "Camera %s pornește...") << e.key;
        const auto ph = placeholders(e.key);
        for (const auto& p : ph) ++kinds[p];
        if (!ph.empty()) ++per_key[ph.size()];
        // A percent sign outside a known placeholder makes the count larger than the list.
        EXPECT_EQ(count(e.key, '%'), ph.size()) << e.key;
        EXPECT_LE(count(e.key, '\n'), 1u) << e.key;
        with_break += count(e.key, '\n') == 1;
    }
    // The two groups of counts must agree: 75 + 31 + 4 + 2 placeholders make 112, and so do 60
    // keys with one, 24 with two and 1 with four (60 + 48 + 4).
    EXPECT_EQ(kinds["%d"], 75);
    EXPECT_EQ(kinds["%s"], 31);
    EXPECT_EQ(kinds["%.1f"], 4);
    EXPECT_EQ(kinds["%.0f"], 2);
    EXPECT_EQ(per_key[1], 60);
    EXPECT_EQ(per_key[2], 24);
    EXPECT_EQ(per_key[4], 1);
    EXPECT_EQ(placeholders("ROSII %d/%d  -  %d/%d ALBASTRII").size(), 4u);
    EXPECT_NE(ro().find("ROSII %d/%d  -  %d/%d ALBASTRII"), nullptr);
    EXPECT_EQ(with_break, 10);
}

TEST(LangData, EveryTextKeepsPlaceholdersBreaksSpacesAndSegmentsOfItsKey) {
    for (const LangTable& t : tables().tables()) {
        for (const LangTable::Entry& e : t.entries()) {
            SCOPED_TRACE(t.code() + ": " + e.key);
            const auto ph = placeholders(e.text);
            // Callers pass values to suit the key, so a text with other placeholders would receive
            // the wrong kind or number of them.
            EXPECT_EQ(ph, placeholders(e.key));
            EXPECT_EQ(count(e.text, '%'), ph.size()) << e.text;
            EXPECT_EQ(count(e.text, '\n'), count(e.key, '\n')) << e.text;
            // French sets a space before the colon, so this text starts with one space where its
            // key has none, and the general rule below would reject it.
            const bool french_colon = t.code() == "fr" && e.key == ": Peretii se schimba la %d secunde!";
            if (french_colon) {
                EXPECT_TRUE(e.text.starts_with(" :")) << e.text;
            } else {
                EXPECT_EQ(leading_spaces(e.text), leading_spaces(e.key)) << "[" << e.text << "]";
            }
            EXPECT_EQ(trailing_spaces(e.text), trailing_spaces(e.key)) << "[" << e.text << "]";
            // Covers gaps inside the text, such as the double space of "LOCUL %d  +%d p", which
            // "PLACE %d  +%d pts" keeps. Single spaces may differ, as a translation can have more
            // words.
            EXPECT_EQ(space_runs(e.text), space_runs(e.key)) << "[" << e.text << "]";
        }
    }
}

TEST(LangData, FilledWithTheCallersValuesEveryTextIsComplete) {
    for (const LangTable& t : tables().tables()) {
        for (const LangTable::Entry& e : t.entries()) {
            std::vector<FormatArg> args;
            // The arguments follow the key rather than the text, as they do for a caller who knows
            // only the key.
            for (const auto& p : placeholders(e.key)) {
                if (p == "%d") args.emplace_back(7);
                if (p == "%s") args.emplace_back("ZIBO");
                if (p == "%.1f" || p == "%.0f") args.emplace_back(12.5);
            }
            const std::string filled = TextFormat::fill(e.text, args);
            // None of the sample values contains a percent sign, so one left over comes from the
            // text itself.
            EXPECT_EQ(filled.find('%'), std::string::npos) << t.code() << ": " << filled;
        }
    }
}

TEST(LangData, ButtonNamesStayLetterForLetterInOrder) {
    int keys_with_names = 0;
    for (const LangTable::Entry& e : ro().entries()) keys_with_names += !button_names(e.key).empty();
    EXPECT_EQ(keys_with_names, 27);
    for (const LangTable& t : tables().tables()) {
        for (const LangTable::Entry& e : t.entries()) {
            EXPECT_EQ(button_names(e.text), button_names(e.key)) << t.code() << ": " << e.text;
        }
    }
}

TEST(LangData, TheTouchHintsNameTheMenuButtonAsItsLabelReads) {
    for (const LangTable& t : tables().tables()) {
        // The button's label and the hints that mention it are separate rows. A translator who
        // changes one must change the other, or the hint names a button that is not on screen.
        const std::string menu = *t.find("MENIU") + " = ";
        for (const LangTable::Entry& e : t.entries()) {
            // Hints are picked by key, because the word in the text differs between languages.
            if (e.key.find("MENIU = ") == std::string::npos) continue;
            EXPECT_NE(e.text.find(menu), std::string::npos) << t.code() << ": " << e.text;
        }
    }
}

TEST(LangData, TheLivesTagKeepsItsMarkupWithTheLanguagesLetter) {
    // A new language needs an entry here, as at() throws for a code that is not listed.
    const std::map<std::string, std::string> letter = {{"ro", "v"}, {"es", "V"}, {"en", "L"}, {"de", "L"},
                                                       {"fr", "L"}, {"it", "L"}, {"pt", "L"}, {"nl", "L"}};
    for (const LangTable& t : tables().tables()) {
        SCOPED_TRACE(t.code());
        const std::string* tag = t.find(" [color=#ff6a88]%dv[/color]");
        ASSERT_NE(tag, nullptr);
        EXPECT_EQ(*tag, " [color=#ff6a88]%d" + letter.at(t.code()) + "[/color]");
    }
}

TEST(LangData, LookingADisplayTextUpAgainChangesNothing) {
    for (const LangTable& t : tables().tables()) {
        for (const LangTable::Entry& e : t.entries()) {
            // A text can be both a translation and a key. If key A gave "X" and key "X" gave "Y",
            // translating twice would show "Y", so such a text must map to itself.
            const std::string* again = t.find(e.text);
            if (again) {
                EXPECT_EQ(*again, e.text) << t.code() << ": " << e.key << " -> " << e.text;
            }
        }
    }
}

TEST(LangData, FiveKeysReadTheSameEverywhere) {
    for (const char* key : {"Halloween", "   %d / %d XP", "Panda", "Lavri", "SHOW"}) {
        for (const LangTable& t : tables().tables()) {
            ASSERT_NE(t.find(key), nullptr);
            EXPECT_EQ(*t.find(key), key) << t.code();
        }
    }
}

TEST(LangData, RomanianAddsOnlyDiacriticsWithTheCommaBelow) {
    int differ = 0;
    for (const LangTable::Entry& e : ro().entries()) {
        differ += e.text != e.key;
        // Both sides are stripped because one key, "Camera %s pornește...", already holds a
        // diacritic.
        EXPECT_EQ(without_diacritics(e.text), without_diacritics(e.key)) << e.text;
    }
    // Of the 545 rows, the other 237 read exactly like their keys.
    EXPECT_EQ(differ, 308);
    // "Ț", the capital T with the comma below.
    EXPECT_TRUE(ro().find("Tara dulciurilor")->starts_with("\xC8\x9A"));
    EXPECT_EQ(*ro().find("Petrecere (votati harta urmatoare)"), "Petrecere (votați harta următoare)");
    EXPECT_EQ(*ro().find("Joc creat pe %s\nJucatori: %d/8"), "Joc creat pe %s\nJucători: %d/8");
    // This check covers all languages, not just Romanian.
    for (const LangTable& t : tables().tables()) {
        for (const LangTable::Entry& e : t.entries()) {
            const std::u32string cps = Utf8Reader::decode(e.text);
            // s and t with the cedilla are not Romanian letters.
            for (char32_t bad : {U'ş', U'ţ', U'Ş', U'Ţ'}) {
                EXPECT_EQ(cps.find(bad), std::u32string::npos) << t.code() << ": " << e.text;
            }
        }
    }
}

TEST(LangData, SampleRowsReadAsWritten) {
    // Portuguese puts the number before the word. That works because the place still comes before
    // the points, so the values fill in the same order.
    const std::map<std::string, std::string> place = {
        {"en", "PLACE %d  +%d pts"},  {"ro", "LOCUL %d  +%d p"},     {"es", "PUESTO %d  +%d pts"},
        {"de", "PLATZ %d  +%d Pkt."}, {"fr", "PLACE %d  +%d pts"},   {"it", "POSTO %d  +%d punti"},
        {"pt", "%dº LUGAR  +%d pts"}, {"nl", "PLAATS %d  +%d ptn"},
    };
    for (const auto& [code, text] : place) EXPECT_EQ(*tables().table(code)->find("LOCUL %d  +%d p"), text) << code;
    const LangTable& en = *tables().table("en");
    EXPECT_EQ(*en.find("Joc creat pe %s\nJucatori: %d/8"), "Game created on %s\nPlayers: %d/8");
    EXPECT_EQ(*tables().table("fr")->find("Joc creat pe %s\nJucatori: %d/8"), "Partie créée sur %s\nJoueurs : %d/8");
    EXPECT_EQ(*en.find("Inapoi"), "Back");
    EXPECT_EQ(*en.find("Cursa aleatoare"), "Random race");
    EXPECT_EQ(*tables().table("de")->find("Limba"), "Sprache");
}

TEST(LangData, ATableThatDoesNotReadIsLeftOut) {
    // The German value lacks its quotes, so that table does not parse. The third source repeats
    // the code "en".
    const EmbeddedTable sources[] = {{"en", "\"Inapoi\" = \"Back\"\n"}, {"de", "\"Inapoi\" = Zurueck\n"},
                                     {"en", "\"Inapoi\" = \"Other\"\n"}};
    const LangData data = LangData::from(sources);
    ASSERT_EQ(data.tables().size(), 1u);
    // The first table of a repeated code stays: "Back", not "Other".
    EXPECT_EQ(*data.table("en")->find("Inapoi"), "Back");
    EXPECT_EQ(data.table("de"), nullptr);
}
