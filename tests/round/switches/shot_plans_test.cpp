/*
 * Checks the table of planned screenshots against the level table, and the rules that decide when
 * a shot is taken. A level's rows become a plan through plan_for, which takes the client flag, the
 * round and optionally the finish line, and fires then tests one planned shot against a racer's
 * position and the time. Racers run towards negative z, so a shot tied to a place is due once z
 * drops below its threshold. The first tests hold for the whole table, while the later ones pin
 * down chosen levels and limits.
 */
#include "round/switches/shot_plans.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "round/show/level_table.h"

namespace {

struct Expected {
    ShotKind kind;
    double threshold;
    const char* name;
};

// The sizes are compared with an ASSERT because the loop below indexes rows by the position in
// want and would otherwise read past the end.
void expect_rows(std::string_view id, std::initializer_list<Expected> want) {
    SCOPED_TRACE(std::string(id));
    const auto rows = ShotPlans::rows(id);
    ASSERT_EQ(rows.size(), want.size());
    size_t i = 0;
    for (const Expected& e : want) {
        SCOPED_TRACE(e.name);
        EXPECT_EQ(rows[i].kind, e.kind);
        EXPECT_DOUBLE_EQ(rows[i].threshold, e.threshold);
        EXPECT_EQ(rows[i].name, e.name);
        ++i;
    }
}

}  // namespace

TEST(ShotPlans, EveryLevelOfTheTableHasTwoToSevenShots) {
    for (const LevelRow& row : LEVEL_TABLE) {
        SCOPED_TRACE(std::string(row.id));
        const size_t n = ShotPlans::rows(row.id).size();
        EXPECT_GE(n, 2u);
        EXPECT_LE(n, 7u);
    }
}

TEST(ShotPlans, PlansCoverExactlyTheFortyTwoLevelIds) {
    const auto ids = ShotPlans::level_ids();
    std::set<std::string_view> plan_ids(ids.begin(), ids.end());
    // A set drops duplicates, so a smaller set means that an id is listed twice.
    EXPECT_EQ(plan_ids.size(), ids.size()) << "an id has two plans";
    std::set<std::string_view> table_ids;
    for (const LevelRow& row : LEVEL_TABLE) table_ids.insert(row.id);
    EXPECT_EQ(plan_ids, table_ids);
    EXPECT_EQ(ids.size(), 42u);
}

// Shots are files in one folder: two levels sharing a name would overwrite each other.
TEST(ShotPlans, ShotNamesAreUniqueAndSafeAsFileNames) {
    std::set<std::string_view> seen;
    for (std::string_view id : ShotPlans::level_ids()) {
        for (const ShotRow& r : ShotPlans::rows(id)) {
            SCOPED_TRACE(std::string(r.name));
            // insert reports false for a name already seen, and seen is shared by all levels, so
            // clashes between two levels are caught too.
            EXPECT_TRUE(seen.insert(r.name).second);
            EXPECT_FALSE(r.name.empty());
            // Slashes would lead into another folder, and a dot or space would blur the name and
            // its extension.
            EXPECT_EQ(r.name.find_first_of("/\\. "), std::string_view::npos);
        }
    }
}

TEST(ShotPlans, CoursesShootPlacesAndArenasShootMoments) {
    for (const LevelRow& row : LEVEL_TABLE) {
        SCOPED_TRACE(std::string(row.id));
        bool any_z = false;
        for (const ShotRow& r : ShotPlans::rows(row.id)) {
            any_z = any_z || r.kind == ShotKind::Z;
            if (r.kind == ShotKind::Z) {
                // Courses run towards negative z, so a positive place would lie behind the start
                // and be passed at once.
                EXPECT_LT(r.threshold, 0.0);
            } else if (r.kind == ShotKind::FINISH) {
                // A place on a course, before its finish line.
                EXPECT_EQ(row.pool, LevelPool::COURSE);
                EXPECT_GE(r.threshold, 0.0);
            } else {
                // A time of zero is ruled out, so a timed shot never falls on the very start.
                EXPECT_GT(r.threshold, 0.0);
            }
        }
        // A course needs at least one shot by place but may mix in timed ones, as "maze" does.
        // Other pools must have none by place.
        EXPECT_EQ(any_z, row.pool == LevelPool::COURSE);
    }
}

TEST(ShotPlans, TellingRowsStandAsGiven) {
    constexpr ShotKind Z = ShotKind::Z;
    constexpr ShotKind T = ShotKind::T;
    // The places are listed in the order a racer passes them, from -140 down to -370.
    expect_rows("race", {{Z, -140, "dale"},
                         {Z, -176, "pendule"},
                         {Z, -235, "bare2"},
                         {Z, -280, "insule2"},
                         {Z, -320, "dale2"},
                         {Z, -345, "usi2"},
                         {Z, -370, "pendule2"}});
    expect_rows("maze", {{T, 0.5, "labirint_start"},
                         {T, 6.0, "labirint_a"},
                         {Z, -58, "labirint_culoar"},
                         {Z, -85, "labirint2"},
                         {Z, -112, "labirint_iesire"}});
    expect_rows("bear", {{T, 1.0, "urs_banner"},
                         {T, 2.0, "urs_start"},
                         {Z, -30, "urs_baloti"},
                         {Z, -70, "urs_parau"},
                         {Z, -125, "urs_aproape"}});
    expect_rows("survival", {{T, 3.0, "insula_start"}, {T, 22.0, "insula_bare"}, {T, 34.0, "insula_mica"}});
    expect_rows("final", {{T, 2.0, "jeleu_start"}, {T, 14.0, "jeleu_mijloc"}});
}

