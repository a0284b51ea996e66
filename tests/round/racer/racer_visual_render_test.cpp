// A racer with a hat and glasses drawn offscreen: the picture shows the hat's red above the
// sunglasses' black over the blue body, and is kept as a PNG.
#include "round/racer/racer_visual.h"

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "engine/render/offscreen_gl.h"
#include "engine/render/png_writer.h"
#include "round/racer_portrait_set.h"
#include "round/racer_visual_stage.h"

using racer_visual_test::VisualStage;
using render_test::project;
using render_test::Rgb;
using render_test::rgb_at;

namespace {

class RacerVisualRender : public ::testing::Test {
protected:
    // The context is opened once for the suite and shared by its tests. The pointer stays null
    // when no offscreen context can be had, which SetUp turns into a skip.
    static void SetUpTestSuite() { renderer = render_test::open_offscreen_renderer(); }
    static void TearDownTestSuite() { renderer.reset(); }

    // A skip raised here keeps the test body from running, so the body may use renderer without
    // checking it for null.
    void SetUp() override {
        if (!renderer) GTEST_SKIP() << "no offscreen OpenGL 3.3 context (SDL offscreen/EGL failed): racer render test skipped";
    }

    static std::unique_ptr<Renderer> renderer;
};

std::unique_ptr<Renderer> RacerVisualRender::renderer;

}  // namespace

TEST_F(RacerVisualRender, RacerWithHatAndGlassesIsDrawnAndSaved) {
    VisualStage s;
    Node& root = s.tree.root();
    const Camera3D* cam = racer_visual_test::add_portrait_set(root, "floor");

    LookDict look;
    look.set(LookKey::GL, 1);
    Racer* r = s.racer_with({0.0f, 0.0f, 0.0f}, 9, look, true);  // the red Santa hat and sunglasses
    r->color = {0.2f, 0.45f, 0.95f, 1.0f};
    r->racer_name = "ZIBO";
    RacerVisualOptions o;
    // The texture must come from the same renderer that draws the frame. The lambda needs no
    // capture because renderer is static.
    o.make_texture = [](const Image& img) { return renderer->create_texture(img); };
    RacerVisual* v = s.dress(*r, o);
    ASSERT_TRUE(v->is_built());
    s.tick(5);

    renderer->draw_frame(root, CanvasList{});
    const Image img = renderer->capture();
    ASSERT_FALSE(img.is_empty());
    const glm::ivec2 size{img.width, img.height};

    // Each sample is a point in the world, projected through the set's own camera to a pixel, so
    // the checks follow the picture's size. Colours are compared by margins between channels,
    // since lighting shifts the exact values.
    const Rgb hat = rgb_at(img, project(*cam, {0.0f, 1.42f, 0.0f}, size));
    EXPECT_GT(hat.r, hat.g + 60) << "hat not red";
    EXPECT_GT(hat.r, hat.b + 60) << "hat not red";
    // Negative z is the side the face is on, so this point lies on the front of one lens.
    const Rgb glasses = rgb_at(img, project(*cam, {0.14f, 0.95f, -0.5f}, size));
    EXPECT_LT(glasses.r + glasses.g + glasses.b, 150) << "sunglasses not dark";
    const Rgb body = rgb_at(img, project(*cam, {0.25f, 0.45f, -0.4f}, size));
    EXPECT_GT(body.b, body.r + 40) << "body not blue";
    const Rgb sky = rgb_at(img, {5, 5});
    EXPECT_GT(sky.b, 150);

    // An unset variable and an empty one both fall back to the test's temporary directory.
    const char* dir = std::getenv("ZIBO_SHOT_DIR");
    const std::string path = std::string(dir && *dir ? dir : ::testing::TempDir()) + "/shot_racer_hat_glasses.png";
    EXPECT_TRUE(PngWriter::write(path, img)) << path;
    std::printf("racer picture: %s\n", path.c_str());
}
