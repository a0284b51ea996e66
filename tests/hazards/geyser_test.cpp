/*
 * Tests vents that cycle through idle, warning and erupting, and throw racers standing on them
 * during the eruption. The phase follows from a clock and each vent's period, so tests either pass
 * a time straight to vent_phase() and danger() or move the clock with net_set() instead of
 * waiting. Throwing happens in the physics step, while the plume and the disc colour are brought
 * up to date by drawn frames. On a client the clock moves only by snapshot and nobody is thrown.
 */
#include "hazards/geyser.h"

#include <array>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::Level;
using Phase = Geyser::Phase;

Geyser* one_vent(Level& level, bool steam, float period = 4.0f, float phase = 0.0f) {
    Geyser* g = level.add<Geyser>();
    const std::array<float, 1> xs = {0.0f}, periods = {period}, phases = {phase};
    g->setup(xs, periods, phases, steam);
    return g;
}

TEST(Geyser, VentCyclesIdleWarningErupting) {
    struct Case {
        double t;
        Phase expected;
    };
    // With a period of 4 s, the vent is idle for the first 2 s, warns until about 2.9 s and erupts
    // until 4 s. The cycle then repeats: 6.5 s is 2.5 s into the second one, so it warns.
    const Case cases[] = {
        {0.0, Phase::IDLE},     {1.99, Phase::IDLE},     {2.0, Phase::WARNING},  {2.85, Phase::WARNING},
        {2.95, Phase::ERUPTING}, {3.99, Phase::ERUPTING}, {4.0, Phase::IDLE},     {6.5, Phase::WARNING},
    };
    Level level;
    Geyser* g = one_vent(level, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.t);
        EXPECT_EQ(g->vent_phase(g->vents[0], c.t), c.expected);
    }
}

TEST(Geyser, EruptingFireVentThrowsAndBurnsASteamVentOnlyThrows) {
    for (bool steam : {false, true}) {
        SCOPED_TRACE(steam ? "steam" : "fire");
        Level level;
        Geyser* g = one_vent(level, steam);
        Racer* r = level.racer({0.0f, 0.0f, 0.0f});
        r->set_physics_processing(false);
        level.step();
        EXPECT_EQ(r->velocity, glm::vec3(0.0f)) << "idle";
        // Sets the clock to 3 s, in the middle of the eruption, so that the next step throws the
        // racer.
        g->net_set(3.0f);
        level.step();
        EXPECT_FLOAT_EQ(r->velocity.y, 10.0f);
        EXPECT_FLOAT_EQ(r->velocity.z, 2.5f);
        // The sideways part is only bounded, whereas the upward and +z parts are fixed.
        EXPECT_LE(std::abs(r->velocity.x), 2.0f);
        EXPECT_EQ(r->fx, steam ? Racer::FX_NONE : Racer::FX_FIRE);
    }
}

TEST(Geyser, DangerStartsWithTheWarningAndIgnoresFarVents) {
    struct Case {
        const char* what;
        float x, t0, t1;
        bool expected;
    };
    // A window counts as dangerous as soon as it touches the warning: 1.5 to 2.1 does, as the
    // warning starts at 2.0. The window from 4.05 to 5.9 lies in the next cycle's idle time. The
    // reach in x ends between 1.4 and 1.5 m.
    const Case cases[] = {
        {"idle window", 0.0f, 0.0f, 1.9f, false},
        {"window reaches the warning", 0.0f, 1.5f, 2.1f, true},
        {"near enough", 1.4f, 2.0f, 2.5f, true},
        {"window inside the eruption", 0.0f, 3.0f, 3.9f, true},
        {"window after the eruption", 0.0f, 4.05f, 5.9f, false},
        {"too far", 1.5f, 2.0f, 3.5f, false},
    };
    Level level;
    Geyser* g = one_vent(level, false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(g->danger(c.x, c.t0, c.t1), c.expected);
    }
}

