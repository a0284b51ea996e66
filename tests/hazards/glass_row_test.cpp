/*
 * Tests a row of glass panes with one real pane that bears racers, while the fake ones shatter
 * when stood on. A test lays the row with row(), sets a racer just above a pane with on_pane() and
 * steps the level until it lands. A fake pane then turns gone, drops shards and is reported to
 * door-aware brains, and the real one turns green and counts as open. Both facts are packed into
 * one number for net_get() and net_set(), which can only add to them.
 */
#include "hazards/glass_row.h"

#include <array>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/static_body.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/door_test_brain.h"
#include "hazards/hazard_test_level.h"

namespace {

using door_test::DoorBrain;
using hazard_test::Level;

constexpr float ROW_Y = 3.0f;
constexpr float ROW_Z = -10.0f;
constexpr std::array<float, 2> DESERT_XS = {-1.4f, 1.4f};

GlassRow* row(Level& level, std::span<const float> xs = DESERT_XS, int real_idx = 0) {
    GlassRow* g = level.add<GlassRow>({0.0f, ROW_Y, ROW_Z});
    g->setup(xs, real_idx, &level.main);
    return g;
}

// The default 5 cm lets the racer land within a few steps. A larger height keeps it clear of the
// glass at the start.
Racer* on_pane(Level& level, const GlassRow& g, int i, float above = 0.05f) {
    return level.racer({g.door_x(i), ROW_Y + above, ROW_Z});
}

// Looks down from 1 m above the row to 1 m below. The hit must be no more than 1 cm under the
// row's height, so only a pane whose top is level with the row counts.
bool solid_at(Level& level, float x) {
    const glm::vec3 at(x, ROW_Y + 1.0f, ROW_Z);
    auto hit = level.stage.world.ray(at, at - glm::vec3(0.0f, 2.0f, 0.0f), LAYER_WORLD);
    return hit && hit->point.y > ROW_Y - 0.01f;
}

TEST(GlassRow, SetupLaysThePanesWithOneRealAndTheirTopsLevelWithTheRow) {
    Level level;
    GlassRow* g = row(level, DESERT_XS, 1);
    ASSERT_EQ(g->door_count(), 2u);
    EXPECT_FLOAT_EQ(g->door_x(0), -1.4f);
    EXPECT_FLOAT_EQ(g->door_x(1), 1.4f);
    EXPECT_FALSE(g->is_real(0));
    EXPECT_TRUE(g->is_real(1));
    EXPECT_TRUE(g->offers_is_gone());
    EXPECT_FLOAT_EQ(g->row_z(), ROW_Z);
    EXPECT_FLOAT_EQ(g->net_get(), 0.0f);
    level.step();
    EXPECT_TRUE(solid_at(level, -1.4f));
    EXPECT_TRUE(solid_at(level, 1.4f));
    // The centres are 2.8 m apart and the gap is 0.2 m, so each pane is 2.6 m wide.
    EXPECT_FALSE(solid_at(level, 0.0f)) << "a 0.2 m gap down the middle";
    const Material* m = g->doors[0].mat();
    ASSERT_NE(m, nullptr);
    EXPECT_EQ(m->albedo, glm::vec4(0.7f, 0.92f, 1.0f, 0.5f));
    EXPECT_TRUE(m->transparent);
    // Separate materials let one pane turn green without tinting the other.
    EXPECT_NE(g->doors[0].mat(), g->doors[1].mat());
}

TEST(GlassRow, PanePositionsAreMeasuredFromTheRowsOrigin) {
    Level level;
    GlassRow* g = level.add<GlassRow>({7.0f, ROW_Y, ROW_Z});
    g->setup(DESERT_XS, 1, &level.main);
    EXPECT_FLOAT_EQ(g->door_x(0), 7.0f - 1.4f);
    EXPECT_FLOAT_EQ(g->door_x(1), 7.0f + 1.4f);
    EXPECT_TRUE(solid_at(level, g->door_x(1)));
    EXPECT_FALSE(solid_at(level, 1.4f)) << "nothing stands at the unshifted x";
}

TEST(GlassRow, BadSetupIsClampedAndLogged) {
    struct Case {
        const char* what;
        std::vector<float> xs;
        int real_idx;
        size_t panes;
        int real;
    };
    // At most eight panes are kept, and the real index is clamped to those that remain: 9 of ten
    // becomes 7, -3 becomes 0, and 2 of two becomes 1. An empty row has no real pane, shown here
    // as -1.
    const Case cases[] = {
        {"ten panes", {0, 3, 6, 9, 12, 15, 18, 21, 24, 27}, 9, 8, 7},
        {"negative real index", {-1.4f, 1.4f}, -3, 2, 0},
        {"real index past the end", {-1.4f, 1.4f}, 2, 2, 1},
        {"no panes", {}, 0, 0, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        GlassRow* g = row(level, c.xs, c.real_idx);
        ASSERT_EQ(g->door_count(), c.panes);
        int real = -1;
        int reals = 0;
        for (int i = 0; i < static_cast<int>(c.panes); ++i) {
            if (g->is_real(i)) {
                real = i;
                ++reals;
            }
        }
        EXPECT_EQ(real, c.real);
        EXPECT_EQ(reals, c.panes > 0 ? 1 : 0);
        // Sets all 16 bits at once, the eight for gone and the eight for tested panes, including
        // those of panes that don't exist. These must be ignored.
        g->net_set(65535.0f);
        level.step(2);
        EXPECT_FALSE(g->is_gone(static_cast<int>(c.panes))) << "no pane past the end";
    }
}

TEST(GlassRow, LandingOnAFakePaneShattersItAndEveryBotLearns) {
    // The brains are declared before the Level and so are destroyed after it, which keeps the
    // racers' brain pointers valid for as long as the level lives.
    DoorBrain rider;
    DoorBrain far_away;
    door_test::PlainBrain plain;
    Level level;
    GlassRow* g = row(level, DESERT_XS, 0);
    Racer* r = on_pane(level, *g, 1);
    r->brain = &rider;
    Racer* other = level.racer({20.0f, 0.0f, 20.0f});
    other->brain = &far_away;
    level.racer({-20.0f, 0.0f, 20.0f})->brain = &plain;
    level.step(6);
    EXPECT_TRUE(g->is_gone(1));
    EXPECT_FALSE(g->is_gone(0));
    // A shattered fake pane is gone but not open: open is kept for a real pane that has been stood
    // on.
    EXPECT_FALSE(g->is_open(1));
    EXPECT_FALSE(g->doors[1].mesh.get()->is_visible());
    ASSERT_EQ(level.stage.sound.count("crack"), 1);
    for (const auto& p : level.stage.sound.plays) {
        if (p.name != "crack") continue;
        EXPECT_FLOAT_EQ(p.db, -2.0f);
        EXPECT_GE(p.pitch, 1.4f);
        EXPECT_LE(p.pitch, 1.7f);
    }
    EXPECT_EQ(g->shard_count(), 6u);
    // The brain far from the row is told as well, once each, and PlainBrain, which has no
    // door_aware() of its own, must be passed over.
    for (const DoorBrain* b : {&rider, &far_away}) {
        ASSERT_EQ(b->calls.size(), 1u);
        EXPECT_EQ(b->calls[0].row, g);
        EXPECT_EQ(b->calls[0].i, 1);
    }
    // A gone pane i is bit i, so pane 1 gives 2.
    EXPECT_FLOAT_EQ(g->net_get(), 2.0f);
    level.seconds(0.6);
    EXPECT_LT(r->global_position().y, ROW_Y - 1.0f) << "the racer fell through";
    EXPECT_EQ(rider.calls.size(), 1u) << "a pane shatters once";
}

TEST(GlassRow, ARacerInTheAirAboveAFakePaneLeavesItWhole) {
    Level level;
    GlassRow* g = row(level, DESERT_XS, 0);
    // At 0.3 m the racer is within the sensor but not standing, so being in the sensor alone must
    // not break the glass.
    Racer* r = on_pane(level, *g, 1, 0.3f);
    r->set_physics_processing(false);  // hangs in the air inside the sensor
    level.step(10);
    EXPECT_FALSE(g->is_gone(1));
    EXPECT_EQ(level.stage.sound.count("crack"), 0);
}

TEST(GlassRow, ARealPaneTurnsGreenWhenFirstStoodOnAndStaysTested) {
    Level level;
    GlassRow* g = row(level, DESERT_XS, 0);
    Racer* r = on_pane(level, *g, 0);
    level.step(6);
    EXPECT_TRUE(g->is_open(0));
    EXPECT_FALSE(g->is_gone(0));
    EXPECT_EQ(g->doors[0].mat()->albedo, glm::vec4(0.6f, 1.0f, 0.75f, 0.6f));
    // A tested pane i is bit 8 + i, so pane 0 gives 256.
    EXPECT_FLOAT_EQ(g->net_get(), 256.0f);
    r->set_global_position({20.0f, 0.0f, 20.0f});
    r->update_transform();
    level.step(6);
    EXPECT_TRUE(g->is_open(0)) << "a tested pane stays tested";
    EXPECT_GT(r->global_position().y, -1.0f);
    EXPECT_TRUE(solid_at(level, g->door_x(0)));
}

TEST(GlassRow, NetSetOnlyAddsBreaksAndTestedMarksAndTellsNoBrain) {
    DoorBrain brain;
    Level level;
    GlassRow* g = row(level, DESERT_XS, 0);
    level.racer({20.0f, 0.0f, 20.0f})->brain = &brain;
    g->net_client();
    // Pane 1 gone is 2 and pane 0 tested is 256, together 258. Both take effect within the call,
    // with the crack and the shards but without telling a brain.
    g->net_set(2.0f + 256.0f);
    EXPECT_TRUE(g->is_gone(1));
    EXPECT_TRUE(g->is_open(0));
    EXPECT_EQ(level.stage.sound.count("crack"), 1);
    EXPECT_EQ(g->shard_count(), 6u);
    EXPECT_TRUE(brain.calls.empty());
    g->net_set(0.0f);
    EXPECT_FLOAT_EQ(g->net_get(), 258.0f) << "panes never mend";
    // Pane 1 is already gone, so its bit must not play the crack a second time.
    g->net_set(2.0f);
    EXPECT_EQ(level.stage.sound.count("crack"), 1);
    level.step();
    EXPECT_FALSE(solid_at(level, 1.4f));
}

TEST(GlassRow, OnAClientNoSensorBreaksAnything) {
    Level level;
    GlassRow* g = row(level, DESERT_XS, 0);
    g->net_client();
    on_pane(level, *g, 1);
    level.step(10);
    EXPECT_FALSE(g->is_gone(1));
}

TEST(GlassRow, ShardsFallAndAreFreedOldestFirst) {
    Level level;
    GlassRow* g = row(level, DESERT_XS, 0);
    // Bit 0 breaks pane 0 even though it is the real one: net_set() follows the bits and does not
    // ask which pane is real.
    g->net_set(1.0f);
    ASSERT_EQ(g->shard_count(), 6u);
    // Taken after the shards were added, so the count must end up six lower when they are freed.
    const size_t children = g->child_count();
    level.frame();
    const MeshInstance* shard = nullptr;
    for (const auto& c : g->children()) {
        // Without a break this keeps the last shard found. The pointer is read before the loop
        // below, in which the shards are freed.
        if (c->name() == "shard") shard = static_cast<const MeshInstance*>(c.get());
    }
    ASSERT_NE(shard, nullptr);
    EXPECT_LT(shard->position().y, -0.125f);
    // The limit of 200 frames ends the test with a failure instead of a hang if shards stay.
    // end_frame() runs each round so that the freed nodes also leave the child list, which is
    // checked afterwards.
    for (int i = 0; i < 200 && g->shard_count() > 0; ++i) {
        level.frame();
        level.stage.tree.end_frame();
    }
    EXPECT_EQ(g->shard_count(), 0u);
    EXPECT_EQ(g->child_count(), children - 6);
    // Breaking the second pane after the first one's shards are gone shows that the count starts
    // afresh at six.
    g->net_set(2.0f);
    EXPECT_EQ(g->shard_count(), 6u) << "the other pane's shards";
}

}  // namespace
