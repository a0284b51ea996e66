// Whole rounds on the haunted-castle course with eight course bots on the virtual clock.
#include <memory>

#include <gtest/gtest.h>

#include "levels/courses/course_race.h"
#include "levels/courses/course_rules.h"
#include "levels/courses/halloween/level_halloween.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelHalloween::ID, [] { return std::make_unique<LevelHalloween>(); }, seed) {}
};

TEST(HalloweenRace, ARacerFinishesOnlyPastTheLineOnTheCastlePlatform) {
    Race race(3);
    course_test::expect_finishes_only_past_line(race, {0.0f, 14.0f, -239.0f}, {0.0f, 14.0f, -241.0f});
}

}  // namespace
