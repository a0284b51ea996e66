/*
 * Checks the rows that MenuLists builds for the start menu: their ids, texts, order and number. A
 * row's id says what it opens, with the category, level or world number after a colon. Most lists
 * are built with a translator that passes texts through, so the expected texts are the source
 * texts; the language list needs a real Lang over a data folder.
 */
#include "frontend/menu_lists.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/data_dir.h"
#include "engine/core/os.h"
#include "engine/ui/translator.h"
#include "lang/lang.h"

namespace {

// Keeps the list order, so one comparison checks the ids, their order and their number.
std::vector<std::string> ids(const MenuList& list) {
    std::vector<std::string> out;
    for (const MenuRow& r : list) out.push_back(r.id);
    return out;
}

}  // namespace

TEST(MenuLists, TheMainListHasItsTenRowsInOrder) {
    const MenuList m = MenuLists::main_items();
    EXPECT_EQ(ids(m), (std::vector<std::string>{"random", "cup", "show", "party", "cats", "net", "top", "profile",
                                                "settings", "quit"}));
    EXPECT_EQ(m.front().text, "Cursa aleatoare");
    EXPECT_EQ(m.back().text, "Iesire");
}

TEST(MenuLists, TheShowListHasARandomRowOnePerCategoryAndBack) {
    const MenuList s = MenuLists::show_items(PASS_THROUGH_TRANSLATOR);
    // One random row, twelve categories and the back row. The random row shifts the rest by one,
    // so category 11 is at index 12.
    ASSERT_EQ(s.size(), 14u);
    EXPECT_EQ(s[0].id, "show:-1");
    EXPECT_EQ(s[1].text, "Show: Curse cu obstacole");
    EXPECT_EQ(s[12].id, "show:11");
    EXPECT_EQ(s[13].id, "back");
}

TEST(MenuLists, TheCategoryListCountsTheMaps) {
    const MenuList c = MenuLists::cat_items(PASS_THROUGH_TRANSLATOR);
    ASSERT_EQ(c.size(), 13u);
    // There is no random row here, so category n is at index n and the back row at 12.
    const int counts[12] = {18, 11, 10, 10, 10, 10, 10, 10, 10, 10, 10, 40};
    for (int n = 0; n < 12; ++n) {
        SCOPED_TRACE(n);
        EXPECT_EQ(MenuLists::map_count(n), counts[n]);
        EXPECT_EQ(c[static_cast<size_t>(n)].id, "cat:" + std::to_string(n));
    }
    EXPECT_EQ(c[0].text, "Curse cu obstacole (18 harti)");
    EXPECT_EQ(c[12].text, "Inapoi");
}

TEST(MenuLists, OpeningACategoryGivesItsLevelsOrTheWorldsOfItsOneVariantLevel) {
    const MenuList races = MenuLists::cat_open(0, PASS_THROUGH_TRANSLATOR);
    // The 18 maps of category 0, with the random row before them and the back row after them.
    ASSERT_EQ(races.size(), 20u);
    EXPECT_EQ(races.front().id, "rnd:0");
    EXPECT_EQ(races.front().text, "La intamplare");
    EXPECT_EQ(races[1].id, "race");
    EXPECT_EQ(races[1].text, "Cursa Zibo");
    EXPECT_EQ(races.back().id, "back");

    const MenuList survival = MenuLists::cat_open(1, PASS_THROUGH_TRANSLATOR);
    EXPECT_NE(std::find_if(survival.begin(), survival.end(), [](const MenuRow& r) { return r.id == "final"; }),
              survival.end());

    const MenuList lava = MenuLists::cat_open(2, PASS_THROUGH_TRANSLATOR);
    ASSERT_EQ(lava.size(), 12u) << "a single variant level opens its worlds";
    EXPECT_EQ(lava.front().id, "v:lava:-1");
    EXPECT_EQ(lava[1].id, "v:lava:0");
    EXPECT_EQ(lava[10].id, "v:lava:9");
    // rfind() from position 0 tests for a prefix. World numbers count from 0 in the id and from 1
    // in the text, so v:lava:9 reads "Harta 10: ".
    EXPECT_EQ(lava[1].text.rfind("Harta 1: ", 0), 0u);
    EXPECT_EQ(lava[10].text.rfind("Harta 10: ", 0), 0u);

    const MenuList teams = MenuLists::cat_open(11, PASS_THROUGH_TRANSLATOR);
    ASSERT_GT(teams.size(), 2u);
    EXPECT_NE(teams[1].text.find(" (10 harti)"), std::string::npos);

    // Categories run from 0 to 11; a number outside gives an empty list.
    EXPECT_TRUE(MenuLists::cat_open(12, PASS_THROUGH_TRANSLATOR).empty());
    EXPECT_TRUE(MenuLists::cat_open(-1, PASS_THROUGH_TRANSLATOR).empty());
}

TEST(MenuLists, SettingsAndLanguages) {
    EXPECT_EQ(ids(MenuLists::settings_items()), (std::vector<std::string>{"music", "gfx", "lang", "back"}));
    // The process id in the name keeps test runs that go on at the same time out of each other's
    // folder.
    const auto dir = std::filesystem::temp_directory_path() / ("zibo_menu_lists_" + std::to_string(::getpid()));
    DataDir data(dir.string());
    Lang lang(data);
    lang.start(Os({}, {}));
    const MenuList l = MenuLists::lang_items(lang);
    ASSERT_EQ(l.size(), 9u);
    EXPECT_EQ(l[0].text, "• Română");
    EXPECT_EQ(l[1].text, "English");
    EXPECT_EQ(l[1].id, "lang:en");
    EXPECT_EQ(MenuLists::lang_index(lang), 0);
    std::filesystem::remove_all(dir);
}
