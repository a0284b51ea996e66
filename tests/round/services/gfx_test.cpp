/*
 * Checks how the graphics quality is chosen and what it then does to the renderer, the sun, the
 * environment, materials and canvas layers. A Gfx decides at construction from the platform, the
 * command-line switches, a settings file and the kind of renderer, and set_hq() changes and stores
 * that choice later. The fixture gives each test a fresh data folder, and building a second Gfx
 * over the same folder plays the part of the next program start. A null renderer lets the tests
 * read back the quality and count the textures without a window. Canvas tests set a window size
 * first, because the offset is worked out from it.
 */
#include "round/services/gfx.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "engine/core/os.h"
#include "engine/core/scene_tree.h"
#include "engine/files/data_dir.h"
#include "engine/files/hostile_files.h"
#include "engine/files/ini_file.h"
#include "engine/render/directional_light.h"
#include "engine/render/environment.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/canvas_layer.h"
#include "round/racer/detail_texture.h"
#include "round/services/gfx_settings.h"

namespace fs = std::filesystem;

namespace {

// Owns a temporary data folder and builds Gfx objects over it. The settings file outlives a single
// Gfx, so tests that loop over cases have to remove it between them.
class GfxTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A writable array, since mkdtemp() replaces the six X characters in place.
        char tmpl[] = "/tmp/zibo_gfx_XXXXXX";
        dir = mkdtemp(tmpl);
        data = std::make_unique<DataDir>(dir);
    }
    void TearDown() override { fs::remove_all(dir); }

    // Has to be the name Gfx itself uses in the data folder, otherwise the cases with a file would
    // quietly test the defaults.
    std::string file() const { return dir + "/zibo_grafica.cfg"; }
    // The temporary stream closes at the end of the statement, so the text is on disk before a Gfx
    // reads it.
    void write_file(const std::string& text) { std::ofstream(file()) << text; }
    std::string read_file() const {
        std::ifstream in(file());
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Acts as one program start: the platform and switches are new, but the settings file from
    // earlier calls remains. Leaving out the renderer gives a headless Gfx.
    Gfx make(std::string platform, std::vector<std::string> args = {}, Renderer* renderer = nullptr) {
        os = Os(std::move(args), {}, std::move(platform));
        return Gfx(os, *data, renderer);
    }

    std::string dir;
    std::unique_ptr<DataDir> data;
    Os os;
};

// Sets the shading explicitly because it decides the treatment: unshaded colours can get the neon
// boost, while a default material is lit and can get the detail texture.
Material unshaded(glm::vec3 c, float a = 1.0f) {
    Material m;
    m.shading = Material::Shading::UNSHADED;
    m.albedo = glm::vec4(c, a);
    return m;
}

}  // namespace

