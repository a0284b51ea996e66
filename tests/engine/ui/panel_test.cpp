/*
 * Builds panels through their setters and inspects the triangle list that mesh() returns. The
 * tests read vertex positions and colours to check the outline, the fill and border, and the cases
 * that draw nothing. Setters can be called after mesh() has been read, and the next mesh() call
 * must reflect them. The last test feeds in NaN and huge values and checks only the form and size
 * of the result.
 */
#include "engine/ui/panel.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Allows 0.001 of slack on each side, so rounding in the arc points does not fail the test.
bool inside_box(glm::vec2 p, glm::vec2 size) {
    return p.x >= -1e-3f && p.y >= -1e-3f && p.x <= size.x + 1e-3f && p.y <= size.y + 1e-3f;
}

}  // namespace

TEST(Panel, RoundedBoxStaysInsideItsRectAndCutsTheCorners) {
    Panel pill;
    pill.set_size({112, 42});
    pill.set_corner_radius(17);
    pill.set_fill_color({0.45f, 0.5f, 0.7f, 0.42f});
    pill.set_border_color({1, 1, 1, 0.75f});
    pill.set_border_width(3);
    const auto& mesh = pill.mesh();
    ASSERT_FALSE(mesh.empty());
    ASSERT_EQ(mesh.size() % 3, 0u);
    bool has_fill = false, has_border = false;
    for (const auto& v : mesh) {
        EXPECT_TRUE(inside_box(v.position, {112, 42}));
        // No point in the cut-off corner beyond the arc.
        const glm::vec2 d = v.position - glm::vec2(17, 17);
        if (v.position.x < 17 && v.position.y < 17) {
            EXPECT_LE(glm::length(d), 17.01f);
        }
        // The fill and border have different alphas, so an exact match on alpha tells which part a
        // vertex belongs to.
        has_fill |= v.color.a == 0.42f;
        has_border |= v.color.a == 0.75f;
    }
    EXPECT_TRUE(has_fill);
    EXPECT_TRUE(has_border);
}

TEST(Panel, CircleIsRoundAboutItsCentre) {
    Panel circle;
    circle.make_circle(32);
    circle.set_fill_color({1, 1, 1, 0.55f});
    EXPECT_EQ(circle.size(), glm::vec2(64, 64));
    for (const auto& v : circle.mesh()) EXPECT_LE(glm::length(v.position - glm::vec2(32, 32)), 32.01f);
}

TEST(Panel, NoBorderAndClearFillDrawNothing) {
    Panel panel;
    panel.set_size({50, 20});
    panel.set_fill_color({0, 0, 0, 0});
    EXPECT_TRUE(panel.mesh().empty());
    // The fill is opaque in this second half, so only the zero width can leave the mesh empty.
    panel.set_size({0, 20});
    panel.set_fill_color({0, 0, 0, 1});
    EXPECT_TRUE(panel.mesh().empty());
}

TEST(Panel, RebuildsWhenItsShapeChanges) {
    Panel panel;
    panel.set_size({50, 20});
    panel.set_fill_color({0, 0, 0, 1});
    const size_t sharp = panel.mesh().size();
    panel.set_corner_radius(8);
    EXPECT_GT(panel.mesh().size(), sharp);
    panel.set_corner_radius(1000);  // clamped to a full pill
    for (const auto& v : panel.mesh()) EXPECT_TRUE(inside_box(v.position, {50, 20}));
    EXPECT_FALSE(std::isnan(panel.mesh()[0].position.x));
}

TEST(Panel, UnusableSizesAndRadiiBuildWithoutBadConversions) {
    const float nan = std::nanf("");
    struct Case {
        glm::vec2 size;
        float radius;
        float border;
    };
    const Case cases[] = {{{100, 40}, nan, 2}, {{1e30f, 1e30f}, 1e30f, 1}, {{100, 40}, 10, nan}, {{nan, 40}, 5, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.radius);
        Panel p;
        p.set_size(c.size);
        p.set_corner_radius(c.radius);
        p.set_border_width(c.border);
        p.set_fill_color({1, 1, 1, 1});
        p.set_border_color({0, 0, 0, 1});
        const auto& mesh = p.mesh();
        EXPECT_EQ(mesh.size() % 3, 0u);
        // The product is 468 vertices, a ceiling that holds even for a radius of 1e30.
        EXPECT_LE(mesh.size(), 4u * 13u * 9u);
    }
}
