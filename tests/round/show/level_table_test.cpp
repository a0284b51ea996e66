/*
 * Pins the contents of LEVEL_TABLE and checks that the lookups around it agree with it. The same
 * 42 levels are seen by id, by pool and by the 12 menu categories, with the variant levels as a
 * marked subset. The expected ids and counts are written out, so adding, moving or renaming a
 * level means changing them here too. Unknown ids and categories have to give null, empty or
 * default results.
 */
#include "round/show/level_table.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

TEST(LevelTable, HoldsFortyTwoDistinctLevels) {
    std::set<std::string_view> ids;
    for (const auto& row : LEVEL_TABLE) {
        SCOPED_TRACE(row.id);
        ids.insert(row.id);
        EXPECT_FALSE(row.title.empty());
        // Comparing addresses shows that the lookup returns the table's own row. A second row with
        // the same id would fail here, as only one of them can be found.
        EXPECT_EQ(find_level(row.id), &row);
        if (row.id == FINAL_LEVEL) {
            // The final is the one row outside the range 1 to 3.
            EXPECT_EQ(row.diff, 0);
        } else {
            EXPECT_GE(row.diff, 1);
            EXPECT_LE(row.diff, 3);
        }
    }
    EXPECT_EQ(ids.size(), 42u);
    EXPECT_EQ(find_level("nope"), nullptr);
    EXPECT_EQ(find_level(""), nullptr);
}

TEST(LevelTable, PoolsAreDisjointAndInTableOrder) {
    const auto courses = pool_ids(LevelPool::COURSE);
    const auto party = pool_ids(LevelPool::PARTY);
    ASSERT_EQ(courses.size(), 23u);
    ASSERT_EQ(party.size(), 18u);
    // The three sizes add up to 23 + 18 + 1 = 42, the whole table.
    ASSERT_EQ(pool_ids(LevelPool::FINAL).size(), 1u);
    EXPECT_EQ(courses.front(), "race");
    EXPECT_EQ(courses.back(), "curte");
    EXPECT_EQ(party.front(), "survival");
    EXPECT_EQ(party.back(), "bule");
    EXPECT_EQ(pool_ids(LevelPool::FINAL)[0], "final");
    EXPECT_EQ(ROUNDS[0].q, 5);
    EXPECT_EQ(ROUNDS[1].q, 3);
    EXPECT_EQ(ROUNDS[2].q, 1);
}

TEST(LevelTable, CategoriesHoldTheirTitlesAndLevelsInMenuOrder) {
    struct Category {
        std::string_view title;
        std::vector<std::string_view> ids;
    };
    const Category want[] = {
        {"Curse cu obstacole",
         {"race", "logs", "maze", "canyon", "ice", "space", "clock", "desert", "toys", "neon", "steam", "crystal",
          "islands", "library", "cloth", "xmas", "halloween", "candy"}},
        {"Supravietuire",
         {"survival", "wave", "colors", "bombs", "forest", "sunken", "casino", "lab", "titan", "pirates", "final"}},
        {"Podeaua e lava", {"lava"}},
        {"1, 2, 3, la perete stai!", {"bear"}},
        {"De-a v-ati ascunselea cu Dino", {"hide"}},
        {"Ghiuleaua fierbinte", {"potato"}},
        {"Leapsa cu mazga", {"tag"}},
        {"Scapa din camera", {"escape"}},
        {"Labirintul fermecat", {"shiftmaze"}},
        {"Coarda", {"coarda"}},
        {"Curtea scolii", {"curte"}},
        {"Pe echipe", {"team", "treasure", "puzzle", "bule"}},
    };
    // This has to stop the test on a mismatch, since the loop indexes want by category.
    ASSERT_EQ(CATEGORY_COUNT, 12);
    for (int cat = 0; cat < 12; ++cat) {
        SCOPED_TRACE(cat);
        EXPECT_EQ(category_title(cat), want[cat].title);
        const auto ids = category_ids(cat);
        EXPECT_EQ(std::vector<std::string_view>(ids.begin(), ids.end()), want[cat].ids);
        for (std::string_view id : ids) {
            // Stops before the next line dereferences the row. That line checks the link the other
            // way: the row must name the category that lists it.
            ASSERT_NE(find_level(id), nullptr) << id;
            EXPECT_EQ(find_level(id)->cat, cat) << id;
        }
    }
    EXPECT_TRUE(category_ids(12).empty());
    EXPECT_TRUE(category_ids(-1).empty());
    EXPECT_EQ(category_title(99), "");
}

TEST(LevelTable, ThirteenVariantLevelsAreBuiltInWorlds) {
    // In table order.
    const std::vector<std::string_view> want = {"bear",     "tag",    "potato", "team", "hide",  "shiftmaze", "treasure",
                                                "puzzle",   "escape", "lava",   "coarda", "curte", "bule"};
    // begin and end come from separate calls, so variant_levels has to give the same storage each
    // time.
    EXPECT_EQ(std::vector<std::string_view>(variant_levels().begin(), variant_levels().end()), want);
    for (const auto& row : LEVEL_TABLE) {
        SCOPED_TRACE(row.id);
        const bool variant = std::find(want.begin(), want.end(), row.id) != want.end();
        EXPECT_EQ(is_variant_level(row.id), variant);
        // The list, the query and the row's own flag state the same fact and must not drift apart.
        EXPECT_EQ(row.variant, variant);
    }
    EXPECT_FALSE(is_variant_level("nope"));
}

TEST(LevelTable, DifficultyDefaultsToTwo) {
    // The 0 in the final's row reads as 2, just like an unknown id; the levels below keep the
    // difficulty they have in the table.
    EXPECT_EQ(level_diff("final"), 2);
    EXPECT_EQ(level_diff("unknown"), 2);
    EXPECT_EQ(level_diff("space"), 3);
    EXPECT_EQ(level_diff("race"), 1);
}
