/*
 * Draws small scenes with the real renderer and compares captured pixels with values worked out by
 * hand. Each test builds a node tree, picks a quality, calls draw_frame() and then capture(), and
 * uses project() to find the pixel where a world point lands. Materials, environment and quality
 * are changed between frames to show that one setting alone makes the difference. Further tests
 * cover the counters, the mesh buffers, refused images and the telling of CPU renderers by name,
 * which needs no drawing.
 */
#include "engine/render/gl_renderer.h"

#include <cmath>
#include <cstdio>
#include <memory>

#include <glm/gtc/matrix_transform.hpp>
#include <gtest/gtest.h>

#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/gl_suite.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/offscreen_gl.h"
#include "engine/render/png_writer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/world_environment.h"

namespace {

using render_test::project;
using render_test::Rgb;
using render_test::rgb_at;

constexpr float FOV = 60.0f;

// The ASSERT guards the read: a point projected outside the picture fails here instead of reading
// past the pixels. `tolerance` is in steps of 0 to 255, for each channel.
void expect_rgb(const Image& image, glm::ivec2 p, Rgb want, int tolerance, const char* what) {
    SCOPED_TRACE(what);
    ASSERT_TRUE(p.x >= 0 && p.y >= 0 && p.x < image.width && p.y < image.height);
    const Rgb got = rgb_at(image, p);
    EXPECT_NEAR(got.r, want.r, tolerance);
    EXPECT_NEAR(got.g, want.g, tolerance);
    EXPECT_NEAR(got.b, want.b, tolerance);
}

MaterialPtr material(glm::vec4 albedo, Material::Shading shading = Material::Shading::LIT) {
    auto m = std::make_shared<Material>();
    m->albedo = albedo;
    m->shading = shading;
    // Without a highlight, a lit pixel depends on just the albedo and the light, so it can be
    // worked out by hand.
    m->specular = 0.0f;
    return m;
}

// Each test starts in low quality.
class GlRendererTest : public render_test::GlSuite {
protected:
    void SetUp() override {
        GlSuite::SetUp();
        // The base SetUp() may leave `renderer` null, hence the check. Setting the quality before
        // each test keeps one test's choice from reaching the next.
        if (renderer) renderer->set_quality(RenderQuality::low());
    }

    // The root owns the camera, so the pointer is good only while the root lives. The position is
    // set before look_at(), which turns the camera from where it stands.
    Camera3D* add_camera(Node3D& root, glm::vec3 pos, glm::vec3 target) {
        auto* cam = root.make_child<Camera3D>("cam");
        cam->set_fov(FOV);
        cam->set_position(pos);
        cam->look_at(target);
        cam->set_current(true);
        return cam;
    }
};

}  // namespace