TEST(Geyser, DangerMeasuresVentsFromTheGeysersOrigin) {
    Level level;
    // The origin at x 6 puts the vents at world x 4 and 9. Asking at -2 would succeed if the local
    // offset were used by mistake, and 6.5 is 2.5 m from both vents, out of reach.
    Geyser* g = level.add<Geyser>({6.0f, 0.0f, -12.0f});
    const std::array<float, 2> xs = {-2.0f, 3.0f}, periods = {4.0f, 4.0f}, phases = {0.0f, 0.0f};
    g->setup(xs, periods, phases);
    EXPECT_TRUE(g->danger(4.0f, 2.0f, 2.5f)) << "the vent at 6 - 2";
    EXPECT_TRUE(g->danger(9.0f + 1.4f, 2.0f, 2.5f)) << "the vent at 6 + 3";
    EXPECT_FALSE(g->danger(-2.0f, 2.0f, 2.5f)) << "no vent sits at world x -2";
    EXPECT_FALSE(g->danger(6.5f, 2.0f, 2.5f));
}

TEST(Geyser, PlumeShowsOnlyWhileErupting) {
    Level level;
    Geyser* g = one_vent(level, true);
    MeshInstance* plume = g->vents[0].plume.get();
    ASSERT_NE(plume, nullptr);
    EXPECT_TRUE(plume->material()->transparent);
    level.frame();
    EXPECT_FALSE(plume->is_visible());
    g->net_set(3.0f);
    // The new clock shows in the plume and disc only once a frame has run, so a frame is needed
    // before checking them.
    level.frame();
    EXPECT_TRUE(plume->is_visible());
    EXPECT_EQ(g->vents[0].disc.get()->material()->albedo, g->hot);
}

TEST(Geyser, ListsOfDifferentLengthsKeepTheCommonPart) {
    Level level;
    Geyser* g = level.add<Geyser>();
    const std::array<float, 3> xs = {-2.0f, 0.0f, 2.0f};
    const std::array<float, 2> periods = {4.0f, -1.0f};
    const std::array<float, 3> phases = {0.0f, 1.0f, 2.0f};
    // The shortest list, periods, sets the number of vents, so the third x is dropped. The period
    // of -1 must become positive, as a cycle can't have a negative length.
    g->setup(xs, periods, phases);
    ASSERT_EQ(g->vents.size(), 2u);
    EXPECT_GT(g->vents[1].period, 0.0f) << "a bad period is replaced";
}

TEST(Geyser, ClientKeepsTheSnapshotClock) {
    Level level;
    Geyser* g = one_vent(level, false);
    g->net_client();
    g->net_set(3.0f);
    Racer* r = level.racer({0.0f, 0.0f, 0.0f});
    r->set_physics_processing(false);
    level.step(10);
    // Ten steps leave the clock at 3 s. That is in the middle of an eruption, so the still racer
    // shows that a client does not throw either.
    EXPECT_FLOAT_EQ(g->net_get(), 3.0f);
    EXPECT_EQ(r->velocity, glm::vec3(0.0f));
}

}  // namespace

TEST(Geyser, PlumeStandsStillInATreeThatDrawsNothing) {
    for (const bool draws_nothing : {false, true}) {
        Level level;
        // Set before the geyser is built, so the tree is already in this mode when the vent is set
        // up.
        level.stage.tree.set_draws_nothing(draws_nothing);
        Geyser* g = one_vent(level, false);
        const glm::vec4 idle = g->vents[0].disc.get()->material()->albedo;
        g->net_set(3.0f);
        EXPECT_EQ(g->vent_phase(g->vents[0], g->clock), Phase::ERUPTING) << "the vent itself runs on";
        level.frame();
        EXPECT_EQ(g->vents[0].plume.get()->is_visible(), !draws_nothing) << draws_nothing;
        // The comparison with the idle colour must be true exactly when nothing is drawn: the disc
        // keeps its idle colour there and changes otherwise.
        EXPECT_EQ(g->vents[0].disc.get()->material()->albedo == idle, draws_nothing) << draws_nothing;
    }
}
