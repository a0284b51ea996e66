/*
 * Checks with fixed tables how command line switches turn into a start decision and into a plan of
 * menu pictures. Each row builds an Os from its arguments, passes it to decide_start or menu_shots
 * and compares all the fields that matter. Rows with several competing switches pin down which one
 * wins, so changing the order of the checks in the routing shows up here.
 */
#include "frontend/start_routing.h"

#include <gtest/gtest.h>

#include "engine/core/os.h"

TEST(StartRouting, FirstMatchingRowDecides) {
    struct Case {
        std::vector<std::string> args;
        StartRoute route;
        std::string level;
        int world;
        int category;
    };
    // --topshot and --dedicated work without --autotest; the other routes need it and otherwise
    // fall back to MENU. When --level= is repeated the last one wins, so race then maze gives
    // maze. A bad or out-of-range number, such as --variant=12, does not change the route and just
    // leaves the field at -1.
    const Case cases[] = {
        {{}, StartRoute::MENU, "", -1, -1},
        {{"--topshot", "--dedicated"}, StartRoute::TOPSHOT, "", -1, -1},
        {{"--dedicated"}, StartRoute::DEDICATED, "", -1, -1},
        {{"--autotest", "--host", "--cup"}, StartRoute::LOBBY, "", -1, -1},
        {{"--autotest", "--join=1.2.3.4"}, StartRoute::LOBBY, "", -1, -1},
        {{"--autotest", "--party", "--cup"}, StartRoute::CUP, "", -1, -1},
        {{"--autotest", "--party"}, StartRoute::PARTY, "", -1, -1},
        {{"--autotest", "--level=maze", "--variant=3"}, StartRoute::SINGLE, "maze", 3, -1},
        {{"--autotest", "--level=race", "--level=maze"}, StartRoute::SINGLE, "maze", -1, -1},
        {{"--autotest", "--level=race", "--variant=12"}, StartRoute::SINGLE, "race", -1, -1},
        {{"--autotest", "--level=race", "--variant=x"}, StartRoute::SINGLE, "race", -1, -1},
        {{"--autotest", "--showcat=2"}, StartRoute::SHOW, "", -1, 2},
        {{"--autotest", "--showcat=-4"}, StartRoute::SHOW, "", -1, -1},
        {{"--autotest"}, StartRoute::SHOW, "", -1, -1},
        {{"--level=race", "--cup"}, StartRoute::MENU, "", -1, -1},  // without autotest
        {{"--variant=3", "--autotest"}, StartRoute::SHOW, "", -1, -1},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        Os os(c.args, {});
        const StartDecision d = decide_start(os, os.has("--autotest"));
        EXPECT_EQ(d.route, c.route);
        EXPECT_EQ(d.level, c.level);
        EXPECT_EQ(d.world, c.world);
        EXPECT_EQ(d.category, c.category);
    }
}

// Each switch runs twice: with --autotest it opens the lobby, and alone it leaves the normal menu.
TEST(StartRouting, OnlineSwitchesOpenTheLobbyInTests) {
    for (const char* arg : {"--online-new", "--online-code=1234"}) {
        SCOPED_TRACE(arg);
        Os os({"--autotest", arg}, {});
        EXPECT_EQ(decide_start(os, true).route, StartRoute::LOBBY);
        Os plain({arg}, {});
        EXPECT_EQ(decide_start(plain, false).route, StartRoute::MENU);
    }
}

TEST(StartRouting, MenuShotsTakeThePicturesInTheirOrder) {
    struct Case {
        std::vector<std::string> args;
        std::string picture;
        std::vector<int> catopen;
    };
    // --levelsshot outranks the two other shot switches, which both give "meniu". The --catopen=
    // numbers keep their command line order, 11 before 2, and values that are not numbers are
    // dropped. Without a shot switch they are ignored, so --catopen=4 alone gives an empty plan.
    const Case cases[] = {
        {{}, "", {}},
        {{"--menushot"}, "meniu", {}},
        {{"--settingsshot"}, "meniu", {}},
        {{"--settingsshot", "--levelsshot"}, "niveluri", {}},
        {{"--menushot", "--levelsshot", "--catopen=11", "--catopen=2"}, "niveluri", {11, 2}},
        {{"--levelsshot", "--catopen=x", "--catopen=", "--catopen=3"}, "niveluri", {3}},
        {{"--catopen=4"}, "", {}},
    };
    for (const Case& c : cases) {
        std::string joined;
        for (const auto& a : c.args) joined += a + " ";
        SCOPED_TRACE(joined);
        const MenuShotPlan p = menu_shots(Os(c.args, {}));
        EXPECT_EQ(p.picture(), c.picture);
        EXPECT_EQ(p.catopen, c.catopen);
    }
}