TEST_F(GfxTest, ASoftwareRasteriserStartsLowUnlessThePlayerChose) {
    struct Case {
        const char* what;
        const char* file;  // null: no graphics file
        std::vector<std::string> args;
        bool hq;
    };
    const Case cases[] = {
        {"nothing chosen", nullptr, {}, false},
        {"the file asks for detail", "[grafica]\ndetaliata=true\n", {}, true},
        {"the file asks for simple", "[grafica]\ndetaliata=false\n", {}, false},
        {"--hq decides", nullptr, {"--hq"}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one folder, so a file left by the previous case would count as the
        // player's choice.
        fs::remove(file());
        if (c.file) write_file(c.file);
        NullRenderer software(true);
        EXPECT_EQ(make("Linux", c.args, &software).hq(), c.hq);
        NullRenderer gpu(false);
        // With no file a GPU starts high in all these cases, as none passes --lq; a file that says
        // false still lowers it.
        EXPECT_EQ(make("Linux", c.args, &gpu).hq(), c.file ? c.hq : true) << "a real GPU starts high";
    }
}

TEST_F(GfxTest, StartDecisionsPerPlatformSwitchAndFile) {
    struct Case {
        const char* platform;
        std::vector<std::string> args;
        const char* file;  // null: no graphics file
        bool capable;
        bool hq;
        int msaa;
        std::string_view state;
    };
    // --lq wins over a file that asks for detail, as the macOS case shows. On the web --hq lifts
    // the limit of the platform, but the file may still choose low, giving capable true and hq
    // false. A file without the key, or one that is not an ini file, counts as no choice.
    const Case cases[] = {
        {"Linux", {}, nullptr, true, true, 4, "detaliata"},
        {"Linux", {"--lq"}, nullptr, true, false, 0, "simpla"},
        {"Linux", {}, "[grafica]\ndetaliata=false\n", true, false, 0, "simpla"},
        {"Linux", {}, "[grafica]\n", true, true, 4, "detaliata"},
        {"Linux", {}, "not an ini file at all", true, true, 4, "detaliata"},
        {"Windows", {}, nullptr, true, true, 4, "detaliata"},
        {"macOS", {"--lq"}, "[grafica]\ndetaliata=true\n", true, false, 0, "simpla"},
        {"Android", {}, nullptr, true, true, 2, "detaliata"},
        {"iOS", {}, nullptr, true, true, 2, "detaliata"},
        {"Web", {}, nullptr, false, false, 0, "simpla (consola)"},
        {"Web", {"--hq"}, nullptr, true, true, 4, "detaliata"},
        {"Web", {"--hq"}, "[grafica]\ndetaliata=false\n", true, false, 0, "simpla"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << " " << (c.args.empty() ? "" : c.args[0]) << " " << (c.file ? c.file : "-"));
        fs::remove(file());
        if (c.file) write_file(c.file);
        NullRenderer renderer;
        const Gfx gfx = make(c.platform, c.args, &renderer);
        EXPECT_EQ(gfx.capable(), c.capable);
        EXPECT_EQ(gfx.hq(), c.hq);
        // The suffix "(consola)" marks a platform that cannot go high, as opposed to a player who
        // chose low.
        EXPECT_EQ(gfx.state_text(), c.state);
        const RenderQuality& q = renderer.quality();
        EXPECT_EQ(q.low_res, !c.hq);
        EXPECT_EQ(q.msaa, c.msaa);
        EXPECT_EQ(q.shadows, c.hq);
        // The wide canvas depends on what the platform can do, not on the chosen quality: Linux
        // with --lq drops shadows and antialiasing but keeps the wide canvas.
        EXPECT_EQ(q.widen_canvas, c.capable);
    }
}

TEST_F(GfxTest, StartNeverWritesTheFile) {
    { const Gfx gfx = make("Windows"); }
    // The Gfx above is destroyed at the end of its block, so a write from its destructor would be
    // caught too.
    EXPECT_FALSE(fs::exists(file()));
    write_file("[grafica]\ndetaliata=true\n");
    { const Gfx gfx = make("Linux", {"--lq"}); }
    // A switch holds for one start: --lq ran low, but the stored choice is still true.
    EXPECT_EQ(read_file(), "[grafica]\ndetaliata=true\n");
}

TEST_F(GfxTest, SetHqStoresTheChoiceForTheNextStart) {
    NullRenderer renderer;
    Gfx gfx = make("Windows", {}, &renderer);
    gfx.set_hq(false);
    EXPECT_FALSE(gfx.hq());
    EXPECT_TRUE(renderer.quality().low_res);  // at once
    IniFile ini;
    ASSERT_EQ(ini.load(file()), IniFile::LoadResult::OK);
    // The fallback passed is true, so a false can come from nowhere but the file.
    EXPECT_FALSE(ini.get_bool("grafica", "detaliata", true));
    EXPECT_FALSE(make("Windows").hq());
    gfx.set_hq(true);
    EXPECT_FALSE(renderer.quality().low_res);
    EXPECT_TRUE(make("Windows").hq());
}

TEST_F(GfxTest, AGraphicsFileThatCannotBeReadIsNeverWrittenOver) {
    EXPECT_EQ(GRAPHICS_SETTINGS.problem(), "");
    for (const auto& h : hostile_test::hostile_files("[grafica]\ndetaliata=false\n")) {
        SCOPED_TRACE(h.what);
        hostile_test::make(h, file());
        Gfx gfx = make("Linux");
        EXPECT_TRUE(gfx.hq()) << "the platform's choice";
        // The choice works for the running game even though it cannot be stored. Saving over a
        // file that could not be read would destroy whatever it holds.
        gfx.set_hq(false);
        EXPECT_FALSE(gfx.hq());
        EXPECT_TRUE(hostile_test::untouched(h, file()));
    }
}

TEST_F(GfxTest, SetHqOnAPlatformThatIsNotCapableStoresFalse) {
    Gfx gfx = make("Web");
    // What gets stored is the quality actually reached, not the one asked for, so the file says
    // false after a request for true.
    gfx.set_hq(true);
    EXPECT_FALSE(gfx.hq());
    IniFile ini;
    ASSERT_EQ(ini.load(file()), IniFile::LoadResult::OK);
    EXPECT_FALSE(ini.get_bool("grafica", "detaliata", true));
}

TEST_F(GfxTest, ViewportKeepsTheMeasurementSwitches) {
    NullRenderer renderer;
    RenderQuality q = renderer.quality();
    q.sky = false;
    q.post_effects = false;
    // Set before the Gfx exists, so the switches have to survive both its construction and
    // set_hq(). Gfx must therefore change the renderer's current quality instead of sending a
    // fresh one.
    renderer.set_quality(q);
    Gfx gfx = make("Linux", {}, &renderer);
    gfx.set_hq(false);
    EXPECT_FALSE(renderer.quality().sky);
    EXPECT_FALSE(renderer.quality().post_effects);
}

TEST_F(GfxTest, WidthAndOffsetOfTheCanvas) {
    struct Case {
        const char* platform;
        glm::ivec2 window;
        float width;
        float dx;
    };
    // The canvas is 480 units high and at least 640 wide. For 1280x720 the width is 480 * 1280 /
    // 720 = 853.333, and dx is half the surplus, (853.333 - 640) / 2 = 106.667. The upright
    // 480x800 window would give 288, so the minimum applies. The web canvas stays at 640 whatever
    // the window.
    const Case cases[] = {
        {"Linux", {1280, 720}, 853.333f, 106.667f},
        {"Linux", {640, 480}, 640.0f, 0.0f},
        {"Linux", {1024, 768}, 640.0f, 0.0f},
        {"Linux", {480, 800}, 640.0f, 0.0f},
        {"Web", {1280, 720}, 640.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.platform << " " << c.window.x << "x" << c.window.y);
        Gfx gfx = make(c.platform);
        gfx.set_window_size(c.window);
        EXPECT_NEAR(gfx.width(), c.width, 0.01f);
        EXPECT_NEAR(gfx.dx(), c.dx, 0.01f);
    }
}

TEST_F(GfxTest, SunGetsSoftSplitShadowsOnlyInHighQuality) {
    DirectionalLight plain;
    make("Linux", {"--lq"}).setup_sun(plain);
    EXPECT_FALSE(plain.has_shadows());

    DirectionalLight sun;
    // One split and a distance of 10 differ from the expected 2 and 50, so those values must have
    // been written by setup_sun().
    sun.set_shadow_splits(1);
    sun.set_shadow_max_distance(10.0f);
    make("Linux").setup_sun(sun);
    EXPECT_TRUE(sun.has_shadows());
    EXPECT_EQ(sun.shadow_splits(), 2);
    EXPECT_FLOAT_EQ(sun.shadow_max_distance(), 50.0f);
    EXPECT_FLOAT_EQ(sun.shadow_split(), 0.3f);
    EXPECT_TRUE(sun.shadow_blend_splits());
    EXPECT_FLOAT_EQ(sun.shadow_bias(), 0.25f);
    EXPECT_FLOAT_EQ(sun.shadow_color().b, 0.45f);
}

TEST_F(GfxTest, EnvironmentGetsPostEffectsOnlyInHighQuality) {
    Environment plain;
    plain.fog_enabled = true;
    make("Linux", {"--lq"}).setup_env(plain);
    EXPECT_EQ(plain.tonemap, Environment::Tonemap::LINEAR);
    EXPECT_FALSE(plain.glow_enabled);
    EXPECT_FALSE(plain.adjustment_enabled);

    Environment env;
    // Turned on beforehand so the last check can show that the setup leaves the level's fog alone.
    env.fog_enabled = true;
    make("Linux").setup_env(env);
    EXPECT_EQ(env.tonemap, Environment::Tonemap::FILMIC);
    EXPECT_FLOAT_EQ(env.exposure, 1.05f);
    EXPECT_FLOAT_EQ(env.white, 1.6f);
    EXPECT_TRUE(env.glow_enabled);
    EXPECT_FLOAT_EQ(env.glow_intensity, 0.55f);
    EXPECT_FLOAT_EQ(env.glow_strength, 0.9f);
    EXPECT_FLOAT_EQ(env.glow_bloom, 0.04f);
    EXPECT_EQ(env.glow_blend, Environment::GlowBlend::SOFT_LIGHT);
    EXPECT_TRUE(env.adjustment_enabled);
    EXPECT_FLOAT_EQ(env.saturation, 1.12f);
    EXPECT_FLOAT_EQ(env.contrast, 1.04f);
    EXPECT_TRUE(env.fog_enabled);  // fog is the level's business
}

TEST_F(GfxTest, NeonBoostOnlyForBrightSaturatedUnshadedColours) {
    struct Case {
        glm::vec3 in;
        glm::vec3 out;
    };
    // The boost multiplies all three channels by 1.7, which keeps the hue: 0.9, 0.2, 0.1 becomes
    // 1.53, 0.34, 0.17. A channel of exactly 1 still qualifies, one above 1 does not. That last
    // rule also makes a repeat harmless, since a boosted colour is already over 1.
    const Case cases[] = {
        {{0.9f, 0.2f, 0.1f}, {1.53f, 0.34f, 0.17f}},
        {{1.0f, 1.0f, 1.0f}, {1.0f, 1.0f, 1.0f}},
        {{0.5f, 0.5f, 0.5f}, {0.5f, 0.5f, 0.5f}},
        {{0.7f, 0.1f, 0.1f}, {0.7f, 0.1f, 0.1f}},     // not bright enough
        {{0.9f, 0.5f, 0.6f}, {0.9f, 0.5f, 0.6f}},     // not saturated enough
        {{1.0f, 0.0f, 0.5f}, {1.7f, 0.0f, 0.85f}},
        {{1.2f, 0.0f, 0.0f}, {1.2f, 0.0f, 0.0f}},     // already over 1
    };
    Gfx gfx = make("Linux");
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.in.r << " " << c.in.g << " " << c.in.b);
        Material m = unshaded(c.in, 0.6f);
        gfx.enhance_material(m);
        EXPECT_NEAR(m.albedo.r, c.out.r, 1e-5f);
        EXPECT_NEAR(m.albedo.g, c.out.g, 1e-5f);
        EXPECT_NEAR(m.albedo.b, c.out.b, 1e-5f);
        // Alpha is left out of the boost, so a see-through neon surface does not turn more solid.
        EXPECT_FLOAT_EQ(m.albedo.a, 0.6f);
        EXPECT_FALSE(m.triplanar.is_valid());
        gfx.enhance_material(m);  // a second pass changes nothing
        EXPECT_NEAR(m.albedo.r, c.out.r, 1e-5f);
    }
    Material low = unshaded({0.9f, 0.2f, 0.1f});
    make("Linux", {"--lq"}).enhance_material(low);
    EXPECT_FLOAT_EQ(low.albedo.r, 0.9f);
}

