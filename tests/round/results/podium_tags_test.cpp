/*
 * Checks that PodiumTags::fit narrows a name tag to its step and lowers it clear of the title.
 * Stand puts a racer with a tag on a step, fixed-width glyphs make the sizes computable by hand,
 * and canvas_y gives the row at which the tag's top appears.
 */
#include "round/results/podium_tags.h"

#include <memory>
#include <string>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/core/node3d.h"
#include "engine/render/label3d.h"

namespace {

// Every character 20 px wide, lines 32 px high: an eight-letter name is 160 px.
class WideGlyphs final : public LabelGlyphs {
public:
    // Fitting needs only the measured size, so no quads are supplied.
    bool layout(std::string_view, Renderer&, std::vector<LabelQuad>&) override { return false; }
    glm::vec2 measure(std::string_view text) override { return {20.0f * static_cast<float>(text.size()), 32.0f}; }
};

constexpr glm::vec3 PODIUM{0.0f, 60.0f, 400.0f};

// Canvas row (0 at the top of the 480-high canvas) where the podium camera shows a point.
float canvas_y(glm::vec3 world) {
    const glm::mat4 view = glm::lookAt(PODIUM + glm::vec3(0.0f, 1.4f, 8.0f), PODIUM + glm::vec3(0.0f, -0.5f, 0.0f),
                                       glm::vec3(0.0f, 1.0f, 0.0f));
    const glm::mat4 proj = glm::perspective(glm::radians(65.0f), 1.0f, 0.25f, 75.0f);
    const glm::vec4 clip = proj * view * glm::vec4(world, 1.0f);
    // Clip y over w runs from 1 at the top to -1 at the bottom, giving rows 0 to 480; the centre
    // is row 240.
    return (1.0f - clip.y / clip.w) * 240.0f;
}

struct Stand {
    Node3D racer;
    Label3D* tag = nullptr;

    Stand(glm::vec3 at, const std::string& name, float tag_y) {
        racer.set_global_position(at);
        tag = racer.make_child<Label3D>("name_tag");
        tag->set_glyphs(std::make_shared<WideGlyphs>());
        tag->set_text(name);
        tag->set_pixel_size(0.02f);
        // The tag is a child of the unrotated racer, so tag_y is its height above the feet.
        tag->set_position({0.0f, tag_y, 0.0f});
    }
};

}  // namespace

TEST(PodiumTags, EveryTagFitsItsStepAndStaysBelowTheTitle) {
    struct Case {
        const char* what;
        glm::vec3 step;  // the racer's feet, from the podium
        const char* name;
        float tag_y;
        float width;  // metres after fitting
        bool lowered;
    };
    // At 20 px a letter and 0.02 m a pixel, "ANA" is 1.2 m and "VASI" 1.6 m, both kept. "MIHAELAP"
    // would be 3.2 m and is shrunk to 1.7 m.
    const Case cases[] = {
        {"short name on the third step", {1.8f, 0.5f, 0.0f}, "ANA", 1.65f, 1.2f, false},
        {"eight letters on the second step", {-1.8f, 0.8f, 0.0f}, "MIHAELAP", 1.65f, 1.7f, false},
        {"a tall racer on the first step", {0.0f, 1.2f, 0.0f}, "VASI", 1.65f + 0.6f * 1.3f, 1.6f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Stand s(PODIUM + c.step, c.name, c.tag_y);
        PodiumTags::fit(*s.tag, PODIUM);
        const glm::vec2 size = s.tag->world_size();
        EXPECT_NEAR(size.x, c.width, 1e-4f);
        EXPECT_LE(size.x, 1.7f + 1e-4f);  // neighbours stand 1.8 m apart
        EXPECT_EQ(s.tag->position().y < c.tag_y - 1e-4f, c.lowered);
        // The title's strip ends 38 px down; 4 px are kept clear under it.
        const glm::vec3 top = s.tag->global_position() + glm::vec3(0.0f, 0.5f * size.y, 0.0f);
        EXPECT_GE(canvas_y(top), 42.0f - 0.05f);
        if (c.lowered) {
            // A lowered tag moves only as far as needed: its top ends right at row 42.
            EXPECT_NEAR(canvas_y(top), 42.0f, 0.05f);
        }
    }
}

// An empty name measures 0 wide, which gives no width to scale by, so both size and height must
// stay unchanged.
TEST(PodiumTags, ATagThatCannotBeMeasuredIsLeftAlone) {
    Stand s(PODIUM + glm::vec3(0.0f, 1.2f, 0.0f), "", 1.65f);
    PodiumTags::fit(*s.tag, PODIUM);
    EXPECT_FLOAT_EQ(s.tag->pixel_size(), 0.02f);
    EXPECT_FLOAT_EQ(s.tag->position().y, 1.65f);
}