TEST_F(GlRendererTest, KnownSceneGivesExpectedPixelsAndPng) {
    Node3D root("root");
    Camera3D* cam = add_camera(root, {0, 0, 5}, {0, 0, 0});
    auto* env_node = root.make_child<WorldEnvironment>("env");
    Environment& env = env_node->environment();
    const TextureHandle sky = renderer->create_texture(vertical_gradient({0.2f, 0.4f, 1.0f}, {1, 1, 1}));
    ASSERT_TRUE(sky.is_valid());
    env.background = Environment::Background::SKY;
    env.sky = sky;
    // With no ambient light, the sun at energy 1 gives a face turned toward it exactly its albedo:
    // 0.5 becomes 128.
    env.ambient_energy = 0.0f;
    env.fog_enabled = true;
    env.fog_color = {0.0f, 0.8f, 0.0f};
    // The near cubes are under 10 m from the camera and stay free of fog. The far cube's front
    // face is at z = -50, 55 m away and past the end, so it shows the fog colour alone: 0.8 * 255
    // = 204.
    env.fog_begin = 10.0f;
    env.fog_end = 40.0f;
    auto* sun = root.make_child<DirectionalLight>("sun");  // travels along -z: straight onto the front faces
    sun->set_energy(1.0f);

    auto cube = std::make_shared<const Mesh>(PrimitiveMeshes::cube());
    auto* lit = root.make_child<MeshInstance>(cube, material({0.5f, 0.5f, 0.5f, 1.0f}), "lit");
    lit->set_position({-1.5f, 0, 0});
    auto* flat = root.make_child<MeshInstance>(cube, material({1, 0, 0, 1}, Material::Shading::UNSHADED), "flat");
    flat->set_position({1.5f, 0, 0});
    auto* far = root.make_child<MeshInstance>(cube, material({1, 1, 1, 1}), "far");
    far->set_position({0, 0, -60});
    far->set_scale(glm::vec3(20.0f));
    auto glass = material({0, 0, 1, 0.5f}, Material::Shading::UNSHADED);
    // The alpha of 0.5 and this flag are set separately.
    glass->transparent = true;
    auto* quad = root.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::quad({1.0f, 0.6f})), glass, "glass");
    // The glass spans y from -0.8 to -0.2 in front of the red cube. The probe at y = 0.3 therefore
    // sees bare red, and the one at -0.4 sees red through glass.
    quad->set_position({1.5f, -0.5f, 1.0f});

    CanvasList canvas;
    renderer->draw_frame(root, canvas);
    const Image image = renderer->capture();
    ASSERT_EQ(image.width, 640);  // low quality renders at the virtual size
    ASSERT_EQ(image.height, 480);
    const glm::ivec2 size(image.width, image.height);

    expect_rgb(image, project(*cam, {-1.5f, 0.1f, 0.5f}, size), {128, 128, 128}, 3, "lit grey face toward the sun");
    expect_rgb(image, project(*cam, {1.5f, 0.3f, 0.5f}, size), {255, 0, 0}, 1, "unshaded red");
    // Half of full red in linear light is 0.5, which is 188 in sRGB. Blending the sRGB values
    // directly would give 128.
    expect_rgb(image, project(*cam, {1.5f, -0.4f, 1.0f}, size), {188, 0, 188}, 3, "half blue over red, blended in linear light");
    expect_rgb(image, project(*cam, {-5.0f, 5.0f, -50.0f}, size), {0, 204, 0}, 2, "far box wholly in fog");
    expect_rgb(image, {5, 1}, {51, 102, 255}, 2, "sky top row");
    expect_rgb(image, {5, 478}, {255, 255, 255}, 2, "sky horizon rows");
    // A quarter down: halfway between the gradient's rows 7 and 8 (sRGB 108/145 and 123/156).
    expect_rgb(image, {5, 119}, {116, 150, 255}, 2, "sky between two rows");

    const FrameCounters c = renderer->counters();
    EXPECT_EQ(c.objects, 4);
    EXPECT_GE(c.draw_calls, 5);
    // Three cubes of 36 vertices and a quad of 6 make 114. It is a lower bound, as is the one for
    // draw calls, so other drawing may add to it.
    EXPECT_GE(c.vertices, 3 * 36 + 6);

    const std::string path = ::testing::TempDir() + "render_known_scene.png";
    ASSERT_TRUE(PngWriter::write(path, image));
    FILE* f = std::fopen(path.c_str(), "rb");
    ASSERT_NE(f, nullptr);
    unsigned char sig[8] = {};
    EXPECT_EQ(std::fread(sig, 1, 8, f), 8u);
    std::fclose(f);
    // A PNG file starts with one non-text byte and then these three letters, so the check begins
    // at index 1.
    EXPECT_EQ(sig[1], 'P');
    EXPECT_EQ(sig[2], 'N');
    EXPECT_EQ(sig[3], 'G');
    // The texture was made by hand and is not tied to the scene, so it is given back by hand.
    renderer->release_texture(sky);
}