TEST_F(GfxTest, PlainLitMaterialsGetTheSharedDetailTexture) {
    NullRenderer renderer;
    Gfx gfx = make("Linux", {}, &renderer);
    Material a;
    Material b;
    gfx.enhance_material(a);
    gfx.enhance_material(b);
    ASSERT_TRUE(a.triplanar.is_valid());
    EXPECT_EQ(a.triplanar, b.triplanar);
    EXPECT_EQ(a.triplanar, gfx.detail_texture());
    EXPECT_FLOAT_EQ(a.triplanar_scale, 0.3f);  // one repeat every 3.33 m
    EXPECT_FLOAT_EQ(a.triplanar_sharpness, 3.0f);
    // Two materials and a direct request for the texture led to a single upload; the handle is
    // created once and then reused.
    EXPECT_EQ(renderer.live_textures(), 1);
    EXPECT_EQ(a.triplanar.width, 128);
    EXPECT_TRUE(gfx.detail_image().is_empty());  // the renderer holds it

    // Two kinds of lit material are passed over: transparent ones, and those that already carry a
    // texture of their own.
    Material glass;
    glass.transparent = true;
    Material printed;
    printed.texture = TextureHandle{99, 4, 4};
    gfx.enhance_material(glass);
    gfx.enhance_material(printed);
    EXPECT_FALSE(glass.triplanar.is_valid());
    EXPECT_FALSE(printed.triplanar.is_valid());

    Material plain;
    make("Linux", {"--lq"}, &renderer).enhance_material(plain);
    EXPECT_FALSE(plain.triplanar.is_valid());
}

