/*
 * Checks that level_mode_name and level_mode_from undo each other for the listed modes.
 */
#include "round/level/level_mode.h"

#include <gtest/gtest.h>

#include <string>

TEST(LevelMode, NamesReadBackToTheirModes) {
    const std::pair<LevelMode, const char*> cases[] = {
        {LevelMode::RACE, "race"},
        {LevelMode::SURVIVAL, "survival"},
        {LevelMode::FINAL, "final"},
    };
    for (const auto& [mode, name] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(level_mode_name(mode), name);
        EXPECT_EQ(level_mode_from(name), mode);
    }
}

// The match is exact: a capital letter or a trailing space is enough to be refused.
TEST(LevelMode, UnknownNamesAreRefused) {
    for (const char* name : {"", "arena", "Race", "race ", "show"}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        EXPECT_FALSE(level_mode_from(name).has_value());
    }
}
