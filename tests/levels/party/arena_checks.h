#pragma once

// Checks that read alike on every arena: its settings against the row, the circle of spawn
// points, the floor under a few probes, two builds of one seed that lay the same, and a round's
// end by its rule. Header-only, since the test binary takes
// only *_test.cpp files.
#include <cmath>
#include <cstddef>
#include <optional>
#include <span>
#include <string>

#include <glm/glm.hpp>
#include <gtest/gtest.h>

#include "engine/core/node3d.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

namespace arena_test {

// The settings a level takes from its row; a field left out is not checked here.
struct Settings {
    std::optional<LevelMode> mode = std::nullopt;
    std::optional<int> lives = std::nullopt;
    std::optional<double> round_time = std::nullopt;
    std::optional<float> kill_y = std::nullopt;
    std::optional<std::string> title = std::nullopt;
    std::optional<std::string> goal = std::nullopt;
    std::optional<glm::vec3> cam_offset = std::nullopt;
    std::optional<glm::vec3> cam_look = std::nullopt;
};

inline void expect_settings(const LevelBase& l, const Settings& want) {
    if (want.mode) {
        EXPECT_EQ(l.mode, *want.mode);
    }
    if (want.lives) {
        EXPECT_EQ(l.lives, *want.lives);
    }
    if (want.round_time) {
        EXPECT_EQ(l.round_time, *want.round_time);
    }
    if (want.kill_y) {
        EXPECT_EQ(l.kill_y, *want.kill_y);
    }
    if (want.title) {
        EXPECT_EQ(l.title, *want.title);
    }
    if (want.goal) {
        EXPECT_EQ(l.goal, *want.goal);
    }
    if (want.cam_offset) {
        EXPECT_EQ(l.cam_offset, *want.cam_offset);
    }
    if (want.cam_look) {
        EXPECT_EQ(l.cam_look, *want.cam_look);
    }
}

// Where a test looks down: at (x, z), floor with its top there, or none.
struct FloorProbe {
    float x, z;
    std::optional<float> top;
};

// Each probe finds floor at its top, to a millimetre, or none; `ground` looks down at (x, z).
template <class Ground>
void expect_floor_probes(const Ground& ground, std::span<const FloorProbe> probes) {
    for (const FloorProbe& p : probes) {
        SCOPED_TRACE(testing::Message() << p.x << ", " << p.z);
        const std::optional<float> top = ground(p.x, p.z);
        ASSERT_EQ(top.has_value(), p.top.has_value());
        if (top) {
            EXPECT_NEAR(*top, *p.top, 1e-3);
        }
    }
}

// Eight spawn points 0.5 m up on a circle of `radius`, the first turned 0.3 rad from +z.
inline void expect_spawn_circle(const LevelBase& l, float radius) {
    ASSERT_EQ(l.spawn_points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const float b = 6.2831853f * static_cast<float>(i) / 8.0f + 0.3f;
        EXPECT_NEAR(l.spawn_points[i].x, std::sin(b) * radius, 1e-4f);
        EXPECT_FLOAT_EQ(l.spawn_points[i].y, 0.5f);
        EXPECT_NEAR(l.spawn_points[i].z, std::cos(b) * radius, 1e-4f);
    }
}

// Two builds of one seed: as many network nodes, and every child placed alike.
inline void expect_same_layout(const LevelBase& a, const LevelBase& b) {
    EXPECT_EQ(a.net_node_count(), b.net_node_count());
    ASSERT_EQ(a.child_count(), b.child_count());
    for (size_t i = 0; i < a.child_count(); ++i) {
        SCOPED_TRACE(i);
        const auto* na = dynamic_cast<const Node3D*>(a.child(i));
        const auto* nb = dynamic_cast<const Node3D*>(b.child(i));
        ASSERT_EQ(na == nullptr, nb == nullptr);
        if (na) {
            EXPECT_EQ(na->position(), nb->position());
        }
    }
}

// The round ended by its rule with someone standing: its clock of `round_time` ran out, or the
// field shrank to the show's qualifying places.
inline void expect_end_with_someone_standing(const Main& m, double round_time) {
    constexpr double STEP = 1.0 / 60.0;
    const int alive = m.alive_n();
    EXPECT_GE(alive, 1);
    EXPECT_TRUE(m.race_time() >= round_time - STEP || alive <= m.q()) << m.race_time() << " " << alive;
}

// The falls of the whole field so far.
inline int falls(const Main& m) {
    int n = 0;
    for (const Racer* r : m.racers()) n += r->falls;
    return n;
}

}  // namespace arena_test
