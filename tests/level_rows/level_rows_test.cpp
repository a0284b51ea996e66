/*
 * Holds the level table to expectations written out by hand, so a changed flag, life count or
 * level id needs a matching edit here. Some cases walk LEVEL_TABLE row by row; others check the
 * board, variant and category lists that the lookup functions return. The row loops put the id in
 * a trace, so a failure names its level.
 */
#include "level_rows/level_rows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace {

bool in(const std::vector<std::string_view>& ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

// The sunken tower, the jump rope and the lava room give three lives; hide-and-seek, slime tag and
// the team games none.
const std::map<std::string_view, int> OWN_LIVES = {
    {"sunken", 3}, {"coarda", 3}, {"lava", 3},     {"hide", 0},
    {"tag", 0},    {"puzzle", 0}, {"treasure", 0}, {"bule", 0},
};

TEST(LevelRows, TheBuiltLevelsSayHowTheyPlay) {
    std::set<std::string_view> built;
    for (const LevelRow& row : LEVEL_TABLE) {
        SCOPED_TRACE(row.id);
        if (!row.built) continue;
        built.insert(row.id);
        EXPECT_FALSE(row.title_key.empty());
        EXPECT_FALSE(row.goal_key.empty());
        EXPECT_FALSE(row.record_key.empty());
        EXPECT_LT(row.kill_y, 0.0f);
        // Survival arenas give two lives; these levels their own number.
        const auto own = OWN_LIVES.find(row.id);
        if (own != OWN_LIVES.end()) {
            EXPECT_EQ(row.mode, LevelMode::SURVIVAL);
            EXPECT_EQ(row.lives, own->second);
        } else {
            // Comparing the two booleans checks both directions: a survival level without two
            // lives fails, and so does a level of another mode that has two.
            EXPECT_EQ(row.mode == LevelMode::SURVIVAL, row.lives == 2);
        }
    }
    const std::set<std::string_view> want = {"race", "logs", "canyon", "survival", "wave", "colors", "bombs",
                                             "final", "clock", "casino", "xmas", "halloween", "pirates", "bear",
                                             "curte", "desert", "candy", "cloth", "crystal", "sunken", "lab",
                                             "space", "library", "neon", "toys", "ice", "potato", "hide", "puzzle",
                                             "treasure", "forest", "coarda", "titan", "lava", "maze", "bule",
                                             "islands", "team", "escape", "steam", "shiftmaze", "tag"};
    // Set equality catches a level missing from either side, but a repeated id would collapse into
    // one entry.
    EXPECT_EQ(built, want);
}

TEST(LevelRows, TheRaceExtrasAndTheirLowGatesStayOffWhereTheRowsSay) {
    const std::vector<std::string_view> no_extras = {"bear", "team", "shiftmaze", "escape", "maze", "curte"};
    const std::vector<std::string_view> no_gates = {"logs", "canyon"};
    for (const LevelRow& row : LEVEL_TABLE) {
        SCOPED_TRACE(row.id);
        // Rows that are not built are checked too, so any new row without race extras has to join
        // the list above.
        EXPECT_EQ(row.race_extras, !in(no_extras, row.id));
        EXPECT_EQ(row.low_gates, !in(no_gates, row.id));
    }
}

TEST(LevelRows, EveryCourseHasItsBoardsAndNothingElseHas) {
    ASSERT_EQ(board_levels().size(), 23u);
    size_t boards = 0;
    for (const LevelRow* row : board_levels()) {
        SCOPED_TRACE(row->id);
        EXPECT_EQ(row->pool, LevelPool::COURSE);
        // A variant course counts ten boards, another course one: 5 x 10 + 18 x 1 = 68 over the 23
        // courses.
        boards += row->variant ? 10 : 1;
    }
    EXPECT_EQ(boards, 68u);
    EXPECT_EQ(board_levels().front()->id, "race");
    EXPECT_EQ(board_levels().back()->id, "curte");
}

TEST(LevelRows, WorldLevelsAreListedFromTheirRows) {
    ASSERT_EQ(variant_levels().size(), 13u);
    for (std::string_view id : variant_levels()) {
        ASSERT_NE(find_level(id), nullptr) << id;
        EXPECT_TRUE(find_level(id)->variant) << id;
    }
    EXPECT_TRUE(is_variant_level("bear"));
    EXPECT_FALSE(is_variant_level("race"));
    EXPECT_FALSE(is_variant_level(""));
}

TEST(LevelRows, TheFinalClosesItsCategory) {
    const auto ids = category_ids(1);
    // Stops here on an empty list, since back() on it would be undefined.
    ASSERT_FALSE(ids.empty());
    EXPECT_EQ(ids.back(), "final");
    // Together with the check on the last id, this rules out a second entry earlier in the list.
    EXPECT_EQ(std::count(ids.begin(), ids.end(), "final"), 1);
}

}  // namespace
