/*
 * Checks which boxes a view frustum keeps, both standing still and swept along a vector. The view
 * looks from the origin along -z with a 60 degree angle, and boxes are built by adding two
 * opposite corners.
 */
#include "engine/render/frustum.h"

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

TEST(Frustum, KeepsBoxesInsideOrCrossingAndDropsOnesOutside) {
    const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                         glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    const Frustum f(vp);
    struct Case {
        const char* what;
        glm::vec3 lo, hi;
        bool inside;
    };
    // The far plane is at 100, so the box from -120 to -90 crosses it and stays. A box that holds
    // the camera itself must stay too.
    const Case cases[] = {
        {"ahead", {-1, -1, -11}, {1, 1, -9}, true},
        {"round the camera", {-1, -1, -1}, {1, 1, 1}, true},
        {"behind", {-1, -1, 5}, {1, 1, 9}, false},
        {"beyond far", {-1, -1, -200}, {1, 1, -150}, false},
        {"far to the left", {-50, -1, -11}, {-40, 1, -9}, false},
        {"straddling the far plane", {-1, -1, -120}, {1, 1, -90}, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Aabb box;
        box.add(c.lo);
        box.add(c.hi);
        EXPECT_EQ(f.intersects(box), c.inside);
    }
    // A box that nothing was added to is never in view.
    EXPECT_FALSE(f.intersects(Aabb{}));
}

TEST(Frustum, SweptBoxesCountWhereverTheSweepPasses) {
    const glm::mat4 vp = glm::perspective(glm::radians(60.0f), 1.0f, 0.1f, 100.0f) *
                         glm::lookAt(glm::vec3(0), glm::vec3(0, 0, -1), glm::vec3(0, 1, 0));
    const Frustum f(vp);
    // At 10 m the view reaches only 10 * tan(30°) = 5.8 m to each side, so this box is well
    // outside.
    Aabb left;  // beside the view, 10 m ahead
    left.add({-40, -1, -11});
    left.add({-38, 1, -9});
    ASSERT_FALSE(f.intersects(left));
    // Neither end of the sweep is in view: x goes from about -39 to 21. Testing just the two ends
    // would miss it.
    EXPECT_TRUE(f.intersects_swept(left, {60, 0, 0})) << "swept across the view";
    EXPECT_FALSE(f.intersects_swept(left, {-60, 0, 0})) << "swept away";
    EXPECT_FALSE(f.intersects_swept(left, {0, 0, 0}));
    // The box moves from z = -10 to 50 with x staying near -39, so it never enters the view.
    EXPECT_FALSE(f.intersects_swept(left, {0, 0, 60})) << "swept behind the camera";
    EXPECT_FALSE(f.intersects_swept(Aabb{}, {60, 0, 0}));
}
