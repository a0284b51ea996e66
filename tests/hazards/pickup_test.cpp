/*
 * Checks a pickup that gives a random power to the first racer to reach it, then hides and
 * returns. The power hangs on one random draw, so each scene picks its generator to force the
 * power it wants; racers are then put in place, and one step lets the pickup be taken. The tests
 * read the effect on each racer, the message to the local player and whether the cube shows. A
 * client only shows and hides what net_set() tells it.
 */
#include "hazards/pickup.h"

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/physics/area.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::Level;
using Power = Pickup::Power;

// A generator whose first draw lands in [lo, hi).
Random first_draw_in(double lo, double hi) {
    // Tries seeds in turn until one fits, so the range must be one that some draw can land in; an
    // empty range would loop for ever.
    for (uint64_t seed = 1;; ++seed) {
        Random probe(seed);
        const double k = probe.randf();
        // Probing used up the first draw, so a fresh generator with the same seed is returned,
        // which will give k again.
        if (k >= lo && k < hi) return Random(seed);
    }
}

struct PickupScene {
    PickupScene(double lo, double hi) : draw(first_draw_in(lo, hi)) {
        HazardEnv env = level.env();
        // The pickup is made on the tree's root directly, because its environment must carry the
        // scene's own generator in place of the level's.
        env.rng = &draw;
        pickup = level.stage.tree.root().make_child<Pickup>(env);
        pickup->setup(&level.main);
    }
    Racer* held(glm::vec3 pos, bool player = false) {
        Racer* r = level.racer(pos, player);
        r->set_physics_processing(false);
        return r;
    }
    Level level;
    Random draw;
    Pickup* pickup = nullptr;
};

TEST(Pickup, DrawPicksThePowerByItsBounds) {
    struct Case {
        double k;
        Power expected;
    };
    // Each bound belongs to the power above it: 0.449 is still a snowflake, 0.45 already a fire
    // rocket.
    const Case cases[] = {{0.0, Power::SNOWFLAKE},   {0.449, Power::SNOWFLAKE}, {0.45, Power::FIRE_ROCKET},
                          {0.749, Power::FIRE_ROCKET}, {0.75, Power::TRICK},     {0.999, Power::TRICK}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.k);
        EXPECT_EQ(Pickup::power_for(c.k), c.expected);
    }
}

TEST(Pickup, SnowflakeFreezesOtherRacersInReach) {
    PickupScene s(0.0, 0.45);
    Racer* taker = s.held({0.0f, 0.0f, 0.0f}, true);
    Racer* near = s.held({5.0f, 0.0f, 0.0f});
    Racer* far = s.held({8.0f, 0.0f, 0.0f});
    Racer* out = s.held({3.0f, 0.0f, 0.0f});
    out->out = true;
    // This racer and the next bracket the reach between 6.93 m and 7.07 m. Measured on the ground
    // alone, this one would be at 5 m and would freeze.
    Racer* above = s.held({-5.0f, 5.0f, 0.0f});        // 7.07 m away in 3D, 5 m on the ground
    Racer* diagonal = s.held({-4.9f, 0.0f, -4.9f});    // 6.93 m away
    s.level.step();
    EXPECT_EQ(above->fx, Racer::FX_NONE) << "the reach is measured in 3D";
    EXPECT_EQ(diagonal->fx, Racer::FX_ICE);
    EXPECT_TRUE(s.pickup->is_taken());
    EXPECT_EQ(taker->fx, Racer::FX_NONE);
    EXPECT_EQ(near->fx, Racer::FX_ICE);
    EXPECT_FLOAT_EQ(near->fx_t, 2.2f) << "the freeze's own length";
    EXPECT_EQ(far->fx, Racer::FX_NONE);
    EXPECT_EQ(out->fx, Racer::FX_NONE);
    // The taker is the local player here, which is why a message is expected.
    ASSERT_EQ(s.level.hud.toasts.size(), 1u);
    EXPECT_EQ(s.level.hud.toasts[0], "FULG DE NEA! I-ai inghetat pe toti!");
    EXPECT_EQ(s.level.stage.sound.count("powerup"), 1);
}