TEST_F(GlRendererTest, SunShadowDarkensTheGroundUnderABoxInHighQuality) {
    Node3D root("root");
    Camera3D* cam = add_camera(root, {0, 6, 6}, {0, 0, 0});
    // A little ambient light keeps the shadow from being pure black.
    root.make_child<WorldEnvironment>("env")->environment().ambient_energy = 0.2f;
    auto* sun = root.make_child<DirectionalLight>("sun");
    sun->set_rotation({-static_cast<float>(M_PI) / 2.0f, 0, 0});  // straight down
    sun->set_shadows(true);
    auto grey = material({0.7f, 0.7f, 0.7f, 1.0f});
    auto* floor = root.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::quad({40, 40})), grey, "floor");
    // The same quarter turn that points the sun down turns the quad's front from +z to +y, so the
    // floor faces the light.
    floor->set_rotation({-static_cast<float>(M_PI) / 2.0f, 0, 0});
    auto* box = root.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::cube()), grey, "box");
    // The box hangs from y = 1 to 2. The gap below lets the camera, looking down from the front,
    // see the shadowed floor under it.
    box->set_position({0, 1.5f, 0});

    // As a card draws it, and as a software rasteriser does (one lookup in a smaller map).
    for (const bool full : {true, false}) {
        SCOPED_TRACE(full ? "full" : "for software");
        RenderQuality q = RenderQuality::high();
        if (!full) q = q.for_software();
        // Switched off in both rounds, so each one tests the settings it names on whatever
        // renderer runs the test.
        q.fit_software = false;
        renderer->set_quality(q);
        renderer->draw_frame(root, CanvasList{});
        const Image image = renderer->capture();
        ASSERT_EQ(image.width, 320);  // high quality renders at the window's size
        // The picture is not 640 wide here, so project() must be given the captured size for the
        // probes to land on the right pixels.
        const glm::ivec2 size(image.width, image.height);
        // The shadow lies within 0.5 of the origin. The first point is inside it and the second, 3
        // m to the side, is in full sun.
        const Rgb shade = rgb_at(image, project(*cam, {0, 0, 0.2f}, size));
        const Rgb light = rgb_at(image, project(*cam, {3, 0, 0.2f}, size));
        EXPECT_GT(light.r, 150);
        // A ratio is tested instead of exact values, because the two rounds filter the shadow
        // differently.
        EXPECT_LT(shade.r * 2, light.r) << "shadow " << shade.r << " lit " << light.r;
    }
}

TEST_F(GlRendererTest, PostEffectsApplyOnlyWhenTheQualityUsesThem) {
    struct Case {
        const char* name;
        RenderQuality quality;
        Rgb grey;   // unshaded 50 % grey under twice the exposure
        Rgb glass;  // half blue over red, blended in linear light either way
    };
    RenderQuality high_plain = RenderQuality::high();
    high_plain.post_effects = false;
    high_plain.fit_software = false;  // multisampled here too
    // Copied after the changes above, so the two settings differ in `msaa` alone.
    RenderQuality high_plain_single = high_plain;
    high_plain_single.msaa = 0;
    // Grey 0.5 is about 0.214 in linear light; doubled it is 0.43, which comes back near 174. Half
    // red doubled reaches 1.0 and so 255. Without post effects the exposure must leave no trace,
    // and 128 and 188 remain.
    const Case cases[] = {
        {"low quality ignores the exposure", RenderQuality::low(), {128, 128, 128}, {188, 0, 188}},
        {"high quality applies it", RenderQuality::high(), {174, 174, 174}, {255, 0, 255}},
        {"high without post effects, multisampled", high_plain, {128, 128, 128}, {188, 0, 188}},
        {"high without post effects, single sample", high_plain_single, {128, 128, 128}, {188, 0, 188}},
    };
    Node3D root("root");
    Camera3D* cam = add_camera(root, {0, 0, 5}, {0, 0, 0});
    Environment& env = root.make_child<WorldEnvironment>("env")->environment();
    env.background_color = {0, 0, 0};
    env.exposure = 2.0f;
    auto cube = std::make_shared<const Mesh>(PrimitiveMeshes::cube());
    const auto flat = Material::Shading::UNSHADED;
    root.make_child<MeshInstance>(cube, material({0.5f, 0.5f, 0.5f, 1}, flat))->set_position({-1.5f, 0, 0});
    root.make_child<MeshInstance>(cube, material({1, 0, 0, 1}, flat))->set_position({1.5f, 0, 0});
    auto glass = material({0, 0, 1, 0.5f}, flat);
    glass->transparent = true;
    auto quad = std::make_shared<const Mesh>(PrimitiveMeshes::quad({1.0f, 0.6f}));
    root.make_child<MeshInstance>(quad, glass)->set_position({1.5f, 0, 1.0f});
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The scene is left alone between rounds, so a changed pixel can only come from the
        // quality.
        renderer->set_quality(k.quality);
        renderer->draw_frame(root, CanvasList{});
        const Image image = renderer->capture();
        const glm::ivec2 size(image.width, image.height);
        expect_rgb(image, project(*cam, {-1.5f, 0.0f, 0.5f}, size), k.grey, 3, "grey");
        expect_rgb(image, project(*cam, {1.5f, 0.0f, 1.0f}, size), k.glass, 3, "glass");
        expect_rgb(image, {2, 2}, {0, 0, 0}, 1, "background");
    }
}

