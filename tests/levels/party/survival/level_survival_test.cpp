/*
 * Checks the island as built, before a round steps it: settings, spawn circle, ring of falling
 * tiles, the two bars, safe radius and status text. Each test works on a fresh Built and probes
 * the floor with ground queries. Later moments are reached by writing the clock through
 * net_level_set, which alone is enough to change the safe radius, the shrunk flag and the text.
 * The last test holds equal seeds to equal network state and random draws, whatever the decor
 * setting.
 */
#include "levels/party/survival/level_survival.h"

#include <cmath>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"
#include "engine/physics/area.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "hazards/falling_tile.h"
#include "hazards/sweeper.h"
#include "levels/built_level.h"
#include "levels/party/arena_checks.h"
#include "levels/party/survival/survival_brain.h"

namespace {

constexpr float PI = 3.14159265f;

// The island built on its own: a collision world, the tree and the global generator.
struct Built : level_test::BuiltLevel<LevelSurvival> {
    explicit Built(uint64_t seed = 7, bool decor_off = false) : BuiltLevel({.seed = seed, .decor_off = decor_off, .ground_top = 20.0f}) {}
};

TEST(LevelSurvival, SetsTheArenaSettings) {
    Built b;
    const LevelSurvival& l = *b.level;
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 2, .round_time = 60.0, .kill_y = -8.0f,
                                    .title = "INSULA", .goal = "Rezista 60 s pe insula!",
                                    .cam_offset = glm::vec3(0.0f, 7.0f, 9.0f),
                                    .cam_look = glm::vec3(0.0f, 0.5f, -1.5f)});
    // The level's own network state is a single number, the clock; tiles and bars travel in
    // net_state.
    EXPECT_EQ(l.net_level().as_array()->size(), 1u);
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_EQ(l.checkpoints[0].trigger_z, 0.0f);
}

TEST(LevelSurvival, PlacesEightSpawnsOnACircleOfFourPointTwoMetres) {
    Built b;
    ASSERT_EQ(b.level->spawn_points.size(), 8u);
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(i);
        // Spawns are 45 degrees apart, turned by 0.2 rad. At 4.2 m they lie on the centre and not
        // on the ring, whose tiles begin at 6.5 m.
        const float bearing = 2.0f * PI * static_cast<float>(i) / 8.0f + 0.2f;
        const glm::vec3 s = b.level->spawn_points[static_cast<size_t>(i)];
        EXPECT_NEAR(s.x, std::sin(bearing) * 4.2f, 1e-4);
        EXPECT_EQ(s.y, 0.5f);
        EXPECT_NEAR(s.z, std::cos(bearing) * 4.2f, 1e-4);
        EXPECT_NEAR(*b.ground(s.x, s.z), 0.0f, 1e-3);
    }
}

TEST(LevelSurvival, LaysTwentyFourRingTilesFlushWithTheCentre) {
    Built b;
    ASSERT_EQ(b.level->ring.size(), 24u);
    for (int i = 0; i < 24; ++i) {
        SCOPED_TRACE(i);
        const FallingTile& t = *b.level->ring[static_cast<size_t>(i)].get();
        const float a = 2.0f * PI * static_cast<float>(i) / 24.0f;
        const glm::vec3 p = t.global_position();
        EXPECT_NEAR(p.x, std::sin(a) * 8.0f, 1e-4);
        // Tiles are 2.256 m wide but only about 2.09 m apart along the circle, so neighbours
        // overlap. Setting every other one 1 cm lower keeps the overlapping tops out of the same
        // plane.
        EXPECT_NEAR(p.y, i % 2 == 0 ? 0.0f : -0.01f, 1e-6);
        EXPECT_NEAR(p.z, std::cos(a) * 8.0f, 1e-4);
        EXPECT_NEAR(t.rotation().y, a, 1e-5);
        EXPECT_NEAR(t.size.x, 2.256f, 1e-3);
        EXPECT_EQ(t.size.y, 0.6f);
        EXPECT_EQ(t.size.z, 3.0f);
        EXPECT_EQ(t.shake_time, 2.5f);
        // A dropped tile stays gone. With no sensor either, standing on a tile does not set it
        // off; the level's clock does.
        EXPECT_FALSE(t.respawn);
        EXPECT_EQ(t.state, FallingTile::State::SOLID);
        EXPECT_FALSE(t.sensor.get());  // no step sensor
        // The index wraps, so tile 23 is compared with tile 0. Two alternating colours close the
        // circle only because 24 is even.
        EXPECT_NE(t.color, b.level->ring[static_cast<size_t>((i + 1) % 24)].get()->color);
    }
    struct Row {
        float radius;
        std::optional<float> top;
    };
    // A tile 3 m deep centred at 8 m covers 6.5 to 9.5 m. So 1 and 6 m test the centre, 7 and 9.3
    // m the ring, and 9.9 m lies past even a tile's corners, which reach about 9.57 m.
    const Row rows[] = {{1.0f, 0.0f}, {6.0f, 0.0f}, {7.0f, 0.0f}, {9.3f, 0.0f}, {9.9f, std::nullopt}};
    for (const Row& r : rows) {
        for (float bearing : {0.05f, 1.6f, 3.9f}) {
            SCOPED_TRACE(r.radius);
            const auto top = b.ground(std::sin(bearing) * r.radius, std::cos(bearing) * r.radius);
            ASSERT_EQ(top.has_value(), r.top.has_value());
            if (top) {
                // The tolerance is just wide enough for the odd tiles, which lie 1 cm lower.
                EXPECT_NEAR(*top, *r.top, 0.011f);
            }
        }
    }
}