TEST_F(GfxTest, EnhanceWalksTheWholeSubtreeAndTwiceIsHarmless) {
    NullRenderer renderer;
    Gfx gfx = make("Linux", {}, &renderer);
    Node root;
    // This material hangs on two meshes and the tree is walked twice, so it is met four times.
    // Boosting on each visit would take red from 0.9 to about 7.5 instead of 1.53.
    auto shared = std::make_shared<Material>(unshaded({0.9f, 0.2f, 0.1f}));
    auto lit = std::make_shared<Material>();
    auto* group = root.make_child<Node3D>();
    group->make_child<MeshInstance>(nullptr, shared);
    group->make_child<Node3D>()->make_child<MeshInstance>(nullptr, lit);
    root.make_child<MeshInstance>(nullptr, shared);
    // The walk must pass over a mesh whose material is null.
    root.make_child<MeshInstance>();  // no material
    gfx.enhance(root);
    gfx.enhance(root);
    EXPECT_NEAR(shared->albedo.r, 1.53f, 1e-5f);
    EXPECT_TRUE(lit->triplanar.is_valid());

    auto untouched = std::make_shared<Material>();
    Node other;
    other.make_child<MeshInstance>(nullptr, untouched);
    make("Linux", {"--lq"}).enhance(other);
    EXPECT_FALSE(untouched->triplanar.is_valid());
}