// Each set of tone effects gives the picture its formulas give: an unshaded sRGB (0.6, 0.4, 0.3)
// made linear, times the exposure, filmic over its white, sRGB, then saturation and contrast.
TEST_F(GlRendererTest, ToneEffectsGiveTheirFormulasPixels) {
    // `filmic` and `adjust` switch the two later steps on and off, so each can be checked alone
    // and together.
    struct Case {
        const char* name;
        float exposure;
        bool filmic;
        bool adjust;
        Rgb want;
    };
    // In the first row nothing is active and the colour comes back as it went in: 0.6, 0.4 and 0.3
    // times 255 are 153, 102 and 77.
    const Case cases[] = {
        {"linear", 1.0f, false, false, {153, 102, 77}},
        {"linear, adjusted", 1.0f, false, true, {168, 95, 59}},
        {"filmic", 1.2f, true, false, {154, 101, 73}},
        {"filmic, adjusted", 1.2f, true, true, {170, 95, 54}},
    };
    Node3D root("root");
    Camera3D* cam = add_camera(root, {0, 0, 5}, {0, 0, 0});
    Environment& env = root.make_child<WorldEnvironment>("env")->environment();
    env.background_color = {0, 0, 0};
    // These three values stay set in every round. The rows with a step switched off thus also show
    // that its values are then ignored.
    env.white = 2.0f;
    env.saturation = 1.3f;
    env.contrast = 1.1f;
    root.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::cube()),
                                  material({0.6f, 0.4f, 0.3f, 1}, Material::Shading::UNSHADED));
    RenderQuality q = RenderQuality::high();
    q.fit_software = false;
    renderer->set_quality(q);
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The quality was set once, but the environment changes for each case, so draw_frame() has
        // to read it anew every time.
        env.exposure = k.exposure;
        env.tonemap = k.filmic ? Environment::Tonemap::FILMIC : Environment::Tonemap::LINEAR;
        env.adjustment_enabled = k.adjust;
        renderer->draw_frame(root, CanvasList{});
        const Image image = renderer->capture();
        const glm::ivec2 size(image.width, image.height);
        expect_rgb(image, project(*cam, {0, 0, 0.5f}, size), k.want, 2, "cube");
    }
}

TEST_F(GlRendererTest, GlowLightsTheSurroundingsOfABrightObject) {
    Node3D root("root");
    Camera3D* cam = add_camera(root, {0, 0, 5}, {0, 0, 0});
    Environment& env = root.make_child<WorldEnvironment>("env")->environment();
    // Mid grey leaves room above it, so that a halo can show as a brighter value without being cut
    // off at 255.
    env.background_color = {0.5f, 0.5f, 0.5f};
    env.glow_intensity = 0.55f;
    env.glow_strength = 0.9f;
    env.glow_bloom = 0.04f;
    // The background of 0.5 is below the threshold, so the bright cube is the main source of the
    // halo.
    env.glow_threshold = 1.0f;
    // Three times full white: well above the threshold.
    root.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::cube()),
                                  material({3, 3, 3, 1}, Material::Shading::UNSHADED));
    RenderQuality q = RenderQuality::high();
    q.fit_software = false;
    renderer->set_quality(q);
    struct Case {
        const char* name;
        Environment::GlowBlend blend;
        int far_change;  // added glow lifts the whole picture by the bloom's share
    };
    const Case cases[] = {
        {"soft light", Environment::GlowBlend::SOFT_LIGHT, 3},
        {"added", Environment::GlowBlend::ADDITIVE, 6},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        env.glow_blend = k.blend;
        // Indexed by `glow`: entry 0 is the frame without it and entry 1 the frame with it.
        Rgb near[2], far[2];
        for (const bool glow : {false, true}) {
            env.glow_enabled = glow;
            renderer->draw_frame(root, CanvasList{});
            const Image image = renderer->capture();
            const glm::ivec2 size(image.width, image.height);
            const glm::ivec2 edge = project(*cam, {0.5f, 0, 0.5f}, size);
            // `edge` is on the right border of the cube's front face. Four pixels further right is
            // bare background, close enough to be reached by the halo.
            near[glow] = rgb_at(image, edge + glm::ivec2(4, 0));
            far[glow] = rgb_at(image, {2, 2});
        }
        EXPECT_NEAR(near[0].r, 128, 2);  // the background, 50 % grey
        EXPECT_GT(near[1].r, near[0].r + 20) << "halo " << near[1].r << " without " << near[0].r;
        // The corner is far from the cube. A large change here would mean that the glow had spread
        // over the whole picture instead of staying near its source.
        EXPECT_NEAR(far[1].r, far[0].r, k.far_change) << "far " << far[1].r << " without " << far[0].r;
    }
}

