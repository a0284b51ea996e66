/*
 * Checks where the data folder is placed from the environment and which file names it accepts.
 */
#include "engine/files/data_dir.h"

#include <gtest/gtest.h>

#include "engine/core/os.h"

TEST(DataDir, FollowsXdgThenHome) {
    // XDG_DATA_HOME wins over HOME when both are set.
    EXPECT_EQ(DataDir::from_os(Os({}, {{"XDG_DATA_HOME", "/x/data"}, {"HOME", "/home/a"}})).root(), "/x/data/zibo");
    EXPECT_EQ(DataDir::from_os(Os({}, {{"HOME", "/home/a"}})).root(), "/home/a/.local/share/zibo");
    // A relative XDG_DATA_HOME is invalid by the XDG rules and ignored.
    EXPECT_EQ(DataDir::from_os(Os({}, {{"XDG_DATA_HOME", "rel"}, {"HOME", "/h"}})).root(), "/h/.local/share/zibo");
}

TEST(DataDir, RefusesNamesThatLeaveTheFolder) {
    DataDir d("/d");
    EXPECT_EQ(d.path("zibo_profil.cfg"), "/d/zibo_profil.cfg");
    // A refused name gives an empty path. The backslash is refused too, though Linux allows it in
    // names.
    for (const char* bad : {"", "..", "../x", "a/b", "a\\b", "."}) EXPECT_EQ(d.path(bad), "") << bad;
}
