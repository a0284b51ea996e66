/*
 * Holds quick_overlap(), which answers INSIDE, OUTSIDE or UNSURE for two collision objects, to the
 * verdict of the library's own contact test. A seeded random run compares each sure answer and
 * limits how often the shortcut may decline. Fixed cases then pin poses where the library reports
 * no contact although the shapes meet, distances just in and just out of touch, and shape kinds
 * that must be left alone. Slots are compared directly through their objects, with no physics
 * world and no stepping.
 */
#include "engine/physics/quick_overlap.h"

#include <array>
#include <cmath>
#include <memory>
#include <random>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/physics/physics_local.h"
#include "engine/physics/library_contact.h"

namespace {

// What the contact test says of two slots.
struct Tester {
    physics_test::LibraryContact library;

    bool contact(ShapeSlot& a, ShapeSlot& b) { return library.inside(a.object, b.object); }
};

// The nine numbers go in row by row, as btMatrix3x3's constructor reads them. Column order would
// give the transpose, which for a rotation is the opposite turn.
btTransform rows(std::array<float, 9> m, btVector3 at) {
    return btTransform(btMatrix3x3(m[0], m[1], m[2], m[3], m[4], m[5], m[6], m[7], m[8]), at);
}

std::unique_ptr<ShapeSlot> slot(const ShapeDesc& d, glm::vec3 at) {
    return make_slot(d, 0, glm::translate(glm::mat4(1.0f), at));
}

// A uniform number from the generator's bits, the same on every standard library.
double uniform(std::mt19937& rng, double lo, double hi) { return lo + (hi - lo) * (rng() / 4294967296.0); }

glm::vec3 unit(std::mt19937& rng) {
    const glm::vec3 v(uniform(rng, -1, 1), uniform(rng, -1, 1), uniform(rng, -1, 1));
    // Normalizing a zero vector gives NaN, so a draw shorter than 1 mm is replaced by straight up.
    return glm::length(v) > 1e-3f ? glm::normalize(v) : glm::vec3(0, 1, 0);
}

TEST(QuickOverlap, AgreesWithTheContactTestWhereItAnswers) {
    Tester t;
    // One seeded generator feeds the whole loop, so a failing index comes back on the next run.
    // Adding or removing a draw changes the cases after it.
    std::mt19937 rng(20270101);
    int inside = 0;
    int outside = 0;
    int unsure = 0;
    for (int i = 0; i < 3000; ++i) {
        const int kind = static_cast<int>(rng() % 3);  // standing, crouched, any
        const float radius = kind == 2 ? static_cast<float>(uniform(rng, 0.05, 0.8)) : 0.4f;
        const float middle = kind == 0 ? 0.45f : kind == 1 ? 0.01f : static_cast<float>(uniform(rng, 0.0, 1.5));
        const bool box = rng() % 2 == 0;
        const ShapeDesc other =
            box ? box_shape(glm::vec3(uniform(rng, 0.01, 6), uniform(rng, 0.01, 4), uniform(rng, 0.01, 6)))
                : cylinder_shape(static_cast<float>(uniform(rng, 0.05, 6)), static_cast<float>(uniform(rng, 0.02, 4)));
        // One pair in three keeps x and z at 0. The rest lie up to 300 m out, where neighbouring
        // floats are about 0.03 mm apart and rounding starts to matter.
        const float reach = rng() % 3 == 0 ? 0.0f : 300.0f;
        glm::mat4 m = glm::translate(glm::mat4(1.0f), glm::vec3(uniform(rng, -reach, reach), uniform(rng, -50, 50),
                                                                 uniform(rng, -reach, reach)));
        m = glm::rotate(m, static_cast<float>(uniform(rng, -3.2, 3.2)), rng() % 2 ? unit(rng) : glm::vec3(0, 1, 0));
        auto o = make_slot(other, 0, m);
        // Boxes are described by half extents but cylinders by their full height, hence the
        // halving.
        const glm::vec3 ext = box ? other.half_extents : glm::vec3(other.radius, other.height * 0.5f, other.radius);
        // The capsule's centre is drawn in the other shape's own frame, in a region only slightly
        // larger than the shape, so that touching and narrowly missing pairs are both common. Over
        // an upright box of half height 1, a standing capsule is placed up to 1.85 m high and
        // stops touching at 1.625 m.
        const glm::vec3 local(uniform(rng, -1, 1) * (ext.x + radius + 1), uniform(rng, -1, 1) * (ext.y + radius + middle),
                              uniform(rng, -1, 1) * (ext.z + radius + 1));
        glm::mat4 c = glm::translate(glm::mat4(1.0f), glm::vec3(m * glm::vec4(local, 1.0f)));
        // Three in four turn about y, which leaves an upright capsule upright; the fourth leans
        // about a random axis.
        c = glm::rotate(c, static_cast<float>(uniform(rng, -3.2, 3.2)), rng() % 4 ? glm::vec3(0, 1, 0) : unit(rng));
        auto cap = make_slot(capsule_shape(radius, middle), 0, c);
        const QuickOverlap q = quick_overlap(o->object, cap->object);
        // The answer must not depend on which object is passed first.
        ASSERT_EQ(q, quick_overlap(cap->object, o->object)) << i;
        // UNSURE claims nothing, so there is nothing to compare. It is counted because a shortcut
        // that always declined would otherwise pass.
        if (q == QuickOverlap::UNSURE) {
            ++unsure;
            continue;
        }
        ASSERT_EQ(q == QuickOverlap::INSIDE, t.contact(*o, *cap)) << i;
        ++(q == QuickOverlap::INSIDE ? inside : outside);
    }
    // Most pairs are answered, both ways.
    EXPECT_GT(inside, 300);
    EXPECT_GT(outside, 1200);
    // At most 1199 of the 3000 pairs may be declined, so at least 1801 were checked against the
    // library.
    EXPECT_LT(unsure, 1200);
}

// Pairs where the contact test says "apart" although the shapes overlap. It stopped early (a
// crouched capsule 2 mm into a box's edge): left to it. Its penetration solver found no depth (a
// capsule deep in a cylinder): answered inside, as the shapes are.
TEST(QuickOverlap, LeavesEarlyStopsToTheTestAndTellsMeetingCoresInside) {
    Tester t;
    auto box = slot(box_shape({2.32627535f, 2.07415533f, 2.67188072f}), {0, 0, 0});
    box->object.setWorldTransform(rows({0.301297992f, 0.683430672f, 0.664937615f, -0.756353676f, 0.595937788f,
                                        -0.269791186f, -0.580645025f, -0.421640486f, 0.696470201f},
                                       {0, 0, 0}));
    auto low = slot(capsule_shape(0.4f, 0.01f), {0, 0, 0});
    low->object.setWorldTransform(rows({-0.917587399f, 0, -0.3975344f, 0, 1, 0, 0.3975344f, 0, -0.917587399f},
                                       {-3.2769146f, 0.311465144f, 0.999758482f}));
    // The library's own answer is pinned too: if it changed, this pose would no longer show the
    // early stop.
    EXPECT_FALSE(t.contact(*box, *low));
    EXPECT_EQ(quick_overlap(box->object, low->object), QuickOverlap::UNSURE);

    // The capsule's centre is 1.73 m from the cylinder's axis (1.44 and 0.96 m across), well
    // within the 3.2 m radius, and 0.175 m above its middle, within the half height of 0.35 m.
    auto wheel = slot(cylinder_shape(3.2f, 0.7f), {71, 6, 18});
    auto deep = slot(capsule_shape(0.4f, 0.01f), {72.44f, 6.175f, 18.96f});
    EXPECT_FALSE(t.contact(*wheel, *deep));
    EXPECT_EQ(quick_overlap(wheel->object, deep->object), QuickOverlap::INSIDE);
}

struct EdgeCase {
    // Used as the end of the test's name, so it must be unique and hold only letters and digits.
    const char* name;
    ShapeDesc other;
    glm::vec3 capsule_at;  // a standing capsule (0.4, 0.45), upright; the other shape at the origin
    QuickOverlap want;
};

class QuickOverlapEdge : public testing::TestWithParam<EdgeCase> {};

// Box half 1 (margin 0.04), cylinder radius 1 and height 2 (margin 0.04): the capsule's side is
// 0.4 from its axis; its core ends 0.225 above and below its centre.
TEST_P(QuickOverlapEdge, AnswersOnlyClearOfTheEdge) {
    const EdgeCase& c = GetParam();
    Tester t;
    auto o = slot(c.other, {0, 0, 0});
    auto cap = slot(capsule_shape(0.4f, 0.45f), c.capsule_at);
    EXPECT_EQ(quick_overlap(o->object, cap->object), c.want);
    // In the UNSURE band the library may say either, so it is asked only about the sure answers.
    if (c.want != QuickOverlap::UNSURE) {
        EXPECT_EQ(t.contact(*o, *cap), c.want == QuickOverlap::INSIDE);
    }
}

// A box takes half extents and a cylinder a full height, so both shapes reach from -1 to 1 along
// y.
const ShapeDesc UNIT_BOX = box_shape({1, 1, 1});
const ShapeDesc UNIT_CYLINDER = cylinder_shape(1.0f, 2.0f);

INSTANTIATE_TEST_SUITE_P(
    Cases, QuickOverlapEdge,
    testing::Values(EdgeCase{"BoxSideClearlyApart", UNIT_BOX, {1.45f, 0, 0}, QuickOverlap::OUTSIDE},
                    EdgeCase{"BoxSideHalfAMillimetreApart", UNIT_BOX, {1.4005f, 0, 0}, QuickOverlap::UNSURE},
                    EdgeCase{"BoxSideHalfAMillimetreIn", UNIT_BOX, {1.3995f, 0, 0}, QuickOverlap::UNSURE},
                    EdgeCase{"BoxSideFiveMillimetresIn", UNIT_BOX, {1.395f, 0, 0}, QuickOverlap::UNSURE},
                    EdgeCase{"BoxSideTwoCentimetresIn", UNIT_BOX, {1.38f, 0, 0}, QuickOverlap::INSIDE},
                    EdgeCase{"BoxTopTwoCentimetresIn", UNIT_BOX, {0.3f, 1.605f, 0.2f}, QuickOverlap::INSIDE},
                    EdgeCase{"BoxCoreMet", UNIT_BOX, {0.9f, 0.5f, 0}, QuickOverlap::INSIDE},
                    EdgeCase{"BoxCornerApart", UNIT_BOX, {1.3f, 1.3f, 1.3f}, QuickOverlap::OUTSIDE},
                    EdgeCase{"CylinderSideClearlyApart", UNIT_CYLINDER, {0.0f, 0, -1.45f}, QuickOverlap::OUTSIDE},
                    EdgeCase{"CylinderSideHalfAMillimetreApart", UNIT_CYLINDER, {0.99035f, 0, 0.99035f}, QuickOverlap::UNSURE},
                    EdgeCase{"CylinderSideTwoCentimetresIn", UNIT_CYLINDER, {0.9758f, 0, 0.9758f}, QuickOverlap::INSIDE},
                    EdgeCase{"CylinderCoreMet", UNIT_CYLINDER, {0.5f, 0.5f, 0}, QuickOverlap::INSIDE},
                    EdgeCase{"CylinderRimApart", UNIT_CYLINDER, {1.3f, 1.6f, 0}, QuickOverlap::OUTSIDE}),
    [](const testing::TestParamInfo<EdgeCase>& i) { return std::string(i.param.name); });

struct KindCase {
    const char* name;
    ShapeDesc a, b;
};

class QuickOverlapKinds : public testing::TestWithParam<KindCase> {};

// Only a capsule against a single box or a cylinder is answered.
TEST_P(QuickOverlapKinds, LeavesOtherPairsToTheTest) {
    auto a = slot(GetParam().a, {0, 0, 0});
    // The offset is small enough that every listed pair overlaps, so UNSURE here comes from the
    // kinds of shape and not from a near miss.
    auto b = slot(GetParam().b, {0.2f, 0.1f, 0});
    EXPECT_EQ(quick_overlap(a->object, b->object), QuickOverlap::UNSURE);
}

INSTANTIATE_TEST_SUITE_P(Cases, QuickOverlapKinds,
                         testing::Values(KindCase{"CapsuleCapsule", capsule_shape(0.4f, 0.45f), capsule_shape(0.4f, 0.45f)},
                                         KindCase{"BoxBox", box_shape({1, 1, 1}), box_shape({1, 1, 1})},
                                         KindCase{"CylinderBox", cylinder_shape(1, 1), box_shape({1, 1, 1})},
                                         // A long box is a row of boxes.
                                         KindCase{"LongBox", box_shape({40, 1, 1}), capsule_shape(0.4f, 0.45f)}),
                         [](const testing::TestParamInfo<KindCase>& i) { return std::string(i.param.name); });

TEST(QuickOverlap, SureGapGrowsWithTheDistanceFromTheOrigin) {
    // The gap goes from 1 mm at the origin to 4 mm at 300 m, on average 0.01 mm for each metre.
    EXPECT_DOUBLE_EQ(quick_sure_gap(0.0), 0.001);
    EXPECT_DOUBLE_EQ(quick_sure_gap(300.0), 0.004);
}

}  // namespace