// Vertex colours are sRGB like every colour the game gives: lit in linear light, shown as given.
TEST_F(GlRendererTest, VertexColoursShowAsGivenWhereTheMaterialUsesThem) {
    Node3D root("root");
    Camera3D* cam = add_camera(root, {0, 0, 5}, {0, 0, 0});
    const Mesh cube = PrimitiveMeshes::cube();
    // The vertices are copied, recoloured and put into a new mesh with the same indices, as the
    // finished cube gives no way here to change them in place.
    std::vector<Vertex> vertices = cube.vertices();
    for (Vertex& v : vertices) v.color = {0.5f, 0.25f, 1.0f, 1.0f};
    // White and unshaded, so the pixel shows the vertex colour alone, or plain white when it is
    // ignored.
    auto m = material({1, 1, 1, 1}, Material::Shading::UNSHADED);
    root.make_child<MeshInstance>(std::make_shared<const Mesh>(std::move(vertices), cube.indices()), m);
    for (const bool use : {true, false}) {
        SCOPED_TRACE(use ? "vertex colours" : "ignored");
        // The instance holds this same material, so the change has to show in the next frame
        // without rebuilding anything.
        m->use_vertex_color = use;
        renderer->draw_frame(root, CanvasList{});
        const Image image = renderer->capture();
        const glm::ivec2 size(image.width, image.height);
        // 0.5 and 0.25 come out as 128 and 64. Had they been taken as linear values, they would
        // show much brighter.
        expect_rgb(image, project(*cam, {0, 0, 0.5f}, size), use ? Rgb{128, 64, 255} : Rgb{255, 255, 255}, 2, "cube");
    }
}

TEST_F(GlRendererTest, RimLightsTheEdgesOnlyOfARimMaterial) {
    Node3D root("root");
    Camera3D* cam = add_camera(root, {0, 0, 3}, {0, 0, 0});
    root.make_child<WorldEnvironment>("env")->environment().ambient_energy = 0.2f;
    root.make_child<DirectionalLight>("sun")->set_energy(1.0f);  // along -z, from behind the camera
    // A dark albedo leaves room for the rim to add at least 40 steps before the channel is full.
    auto m = material({0.3f, 0.3f, 0.3f, 1});
    // The amount is set for both frames, so the `rim` flag alone must decide whether it counts.
    m->rim_amount = 1.0f;
    root.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::sphere()), m);
    Rgb edge[2], centre[2];
    for (const bool rim : {false, true}) {
        m->rim = rim;
        renderer->draw_frame(root, CanvasList{});
        const Image image = renderer->capture();
        const glm::ivec2 size(image.width, image.height);
        // The first point is near the outline, where the surface turns away from the camera. The
        // second faces it squarely and must hardly change.
        edge[rim] = rgb_at(image, project(*cam, {0.45f, 0, 0.2f}, size));
        centre[rim] = rgb_at(image, project(*cam, {0, 0, 0.5f}, size));
    }
    EXPECT_GT(edge[1].r, edge[0].r + 40) << "rim " << edge[1].r << " without " << edge[0].r;
    EXPECT_NEAR(centre[1].r, centre[0].r, 2) << "centre " << centre[1].r << " without " << centre[0].r;
}

TEST_F(GlRendererTest, SaysWhetherItRunsOnTheCpu) {
    // The expected answer depends on the machine, so the flag is compared with what the name says,
    // not with a fixed value.
    EXPECT_EQ(renderer->is_software(), GlRenderer::is_software_name(renderer->name())) << renderer->name();
}