// The shifting maze is 14 m shorter than its finish line's z in every world: its exit shot,
// 4 m out of the maze on the ramp, stands 10 m before the line wherever the world puts it.
TEST(ShotPlans, TheShiftingMazesExitShotStandsBeforeItsFinishLineInEveryWorld) {
    // The finish differs between worlds. For -64 the exit shot must stand at -64 + 10 = -54, while
    // the shot before it stays at -40 throughout.
    constexpr float FINISH[] = {-64.0f, -62.8f, -63.6f, -65.5f, -61.0f, -60.4f, -65.4f};
    for (float finish : FINISH) {
        SCOPED_TRACE(finish);
        const auto plan = ShotPlans::plan_for("shiftmaze", false, 1, finish);
        ASSERT_EQ(plan.size(), 4u);
        EXPECT_EQ(plan[2].name, "fermecat_mijloc");
        EXPECT_EQ(plan[2].kind, ShotKind::Z);
        EXPECT_DOUBLE_EQ(plan[2].threshold, -40.0);
        EXPECT_EQ(plan[3].name, "fermecat_iesire");
        EXPECT_EQ(plan[3].kind, ShotKind::Z);
        // The finish is a float and the threshold a double, so the sum is compared with a small
        // tolerance.
        EXPECT_NEAR(plan[3].threshold, finish + 10.0, 1e-4);
        // Fired by a racer climbing out of the maze, long before the end of the finish platform.
        EXPECT_TRUE(ShotPlans::fires(plan[3], finish + 9.5f, true, 0.0));
        // With a finish at -64 this is z = -50, still short of -54, so the shot has to wait.
        EXPECT_FALSE(ShotPlans::fires(plan[3], finish + 14.0f, true, 0.0));
    }
}

TEST(ShotPlans, AShotPlacedByTheFinishIsLeftOutWithoutAFinishLine) {
    // No finish is passed here, so the fourth row has nothing to be measured from and is dropped,
    // leaving three.
    const auto plan = ShotPlans::plan_for("shiftmaze", false, 1);
    ASSERT_EQ(plan.size(), 3u);
    EXPECT_EQ(plan.back().name, "fermecat_mijloc");
}

TEST(ShotPlans, UnknownLevelHasNoPlan) {
    EXPECT_TRUE(ShotPlans::rows("nope").empty());
    EXPECT_TRUE(ShotPlans::plan_for("nope", false, 1).empty());
}

TEST(ShotPlans, ClientReplacesThePlanByTwoTimedShotsOfTheRound) {
    // The level's own rows, seven for "race", are not used on a client. The round number goes into
    // the names, so shots from different rounds do not overwrite each other.
    const auto plan = ShotPlans::plan_for("race", true, 3);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].kind, ShotKind::T);
    EXPECT_DOUBLE_EQ(plan[0].threshold, 2.0);
    EXPECT_EQ(plan[0].name, "client_r3_a");
    EXPECT_EQ(plan[1].kind, ShotKind::T);
    EXPECT_DOUBLE_EQ(plan[1].threshold, 9.0);
    EXPECT_EQ(plan[1].name, "client_r3_b");
}

TEST(ShotPlans, HostPlanCopiesTheLevelRows) {
    const auto plan = ShotPlans::plan_for("final", false, 3);
    ASSERT_EQ(plan.size(), 2u);
    EXPECT_EQ(plan[0].name, "jeleu_start");
    EXPECT_EQ(plan[1].name, "jeleu_mijloc");
}

TEST(ShotPlans, FiringRules) {
    // Both thresholds can be represented exactly, so the cases that sit right on the limit test
    // the comparison and not rounding.
    const PlannedShot z{ShotKind::Z, -50.0, "z"};
    const PlannedShot t{ShotKind::T, 6.0, "t"};
    struct Case {
        const char* what;
        const PlannedShot* shot;
        float z;
        bool has_racer;
        double time;
        bool fires;
    };
    // Both limits are strict: z = -50 does not fire but -50.5 does, and 6.0 seconds does not but
    // 6.01 does. A shot by place ignores the time and needs a racer, while a timed one fires
    // without any.
    const Case cases[] = {
        {"z before the place", &z, -49.0f, true, 100.0, false},
        {"z exactly at the place", &z, -50.0f, true, 100.0, false},
        {"z past the place", &z, -50.5f, true, 0.0, true},
        {"z without a racer", &z, -80.0f, false, 100.0, false},
        {"t before the time", &t, 0.0f, true, 5.9, false},
        {"t exactly at the time", &t, 0.0f, true, 6.0, false},
        {"t after the time", &t, 0.0f, false, 6.01, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ShotPlans::fires(*c.shot, c.z, c.has_racer, c.time), c.fires);
    }
}
