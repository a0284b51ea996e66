// Whole rounds through the co-op workshop with eight co-op bots on the virtual clock, in every world.
#include <memory>

#include <gtest/gtest.h>

#include "levels/courses/course_race.h"
#include "levels/courses/team/level_team.h"

namespace {

class TeamRace : public ::testing::TestWithParam<int> {};

TEST_P(TeamRace, EightBotsReachTheResultsWithAtLeastHalfFinishingOnTheFinishFloor) {
    course_test::expect_half_of_eight_finish(LevelTeam::ID, [] { return make_level_team(); }, -184.0f, 9.0f,
                                             GetParam());
}

INSTANTIATE_TEST_SUITE_P(Worlds, TeamRace, ::testing::Range(0, 10));

}  // namespace