TEST(LevelSurvival, BuildsTheLowBarTurningAndTheHighBarWaiting) {
    Built b;
    const Sweeper* low = b.level->low_bar.get();
    const Sweeper* high = b.level->high_bar.get();
    ASSERT_TRUE(low && high);
    struct Row {
        const Sweeper* bar;
        float speed, height, phase;
        bool post, shown;
    };
    // The high bar turns the other way, hence its negative speed, and starts a quarter turn round
    // from the low one. It has no post of its own, and it is hidden and not stepped until its time
    // comes.
    for (const Row& r : {Row{low, 1.0f, 0.6f, 0.0f, true, true}, Row{high, -0.8f, 1.7f, PI / 2.0f, false, false}}) {
        SCOPED_TRACE(r.height);
        EXPECT_EQ(r.bar->global_position(), glm::vec3(0.0f));
        EXPECT_EQ(r.bar->arm_len, 9.5f);
        EXPECT_FLOAT_EQ(r.bar->speed, r.speed);
        EXPECT_EQ(r.bar->height, r.height);
        EXPECT_NEAR(r.bar->angle(), r.phase, 1e-6);
        EXPECT_EQ(r.bar->with_post, r.post);
        EXPECT_EQ(r.bar->knock_force, 8.0f);
        EXPECT_EQ(r.bar->is_visible(), r.shown);
        EXPECT_EQ(r.bar->is_physics_processing(), r.shown);
    }
    // While the high bar waits it is left out of sweepers, so code walking that list meets only
    // the bar that turns.
    ASSERT_EQ(b.level->sweepers.size(), 1u);
    EXPECT_EQ(b.level->sweepers[0].get(), low);
    // The post stands in the middle of the centre.
    EXPECT_NEAR(*b.ground(0.0f, 0.0f), 1.0f, 0.01f);
}

TEST(LevelSurvival, SafeRadiusShrinksOnceTheRingIsDropped) {
    Built b;
    EXPECT_FLOAT_EQ(b.level->safe_radius(), 8.0f);
    b.level->net_level_set(Value(Value::Array{Value(27.5)}));
    // The radius shrinks at 27.5 s, when the tiles start to shake, so that bots leave the ring
    // before it falls. The shrunk flag follows at 30 s, after the 2.5 s of shaking.
    EXPECT_FLOAT_EQ(b.level->safe_radius(), 5.3f);
    EXPECT_FALSE(b.level->shrunk);
    b.level->net_level_set(Value(Value::Array{Value(30.0)}));
    EXPECT_TRUE(b.level->shrunk);
}

TEST(LevelSurvival, StatusTextWarnsAroundTheHighBarAndTheShrink) {
    struct Row {
        double t;
        const char* text;
    };
    // Rows sit on either side of each change. The high bar's warning runs from 13 s to 16.5 s
    // around its start at 15 s, and the shrink's from 26 s to 31 s around the drop at 30 s.
    const Row rows[] = {{0.0, ""},  {12.9, ""}, {13.0, "Atentie: bara de sus!"}, {16.4, "Atentie: bara de sus!"},
                        {16.5, ""}, {25.9, ""}, {26.0, "Insula se micsoreaza!"}, {30.9, "Insula se micsoreaza!"},
                        {31.0, ""}, {59.0, ""}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.t);
        Built b;
        b.level->net_level_set(Value(Value::Array{Value(r.t)}));
        EXPECT_EQ(b.level->status_text(), r.text);
    }
}

TEST(LevelSurvival, OneSeedBuildsTheSameNetworkNodesAndDrawsWithOrWithoutDecor) {
    Built a(99), b(99), c(99, true);
    a.level->collect_net_nodes();
    b.level->collect_net_nodes();
    c.level->collect_net_nodes();
    EXPECT_EQ(a.level->net_node_count(), 26u);  // 24 tiles and two bars
    EXPECT_EQ(a.level->net_state(), b.level->net_state());
    // A host and a client with different decor settings read the same array, so its layout and
    // values must not depend on decor.
    EXPECT_EQ(a.level->net_state(), c.level->net_state());
    EXPECT_EQ(a.tree.rng().state(), b.tree.rng().state());
    // An equal generator state proves that building the decor used up no shared random draws.
    EXPECT_EQ(a.tree.rng().state(), c.tree.rng().state());
}

}  // namespace
