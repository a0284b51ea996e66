#pragma once

// Layout checks that read alike on every course: a checkpoint against its row and the start grid.
// Header-only, since the test binary takes only *_test.cpp files.
#include <cstddef>
#include <optional>
#include <span>
#include <vector>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "round/level/checkpoint.h"

namespace course_test {

// The checkpoint's trigger exactly, its spawn to 0.1 mm.
inline void expect_checkpoint(const Checkpoint& c, float trigger, glm::vec3 spawn) {
    EXPECT_FLOAT_EQ(c.trigger_z, trigger);
    EXPECT_NEAR(c.spawn.x, spawn.x, 1e-4);
    EXPECT_NEAR(c.spawn.y, spawn.y, 1e-4);
    EXPECT_NEAR(c.spawn.z, spawn.z, 1e-4);
}

// A checkpoint as the course lays it: its trigger, its spawn, the floor's room to each side of the
// spawn (none: only under it) and the spawn's height above that floor.
struct CheckpointRow {
    float trigger;
    glm::vec3 spawn;
    float spread = 0.0f;
    float lift = 1.0f;
};

// The level's checkpoints are the rows, each spawn to 0.1 mm or `exact`, with floor its lift under
// each spawn (to `near`) across its spread; the floor is looked for from `from` metres up where
// something overhangs it.
template <class Built>
void expect_checkpoint_rows(const Built& b, std::span<const CheckpointRow> rows, std::optional<float> from = {},
                            bool exact = false, float near = 0.05f) {
    ASSERT_EQ(b.level->checkpoints.size(), rows.size());
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        const Checkpoint& c = b.level->checkpoints[i];
        expect_checkpoint(c, rows[i].trigger, rows[i].spawn);
        if (exact) {
            EXPECT_EQ(c.spawn, rows[i].spawn);
        }
        for (float x : {-rows[i].spread, 0.0f, rows[i].spread}) {
            const auto floor = from ? b.ground(x, c.spawn.z, *from) : b.ground(x, c.spawn.z);
            EXPECT_NEAR(floor.value_or(-99.0f), c.spawn.y - rows[i].lift, near) << x;
        }
    }
}

// A waypoint as the course lays it: its index, z, width and height.
struct WaypointRow {
    size_t i;
    float z, wide, y;
};

// The level lays `count` waypoints, each further down the course; those of the rows stand at their
// z and height with their width, and with `floor` the floor under each lies within it of that height.
template <class Built>
void expect_waypoint_rows(const Built& b, size_t count, std::span<const WaypointRow> rows,
                          std::optional<float> floor = {}) {
    const auto& w = b.level->waypoints;
    ASSERT_EQ(w.size(), count);
    for (const WaypointRow& r : rows) {
        SCOPED_TRACE(r.i);
        ASSERT_LT(r.i, w.size());
        EXPECT_NEAR(w[r.i].pos.z, r.z, 1e-4);
        EXPECT_FLOAT_EQ(w[r.i].w, r.wide);
        EXPECT_NEAR(w[r.i].pos.y, r.y, 1e-4);
        if (floor) {
            EXPECT_NEAR(b.ground(0.0f, r.z).value_or(-99.0f), r.y, *floor);
        }
    }
    for (size_t i = 1; i < w.size(); ++i) EXPECT_LT(w[i].pos.z, w[i - 1].pos.z) << i;
}

// A waypoint of a course of two like laps: its z (in the first lap), width, x and height.
struct LapPoint {
    float z, wide, x = 0.0f, y = 0.0f;
};

// The level's waypoints are exactly the rows, in order: each z to 0.1 mm, its width, and its x and
// height to `near_x` and `near_y` (none: as floats equal).
template <class Built>
void expect_waypoints(const Built& b, std::span<const LapPoint> rows, float near_x = 0.0f, float near_y = 0.0f) {
    const auto& w = b.level->waypoints;
    ASSERT_EQ(w.size(), rows.size());
    const auto expect_near = [](float got, float want, float near) {
        if (near > 0.0f) {
            EXPECT_NEAR(got, want, near);
        } else {
            EXPECT_FLOAT_EQ(got, want);
        }
    };
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(w[i].pos.z, rows[i].z, 1e-4);
        EXPECT_FLOAT_EQ(w[i].w, rows[i].wide);
        expect_near(w[i].pos.x, rows[i].x, near_x);
        expect_near(w[i].pos.y, rows[i].y, near_y);
    }
}

// The level's waypoints are exactly `start`, `lap` twice (the second `second_lap` further in z),
// then `finish`.
template <class Built>
void expect_two_lap_waypoints(const Built& b, LapPoint start, std::span<const LapPoint> lap, float second_lap,
                              std::span<const LapPoint> finish) {
    std::vector<LapPoint> rows = {start};
    for (float o : {0.0f, second_lap}) {
        for (LapPoint r : lap) {
            r.z += o;
            rows.push_back(r);
        }
    }
    rows.insert(rows.end(), finish.begin(), finish.end());
    expect_waypoints(b, rows);
}

// Eight start places in two rows of four: 3 m apart, the rows at z -1 and -3.5.
inline void expect_start_grid(const std::vector<glm::vec3>& spawns) {
    ASSERT_EQ(spawns.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 want{-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)};
        EXPECT_EQ(spawns[i], want);
    }
}

// The start grid, on the floor at height 0.
template <class Built>
void expect_start_grid_on_floor(const Built& b) {
    expect_start_grid(b.level->spawn_points);
    for (const glm::vec3& p : b.level->spawn_points) {
        EXPECT_NEAR(b.ground(p.x, p.z).value_or(-99.0f), 0.0f, 1e-3) << p.x << " " << p.z;
    }
}

}  // namespace course_test
