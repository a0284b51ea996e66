/*
 * Checks a laser gate whose state follows from one clock: whether it is on, how bright its beams
 * are, whether it throws and what danger() foresees. Most tests use a period of 2.4 s with half of
 * it on, put the clock where they want it with net_set and take one step or frame. The expected
 * values can then be worked out from those two numbers.
 */
#include "hazards/laser_gate.h"

#include <array>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

constexpr glm::vec4 PINK{1.0f, 0.2f, 0.4f, 1.0f};

// With these values and phase 0 the gate is on from 0 to 1.2 s and off until 2.4 s, where it
// starts again.
LaserGate* gate(Level& level, float phase = 0.0f, glm::vec3 at = glm::vec3(0.0f)) {
    LaserGate* g = level.add<LaserGate>(at);
    g->setup(12.0f, 2.4f, 0.5f, phase, PINK);
    return g;
}

TEST(LaserGate, IsOnForItsShareOfThePeriodAndWarnsBeforeSwitchingOn) {
    struct Case {
        double t;
        float phase;
        bool on;
        float alpha;
    };
    // The times lie 0.01 s either side of the edges at 1.2, 2.0 and 2.4 s; the warning fills the
    // last 0.4 s before switching on. The phase is added to the time, so 0.51 with phase 1.5 is
    // 2.01, a warning. A phase of -0.3 at time 0 wraps round to 2.1, a warning too.
    const Case cases[] = {
        {0.0, 0.0f, true, 1.0f},    {1.19, 0.0f, true, 1.0f},  {1.21, 0.0f, false, 0.08f},
        {1.99, 0.0f, false, 0.08f}, {2.01, 0.0f, false, 0.35f}, {2.39, 0.0f, false, 0.35f},
        {2.41, 0.0f, true, 1.0f},    {0.0, 1.5f, false, 0.08f}, {0.51, 1.5f, false, 0.35f},
        {0.0, -0.3f, false, 0.35f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "t=" << c.t << " phase=" << c.phase);
        Level level;
        LaserGate* g = gate(level, c.phase);
        EXPECT_EQ(g->is_on(c.t), c.on);
        EXPECT_FLOAT_EQ(g->beam_alpha(c.t), c.alpha);
    }
}

TEST(LaserGate, FrameUpdateSetsTheSharedBeamAlphaFromTheClock) {
    Level level;
    LaserGate* g = level.add<LaserGate>();
    const std::array<float, 3> heights = {0.3f, 0.9f, 1.5f};
    g->setup(8.0f, 2.4f, 0.5f, 0.0f, PINK, heights);
    ASSERT_EQ(g->beams.size(), 3u);
    // All beams share one material, so a single change of alpha makes them blink together.
    for (const auto& b : g->beams) EXPECT_EQ(b.get()->material(), g->beam_mat);
    EXPECT_FLOAT_EQ(g->beams[2].get()->position().y, 1.5f);
    g->net_client();
    g->net_set(2.1f);
    level.frame();
    EXPECT_FLOAT_EQ(g->beam_mat->albedo.a, 0.35f) << "a client blinks from the snapshot's clock";
    EXPECT_FLOAT_EQ(g->beam_mat->albedo.r, 1.0f) << "colour unchanged";
    g->net_set(1.5f);
    level.frame();
    EXPECT_FLOAT_EQ(g->beam_mat->albedo.a, 0.08f);
    EXPECT_TRUE(g->beam_mat->transparent);
    EXPECT_EQ(g->beam_mat->shading, Material::Shading::UNSHADED);
}