TEST(Pickup, FireRocketAndTrickActOnTheTaker) {
    struct Case {
        const char* what;
        double lo, hi;
        int fx;
        float time;
    };
    const Case cases[] = {{"fire rocket", 0.45, 0.75, Racer::FX_FIRE, 2.6f}, {"trick", 0.75, 1.0, Racer::FX_ICE, 1.6f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PickupScene s(c.lo, c.hi);
        Racer* taker = s.held({0.0f, 0.0f, 0.0f});
        s.level.step();
        EXPECT_EQ(taker->fx, c.fx);
        EXPECT_FLOAT_EQ(taker->fx_t, c.time);
        EXPECT_TRUE(s.level.hud.toasts.empty()) << "only the local player is told";
    }
}

TEST(Pickup, OnlyTheFirstOfTwoRacersTakesIt) {
    PickupScene s(0.45, 0.75);
    // Both stand 0.2 m from the pickup, so distance can't decide; the racer added first gets it.
    Racer* first = s.held({0.2f, 0.0f, 0.0f});
    Racer* second = s.held({-0.2f, 0.0f, 0.0f});
    s.level.step();
    EXPECT_EQ(first->fx, Racer::FX_FIRE);
    EXPECT_EQ(second->fx, Racer::FX_NONE);
}

TEST(Pickup, RacerWithAnEffectOrFinishedWalksThrough) {
    PickupScene s(0.45, 0.75);
    Racer* burning = s.held({0.2f, 0.0f, 0.0f});
    // Two different reasons to be passed over: this racer already has an effect, the other has
    // finished.
    burning->fx = Racer::FX_ICE;
    burning->fx_t = 1.0f;
    Racer* done = s.held({-0.2f, 0.0f, 0.0f});
    done->finished = true;
    s.level.step(5);
    EXPECT_FALSE(s.pickup->is_taken());
    EXPECT_TRUE(s.pickup->cube.get()->is_visible());
}

TEST(Pickup, RefusedPowerIsSpentAndReturnsAfterSixSeconds) {
    PickupScene s(0.75, 1.0);
    Racer* r = s.held({0.0f, 0.0f, 0.0f});
    // Protection turns the ice away, yet the pickup still counts as taken.
    r->protect = 5.0f;
    s.level.step();
    EXPECT_TRUE(s.pickup->is_taken());
    EXPECT_EQ(r->fx, Racer::FX_NONE);
    EXPECT_FALSE(s.pickup->cube.get()->is_visible());
    // Moved well away, or it could take the pickup again the moment it returns.
    r->respawn_at({20.0f, 0.0f, 0.0f});
    s.level.seconds(5.9);
    EXPECT_TRUE(s.pickup->is_taken());
    s.level.seconds(0.2);
    EXPECT_FALSE(s.pickup->is_taken());
    EXPECT_TRUE(s.pickup->cube.get()->is_visible());
    // On the wire 0 means there to be taken and 1 means taken, as the client test below uses it.
    EXPECT_FLOAT_EQ(s.pickup->net_get(), 0.0f);
}

TEST(Pickup, ClientShowsAndHidesFromSnapshotsAndIsNeverTaken) {
    PickupScene s(0.45, 0.75);
    s.pickup->net_client();
    Racer* r = s.held({0.0f, 0.0f, 0.0f});
    s.level.step(5);
    EXPECT_EQ(r->fx, Racer::FX_NONE);
    s.pickup->net_set(1.0f);
    EXPECT_FALSE(s.pickup->cube.get()->is_visible());
    EXPECT_FALSE(s.pickup->label.get()->is_visible());
    s.pickup->net_set(0.0f);
    EXPECT_TRUE(s.pickup->cube.get()->is_visible());
}

}  // namespace

TEST(Pickup, CubeStandsStillInATreeThatDrawsNothing) {
    for (const bool draws_nothing : {false, true}) {
        PickupScene s(0.0, 1.0);
        s.level.stage.tree.set_draws_nothing(draws_nothing);
        const glm::vec3 before = s.pickup->cube.get()->rotation();
        s.level.frame(0.25);
        const glm::vec3 after = s.pickup->cube.get()->rotation();
        // Checked both ways: the cube has to turn in a tree that draws and keep its exact rotation
        // in one that doesn't.
        EXPECT_EQ(after == before, draws_nothing) << draws_nothing;
    }
}
