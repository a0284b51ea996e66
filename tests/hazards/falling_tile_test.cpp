/*
 * Tests a tile that shakes when a racer steps on it, falls away, and then either returns or is
 * removed. A tile starts through its sensor while it is armed, through drop(), or through
 * net_set() on a client, and runs from SOLID over SHAKING to FALLEN on a timer. Most tests put a
 * racer just above the tile, step the level and compare the state. The later ones pin down when
 * the sensor lists racers, since arming a tile under a standing racer relies on that list.
 */
#include "hazards/falling_tile.h"

#include <gtest/gtest.h>

#include "engine/physics/area.h"

#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::Level;
using State = FallingTile::State;

constexpr float TOP = 3.0f;

// Without on_step the tile gets no sensor at all, and without respawn it ends as REMOVED instead
// of returning to SOLID.
FallingTile* raised_tile(Level& level, bool on_step = true, bool respawn = true) {
    FallingTile* t = level.add<FallingTile>({0.0f, TOP, 0.0f});
    t->setup({0.6f, 0.85f, 0.4f, 1.0f}, {2.9f, 0.4f, 2.9f}, on_step, respawn);
    return t;
}

// The ray runs from 1 m above to 1 m below the point, and the hit must be within 0.1 m of the
// tile's top, so ground further down is not taken for the tile.
bool solid_under(Level& level, glm::vec3 at) {
    auto hit = level.stage.world.ray(at + glm::vec3(0, 1, 0), at - glm::vec3(0, 1, 0), LAYER_WORLD);
    return hit && hit->point.y > TOP - 0.1f;
}

TEST(FallingTile, RacerLandingStartsItShakingThenItDropsTheRacerAndReturns) {
    Level level;
    FallingTile* tile = raised_tile(level);
    Racer* r = level.racer({0.0f, TOP + 0.05f, 0.0f}, true);
    level.step();
    EXPECT_EQ(tile->state, State::SHAKING);
    EXPECT_EQ(tile->mat()->albedo, tile->warn_color);
    ASSERT_EQ(level.stage.sound.count("crack"), 1);
    EXPECT_FLOAT_EQ(level.stage.sound.plays.back().db, -3.0f);
    EXPECT_GE(level.stage.sound.plays.back().pitch, 0.9f);
    EXPECT_LE(level.stage.sound.plays.back().pitch, 1.1f);
    // The tile shakes for 0.55 s: it still holds after one step and 0.5 s, and has fallen 0.1 s
    // later.
    level.seconds(0.5);
    EXPECT_EQ(tile->state, State::SHAKING);
    EXPECT_GT(r->global_position().y, TOP - 0.1f) << "holds while shaking";
    level.seconds(0.1);
    EXPECT_EQ(tile->state, State::FALLEN);
    level.step();
    EXPECT_FALSE(solid_under(level, {0.0f, TOP, 0.0f}));
    level.seconds(0.8);
    EXPECT_LT(r->global_position().y, TOP - 1.0f) << "the racer fell through";
    EXPECT_EQ(level.stage.sound.count("crack"), 1);
    // The tile has now been gone for about 3.4 s of its 3.5 s, so it is still FALLEN; the next 0.3
    // s carry it past the end.
    level.seconds(2.5);
    EXPECT_EQ(tile->state, State::FALLEN) << "gone for 3.5 s";
    level.seconds(0.3);
    EXPECT_EQ(tile->state, State::SOLID);
    EXPECT_EQ(tile->mat()->albedo, tile->color);
    // The mesh must return to its rest height, half the 0.4 m thickness below the node, which puts
    // the tile's top back at TOP.
    EXPECT_EQ(tile->mesh.get()->position(), glm::vec3(0.0f, -0.2f, 0.0f));
    level.step();
    EXPECT_TRUE(solid_under(level, {0.0f, TOP, 0.0f}));
}

TEST(FallingTile, WithoutRespawnItIsRemovedForGood) {
    Level level;
    FallingTile* tile = raised_tile(level, true, false);
    tile->drop();
    // Covers the shake and the whole time a returning tile would stay away, plus a little slack,
    // so REMOVED can't be confused with a tile that is merely still gone.
    level.seconds(0.55 + 3.5 + 0.1);
    EXPECT_EQ(tile->state, State::REMOVED);
    EXPECT_FALSE(tile->is_visible());
    EXPECT_FALSE(tile->is_stepping());
}

TEST(FallingTile, DisarmedTileIgnoresStepsButCanBeDropped) {
    Level level;
    FallingTile* tile = raised_tile(level);
    tile->armed = false;
    level.racer({0.0f, TOP + 0.05f, 0.0f});
    level.step(20);
    EXPECT_EQ(tile->state, State::SOLID);
    // drop() does not ask whether the tile is armed; that flag only governs the sensor.
    tile->drop();
    EXPECT_EQ(tile->state, State::SHAKING);
    EXPECT_FLOAT_EQ(tile->timer, tile->shake_time);
    tile->drop();
    EXPECT_FLOAT_EQ(tile->timer, tile->shake_time) << "drop on a shaking tile does nothing";
}

TEST(FallingTile, TileWithoutStepSensorOnlyFallsWhenDropped) {
    Level level;
    FallingTile* tile = raised_tile(level, false);
    EXPECT_TRUE(tile->sensor.is_empty());
    level.racer({0.0f, TOP + 0.05f, 0.0f});
    level.step(20);
    EXPECT_EQ(tile->state, State::SOLID);
}

