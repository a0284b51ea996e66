/*
 * Checks the table that turns a look's eye value into eye centres and radii, first for the five
 * listed values and then for values beyond either end.
 */
#include "kit/eyes.h"

#include <gtest/gtest.h>

namespace {

LookDict with_eye(int v) {
    LookDict l;
    l.set(LookKey::EYE, v);
    return l;
}

}  // namespace

TEST(Eyes, EveryEyeValueGivesItsCentresAndRadius) {
    struct Case {
        int eye;
        int count;
        glm::vec3 first;
        float radius;
    };
    const Case cases[] = {
        {0, 2, {-0.14f, 0.95f, -0.3f}, 0.15f}, {1, 2, {-0.17f, 0.97f, -0.3f}, 0.19f},
        {2, 2, {-0.13f, 0.95f, -0.33f}, 0.1f}, {3, 2, {-0.14f, 0.95f, -0.3f}, 0.15f},
        {4, 1, {0.0f, 0.97f, -0.3f}, 0.22f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eye);
        const EyeSet eyes = Eyes::eyes(with_eye(c.eye));
        ASSERT_EQ(eyes.count, c.count);
        EXPECT_FLOAT_EQ(eyes.first().centre.x, c.first.x);
        EXPECT_FLOAT_EQ(eyes.first().centre.y, c.first.y);
        EXPECT_FLOAT_EQ(eyes.first().centre.z, c.first.z);
        for (const EyeSpot& e : eyes.all()) EXPECT_FLOAT_EQ(e.radius, c.radius);
        if (c.count == 2) {
            // The left eye comes first; the right one mirrors it.
            EXPECT_FLOAT_EQ(eyes.spots[1].centre.x, -c.first.x);
            // Together with the mirror check this fixes the order: the first eye of a pair has
            // negative x.
            EXPECT_GT(eyes.spots[1].centre.x, 0.0f);
        }
    }
}

TEST(Eyes, ValueOutsideTheTableFallsInsideIt) {
    EXPECT_EQ(Eyes::eyes(with_eye(99)).count, 1);
    // The eye count shows where a value lands: 99 gives one eye, which just value 4 has, and -5
    // gives two, as values 0 to 3 do.
    EXPECT_EQ(Eyes::eyes(with_eye(-5)).count, 2);
}
