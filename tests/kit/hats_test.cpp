/*
 * Builds hats into an empty prop builder and judges them by triangle count, bounds and winding.
 * Triangle counts stand in for the shape, so a change to a hat's parts or side counts has to be
 * matched here.
 */
#include "kit/hats.h"

#include <gtest/gtest.h>

#include "kit/mesh_checks.h"
#include "kit/props.h"

TEST(Hats, OnlySkinsOneToElevenWearAHat) {
    // The range runs past both ends, so has_hat and add must agree on skins without a hat as well,
    // where add leaves the builder empty.
    for (int skin = -2; skin < 15; ++skin) {
        SCOPED_TRACE(skin);
        Props p(Props::Options{.single = true});
        Hats::add(p, skin);
        const bool wears = skin >= 1 && skin <= 11;
        EXPECT_EQ(Hats::has_hat(skin), wears);
        EXPECT_EQ(p.tris() > 0, wears);
    }
}

TEST(Hats, EveryHatSitsOnTheHeadAndFacesOutward) {
    for (int skin = 1; skin <= 11; ++skin) {
        SCOPED_TRACE(skin);
        Props p(Props::Options{.single = true});
        Hats::add(p, skin);
        const MeshPtr mesh = p.mesh();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh_checks::counter_clockwise(*mesh), 0);
        const Aabb& b = mesh->bounds();
        // Above the shoulders, no wider than the big ears, and inside the head's depth.
        EXPECT_GT(b.min.y, 0.6f);
        EXPECT_LT(b.max.y, 1.9f);
        EXPECT_LT(std::max(std::abs(b.min.x), std::abs(b.max.x)), 0.8f);
        EXPECT_LT(std::max(std::abs(b.min.z), std::abs(b.max.z)), 0.75f);
    }
}

TEST(Hats, CrownHasBandFivePointsAndJewel) {
    Props p(Props::Options{.single = true});
    Hats::add(p, 1);
    // Band: 10 sides capped (40); five 4-sided capped cones (8 each); jewel 8 x 5 sphere (64).
    EXPECT_EQ(p.tris(), 40 + 5 * 8 + 64);
}

TEST(Hats, SunglassesHatIsTwoDiscsBridgeAndBars) {
    Props p(Props::Options{.single = true});
    Hats::add(p, 2);
    // Each disc is a capped ten-sided cylinder of 40 triangles; the bridge and the two bars are
    // boxes of 12, so the total is 80 + 36 = 116.
    EXPECT_EQ(p.tris(), 2 * 40 + 3 * 12);
}

TEST(Hats, WitchHatIsTheCataloguePropAtHeadSize) {
    Props hat(Props::Options{.single = true});
    Hats::add(hat, 10);
    Props prop(Props::Options{.single = true});
    prop.witch_hat({0.0f, 1.2f, 0.0f}, 0.38f);
    EXPECT_EQ(hat.tris(), prop.tris());
    // The brim's half width equals the radius passed to the prop, which pins the size that
    // matching triangle counts cannot show.
    EXPECT_NEAR(hat.mesh()->bounds().max.x, 0.38f, 1e-3f);
}
