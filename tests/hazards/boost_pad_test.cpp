/*
 * Checks that a pad boosts a racer on entry, with a sound and at times a call, and that a light
 * runs along its chevrons. The racers have their physics step off and are moved by hand, and a
 * level step after each move lets the pad notice who came or went. The light is driven by frames
 * instead and needs no racer.
 */
#include "hazards/boost_pad.h"

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::Level;

// Brings the world transform up to date at once, since the racer's own step is off and the next
// level step has to see the new place.
void move_to(Racer& r, glm::vec3 p) {
    r.set_position(p);
    r.update_transform();
}

TEST(BoostPad, BoostsOncePerEntry) {
    Level level;
    BoostPad* pad = level.add<BoostPad>({0.0f, 0.01f, 0.0f});
    pad->setup();
    Racer* r = level.racer({0.0f, 0.0f, 0.0f}, true);
    r->set_physics_processing(false);
    level.step();
    EXPECT_FLOAT_EQ(r->boost_t, 1.6f);
    EXPECT_EQ(level.stage.sound.count("powerup"), 1);
    // Cleared so that a repeated boost would show. The later move away gets a step of its own,
    // because without it the pad would not see the racer leave and there would be no new entry.
    r->boost_t = 0.0f;
    level.step(30);
    EXPECT_FLOAT_EQ(r->boost_t, 0.0f) << "standing on the pad boosts once";
    move_to(*r, {6.0f, 0.0f, 0.0f});
    level.step();
    move_to(*r, {0.0f, 0.0f, 0.5f});
    level.step();
    EXPECT_FLOAT_EQ(r->boost_t, 1.6f) << "stepping back on boosts again";
}

TEST(BoostPad, TheBoostedRacerCallsOutMoreOftenThanNotButNotAlways) {
    Level level;
    BoostPad* pad = level.add<BoostPad>();
    pad->setup();
    Racer* r = level.racer({6.0f, 0.0f, 0.0f}, true);
    r->set_physics_processing(false);
    // The limits on calls below are worked out for this count and must change with it.
    constexpr int ENTRIES = 60;
    for (int i = 0; i < ENTRIES; ++i) {
        move_to(*r, {6.0f, 0.0f, 0.0f});
        level.step();
        move_to(*r, {0.0f, 0.0f, 0.0f});
        level.step();
        level.stage.clock.advance(2.0);  // past the player's own voice gap
    }
    int calls = 0;
    for (const auto& v : level.stage.sound.voices) calls += v.event == "boost" ? 1 : 0;
    EXPECT_EQ(level.stage.sound.count("powerup"), ENTRIES);
    // A 0.6 chance: about 36 of 60, far from none and from all.
    EXPECT_GE(calls, 24);
    // The spread is sqrt(60 x 0.6 x 0.4), about 3.8 calls, so both limits lie some three
    // deviations from 36.
    EXPECT_LE(calls, 48);
}

TEST(BoostPad, OutRacerIsNotBoosted) {
    Level level;
    BoostPad* pad = level.add<BoostPad>();
    pad->setup();
    Racer* r = level.racer({0.0f, 0.0f, 0.0f});
    r->set_physics_processing(false);
    r->out = true;
    level.step();
    EXPECT_FLOAT_EQ(r->boost_t, 0.0f);
}

TEST(BoostPad, LightRunsFromTheBackChevronToTheFrontSixStepsASecond) {
    Level level;
    BoostPad* pad = level.add<BoostPad>();
    pad->setup();
    const int expected[] = {0, 1, 2, 0, 1};
    for (int k : expected) {
        SCOPED_TRACE(k);
        EXPECT_EQ(pad->lit_chevron(), k);
        ASSERT_EQ(pad->chevrons.size(), 3u);
        for (int i = 0; i < 3; ++i) {
            auto* bar = dynamic_cast<MeshInstance*>(pad->chevrons[static_cast<size_t>(i)].get()->child(0));
            ASSERT_NE(bar, nullptr);
            EXPECT_EQ(bar->material(), i == k ? pad->lit : pad->unlit);
        }
        // The extra 1e-4 s keeps rounding from leaving the light just short of its next step; over
        // the whole loop it adds up to far less than one step.
        level.frame(1.0 / 6.0 + 1e-4);
    }
    EXPECT_GT(pad->chevrons[0].get()->position().z, pad->chevrons[2].get()->position().z) << "back is +z";
}

}  // namespace

TEST(BoostPad, LightStandsStillInATreeThatDrawsNothing) {
    for (const bool draws_nothing : {false, true}) {
        Level level;
        level.stage.tree.set_draws_nothing(draws_nothing);
        BoostPad* pad = level.add<BoostPad>();
        pad->setup();
        // The same frame moves the light on in a tree that draws, so the 0 in the other case comes
        // from the setting and not from too short a frame.
        level.frame(1.0 / 6.0 + 1e-4);
        EXPECT_EQ(pad->lit_chevron(), draws_nothing ? 0 : 1) << draws_nothing;
    }
}
