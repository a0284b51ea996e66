/*
 * Follows a falling bomb in its three variants, explosive, icicle and heavy, from the warning ring
 * through the landing to the burst and its removal. Most tests place a bomb at its landing point
 * with bomb(), put a motionless racer near it, and run frames with land() until has_landed() turns
 * true. The hit is then read from the racer's velocity and effect, and the burst from the bomb's
 * nodes and the recorded sounds. Tests of the fall and the burst choose their own frame lengths,
 * so that each reading comes at a known time.
 */
#include "hazards/bomb.h"

#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"
#include "kit/mesh_cache.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

constexpr glm::vec4 BROWN{0.55f, 0.35f, 0.18f, 1.0f};

// Picks the variant: the default is the explosive bomb, icicle set gives the icicle, and a colour
// in heavy gives the heavy object in that colour. The cases here set at most one of the two.
struct Variant {
    bool icicle = false;
    std::optional<glm::vec4> heavy;
};

Bomb* bomb(Level& level, glm::vec3 at, Variant v = {}, float delay = 1.4f, bool host = true) {
    Bomb* b = level.add<Bomb>(at);
    b->setup(delay, host, v.icicle, v.heavy);
    return b;
}

// With its physics step off the racer neither falls nor slides, so it can hang 3 m above the floor
// and keeps the velocity that the bomb gives it.
Racer* still(Level& level, glm::vec3 pos) {
    Racer* r = level.racer(pos);
    r->set_physics_processing(false);
    return r;
}

// Frames of the given length until the bomb has landed.
void land(Level& level, const Bomb& b, double frame = DT) {
    // The bound ends the loop for a bomb that does not land, so the checks that follow fail
    // instead of the test hanging. The loop stops on the landing frame itself, before the burst
    // has run out and the bomb is freed.
    for (int i = 0; i < 10000 && !b.has_landed(); ++i) level.frame(frame);
}

float flat(glm::vec3 v) { return std::sqrt(v.x * v.x + v.z * v.z); }

