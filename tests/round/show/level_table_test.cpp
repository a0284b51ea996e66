#include "round/show/level_table.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

TEST(LevelTable, HoldsFortyTwoDistinctLevels) {
    std::set<std::string_view> ids;
    for (const auto& row : LEVEL_TABLE) {
        SCOPED_TRACE(row.id);
        ids.insert(row.id);
        EXPECT_FALSE(row.title.empty());
        EXPECT_EQ(find_level(row.id), &row);
        if (row.id == FINAL_LEVEL) {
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

TEST(LevelTable, CategoriesMatchTheCategoryColumn) {
    size_t total = 0;
    for (int cat = 0; cat < CATEGORY_COUNT; ++cat) {
        SCOPED_TRACE(cat);
        EXPECT_FALSE(category_title(cat).empty());
        for (std::string_view id : category_ids(cat)) {
            const LevelRow* row = find_level(id);
            ASSERT_NE(row, nullptr);
            EXPECT_EQ(row->cat, cat);
            ++total;
        }
    }
    EXPECT_EQ(total, 42u);
    EXPECT_EQ(category_ids(2).size(), 1u);
    EXPECT_EQ(category_ids(11).size(), 4u);
    EXPECT_TRUE(category_ids(12).empty());
    EXPECT_TRUE(category_ids(-1).empty());
    EXPECT_EQ(category_title(99), "");
}

TEST(LevelTable, VariantListMatchesTheWorldFlag) {
    size_t flagged = 0;
    for (const auto& row : LEVEL_TABLE) {
        SCOPED_TRACE(row.id);
        EXPECT_EQ(is_variant_level(row.id), row.variant);
        flagged += row.variant ? 1 : 0;
    }
    EXPECT_EQ(flagged, VARIANT_LEVELS.size());
    EXPECT_EQ(VARIANT_LEVELS.front(), "bear");
}

TEST(LevelTable, DifficultyDefaultsToTwo) {
    EXPECT_EQ(level_diff("final"), 2);
    EXPECT_EQ(level_diff("unknown"), 2);
    EXPECT_EQ(level_diff("space"), 3);
    EXPECT_EQ(level_diff("race"), 1);
}
