/*
 * Builds the final level and compares its layout with the expected numbers. Built makes the level
 * and its ground probe; the tests then read the tile grids, spawn points and lookups straight from
 * the level. A probe looks down from y = 20, above the top floor, unless the test gives a lower
 * start to reach the next floor. The last test builds three levels side by side to show that one
 * seed gives one network state and one random stream, with decor or without.
 */
#include "levels/party/final/level_final.h"

#include <cmath>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/physics/area.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/render/material.h"
#include "hazards/falling_tile.h"
#include "levels/built_level.h"
#include "levels/party/arena_checks.h"

namespace {

constexpr float PI = 3.14159265f;

struct Built : level_test::BuiltLevel<LevelFinal> {
    explicit Built(uint64_t seed = 7, bool decor_off = false) : BuiltLevel({.seed = seed, .decor_off = decor_off, .ground_top = 20.0f}) {}
};

TEST(LevelFinal, SetsTheFinalSettings) {
    Built b;
    const LevelFinal& l = *b.level;
    arena_test::expect_settings(l, {.mode = LevelMode::FINAL, .lives = 0, .round_time = 120.0, .kill_y = -6.0f,
                                    .title = "PODEAUA DE JELEU", .goal = "Ultimul ramas castiga!",
                                    .cam_offset = glm::vec3(0.0f, 7.5f, 8.5f),
                                    .cam_look = glm::vec3(0.0f, -0.5f, -1.0f)});
    EXPECT_EQ(l.status_text(), "");
    EXPECT_TRUE(l.net_level().as_array()->empty());
}

TEST(LevelFinal, LaysThreeFloorsOfThirtySixDisarmedJellyTilesInRowMajorOrder) {
    Built b;
    const float ys[] = {12.0f, 6.0f, 0.0f};
    const glm::vec4 shades[3][2] = {{{1.0f, 0.55f, 0.65f, 1.0f}, {0.95f, 0.45f, 0.55f, 1.0f}},
                                    {{0.55f, 0.8f, 1.0f, 1.0f}, {0.45f, 0.7f, 0.95f, 1.0f}},
                                    {{0.65f, 0.95f, 0.5f, 1.0f}, {0.55f, 0.85f, 0.4f, 1.0f}}};
    for (int li = 0; li < 3; ++li) {
        ASSERT_EQ(b.level->layers[static_cast<size_t>(li)].size(), 36u);
        for (int i = 0; i < 36; ++i) {
            SCOPED_TRACE(li * 100 + i);
            const int row = i / 6, col = i % 6;
            const FallingTile& t = *b.level->layers[static_cast<size_t>(li)][static_cast<size_t>(i)].get();
            // Exact equality works because every coordinate is a multiple of 0.25. Tile 29 is row
            // 4, column 5: x = -6.25 + 12.5 = 6.25 and z = -6.25 + 10 = 3.75.
            EXPECT_EQ(t.global_position(), glm::vec3(-6.25f + 2.5f * col, ys[li], -6.25f + 2.5f * row));
            EXPECT_EQ(t.size, glm::vec3(2.3f, 0.4f, 2.3f));
            // Neighbours along a row or column differ in shade: tile 29 has 4 + 5 = 9, which is
            // odd, so it takes the second one.
            EXPECT_EQ(t.color, shades[li][(row + col) % 2]);
            EXPECT_EQ(t.shake_time, 1.0f);
            // A fallen tile stays gone, and no tile is armed by the build itself; that waits for
            // the round to start.
            EXPECT_FALSE(t.respawn);
            EXPECT_FALSE(t.armed);
            EXPECT_TRUE(t.sensor.get());
            EXPECT_EQ(t.warn_color, glm::vec4(1.0f, 0.55f, 0.2f, 1.0f));
            ASSERT_TRUE(t.mat());
            EXPECT_EQ(t.mat()->roughness, 0.4f);
            EXPECT_EQ(t.mat()->specular, 0.4f);
            EXPECT_EQ(t.mat()->rim_amount, 0.18f);
        }
    }
    // The floors cover -7.4 to 7.4 m with 0.2 m gaps between tiles.
    EXPECT_NEAR(*b.ground(7.3f, -7.3f), 12.0f, 1e-3);
    EXPECT_FALSE(b.ground(7.6f, 0.0f).has_value());
    // Each start height lies under one floor, so the probe meets the next: 11 gives 6, 5 gives 0,
    // and -1 finds nothing.
    EXPECT_NEAR(*b.ground(-6.0f, -6.0f, 11.0f), 6.0f, 1e-3);
    EXPECT_NEAR(*b.ground(-6.0f, -6.0f, 5.0f), 0.0f, 1e-3);
    EXPECT_FALSE(b.ground(-6.0f, -6.0f, -1.0f).has_value());  // the ground far below is not solid
    // Columns 0 and 1 leave -5.1 to -4.9 open, and the three grids coincide, so x = -5 misses
    // every floor.
    EXPECT_FALSE(b.ground(-5.0f, -6.0f).has_value());          // a gap between two columns
}

TEST(LevelFinal, PlacesEightSpawnsHalfAMetreOverTheTopFloor) {
    Built b;
    ASSERT_EQ(b.level->spawn_points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // The 0.4 rad turn matters: without it spawn 0 would have x = 0, in the gap from -0.1 to
        // 0.1, with no floor below. With it spawn 0 is near (1.40, 3.32), over a tile.
        const float bearing = 2.0f * PI * static_cast<float>(i) / 8.0f + 0.4f;
        const glm::vec3 s = b.level->spawn_points[static_cast<size_t>(i)];
        EXPECT_NEAR(s.x, std::sin(bearing) * 3.6f, 1e-4);
        EXPECT_EQ(s.y, 12.5f);
        EXPECT_NEAR(s.z, std::cos(bearing) * 3.6f, 1e-4);
        EXPECT_NEAR(*b.ground(s.x, s.z), 12.0f, 1e-3);
    }
}

TEST(LevelFinal, LayerOfAndTileAtFindTheFloorAndItsTile) {
    Built b;
    struct Row {
        float y;
        int layer;
    };
    // The limits sit 1.5 m under a floor and belong to the lower one: 12 - 1.5 = 10.5 gives layer
    // 1, while 10.51 still gives 0. Heights beyond the stack are held to the first or last layer.
    for (const Row& r : {Row{20.0f, 0}, Row{10.51f, 0}, Row{10.5f, 1}, Row{4.51f, 1}, Row{4.5f, 2}, Row{-30.0f, 2}}) {
        SCOPED_TRACE(r.y);
        EXPECT_EQ(LevelFinal::layer_of({0.0f, r.y, 0.0f}), r.layer);
    }
    FallingTile* first = b.level->layers[1][0].get();
    // 1.2 m off centre is past the tile's half width of 1.15 m, yet the tile is still found, so a
    // racer over the edge of a gap keeps its tile. At 1.3 m the point x = -7.55 is off the grid
    // and gives null.
    EXPECT_EQ(b.level->tile_at({-6.25f + 1.2f, 6.5f, -6.25f}), first);
    EXPECT_EQ(b.level->tile_at({-6.25f, 6.5f, -6.25f - 1.2f}), first);
    EXPECT_EQ(b.level->tile_at({-6.25f - 1.3f, 6.5f, -6.25f}), nullptr);
    first->drop();
    EXPECT_EQ(b.level->tile_at({-6.25f, 6.5f, -6.25f}), first);  // shaking still counts
    first->net_set(2.0f);
    EXPECT_EQ(b.level->tile_at({-6.25f, 6.5f, -6.25f}), nullptr);
}

TEST(LevelFinal, OneSeedBuildsTheSameNetworkNodesAndDrawsWithOrWithoutDecor) {
    Built a(99), b(99), c(99, true);
    for (Built* x : {&a, &b, &c}) x->level->collect_net_nodes();
    EXPECT_EQ(a.level->net_node_count(), 108u);
    EXPECT_EQ(a.level->net_state(), b.level->net_state());
    EXPECT_EQ(a.level->net_state(), c.level->net_state());
    EXPECT_EQ(a.tree.rng().state(), b.tree.rng().state());
    // Decor must not advance the tree's stream: if it did, draws made after the build would differ
    // between levels with and without it.
    EXPECT_EQ(a.tree.rng().state(), c.tree.rng().state());
}

}  // namespace
