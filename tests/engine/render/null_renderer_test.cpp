/*
 * Checks that the renderer without a display still keeps count of textures while its frames leave
 * every counter at zero and its capture empty, and that the factory falls back to it. Callers can
 * thus run unchanged without a screen.
 */
#include "engine/render/null_renderer.h"

#include <gtest/gtest.h>

#include "engine/core/os.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/renderer_factory.h"

TEST(NullRenderer, DrawsNothingButHandsOutTextures) {
    NullRenderer r;
    Node3D root;
    root.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::cube()), nullptr);
    Image img;
    img.width = img.height = 2;
    // Two by two pixels of four bytes each.
    img.rgba.assign(16, 255);
    const TextureHandle a = r.create_texture(img), b = r.create_texture(img);
    EXPECT_TRUE(a.is_valid());
    EXPECT_NE(a.id, b.id);
    EXPECT_EQ(a.width, 2);
    r.release_texture(a);
    EXPECT_EQ(r.live_textures(), 1);
    CanvasList canvas;
    // Uses the texture still alive; the frame has both a mesh and a rectangle, yet nothing may be
    // counted.
    canvas.add_rect(0, b, {0, 0}, {10, 10}, {1, 1, 1, 1});
    r.draw_frame(root, canvas);
    EXPECT_EQ(r.counters().draw_calls, 0);
    EXPECT_EQ(r.counters().vertices, 0);
    EXPECT_EQ(r.counters().objects, 0);
    EXPECT_TRUE(r.capture().is_empty());
    EXPECT_EQ(r.name(), "null");
    EXPECT_TRUE(r.is_null());
    EXPECT_FALSE(r.is_software());
    EXPECT_EQ(r.canvas_view().size, glm::vec2(640, 480));
}

TEST(RendererFactory, NoDisplayGivesTheNullRenderer) {
    const Os os({}, {});  // no DISPLAY, no WAYLAND_DISPLAY
    RendererOptions options;
    options.quality = RenderQuality::high();
    auto r = RendererFactory::create(options, os);
    ASSERT_TRUE(r);
    EXPECT_TRUE(r->is_null());
    // The quality asked for is kept even though nothing is drawn.
    EXPECT_TRUE(r->quality().shadows);
    options.mode = RenderMode::NONE;
    // The mode wins over an environment that names a display.
    EXPECT_TRUE(RendererFactory::create(options, Os({}, {{"DISPLAY", ":0"}}))->is_null());
}
