/*
 * Pins the pure rules behind the results screen with tables of inputs and expected numbers: how
 * many racers qualify, the experience for a place, and the experience at which the next level
 * begins. No round is run.
 */
#include "round/results/results_rules.h"

#include <gtest/gtest.h>

TEST(ResultsRules, QualifyCountFollowsTheMode) {
    struct Case {
        LevelMode mode;
        int q, ranked, finishers, alive, want;
    };
    // In a race, q=5 with 3 finishers gives 3, but with none it falls back to the ranking.
    // Survival takes the larger of q and the survivors, so 4 alive beat q=3. A final yields one
    // winner even with q=3.
    const Case cases[] = {
        {LevelMode::RACE, 0, 8, 8, 8, 0},       // no qualifiers outside the knockout show
        {LevelMode::RACE, 5, 8, 3, 8, 3},       // only finishers qualify
        {LevelMode::RACE, 5, 8, 0, 8, 5},       // nobody finished: the first five by progress
        {LevelMode::RACE, 5, 8, 7, 8, 5},
        {LevelMode::RACE, 5, 3, 0, 3, 3},       // never more than the ranking
        {LevelMode::SURVIVAL, 3, 8, 0, 4, 4},   // every survivor, even above q
        {LevelMode::SURVIVAL, 3, 8, 0, 1, 3},   // the last out fill up
        {LevelMode::FINAL, 1, 4, 0, 2, 1},
        {LevelMode::FINAL, 3, 4, 0, 2, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(level_mode_name(c.mode)) + " q=" + std::to_string(c.q) + " fin=" + std::to_string(c.finishers) +
                     " alive=" + std::to_string(c.alive));
        EXPECT_EQ(ResultsRules::qualify_count(c.mode, c.q, c.ranked, c.finishers, c.alive), c.want);
    }
}

TEST(ResultsRules, ExperienceByPlace) {
    // Over the places listed this is 28 minus twice the place: first gets 26, eighth 12. Zero and
    // negative places earn nothing.
    const std::pair<int, int> cases[] = {{1, 26}, {2, 24}, {5, 18}, {8, 12}, {0, 0}, {-3, 0}};
    for (const auto& [place, xp] : cases) {
        SCOPED_TRACE(place);
        EXPECT_EQ(ResultsRules::xp_for(place), xp);
    }
}

TEST(ResultsRules, NextLevelBeginsAtTheTableValue) {
    EXPECT_EQ(ResultsRules::next_level_xp(1), 50);
    EXPECT_EQ(ResultsRules::next_level_xp(2), 130);
    EXPECT_EQ(ResultsRules::next_level_xp(9), 1700);
    // Level 10 has no successor and level 0 does not exist, so both return no value; callers must
    // check before using it.
    EXPECT_FALSE(ResultsRules::next_level_xp(10).has_value());
    EXPECT_FALSE(ResultsRules::next_level_xp(0).has_value());
}