// A plain TEST without the fixture: the name check is static and works on text alone.
TEST(GlRendererNames, CpuRasterisersAreToldFromGraphicsCards) {
    struct Case {
        const char* gl_renderer;
        bool software;
    };
    // Several words do not decide it by themselves. "LLVM" is also in the Radeon name, and "ANGLE"
    // and "Mesa" appear on both sides. Upper and lower case must not matter, as "LLVMPIPE" shows,
    // and an empty name counts as a graphics card.
    const Case cases[] = {
        {"llvmpipe (LLVM 15.0.6, 256 bits)", true},
        {"softpipe", true},
        {"Google SwiftShader", true},
        {"SwiftShader Device (Subzero) (0x0000C0DE)", true},
        {"ANGLE (Google, Vulkan 1.3.0 (SwiftShader Device (LLVM 10.0.0) (0x0000C0DE)), SwiftShader driver)", true},
        {"Mesa X11 Software Rasterizer", true},
        {"Apple Software Renderer", true},
        {"D3D12 (Microsoft Basic Render Driver)", true},
        {"zink Vulkan 1.3(llvmpipe (LLVM 15.0.6, 256 bits) (MESA_LLVMPIPE))", true},
        {"LLVMPIPE", true},
        {"AMD Radeon RX 6600 (radeonsi, navi23, LLVM 15.0.7, DRM 3.49, 6.1.0-18-amd64)", false},
        {"NVIDIA GeForce RTX 3060/PCIe/SSE2", false},
        {"Mesa Intel(R) UHD Graphics 620 (KBL GT2)", false},
        {"Apple M1", false},
        {"virgl (ANGLE (Intel, Mesa Intel(R) Xe Graphics (TGL GT2), OpenGL 4.6))", false},
        {"", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gl_renderer);
        EXPECT_EQ(GlRenderer::is_software_name(c.gl_renderer), c.software);
    }
}

TEST_F(GlRendererTest, CanvasDrawsOverTheSceneByLayer) {
    Node3D root("root");
    // There is no camera in this scene; the background and the canvas must be drawn all the same.
    root.make_child<WorldEnvironment>("env")->environment().background_color = {0, 0, 0};
    CanvasList canvas;
    // An empty texture handle gives a rectangle in its plain colour.
    canvas.add_rect(2, {}, {0, 0}, {64, 48}, {1, 0, 0, 1});   // submitted first, higher layer
    canvas.add_rect(1, {}, {0, 0}, {128, 96}, {0, 1, 0, 1});
    canvas.add_rect(3, {}, {320, 240}, {100, 100}, {1, 1, 1, 0.5f});
    renderer->draw_frame(root, canvas);
    const Image image = renderer->capture();
    ASSERT_EQ(image.width, 640);
    // Both rectangles cover (10, 10), and the red one wins by its layer although it was added
    // first. (100, 80) is outside the red 64x48 and inside the green 128x96.
    expect_rgb(image, {10, 10}, {255, 0, 0}, 1, "higher layer on top");
    expect_rgb(image, {100, 80}, {0, 255, 0}, 1, "lower layer around it");
    // The canvas blends the sRGB values as they are, so half white over black is 128, not the 188
    // that the scene's linear blending gives.
    expect_rgb(image, {330, 250}, {128, 128, 128}, 2, "half white over black");
    expect_rgb(image, {600, 400}, {0, 0, 0}, 1, "background");
}

TEST_F(GlRendererTest, InstancesShareOneBufferAndDeadMeshesAreReleased) {
    Node3D root("root");
    add_camera(root, {0, 0, 5}, {0, 0, 0});
    root.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::cube()), nullptr)->set_position({0, 2, 0});
    auto mesh = std::make_shared<const Mesh>(PrimitiveMeshes::sphere());
    // Counted before the first draw_frame(), which is when the new meshes get their buffers.
    const size_t before = renderer->mesh_buffer_count();
    for (int i = 0; i < 5; ++i) root.make_child<MeshInstance>(mesh, nullptr)->set_position({i - 2.0f, 0, 0});
    renderer->draw_frame(root, CanvasList{});
    // Six instances use two meshes, the cube and the shared sphere, so two buffers are added and
    // not six.
    EXPECT_EQ(renderer->mesh_buffer_count(), before + 2);
    EXPECT_EQ(renderer->counters().objects, 6);
    while (root.child_count() > 2) (void)root.remove_child(root.child(2));
    // The removed nodes held the sphere mesh, and so does this pointer. Until it lets go as well,
    // the mesh is alive and its buffer has to stay.
    mesh.reset();
    // Buffers of dead meshes (these and earlier tests') go at the next sweep; the cube's stay.
    for (int i = 0; i < 130; ++i) renderer->draw_frame(root, CanvasList{});
    EXPECT_EQ(renderer->mesh_buffer_count(), 1u);
}

TEST_F(GlRendererTest, TexturesRefuseMalformedImages) {
    Image bad;
    bad.width = 4;
    bad.height = 4;
    // A 4x4 image with four bytes per pixel needs 64 bytes, so 10 are too few. Uploading it would
    // read past the end of the data.
    bad.rgba.resize(10);
    EXPECT_FALSE(renderer->create_texture(bad).is_valid());
    EXPECT_FALSE(renderer->create_texture(Image{}).is_valid());
}
