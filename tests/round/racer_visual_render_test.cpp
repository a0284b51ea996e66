// A racer with a hat and glasses drawn offscreen: the picture shows the hat's red above the
// sunglasses' black over the blue body, and is kept as a PNG.
#include "round/racer_visual.h"

#include <cstdlib>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/os.h"
#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/png_writer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/renderer_factory.h"
#include "engine/render/world_environment.h"
#include "round/racer_visual_stage.h"

using racer_visual_test::VisualStage;

namespace {

// Takes a world point to a pixel: clip space, division by w, then scaling to the image. The y axis
// is flipped because image rows grow downwards, so in 640x480 an ndc of (0, 0.5) lands on (320,
// 120). Nothing is clamped: the point must lie in front of the camera and inside the view, since
// an ndc.x of 1 already gives column 640, one past the last.
glm::ivec2 project(const Camera3D& cam, glm::vec3 p, glm::ivec2 size) {
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const glm::vec4 clip = cam.projection(aspect) * Camera3D::view_from(cam.global_transform()) * glm::vec4(p, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * size.x), static_cast<int>((0.5f - ndc.y * 0.5f) * size.y)};
}

struct Rgb {
    int r, g, b;
};

Rgb at(const Image& img, glm::ivec2 p) {
    const uint8_t* px = img.pixel(p.x, p.y);
    return {px[0], px[1], px[2]};
}

class RacerVisualRender : public ::testing::Test {
protected:
    // One renderer serves the whole suite. A null renderer is turned into an empty pointer, which
    // SetUp takes as the sign to skip.
    static void SetUpTestSuite() {
        RendererOptions options;
        options.mode = RenderMode::OFFSCREEN;
        options.display.size = {640, 480};
        options.display.vsync = false;
        options.quality = RenderQuality::low();
#if defined(__SANITIZE_ADDRESS__)
        // The GL driver keeps a few one-time allocations for the life of the process.
        __lsan_disable();
#endif
        renderer = RendererFactory::create(options, Os());
        if (renderer->is_null()) {
            renderer.reset();
        } else {
            // The first frame starts the driver's rasteriser threads.
            Node3D empty;
            // Drawn while leak tracking is still off, so that what the driver allocates on its
            // first frame is not reported.
            renderer->draw_frame(empty, CanvasList{});
        }
#if defined(__SANITIZE_ADDRESS__)
        // From here on, allocations made by the tests themselves are tracked again.
        __lsan_enable();
#endif
    }
    static void TearDownTestSuite() { renderer.reset(); }

    void SetUp() override {
        // A skip in SetUp keeps the test body from running, so the body may use the renderer
        // without checking it.
        if (!renderer) GTEST_SKIP() << "no offscreen OpenGL 3.3 context (SDL offscreen/EGL failed): racer render test skipped";
    }

    static std::unique_ptr<Renderer> renderer;
};

std::unique_ptr<Renderer> RacerVisualRender::renderer;

}  // namespace

TEST_F(RacerVisualRender, RacerWithHatAndGlassesIsDrawnAndSaved) {
    VisualStage s;
    Node& root = s.tree.root();
    auto* env = root.make_child<WorldEnvironment>("env");
    env->environment().background_color = {0.55f, 0.75f, 0.95f};
    env->environment().ambient_energy = 0.45f;
    auto* sun = root.make_child<DirectionalLight>("sun");
    sun->set_rotation({-0.9f, 0.5f, 0.0f});
    auto floor_mat = std::make_shared<Material>();
    floor_mat->albedo = {0.45f, 0.7f, 0.4f, 1.0f};
    // The cube is 1 high and centred at -0.5, so its top is at y = 0, where the racer stands.
    auto* floor = root.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::cube({20.0f, 1.0f, 20.0f})),
                                                floor_mat, "floor");
    floor->set_position({0.0f, -0.5f, 0.0f});
    auto* cam = root.make_child<Camera3D>("cam");
    cam->set_fov(50.0f);
    cam->set_position({0.0f, 1.3f, -3.0f});
    cam->look_at({0.0f, 0.95f, 0.0f});
    cam->set_current(true);

    LookDict look;
    look.set(LookKey::GL, 1);
    Racer* r = s.racer_with({0.0f, 0.0f, 0.0f}, 9, look, true);  // the red Santa hat and sunglasses
    // Replaces the colour set by racer_with before the visual is made; the body check below relies
    // on blue being far above red.
    r->color = {0.2f, 0.45f, 0.95f, 1.0f};
    r->racer_name = "ZIBO";
    RacerVisualOptions o;
    o.make_texture = [](const Image& img) { return renderer->create_texture(img); };
    RacerVisual* v = s.dress(*r, o);
    ASSERT_TRUE(v->is_built());
    // A tick updates physics and nodes but renders nothing; the only picture of this scene is
    // drawn afterwards.
    s.tick(5);

    renderer->draw_frame(root, CanvasList{});
    const Image img = renderer->capture();
    ASSERT_FALSE(img.is_empty());
    const glm::ivec2 size{img.width, img.height};

    // The racer stands at the origin and the camera at z = -3, so y is the height above the floor
    // and a negative z faces the camera.
    const Rgb hat = at(img, project(*cam, {0.0f, 1.42f, 0.0f}, size));
    // Comparing channels tests the hue rather than the brightness: (200, 40, 40) passes, while any
    // grey fails.
    EXPECT_GT(hat.r, hat.g + 60) << "hat not red";
    EXPECT_GT(hat.r, hat.b + 60) << "hat not red";
    const Rgb glasses = at(img, project(*cam, {0.14f, 0.95f, -0.5f}, size));
    // A sum below 150 means an average under 50 for each channel.
    EXPECT_LT(glasses.r + glasses.g + glasses.b, 150) << "sunglasses not dark";
    const Rgb body = at(img, project(*cam, {0.25f, 0.45f, -0.4f}, size));
    EXPECT_GT(body.b, body.r + 40) << "body not blue";
    const Rgb sky = at(img, {5, 5});
    EXPECT_GT(sky.b, 150);

    const char* dir = std::getenv("ZIBO_SHOT_DIR");
    // An unset or empty variable falls back to the test framework's temporary directory.
    const std::string path = std::string(dir && *dir ? dir : ::testing::TempDir()) + "/shot_racer_hat_glasses.png";
    EXPECT_TRUE(PngWriter::write(path, img)) << path;
    std::printf("racer picture: %s\n", path.c_str());
}
