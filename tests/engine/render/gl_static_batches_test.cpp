// Merged still meshes give the picture the separate draws give, in fewer calls.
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
#include "engine/render/static_batches.h"
#include "engine/render/world_environment.h"

namespace {

class GlStaticBatchesTest : public render_test::GlSuite {
protected:
    // Enough frames for the still meshes to merge; the last frame's image and counters.
    static Image draw(Node& root, RenderQuality q, FrameCounters& counters) {
        renderer->set_quality(q);
        for (int i = 0; i <= StaticBatches::STILL_FRAMES + 1; ++i) renderer->draw_frame(root, CanvasList{});
        counters = renderer->counters();
        return renderer->capture();
    }
};

MaterialPtr material(glm::vec4 albedo) {
    auto m = std::make_shared<Material>();
    m->albedo = albedo;
    return m;
}

}  // namespace

TEST_F(GlStaticBatchesTest, MergedSceneLooksTheSameInFewerCalls) {
    Node3D root("root");
    auto* cam = root.make_child<Camera3D>("cam");
    // Round a point inside one batch cell.
    const glm::vec3 centre{8, 0, 8};
    cam->set_position(centre + glm::vec3(0, 7, 9));
    cam->look_at(centre);
    cam->set_current(true);
    root.make_child<WorldEnvironment>("env")->environment().ambient_energy = 0.3f;
    auto* sun = root.make_child<DirectionalLight>("sun");
    sun->set_rotation({-1.0f, 0.6f, 0});
    sun->set_shadows(true);
    const MeshPtr cube = std::make_shared<const Mesh>(PrimitiveMeshes::cube());
    const MeshPtr ball = std::make_shared<const Mesh>(PrimitiveMeshes::sphere(1.0f, 12, 8));
    auto* ground = root.make_child<MeshInstance>(cube, material({0.6f, 0.7f, 0.5f, 1}), "ground");
    ground->set_position(centre + glm::vec3(0, -0.5f, 0));
    ground->set_scale({20, 1, 20});
    const MaterialPtr red = material({0.9f, 0.2f, 0.2f, 1}), blue = material({0.2f, 0.3f, 0.9f, 1});
    for (int i = 0; i < 12; ++i) {
        const float x = static_cast<float>(i % 4) * 2.5f - 3.75f, z = static_cast<float>(i / 4) * 2.5f - 2.5f;
        auto* box = root.make_child<MeshInstance>(i % 2 ? ball : cube, i % 3 ? red : blue, "piece");
        box->set_position(centre + glm::vec3(x, 0.6f, z));
        box->set_rotation({0.3f * i, 0.7f * i, 0});
        box->set_scale({0.8f, 1.2f, 0.6f + 0.1f * i});
    }

    for (const bool high : {false, true}) {
        SCOPED_TRACE(high ? "high" : "low");
        RenderQuality merged = high ? RenderQuality::high() : RenderQuality::low();
        RenderQuality apart = merged;
        apart.merge_static = false;
        FrameCounters merged_counters, apart_counters;
        // Pictures on llvmpipe now and then miss parts of a mesh, merged or not (two unmerged
        // pictures of this scene differed so): a pair is drawn again up to three times.
        size_t off = 0;
        int worst = 0;
        for (int attempt = 0; attempt < 3; ++attempt) {
            const Image a = draw(root, apart, apart_counters);
            const Image m = draw(root, merged, merged_counters);
            ASSERT_EQ(a.width, m.width);
            ASSERT_EQ(a.rgba.size(), m.rgba.size());
            off = 0;
            worst = 0;
            for (size_t i = 0; i < a.rgba.size(); ++i) {
                const int d = std::abs(static_cast<int>(a.rgba[i]) - static_cast<int>(m.rgba[i]));
                worst = std::max(worst, d);
                off += d > 8;
            }
            if (off <= a.rgba.size() / 1000) break;
        }
        const size_t channels = static_cast<size_t>(renderer->capture().rgba.size());
        // Transformed on the CPU instead of in the shader: at most an edge pixel rounds the other way.
        EXPECT_LE(off, channels / 1000) << "worst channel difference " << worst;
        // Thirteen meshes of one kind: at least eight calls fewer in the scene, more in the shadow splits.
        EXPECT_GE(apart_counters.draw_calls - merged_counters.draw_calls, high ? 16 : 8);
        EXPECT_EQ(merged_counters.vertices, apart_counters.vertices);
    }
}
