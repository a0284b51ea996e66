/*
 * Checks the particle emitter by stepping its clock by hand and reading the slots: when they fill
 * and empty, how particles move, and which space they live in. Most tests call advance directly; a
 * few go through process or a tree's frame update, where preprocessing, bad frame times and trees
 * that draw nothing come into play. Times are chosen to fall between emissions or past a lifetime,
 * so the counts are exact.
 */
#include "engine/render/particles.h"

#include <memory>

#include <gtest/gtest.h>

#include "engine/core/scene_tree.h"

TEST(Particles, EmitsEvenlyOverTheLifetime) {
    Particles p;
    p.settings().amount = 10;
    p.settings().lifetime = 1.0f;
    p.settings().gravity = glm::vec3(0.0f);
    // Ten slots over one second start 0.1 s apart, the first at zero. At 0.05 s one is alive; at
    // 0.55 s those of 0 to 0.5 are, six in all.
    p.advance(0.05);
    EXPECT_EQ(p.alive_count(), 1);
    p.advance(0.5);
    EXPECT_EQ(p.alive_count(), 6);
    p.advance(1.0);
    EXPECT_EQ(p.alive_count(), 10);  // a full cycle keeps every slot busy
    p.set_emitting(false);
    // Just over one lifetime, so even a particle born right before the stop is gone.
    p.advance(1.01);
    EXPECT_EQ(p.alive_count(), 0);
}

TEST(Particles, ExplosiveOneShotFiresAllAtOnceThenStops) {
    Particles p;
    p.settings().amount = 12;
    p.settings().one_shot = true;
    p.settings().explosiveness = 1.0f;
    p.settings().lifetime = 0.5f;
    p.advance(0.01);
    EXPECT_EQ(p.alive_count(), 12);
    p.advance(0.6);
    EXPECT_EQ(p.alive_count(), 0);
    // The emitter switches itself off when its single burst has ended.
    EXPECT_FALSE(p.is_emitting());
    p.advance(1.0);
    EXPECT_EQ(p.alive_count(), 0);
    p.set_emitting(true);  // a burst again
    p.advance(0.01);
    EXPECT_EQ(p.alive_count(), 12);
}

TEST(Particles, PreprocessFillsTheFieldBeforeTheFirstFrame) {
    Particles p;
    p.settings().amount = 50;
    p.settings().lifetime = 5.0f;
    p.settings().preprocess = 5.0f;
    // Five seconds of preprocessing are one whole lifetime, so a single short step finds all fifty
    // slots filled.
    p.process(1.0 / 60.0);
    EXPECT_EQ(p.alive_count(), 50);
}

TEST(Particles, FallsWithGravityFromAnUpwardStart) {
    Particles p;
    p.settings().amount = 1;
    p.settings().lifetime = 5.0f;
    p.settings().spread = 0.0f;
    p.settings().direction = {0, 1, 0};
    p.settings().initial_velocity = 0.8f;
    p.settings().gravity = {0, -0.2f, 0};
    p.advance(1.0 / 30.0);
    const float start = p.particles()[0].position.y;
    EXPECT_GT(p.particles()[0].velocity.y, 0.0f);
    // About 4.53 s in all, still inside the 5 s lifetime, so slot 0 holds the same particle. Its
    // speed is then near -0.11 and its height near 1.57, falling but above the start.
    p.advance(4.5);
    // v = 0.8 - 0.2 t turns downward after 4 s.
    EXPECT_LT(p.particles()[0].velocity.y, 0.0f);
    EXPECT_GT(p.particles()[0].position.y, start);
}

TEST(Particles, DampingSlowsAndNeverReverses) {
    Particles p;
    p.settings().amount = 1;
    p.settings().lifetime = 3.0f;
    p.settings().spread = 0.0f;
    p.settings().direction = {1, 0, 0};
    p.settings().initial_velocity = 1.4f;
    p.settings().gravity = glm::vec3(0.0f);
    p.settings().damping = 2.0f;
    p.advance(2.0);
    // Damping takes 2 off the speed each second, so 1.4 is used up after 0.7 s and must then stay
    // at zero for the rest of the step.
    EXPECT_NEAR(glm::length(p.particles()[0].velocity), 0.0f, 1e-5);
    // Stopping from 1.4 at that rate covers about 1.4 * 1.4 / 4 = 0.49; the lower bound leaves
    // room for coarse time steps.
    EXPECT_GT(p.particles()[0].position.x, 0.3f);
}

