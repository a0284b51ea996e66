/*
 * Checks the conversion between show modes and their names in both directions, including the
 * refusal of unknown names.
 */
#include "round/show/show_mode.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShowMode, NamesReadBackToTheirModes) {
    const std::pair<ShowMode, const char*> cases[] = {
        {ShowMode::SHOW, "show"},
        {ShowMode::CUP, "cup"},
        {ShowMode::SINGLE, "single"},
    };
    for (const auto& [mode, name] : cases) {
        SCOPED_TRACE(name);
        EXPECT_EQ(show_mode_name(mode), name);
        EXPECT_EQ(show_mode_from(name), mode);
    }
}

TEST(ShowMode, UnknownNamesAreRefused) {
    // "party" is refused because a party runs in CUP mode, and "Cup" because case counts.
    for (const char* name : {"", "party", "Cup", "race"}) {
        SCOPED_TRACE(std::string("'") + name + "'");
        EXPECT_FALSE(show_mode_from(name).has_value());
    }
}