TEST(FallingTile, NetSetOnlyMovesTheTileForward) {
    struct Case {
        State from;
        float v;
        State expected;
    };
    // The value is cut to a whole state: 1.7 counts as 1, and 3 goes no further than FALLEN. A
    // value behind the current state changes nothing, so a late snapshot can't bring a tile back.
    const Case cases[] = {
        {State::SOLID, 0.0f, State::SOLID},      {State::SOLID, 1.0f, State::SHAKING},
        {State::SOLID, 1.7f, State::SHAKING},    {State::SOLID, 2.0f, State::FALLEN},
        {State::SOLID, 3.0f, State::FALLEN},     {State::SHAKING, 0.0f, State::SHAKING},
        {State::SHAKING, 2.0f, State::FALLEN},   {State::FALLEN, 0.0f, State::FALLEN},
        {State::FALLEN, 1.0f, State::FALLEN},    {State::FALLEN, 3.0f, State::FALLEN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "from " << static_cast<int>(c.from) << " with " << c.v);
        Level level;
        FallingTile* tile = raised_tile(level);
        tile->net_client();
        // The start state is reached without stepping, so no timer can move the tile on: drop()
        // gives SHAKING, and net_set(2) takes it on to FALLEN.
        if (c.from != State::SOLID) tile->drop();
        if (c.from == State::FALLEN) tile->net_set(2.0f);
        ASSERT_EQ(tile->state, c.from);
        tile->net_set(c.v);
        EXPECT_EQ(tile->state, c.expected);
        EXPECT_FLOAT_EQ(tile->net_get(), static_cast<float>(c.expected));
    }
}

TEST(FallingTile, ClientThatMissedTheShakingJumpsStraightToFallen) {
    Level level;
    FallingTile* tile = raised_tile(level);
    tile->net_client();
    level.racer({0.0f, TOP + 0.05f, 0.0f});
    level.step(5);
    EXPECT_EQ(tile->state, State::SOLID) << "a client tile is never armed";
    tile->net_set(2.0f);
    EXPECT_EQ(tile->state, State::FALLEN);
    // Skipping the shake still starts the full time away, rather than carrying over a timer from a
    // state the client never saw.
    EXPECT_FLOAT_EQ(tile->timer, 3.5f);
    level.step();
    EXPECT_FALSE(solid_under(level, {0.0f, TOP, 0.0f}));
}

}  // namespace

// The sensor is asked at each refresh whether the tile reads it: only a solid tile does.
TEST(FallingTile, SensorListsRacersOnlyWhileTheTileIsSolid) {
    Level level;
    FallingTile* tile = raised_tile(level);
    level.racer({0.0f, TOP + 0.05f, 0.0f});
    level.step();
    ASSERT_EQ(tile->state, State::SHAKING);
    // The list that started the shake was filled while the tile was solid. This further step
    // refreshes it, and the tile no longer wants it.
    level.step();
    EXPECT_TRUE(tile->sensor.get()->overlapping_bodies().empty()) << "a shaking tile's sensor is not tested";
    // Made solid from outside while the racer still stands on it: the next step finds the racer.
    tile->state = State::SOLID;
    // One step has to do both: the sensor fills its list again, and the tile then reads it.
    level.step();
    EXPECT_EQ(tile->state, State::SHAKING);
}

TEST(FallingTile, ArmedTileDropsAtTheFirstStepAfterArming) {
    Level level;
    FallingTile* tile = raised_tile(level);
    tile->armed = false;
    level.racer({0.0f, TOP + 0.05f, 0.0f});
    // Disarming stops the tile from acting on the list but not the listing itself, which is why
    // one step is enough after arming.
    level.step(5);
    ASSERT_EQ(tile->state, State::SOLID);
    EXPECT_EQ(tile->sensor.get()->overlapping_bodies().size(), 1u) << "an unarmed tile's sensor still lists";
    tile->armed = true;
    level.step();
    EXPECT_EQ(tile->state, State::SHAKING);
}

// Racers are counted on and off the sensor: arming finds the one still on it, and none when all left.
TEST(FallingTile, ArmingDropsItOnlyWhileARacerIsStillOnIt) {
    struct Case {
        const char* what;
        int leave;  // racers of the two moved off before arming
        State after;
    };
    const Case cases[] = {{"one of two left", 1, State::SHAKING}, {"both left", 2, State::SOLID}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        FallingTile* tile = raised_tile(level);
        tile->armed = false;
        Racer* on[2] = {level.racer({-0.6f, TOP + 0.05f, 0.0f}), level.racer({0.6f, TOP + 0.05f, 0.0f})};
        level.step(5);
        ASSERT_EQ(tile->sensor.get()->overlapping_bodies().size(), 2u);
        // The racers go to x 20 and 23, apart from each other, so that they don't collide where
        // they arrive.
        for (int i = 0; i < c.leave; ++i) on[i]->set_global_position({20.0f + 3.0f * i, TOP, 0.0f});
        // The sensor must have dropped the racers that left before the tile is armed, or arming
        // would act on an outdated list.
        level.step(2);
        ASSERT_EQ(tile->sensor.get()->overlapping_bodies().size(), static_cast<size_t>(2 - c.leave));
        tile->armed = true;
        level.step();
        EXPECT_EQ(tile->state, c.after);
    }
}