TEST(LaserGate, ThrowsAnUnstunnedRacerBackWhileOnOnly) {
    struct Case {
        const char* what;
        double clock;
        float stun;
        bool thrown;
    };
    const Case cases[] = {
        {"on", 0.0, 0.0f, true},
        {"off", 1.5, 0.0f, false},
        {"on, racer stunned", 0.0, 0.3f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        LaserGate* g = gate(level);
        // The step moves the clock on by only 1/60 s, so 0 stays in the on half and 1.5 in the off
        // half.
        g->net_set(static_cast<float>(c.clock));
        // Slightly to the +z side, which fixes the direction of the throw: back towards +z.
        Racer* r = level.racer({3.0f, 0.0f, 0.1f});
        r->set_physics_processing(false);
        r->stun = c.stun;
        level.step();
        if (c.thrown) {
            // The sideways part may vary, so only its limit is checked, while up and back are
            // exact.
            EXPECT_LE(std::abs(r->velocity.x), 1.5f);
            EXPECT_FLOAT_EQ(r->velocity.y, 4.0f);
            EXPECT_FLOAT_EQ(r->velocity.z, 6.0f);
        } else {
            EXPECT_EQ(r->velocity, glm::vec3(0.0f));
        }
    }
}

TEST(LaserGate, TheBoxCoversTheRacersHeightWhateverTheBeams) {
    Level level;
    LaserGate* g = level.add<LaserGate>();
    const std::array<float, 1> high = {1.6f};
    g->setup(12.0f, 2.4f, 0.5f, 0.0f, PINK, high);
    // The box stays centred at 0.9 m although the only beam is at 1.6 m, so a high beam cannot be
    // walked under.
    EXPECT_FLOAT_EQ(g->area.get()->position().y, 0.9f);
    // Half of the 12 m width is 6 m, so a racer at -5.5 is still inside the box.
    Racer* r = level.racer({-5.5f, 0.0f, 0.0f});
    r->set_physics_processing(false);
    Racer* beside = level.racer({0.0f, 0.0f, 1.2f});
    beside->set_physics_processing(false);
    level.step();
    EXPECT_FLOAT_EQ(r->velocity.y, 4.0f);
    EXPECT_EQ(beside->velocity, glm::vec3(0.0f)) << "the box is only 0.5 m deep";
}

TEST(LaserGate, DangerIgnoresXAndLooksForAnyOnMoment) {
    Level level;
    LaserGate* g = gate(level, 0.0f, {30.0f, 0.0f, -5.0f});
    g->net_set(1.3f);  // off until 2.4
    // The gate comes on 1.1 s from now. A window of 1.0 s reaches only 2.3 on the clock, while one
    // of 1.15 s reaches 2.45 and meets the beams.
    EXPECT_FALSE(g->danger(30.0f, 0.0f, 1.0f));
    EXPECT_TRUE(g->danger(30.0f, 0.0f, 1.15f));
    EXPECT_TRUE(g->danger(-500.0f, 0.0f, 1.15f)) << "whatever x";
    EXPECT_TRUE(g->danger(0.0f, -3.0f, 1.15f)) << "from max(0, t0)";
    EXPECT_FALSE(g->danger(0.0f, 1.0f, 0.5f));
}

TEST(LaserGate, BadSetupValuesAreReplacedAndBadBeamsLeftOut) {
    constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();
    Level level;
    LaserGate* g = level.add<LaserGate>();
    const std::array<float, 3> heights = {0.5f, NAN_F, 1.0f};
    // A negative width and a zero period fall back to 12 and 2.4, and a share of 3 is cut to 1,
    // which means on the whole time. The NaN height is dropped and the other two beams stay.
    g->setup(-2.0f, 0.0f, 3.0f, NAN_F, PINK, heights);
    EXPECT_FLOAT_EQ(g->width, 12.0f);
    EXPECT_FLOAT_EQ(g->period, 2.4f);
    EXPECT_FLOAT_EQ(g->on_frac, 1.0f);
    EXPECT_EQ(g->beams.size(), 2u);
    // Forty valid heights of 0, more than the limit, so the extra ones are left out.
    std::array<float, 40> many{};
    LaserGate* h = level.add<LaserGate>();
    h->setup(12.0f, 2.4f, 0.5f, 0.0f, PINK, many);
    EXPECT_EQ(h->beams.size(), static_cast<size_t>(LaserGate::MAX_BEAMS));
}

TEST(LaserGate, NetSetOnlySetsTheClockAndAClientNeverThrows) {
    Level level;
    LaserGate* g = gate(level);
    g->net_client();
    Racer* r = level.racer({0.0f, 0.0f, 0.0f});
    r->set_physics_processing(false);
    // The gate would be on for this whole half second with the racer inside it, so zero velocity
    // comes from being a client and not from the timing.
    level.step(30);
    EXPECT_EQ(g->clock, 0.0);
    EXPECT_EQ(r->velocity, glm::vec3(0.0f));
    g->net_set(7.25f);
    // 7.25 is exact in a float, so it reaches the double clock without rounding.
    EXPECT_DOUBLE_EQ(g->clock, 7.25);
}

}  // namespace

TEST(LaserGate, BeamsStandStillInATreeThatDrawsNothing) {
    for (const bool draws_nothing : {false, true}) {
        Level level;
        level.stage.tree.set_draws_nothing(draws_nothing);
        LaserGate* g = level.add<LaserGate>();
        const std::array<float, 1> heights = {0.9f};
        g->setup(8.0f, 2.4f, 0.5f, 0.0f, PINK, heights);
        const float before = g->beam_mat->albedo.a;
        // 1.5 s lies in the off half, where a drawn frame sets alpha to 0.08, so an unchanged
        // alpha means that the frame skipped the beams.
        g->net_set(1.5f);
        level.frame();
        EXPECT_EQ(g->beam_mat->albedo.a == before, draws_nothing) << draws_nothing;
    }
}
