/*
 * Checks how a look becomes meshes: the body with ears and lids, the eye whites, and the outfit of
 * clothes and glasses. Parts are mostly identified by adding up the triangles of their capsules,
 * spheres and boxes, with winding and bounds checked on top. The lower-level builders write into a
 * prop builder, whereas the outfit builder attaches a finished mesh node to a parent, or nothing
 * if the look wears nothing.
 */
#include "kit/look_builders.h"

#include <gtest/gtest.h>

#include "engine/core/node3d.h"
#include "engine/render/mesh_instance.h"
#include "kit/look_values.h"
#include "kit/mesh_checks.h"
#include "kit/outfits.h"
#include "kit/outfits_glasses.h"
#include "kit/props.h"

namespace {

using look_test::look;

Props single() { return Props(Props::Options{.single = true}); }

constexpr int CAPSULE_TRIS = 4 * 12 * 4;
// A sphere has 2 * sides * (rings - 1) triangles, here 64, because the two end rings need one
// triangle per side and not two.
constexpr int SPHERE_TRIS = 2 * 8 * 4;  // 8 sides, 5 rings
constexpr int BOX_TRIS = 12;

}  // namespace

TEST(LookBuilders, BodyIsTheCapsuleWithTheLooksEarsAndLids) {
    struct Case {
        const char* what;
        LookDict l;
        int tris;
    };
    // Ear size changes the shape but not the count: small, normal and big all give 192 + 2 * 64 =
    // 320. Bunny ears take two spheres each, 448 in all. The lid cases drop the ears so that any
    // extra spheres can only be lids.
    const Case cases[] = {
        {"normal ears", look({}), CAPSULE_TRIS + 2 * SPHERE_TRIS},
        {"small ears", look({{LookKey::EAR, 0}}), CAPSULE_TRIS + 2 * SPHERE_TRIS},
        {"big ears", look({{LookKey::EAR, 2}}), CAPSULE_TRIS + 2 * SPHERE_TRIS},
        {"bunny ears", look({{LookKey::EAR, 3}}), CAPSULE_TRIS + 4 * SPHERE_TRIS},
        {"no ears", look({{LookKey::EAR, 4}}), CAPSULE_TRIS},
        {"sleepy lids", look({{LookKey::EAR, 4}, {LookKey::EYE, 3}}), CAPSULE_TRIS + 2 * SPHERE_TRIS},
        {"one eye, no lid", look({{LookKey::EAR, 4}, {LookKey::EYE, 4}}), CAPSULE_TRIS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Props p = single();
        LookBuilders::body(p, c.l);
        EXPECT_EQ(p.tris(), c.tris);
        const MeshPtr mesh = p.mesh();
        ASSERT_TRUE(mesh);
        EXPECT_EQ(mesh_checks::counter_clockwise(*mesh), 0);
        const Aabb& b = mesh->bounds();
        EXPECT_NEAR(b.min.y, 0.005f, 1e-3f);  // the capsule's foot
        EXPECT_LT(b.max.y, 1.8f);             // bunny ears reach highest
        EXPECT_LT(b.max.x, 0.65f);
    }
}

// The mesh is centred on y 0 and z 0, so whoever places its node has to supply the eyes' height
// and depth. Pairs come to 200 triangles, the lone eye to 100.
TEST(LookBuilders, EyeWhitesAreOneSpherePerEyeOnTheNodesLine) {
    for (int eye = 0; eye < 5; ++eye) {
        SCOPED_TRACE(eye);
        const EyeSet eyes = Eyes::eyes(look({{LookKey::EYE, eye}}));
        Props p = single();
        LookBuilders::eye_whites(p, eyes);
        EXPECT_EQ(p.tris(), eyes.count * 2 * 10 * 5);
        const MeshPtr mesh = p.mesh();
        const Aabb& b = mesh->bounds();
        EXPECT_NEAR(b.center().y, 0.0f, 1e-4f);
        EXPECT_NEAR(b.center().z, 0.0f, 1e-4f);
        EXPECT_NEAR(b.max.y, eyes.first().radius, 1e-4f);
    }
}

TEST(LookBuilders, OutfitOfTheDefaultLookIsNone) {
    Node3D parent;
    EXPECT_FALSE(LookBuilders::has_outfit(LookDict{}));
    EXPECT_EQ(LookBuilders::outfit(parent, LookDict{}), nullptr);
    // A look with nothing to wear must not leave an empty node behind in the parent.
    EXPECT_EQ(parent.child_count(), 0u);
}

TEST(LookBuilders, GlassesAloneMakeAnOutfitMesh) {
    // The parent holds the created node, so the returned pointer is used while the parent is still
    // in scope.
    Node3D parent;
    MeshInstance* made = LookBuilders::outfit(parent, look({{LookKey::GL, 2}}));
    ASSERT_NE(made, nullptr);
    EXPECT_EQ(made->name(), "outfit");
    EXPECT_EQ(parent.child_count(), 1u);
}

TEST(LookBuilders, EveryClothesAndGlassesValueBuildsASaneMesh) {
    struct Case {
        LookKey key;
        int value;
    };
    std::vector<Case> cases;
    // Values start at 1 because 0 means nothing worn, for which outfit returns null. The 5 + 3 + 4
    // = 12 garments are each built with all five eye values, since glasses depend on the eyes.
    for (int v = 1; v < 6; ++v) cases.push_back({LookKey::BODY, v});
    for (int v = 1; v < 4; ++v) cases.push_back({LookKey::LEGS, v});
    for (int v = 1; v < 5; ++v) cases.push_back({LookKey::GL, v});
    for (const Case& c : cases) {
        for (int eye = 0; eye < 5; ++eye) {
            SCOPED_TRACE(testing::Message() << "key " << static_cast<int>(c.key) << " value " << c.value << " eye " << eye);
            Node3D parent;
            MeshInstance* made = LookBuilders::outfit(parent, look({{c.key, c.value}, {LookKey::EYE, eye}, {LookKey::CC, 3}}));
            ASSERT_NE(made, nullptr);
            ASSERT_TRUE(made->mesh());
            EXPECT_EQ(mesh_checks::counter_clockwise(*made->mesh()), 0);
            const Aabb& b = made->mesh()->bounds();
            // The limits keep clothes from reaching below the feet or far out from the body; the
            // small slack under zero allows for a hem at ground level.
            EXPECT_GT(b.min.y, -0.01f);
            EXPECT_LT(b.max.y, 1.4f);
            EXPECT_LT(std::max(std::abs(b.min.x), std::abs(b.max.x)), 0.7f);
            EXPECT_LT(std::max(std::abs(b.min.z), std::abs(b.max.z)), 0.7f);
        }
    }
}

TEST(LookBuilders, SunglassesOnOneEyeHaveNoBridgeButBothBars) {
    Props two = single();
    OutfitGlasses::add(two, look({{LookKey::GL, 1}}));
    Props one = single();
    OutfitGlasses::add(one, look({{LookKey::GL, 1}, {LookKey::EYE, 4}}));
    constexpr int DISC = 40;  // 10 capped sides
    // Two eyes give 80 + 12 + 24 = 116 triangles and one eye 40 + 24 = 64: a disc and the bridge
    // are gone, the two bars remain.
    EXPECT_EQ(two.tris(), 2 * DISC + BOX_TRIS + 2 * BOX_TRIS);
    EXPECT_EQ(one.tris(), DISC + 2 * BOX_TRIS);
    // The bars sit beside the lone eye too.
    const MeshPtr mesh = one.mesh();
    const Aabb& b = mesh->bounds();
    // The lone eye is centred on x 0 with radius 0.22, so the right bar's outer edge is at 0.22 +
    // 0.08 + 0.015 = 0.315.
    EXPECT_NEAR(b.max.x, 0.22f + 0.08f + 0.015f, 1e-4f);
}

TEST(LookBuilders, TrousersUnderATopAreDarker) {
    // The trousers are the only thing in the builder, so the first vertex carries their colour. It
    // is returned by value because the builder ends with the lambda.
    const auto colour_of_first = [](const LookDict& l) {
        Props p = single();
        Outfits::legs_clothes(p, l);
        return p.mesh()->vertices().front().color;
    };
    const glm::vec4 alone = colour_of_first(look({{LookKey::LEGS, 1}, {LookKey::CC, 1}}));
    const glm::vec4 under = colour_of_first(look({{LookKey::LEGS, 1}, {LookKey::CC, 1}, {LookKey::BODY, 1}}));
    EXPECT_NEAR(alone.b, 0.95f, 1e-5f);
    // A worn top scales the cloth colour by 0.7, taking blue from 0.95 to 0.665.
    EXPECT_NEAR(under.b, 0.95f * 0.7f, 1e-5f);
}

TEST(LookBuilders, NothingToWearAddsNothing) {
    Props p = single();
    Outfits::body_clothes(p, LookDict{});
    Outfits::legs_clothes(p, LookDict{});
    OutfitGlasses::add(p, LookDict{});
    EXPECT_EQ(p.tris(), 0);
    EXPECT_FALSE(Outfits::has_clothes(LookDict{}));
    EXPECT_FALSE(OutfitGlasses::has_glasses(LookDict{}));
}
