/*
 * Drives a gum patch in a small level and watches the sticky time it writes into a racer: set
 * while the racer touches it, left to run down afterwards, and untouched once the gum is a client.
 */
#include "hazards/gum.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/physics/area.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

TEST(Gum, SticksWhileOnItAndFor012sAfterLeaving) {
    Level level;
    Gum* gum = level.add<Gum>();
    gum->setup({3.0f, 3.0f});
    Racer* r = level.racer({0.0f, 0.0f, 0.0f});
    level.step(5);
    EXPECT_GT(r->sticky, 0.0f);
    r->respawn_at({10.0f, 0.0f, 0.0f});
    // Written by hand so the countdown starts from a known value: six steps at 60 Hz use 0.1 s and
    // leave about 0.02 s, which two more steps bring to zero.
    r->sticky = 0.12f;
    level.step(6);
    EXPECT_GT(r->sticky, 0.0f) << "still sticky 0.1 s after leaving";
    level.step(2);
    EXPECT_FLOAT_EQ(r->sticky, 0.0f);
}

TEST(Gum, SetsTheStickyTimeEveryStep) {
    Level level;
    Gum* gum = level.add<Gum>();
    gum->setup({3.0f, 3.0f});
    Racer* r = level.racer({1.0f, 0.0f, -1.0f});
    r->set_physics_processing(false);
    level.step();
    EXPECT_FLOAT_EQ(r->sticky, 0.12f);
    r->sticky = 0.0f;
    gum->net_client();
    level.step();
    EXPECT_FLOAT_EQ(r->sticky, 0.0f) << "a client's gum does nothing";
}

TEST(Gum, BlobsTakeSixBuildDrawsFromTheGlobalGenerator) {
    Level level;
    level.stage.rng.set_seed(77);
    Gum* gum = level.add<Gum>();
    gum->setup({3.0f, 3.0f});
    Random expected(77);
    for (int i = 0; i < 6; ++i) (void)expected.randf();
    EXPECT_EQ(level.stage.rng.state(), expected.state());
    EXPECT_FLOAT_EQ(gum->net_get(), 0.0f);
}

}  // namespace
