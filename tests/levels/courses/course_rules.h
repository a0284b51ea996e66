#pragma once

// The rules every course keeps, checked alike on each: where the finish counts and where a fall
// comes back. Header-only, since the test binary takes only *_test.cpp files.
#include <cstdint>
#include <functional>
#include <optional>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "levels/courses/course_race.h"
#include "round/racer/racer.h"

namespace course_test {

// An idle racer put `before` the finish line does not finish, one put `past` it does; with `low`,
// one past the line but below the raised finish does not either.
inline void expect_finishes_only_past_line(CourseRace& race, glm::vec3 before, glm::vec3 past,
                                           const std::optional<glm::vec3>& low) {
    race.to_running();
    Racer& r = race.idle(0);
    r.respawn_at(before);
    race.h.step();
    EXPECT_FALSE(r.finished);
    if (low) {
        Racer& under = race.idle(1);
        under.respawn_at(*low);
        race.h.step();
        EXPECT_FALSE(under.finished);
    }
    r.respawn_at(past);
    race.h.step();
    EXPECT_TRUE(r.finished);
}
inline void expect_finishes_only_past_line(CourseRace& race, glm::vec3 before, glm::vec3 past) {
    expect_finishes_only_past_line(race, before, past, std::nullopt);
}
inline void expect_finishes_only_past_line(CourseRace& race, glm::vec3 before, glm::vec3 past, glm::vec3 low) {
    expect_finishes_only_past_line(race, before, past, std::optional<glm::vec3>(low));
}

// Seeds 1 to 6: an idle racer past checkpoint `checkpoint` put below the course at `from` comes
// back within a metre of `spawn_z`, where `spot` checks it across; after its protection and half
// a second more it stands at `top` with no other fall.
template <class Race>
void expect_respawn_stays(int checkpoint, glm::vec3 from, float spawn_z, float top,
                          const std::function<void(glm::vec3)>& spot) {
    for (uint32_t seed = 1; seed <= 6; ++seed) {
        SCOPED_TRACE(testing::Message() << "checkpoint " << checkpoint << " seed " << seed);
        Race race(seed);
        race.to_running();
        Racer& r = race.idle(0);
        r.checkpoint_idx = checkpoint;
        r.respawn_at(from);
        race.h.step();
        const glm::vec3 at = r.global_position();
        EXPECT_NEAR(at.z, spawn_z, 1.0f + 1e-3f);
        spot(at);
        const int falls = r.falls;
        race.h.run_until([&] { return r.protect <= 0.0f; }, 120);
        race.h.run_until([] { return false; }, 30);
        EXPECT_NEAR(r.global_position().y, top, 0.1f);
        EXPECT_EQ(r.falls, falls);
    }
}

}  // namespace course_test
