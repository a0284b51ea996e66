// Shadow splits that draw only the casters whose shadow can reach the view give the picture that
// drawing every caster in the sun's box gives, in fewer calls.
#include <cmath>
#include <cstdlib>
#include <memory>

#include <gtest/gtest.h>

#include "engine/render/directional_light.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/gl_suite.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/offscreen_gl.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/world_environment.h"

namespace {

class GlShadowCastersTest : public render_test::GlSuite {
protected:
    static Image draw(Node& root, RenderQuality q, FrameCounters& counters) {
        renderer->set_quality(q);
        renderer->draw_frame(root, CanvasList{});
        renderer->draw_frame(root, CanvasList{});
        counters = renderer->counters();
        return renderer->capture();
    }

    // Channels more than 8 apart.
    static size_t channels_off(const Image& a, const Image& b) {
        size_t off = 0;
        for (size_t i = 0; i < a.rgba.size() && i < b.rgba.size(); ++i) {
            off += std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(b.rgba[i])) > 8;
        }
        return off;
    }
};

MaterialPtr material(glm::vec4 albedo) {
    auto m = std::make_shared<Material>();
    m->albedo = albedo;
    return m;
}

}  // namespace

TEST_F(GlShadowCastersTest, CulledCastersLookTheSameInFewerCalls) {
    Node3D root("root");
    auto* cam = root.make_child<Camera3D>("cam");
    cam->set_fov(60.0f);
    cam->set_clip(0.1f, 75.0f);
    cam->set_position({0, 3, 12});
    cam->look_at({0, 0, 0});
    cam->set_current(true);
    root.make_child<WorldEnvironment>("env")->environment().ambient_energy = 0.3f;
    auto* sun = root.make_child<DirectionalLight>("sun");
    sun->set_rotation({-2.0344f, 0, 0});  // down and toward the camera
    sun->set_shadows(true);
    sun->set_shadow_max_distance(50.0f);
    const MeshPtr cube = std::make_shared<const Mesh>(PrimitiveMeshes::cube());
    auto* ground = root.make_child<MeshInstance>(cube, material({0.6f, 0.7f, 0.5f, 1}), "ground");
    ground->set_position({0, -0.5f, 0});
    ground->set_scale({120, 1, 120});
    const MaterialPtr red = material({0.9f, 0.2f, 0.2f, 1});
    for (int i = 0; i < 6; ++i) {
        auto* piece = root.make_child<MeshInstance>(cube, red, "piece");
        piece->set_position({static_cast<float>(i) * 2.0f - 5.0f, 0.6f, -2.0f});
    }
    // A slab high above the view whose shadow falls on the ground ahead.
    auto* slab = root.make_child<MeshInstance>(cube, red, "slab");
    slab->set_position(glm::vec3(0, 0, 4) + glm::vec3(0, 0.894f, -0.447f) * 30.0f);
    slab->set_scale({4, 0.5f, 4});
    // Behind the camera, their shadows falling farther behind.
    for (int i = 0; i < 10; ++i) {
        auto* back = root.make_child<MeshInstance>(cube, red, "behind");
        back->set_position({static_cast<float>(i) * 3.0f - 13.5f, 1.0f, 24.0f});
    }

    RenderQuality culled = RenderQuality::high();
    culled.merge_static = false;
    RenderQuality all = culled;
    all.cull_casters = false;
    FrameCounters culled_counters, all_counters;
    // llvmpipe now and then misses parts of a mesh in one picture: a pair is drawn up to three times.
    size_t off = 0;
    Image a, c;
    for (int attempt = 0; attempt < 3; ++attempt) {
        a = draw(root, all, all_counters);
        c = draw(root, culled, culled_counters);
        ASSERT_EQ(a.rgba.size(), c.rgba.size());
        off = channels_off(a, c);
        if (off <= a.rgba.size() / 1000) break;
    }
    EXPECT_LE(off, a.rgba.size() / 1000);
    // The ten behind the camera, in both splits at least once.
    EXPECT_GE(all_counters.draw_calls - culled_counters.draw_calls, 10);

    // The slab's shadow is in the picture: without the slab it differs.
    slab->hide();
    FrameCounters none;
    const Image no_slab = draw(root, culled, none);
    slab->show();
    EXPECT_GT(channels_off(c, no_slab), c.rgba.size() / 100);
}

TEST_F(GlShadowCastersTest, TwoSidedSheetsCastFromEitherSide) {
    Node3D root("root");
    auto* cam = root.make_child<Camera3D>("cam");
    cam->set_fov(60.0f);
    cam->set_position({0, 6, 6});
    cam->look_at({0, 0, 0});
    cam->set_current(true);
    root.make_child<WorldEnvironment>("env")->environment().ambient_energy = 0.2f;
    auto* sun = root.make_child<DirectionalLight>("sun");
    sun->set_rotation({-static_cast<float>(M_PI) / 2.0f, 0, 0});  // straight down
    sun->set_shadows(true);
    auto grey = material({0.7f, 0.7f, 0.7f, 1.0f});
    grey->specular = 0.0f;
    const MeshPtr quad = std::make_shared<const Mesh>(PrimitiveMeshes::quad({40, 40}));
    auto* floor = root.make_child<MeshInstance>(quad, grey, "floor");
    floor->set_rotation({-static_cast<float>(M_PI) / 2.0f, 0, 0});
    // Facing down, away from the sun: its back is what the sun sees.
    auto sheet_material = material({0.7f, 0.7f, 0.7f, 1.0f});
    sheet_material->two_sided = true;
    auto* sheet = root.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::quad({2, 2})), sheet_material,
                                                "sheet");
    sheet->set_position({0, 1.5f, 0});
    sheet->set_rotation({static_cast<float>(M_PI) / 2.0f, 0, 0});

    FrameCounters counters;
    const Image image = draw(root, RenderQuality::high(), counters);
    const glm::ivec2 size(image.width, image.height);
    const render_test::Rgb shade = render_test::rgb_at(image, render_test::project(*cam, {0.3f, 0, 0.9f}, size));
    const render_test::Rgb light = render_test::rgb_at(image, render_test::project(*cam, {3, 0, 0.9f}, size));
    EXPECT_GT(light.r, 150);
    EXPECT_LT(shade.r * 2, light.r) << "shadow " << shade.r << " lit " << light.r;
}