TEST_F(GfxTest, HeadlessKeepsTheDetailImage) {
    Gfx gfx = make("Linux");
    // Without a renderer there is nowhere to upload to, so the handle stays invalid and the pixels
    // are kept in the image. With a renderer it is the other way round.
    EXPECT_FALSE(gfx.detail_texture().is_valid());
    const Image& img = gfx.detail_image();
    ASSERT_EQ(img.width, 128);
    ASSERT_EQ(img.height, 128);
}

TEST(DetailTexture, LightGreyWithinTheDetailRange) {
    const Image img = DetailTexture::make();
    // Four bytes per pixel: red, green, blue and alpha.
    ASSERT_EQ(img.rgba.size(), static_cast<size_t>(128 * 128 * 4));
    int lo = 255;
    int hi = 0;
    for (int y = 0; y < img.height; ++y) {
        for (int x = 0; x < img.width; ++x) {
            const uint8_t* p = img.pixel(x, y);
            EXPECT_EQ(p[0], p[1]);
            // Blue may exceed the other two, which gives the grey a slightly cool tint, but may
            // not fall below them.
            EXPECT_GE(p[2], p[0]);
            EXPECT_EQ(p[3], 255);
            lo = std::min<int>(lo, p[0]);
            hi = std::max<int>(hi, p[0]);
        }
    }
    EXPECT_GE(lo, 204);  // 0.8 of full
    // Without this check a single flat grey inside the allowed range would pass.
    EXPECT_GT(hi, lo + 10) << "flat image";
}

TEST(DetailTexture, MixesThreeQuartersSmoothNoiseWithAQuarterFineNoise) {
    const Image img = DetailTexture::make();
    ASSERT_EQ(img.width, 128);
    // The expected image is rebuilt from these parameters, so they have to match those used by
    // DetailTexture::make().
    const std::vector<float> smooth = DetailTexture::noise(128, {7, 4, 22.0, 0.55});
    const std::vector<float> fine = DetailTexture::noise(128, {31, 1, 2.5, 0.5});
    int off = 0;
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 128; ++x) {
            const size_t i = static_cast<size_t>(y) * 128 + x;
            // The mix runs from 0 to 1, so k starts at 0.8 and would reach 1.06 without the clamp.
            // A mix of 0.5 gives 0.93, which is 237 in red and, after the factor 1.01, 240 in
            // blue.
            const double k = std::clamp(0.8 + 0.26 * (0.75 * smooth[i] + 0.25 * fine[i]), 0.0, 1.0);
            const uint8_t* p = img.pixel(x, y);
            // A difference of one step is allowed for rounding. Misses are counted instead of
            // checked one by one, so a wrong formula gives one failure and not thousands.
            off += std::abs(p[0] - static_cast<int>(std::lround(k * 255.0))) > 1 ? 1 : 0;
            off += std::abs(p[2] - static_cast<int>(std::lround(std::min(1.0, 1.01 * k) * 255.0))) > 1 ? 1 : 0;
        }
    }
    EXPECT_EQ(off, 0);
}

