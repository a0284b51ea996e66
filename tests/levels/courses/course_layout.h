#pragma once

// Layout checks that read alike on every course: a checkpoint against its row, the start grid,
// and one network for one seed. Header-only, since the test binary takes only *_test.cpp files.
#include <cstddef>
#include <typeinfo>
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

// Eight start places in two rows of four: 3 m apart, the rows at z -1 and -3.5.
inline void expect_start_grid(const std::vector<glm::vec3>& spawns) {
    ASSERT_EQ(spawns.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        const glm::vec3 want{-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)};
        EXPECT_EQ(spawns[i], want);
    }
}

// Two host builds from seed 3 give `nodes` network nodes of the same kinds and the same state,
// and a build without scenery the same count and the same draws after it.
template <class Built>
void expect_one_network_per_seed(size_t nodes) {
    Built a(3), c(3);
    ASSERT_EQ(a.level->net_node_count(), nodes);
    ASSERT_EQ(c.level->net_node_count(), nodes);
    for (size_t i = 0; i < nodes; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(typeid(*a.level->net_node(i)), typeid(*c.level->net_node(i)));
    }
    EXPECT_EQ(a.level->net_state(), c.level->net_state());
    Built bare(3, false, true);
    EXPECT_EQ(bare.level->net_node_count(), nodes);
    EXPECT_EQ(bare.tree.rng().randf(), a.tree.rng().randf());
}

}  // namespace course_test