TEST(Particles, WorldSpaceParticlesStayWhenTheEmitterMovesLocalOnesFollow) {
    for (bool local : {false, true}) {
        SCOPED_TRACE(local ? "local" : "world");
        Node3D parent;
        auto* p = parent.make_child<Particles>();
        p->settings().amount = 1;
        p->settings().lifetime = 5.0f;
        p->settings().initial_velocity = 0.0f;
        p->settings().gravity = glm::vec3(0.0f);
        p->settings().local_coords = local;
        // The parent moves once before the particle is born and once after, with no step in
        // between. A world particle keeps the 10 of its birth, while a local one stores 0, its
        // offset from the emitter.
        parent.set_position({10, 0, 0});
        p->advance(0.01);
        parent.set_position({20, 0, 0});
        const glm::vec3 pos = p->particles()[0].position;
        EXPECT_NEAR(pos.x, local ? 0.0f : 10.0f, 1e-4);
    }
}

TEST(Particles, EmissionBoxSpreadAndScaleCurve) {
    Particles p;
    p.settings().amount = 200;
    // All 200 start at once, so the loop below may demand that every slot is alive.
    p.settings().explosiveness = 1.0f;
    p.settings().emission_box = {16, 1, 18};
    p.settings().direction = {0, -1, 0};
    p.settings().spread = 15.0f;
    p.settings().scale_curve = {{0.0f, 0.5f}, {0.3f, 1.0f}, {1.0f, 0.0f}};
    p.advance(0.01);
    for (const auto& q : p.particles()) {
        ASSERT_TRUE(q.alive);
        EXPECT_LE(std::abs(q.position.x), 16.0f);
        EXPECT_LE(std::abs(q.position.z), 18.0f);
        const glm::vec3 d = glm::normalize(q.velocity);
        // With straight down as the direction, -d.y is the cosine of the angle away from it;
        // within 15 degrees it stays above about 0.966.
        EXPECT_GE(-d.y, std::cos(glm::radians(15.0f)) - 1e-4f);
    }
    EXPECT_FLOAT_EQ(p.curve_at(0.0f), 0.5f);
    // Halfway between the keys at 0 and 0.3, so halfway from 0.5 to 1. Likewise 0.65 lies midway
    // from 0.3 to 1, and 2 is past the last key and holds its value.
    EXPECT_FLOAT_EQ(p.curve_at(0.15f), 0.75f);
    EXPECT_FLOAT_EQ(p.curve_at(0.3f), 1.0f);
    EXPECT_FLOAT_EQ(p.curve_at(0.65f), 0.5f);
    EXPECT_FLOAT_EQ(p.curve_at(2.0f), 0.0f);
}

TEST(Particles, HueVariationChangesColoursButKeepsAlpha) {
    Particles p;
    p.settings().amount = 20;
    p.settings().explosiveness = 1.0f;
    p.settings().color = {1.0f, 0.2f, 0.2f, 0.7f};
    p.settings().hue_variation = 0.5f;
    p.advance(0.01);
    int differ = 0;
    for (const auto& q : p.particles()) {
        EXPECT_FLOAT_EQ(q.color.a, 0.7f);
        differ += glm::length(glm::vec3(q.color) - glm::vec3(1.0f, 0.2f, 0.2f)) > 0.05f;
    }
    // Variation is random and may leave some colours close to the base, so only more than half
    // must differ.
    EXPECT_GT(differ, 10);
}

TEST(Particles, IgnoresBadFrameTimes) {
    Particles p;
    p.process(-1.0);
    // NaN is neither below nor above zero, so a check for negative times alone would let it
    // through.
    p.process(std::nan(""));
    EXPECT_EQ(p.alive_count(), 0);
}

TEST(Particles, StandStillInATreeThatDrawsNothing) {
    for (const bool draws_nothing : {false, true}) {
        SceneTree tree;
        tree.set_draws_nothing(draws_nothing);
        auto* p = tree.root().make_child<Particles>("dust");
        p->settings().amount = 10;
        p->settings().lifetime = 1.0f;
        tree.frame_update(0.15);
        const int seen = p->alive_count();
        // At 0.15 s the slots due at 0 and 0.1 s have fired, which makes two; the stilled tree has
        // not moved the clock at all.
        EXPECT_EQ(seen, draws_nothing ? 0 : 2) << draws_nothing;
        // Asked directly, it still runs.
        p->advance(0.05);
        EXPECT_GT(p->alive_count(), seen) << draws_nothing;
    }
}