TEST(DetailTexture, NoiseIsSeamlessAndFollowsItsSeed) {
    const int n = 128;
    const DetailTexture::NoiseParams smooth{7, 4, 22.0, 0.55};
    const std::vector<float> a = DetailTexture::noise(n, smooth);
    // Exact equality is intended: the same parameters must give the same values bit for bit.
    EXPECT_EQ(a, DetailTexture::noise(n, smooth));
    DetailTexture::NoiseParams other = smooth;
    other.seed = 8;
    EXPECT_NE(a, DetailTexture::noise(n, other));
    // Across the wrap the step is no bigger than between neighbours inside the tile.
    float inside = 0.0f;
    float across = 0.0f;
    for (int y = 0; y < n; ++y) {
        for (int x = 0; x + 1 < n; ++x) inside = std::max(inside, std::fabs(a[y * n + x + 1] - a[y * n + x]));
        // Compares the last column with the first, which lie side by side when the texture
        // repeats. The loop below does the same for the last and first rows.
        across = std::max(across, std::fabs(a[y * n] - a[y * n + n - 1]));
    }
    for (int x = 0; x < n; ++x) across = std::max(across, std::fabs(a[x] - a[(n - 1) * n + x]));
    // A tenth of slack, because the steepest step of a seamless tile may happen to lie on the
    // seam.
    EXPECT_LE(across, inside * 1.1f);
    // The brightness formula of the image relies on this range; a negative value would push the
    // grey below 0.8.
    for (const float v : a) {
        ASSERT_GE(v, 0.0f);
        ASSERT_LE(v, 1.0f);
    }
}

TEST_F(GfxTest, RecentringShiftsLayersAndTopControlsButNotFullWidthOnes) {
    SceneTree tree;
    Gfx gfx = make("Linux");
    gfx.set_window_size({1280, 720});
    Node& root = tree.root();
    auto* hud = root.make_child<CanvasLayer>(1);
    // Exempt through its layer number alone: a shifted sky would leave a strip uncovered at the
    // side of a wide window.
    auto* sky = root.make_child<CanvasLayer>(SKY_LAYER);
    auto* touch = root.make_child<CanvasLayer>(TOUCH_LAYER);
    touch->set_full_width(true);
    auto* control = root.make_child<CanvasItem>();
    control->set_position({5.0f, 30.0f});
    // A plain node between the root and its children shows how deep the shift reaches: the nested
    // layer is moved, the nested item is not.
    auto* screen = root.make_child<Node>();
    auto* inner = screen->make_child<CanvasLayer>(2);
    auto* deep_item = screen->make_child<CanvasItem>();
    gfx.recenter(root);
    EXPECT_NEAR(hud->offset().x, 106.667f, 0.01f);
    EXPECT_NEAR(inner->offset().x, 106.667f, 0.01f);
    EXPECT_FLOAT_EQ(sky->offset().x, 0.0f);
    EXPECT_FLOAT_EQ(touch->offset().x, 0.0f);
    // The x position is set, not added to: 5 becomes 106.667 and not 111.667. A second call
    // therefore does not push the control further.
    EXPECT_NEAR(control->position().x, 106.667f, 0.01f);
    EXPECT_FLOAT_EQ(control->position().y, 30.0f);
    EXPECT_FLOAT_EQ(deep_item->position().x, 0.0f);
}

TEST_F(GfxTest, AddedLayerIsCentredAtTheEndOfTheFrame) {
    SceneTree tree;
    Gfx gfx = make("Linux");
    gfx.set_window_size({1280, 720});
    auto* layer = tree.root().make_child<CanvasLayer>(3);
    gfx.node_added(*layer);
    // The shift is put off until end_frame(), so whoever adds a layer can still finish setting it
    // up within the same frame.
    EXPECT_FLOAT_EQ(layer->offset().x, 0.0f);
    tree.end_frame();
    EXPECT_NEAR(layer->offset().x, 106.667f, 0.01f);

    auto* gone = tree.root().make_child<CanvasLayer>(4);
    gfx.node_added(*gone);
    (void)tree.root().remove_child(gone);  // destroyed before the frame ends
    // Nothing is compared here. The test is that the postponed shift notices the layer is gone and
    // does not touch freed memory.
    tree.end_frame();
}

TEST_F(GfxTest, ConsoleCanvasIsNeverShifted) {
    SceneTree tree;
    Gfx gfx = make("Web");
    gfx.set_window_size({1280, 720});
    auto* layer = tree.root().make_child<CanvasLayer>(1);
    // Both ways of shifting are tried, the full walk and the postponed one for an added layer. On
    // this platform the canvas stays 640 wide, so the offset is zero even in a 1280x720 window.
    gfx.recenter(tree.root());
    gfx.node_added(*layer);
    tree.end_frame();
    EXPECT_FLOAT_EQ(layer->offset().x, 0.0f);
}