TEST(Bomb, ExplosiveThrowsOutwardWeakerWithDistanceAndSetsFire) {
    struct Case {
        const char* what;
        float force_scale;
        bool sets_fire;
        float side, up;
        int fx;
    };
    const Case cases[] = {
        {"bomb", 1.0f, true, 8.8f, 6.5f, Racer::FX_FIRE},
        {"fireball", 0.55f, false, 4.84f, 3.575f, Racer::FX_NONE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        // Built by hand rather than with bomb(), because force_scale and sets_fire are given
        // before setup runs.
        Bomb* b = level.add<Bomb>({2.0f, 0.0f, -3.0f});
        b->force_scale = c.force_scale;
        b->sets_fire = c.sets_fire;
        b->setup(1.4f, true);
        // Half the 2.6 m reach away, so the sideways force is 11 x 0.8 = 8.8, and 4.84 at a scale
        // of 0.55. The upward part takes the scale but not the distance: 6.5 x 0.55 = 3.575.
        Racer* r = still(level, {2.0f, 0.0f, -3.0f + 1.3f});
        land(level, *b);
        EXPECT_NEAR(r->velocity.x, 0.0f, 1e-5f);
        EXPECT_NEAR(r->velocity.z, c.side, 1e-4f) << "11 x lerp(1, 0.6, 0.5) x scale, away from the bomb";
        EXPECT_NEAR(r->velocity.y, c.up, 1e-4f);
        EXPECT_EQ(r->fx, c.fx);
        if (c.sets_fire) {
            EXPECT_NEAR(r->fx_t, 1.6f, 1e-6f);
        }
    }
}

TEST(Bomb, ARacerRightUnderTheBombIsThrownSomeWayAtFullForce) {
    Level level;
    Bomb* b = bomb(level, {0.0f, 0.0f, 0.0f});
    Racer* r = still(level, {0.03f, 0.0f, 0.0f});
    land(level, *b);
    // Checks the size of the throw and not its direction, since 3 cm gives hardly any direction to
    // go by. The distance still takes its small share: 11 x 0.9954 is about 10.95.
    EXPECT_NEAR(flat(r->velocity), 11.0f * (1.0f - 0.4f * 0.03f / 2.6f), 1e-3f);
    EXPECT_FLOAT_EQ(r->velocity.y, 6.5f);
}

TEST(Bomb, EveryVariantMeasuresHeightFromItsLandingPoint) {
    struct Case {
        const char* what;
        Variant v;
        float floor;  // the landing point's height
        glm::vec3 rel;
        bool hit;
    };
    const Variant heavy{false, BROWN};
    const Variant ice{true, std::nullopt};
    // The rel offsets are added to the landing point, so a floor 5 m up with an offset of -1.2
    // puts the racer at height 3.8. A test against world height zero would get the raised cases
    // wrong.
    const Case cases[] = {
        {"explosive beside a racer on the same floor", {}, 0.0f, {1.0f, 0.0f, 0.0f}, true},
        {"explosive on a floor 5 m up", {}, 5.0f, {1.0f, 0.0f, 0.0f}, true},
        {"explosive, racer 3 m above it", {}, 0.0f, {1.0f, 3.0f, 0.0f}, false},
        {"explosive, racer 2.4 m above it", {}, 0.0f, {1.0f, 2.4f, 0.0f}, true},
        {"explosive, racer 1.2 m below it", {}, 5.0f, {1.0f, -1.2f, 0.0f}, false},
        {"explosive, just out of reach", {}, 0.0f, {2.65f, 0.0f, 0.0f}, false},
        {"heavy on a floor 5 m up", heavy, 5.0f, {1.4f, 0.0f, 0.0f}, true},
        {"heavy, racer 2 m above", heavy, 0.0f, {0.5f, 2.0f, 0.0f}, false},
        {"heavy, just out of reach", heavy, 0.0f, {1.55f, 0.0f, 0.0f}, false},
        {"icicle at 1.2 m", ice, 3.0f, {0.0f, 0.5f, 1.2f}, true},
        {"icicle at 1.4 m", ice, 0.0f, {0.0f, 0.0f, 1.4f}, false},
        {"icicle, racer 1 m below", ice, 3.0f, {0.0f, -1.0f, 0.5f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        const glm::vec3 at(4.0f, c.floor, -6.0f);
        Bomb* b = bomb(level, at, c.v);
        Racer* r = still(level, at + c.rel);
        land(level, *b);
        // The icicle freezes without throwing, so velocity alone would miss its hits and the
        // effect has to be looked at too.
        const bool hit = r->velocity != glm::vec3(0.0f) || r->fx != Racer::FX_NONE;
        EXPECT_EQ(hit, c.hit);
        if (c.hit && c.v.heavy) {
            EXPECT_EQ(r->fx, Racer::FX_FLAT);
        }
        if (c.hit && c.v.icicle) {
            EXPECT_EQ(r->fx, Racer::FX_ICE);
            EXPECT_FLOAT_EQ(r->fx_t, 2.2f);
            EXPECT_EQ(r->velocity, glm::vec3(0.0f));
        }
    }
}

TEST(Bomb, AClientsCopyAndRacersThatAreOutAreNeverHit) {
    Level level;
    Bomb* shown = bomb(level, {0.0f, 0.0f, 0.0f}, {}, 1.4f, false);
    Racer* r = still(level, {1.0f, 0.0f, 0.0f});
    Bomb* real = bomb(level, {10.0f, 0.0f, 0.0f});
    Racer* gone = still(level, {10.5f, 0.0f, 0.0f});
    gone->out = true;
    land(level, *shown);
    // Both bombs have the same delay and have had the same frames, so this one has landed already
    // and the loop runs no further frame.
    land(level, *real);
    EXPECT_EQ(r->velocity, glm::vec3(0.0f));
    EXPECT_EQ(gone->velocity, glm::vec3(0.0f));
    EXPECT_EQ(level.stage.sound.count("boom"), 2) << "the client's copy still bursts with its sound";
}

TEST(Bomb, DangerCoversItsReachPlusAMarginUntilItLands) {
    Level level;
    Bomb* boom = bomb(level, {0.0f, 0.0f, 0.0f});
    Bomb* ice = bomb(level, {20.0f, 0.0f, 0.0f}, {true, std::nullopt});
    Bomb* heavy = bomb(level, {40.0f, 0.0f, 0.0f}, {false, BROWN});
    EXPECT_FLOAT_EQ(boom->danger({3.2f, 5.0f, 0.0f}), 1.0f) << "2.6 + 0.7, height ignored";
    EXPECT_FLOAT_EQ(boom->danger({0.0f, 0.0f, 3.4f}), 0.0f);
    EXPECT_FLOAT_EQ(ice->danger({21.4f, 0.0f, 0.0f}), 1.0f) << "a miss at 1.4 m is still a danger";
    EXPECT_FLOAT_EQ(ice->danger({22.3f, 0.0f, 0.0f}), 0.0f);
    // The margin shows here as well: 2.1 m is a danger, although a heavy object misses a racer at
    // 1.55 m.
    EXPECT_FLOAT_EQ(heavy->danger({40.0f, 0.0f, 2.1f}), 1.0f);
    land(level, *boom);
    EXPECT_FLOAT_EQ(boom->danger({0.0f, 0.0f, 0.0f}), 0.0f);
}

TEST(Bomb, FallsFromFourteenMetresOverAShrinkingBlinkingRing) {
    struct Case {
        const char* what;
        Variant v;
        float end, ring;
    };
    const Case cases[] = {
        {"bomb", {}, 0.5f, 1.0f},
        {"icicle", {true, std::nullopt}, 0.8f, 1.0f},
        {"heavy", {false, BROWN}, 0.35f, 0.62f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        Bomb* b = bomb(level, {0.0f, 1.0f, 0.0f}, c.v, 2.0f);
        EXPECT_FLOAT_EQ(b->ball.get()->position().y, 14.0f);
        level.frame(1.0);  // k = 0.5
        // The fall speeds up with the square of k, so at half time a quarter of the way is done:
        // the plain bomb is at 14 - 13.5 x 0.25 = 10.625. Heights are relative to the bomb's node,
        // so its own height of 1 does not enter.
        EXPECT_FLOAT_EQ(b->ball.get()->position().y, 14.0f + (c.end - 14.0f) * 0.25f);
        EXPECT_FLOAT_EQ(b->ring.get()->scale().x, 0.875f * c.ring);
        EXPECT_NEAR(b->ring.get()->material()->albedo.a, 0.25f + 0.175f + 0.1f * std::sin(20.0f), 1e-5f);
        EXPECT_FLOAT_EQ(b->ring.get()->position().y, 0.04f);
        // Two frames of 1.0 add up to exactly the 2.0 delay, so a time equal to the delay must
        // already count as landed.
        level.frame(1.0);
        ASSERT_TRUE(b->has_landed());
        EXPECT_FALSE(b->ring.get()->is_visible());
        EXPECT_EQ(b->ball.get()->is_visible(), c.v.heavy.has_value()) << "only the heavy object stays";
        EXPECT_TRUE(b->boom.get()->is_visible());
    }
}

TEST(Bomb, BurstGrowsFadesAndTheBombIsGoneAfterFourTenths) {
    Level level;
    Bomb* b = bomb(level, {0.0f, 0.0f, 0.0f}, {}, 0.02f);
    NodeRef<Bomb> ref(b);
    b->ball.get()->hide();
    // This frame overshoots the 0.02 s delay by 0.03 s. The burst still starts at its first size
    // of 0.4, so the surplus is not carried over into it.
    level.frame(0.05);
    ASSERT_TRUE(b->has_landed());
    EXPECT_FALSE(b->ball.get()->is_visible()) << "a hidden ball shows only the burst";
    EXPECT_FLOAT_EQ(b->boom.get()->scale().x, 0.4f);
    level.frame(0.09);
    // Growth from 0.4 to 2.6 takes 0.18 s, so 0.09 s is halfway, at 1.5. The fade runs on its own
    // rate of 2.5 a second and has reached 0.625 here.
    EXPECT_NEAR(b->boom.get()->scale().x, 0.4f + 2.2f * 0.5f, 1e-5f);
    EXPECT_NEAR(b->boom.get()->material()->albedo.a, 0.85f - 2.5f * 0.09f, 1e-5f);
    level.frame(0.2);
    EXPECT_FLOAT_EQ(b->boom.get()->scale().x, 2.6f);
    level.frame(0.1);
    level.stage.tree.end_frame();
    EXPECT_TRUE(ref) << "0.39 s after landing";
    level.frame(0.02);
    // Both readings of ref come after an end_frame, at 0.39 s and 0.41 s, so they differ by
    // nothing but the 0.02 s that crosses the limit.
    level.stage.tree.end_frame();
    EXPECT_FALSE(ref);
}

TEST(Bomb, EachVariantBurstsWithItsOwnSound) {
    struct Case {
        Variant v;
        const char* name;
        float db, lo, hi;
    };
    const Case cases[] = {
        {{}, "boom", -4.0f, 0.85f, 1.15f},
        {{true, std::nullopt}, "crack", -8.0f, 1.3f, 1.6f},
        {{false, BROWN}, "bonk", -6.0f, 0.6f, 0.8f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Level level;
        Bomb* b = bomb(level, glm::vec3(0.0f), c.v);
        land(level, *b);
        // Stops the test before plays[0] is read from an empty list, and also shows that the fall
        // itself makes no sound.
        ASSERT_EQ(level.stage.sound.plays.size(), 1u);
        const auto& p = level.stage.sound.plays[0];
        EXPECT_EQ(p.name, c.name);
        EXPECT_FLOAT_EQ(p.db, c.db);
        EXPECT_GE(p.pitch, c.lo);
        EXPECT_LE(p.pitch, c.hi);
    }
}

TEST(Bomb, BombsShareTheirMeshesButNotTheirMaterials) {
    Level level;
    MeshCache cache;
    HazardEnv env = level.env();
    env.meshes = &cache;
    auto* a = level.stage.tree.root().make_child<Bomb>(env);
    a->setup(1.4f, true);
    auto* b = level.stage.tree.root().make_child<Bomb>(env);
    b->setup(1.4f, true);
    EXPECT_EQ(a->ring.get()->mesh(), b->ring.get()->mesh());
    // The blinking alpha lives in the ring's material, so a shared one would let one bomb's blink
    // show on another's ring. The mesh does not change, as the ring shrinks through its node's
    // scale.
    EXPECT_NE(a->ring.get()->material(), b->ring.get()->material());
    EXPECT_NE(cache.fetch("bomb_cyl:2.6:2.6:0.03:24"), nullptr);
}

TEST(Bomb, BadDelayIsReplaced) {
    Level level;
    Bomb* b = level.add<Bomb>();
    // NaN compares false with everything, so a plain check for a delay below zero would let it
    // through; it needs catching as well as the negative value.
    b->setup(std::numeric_limits<float>::quiet_NaN(), true);
    EXPECT_FLOAT_EQ(b->delay, 1.4f);
    Bomb* c = level.add<Bomb>();
    c->setup(-1.0f, true);
    EXPECT_FLOAT_EQ(c->delay, 1.4f);
}

}  // namespace
