#pragma once

#include <memory>
#include <string>
#include <string_view>

#include "engine/render/display.h"
#include "engine/render/gl_billboards.h"
#include "engine/render/gl_canvas_pass.h"
#include "engine/render/gl_frame_targets.h"
#include "engine/render/gl_mesh_buffers.h"
#include "engine/render/gl_post_pass.h"
#include "engine/render/gl_scene_pass.h"
#include "engine/render/gl_shadow_pass.h"
#include "engine/render/gl_textures.h"
#include "engine/render/renderer.h"
#include "engine/render/scene_collector.h"

// The OpenGL 3.3 core back end on an SDL window (or SDL's offscreen EGL surface). A frame:
// collect the scene, sun shadow map, scene in linear floating point (multisampled in high
// quality), post effects into the final picture, the canvas over it, then the picture scaled
// into the window. Without post effects (low quality) the scene goes straight into the final
// 8-bit picture.
class GlRenderer final : public Renderer {
public:
    GlRenderer();
    ~GlRenderer() override;

    // Opens the window and context and builds every program; false when any of it fails.
    [[nodiscard]] bool open(const DisplayOptions& options);

    std::string name() const override { return _name; }
    bool is_software() const override { return _software; }
    TextureHandle create_texture(const Image& image, bool filter = true, bool repeat = false) override;
    void update_texture(TextureHandle texture, const Image& image) override;
    void release_texture(TextureHandle texture) override;
    void draw_frame(Node& scene, const CanvasList& canvas) override;
    FrameCounters counters() const override { return _counters; }
    Image capture() override;
    glm::ivec2 window_size() const override;

    // Whether a GL_RENDERER string names a rasteriser that runs on the CPU.
    static bool is_software_name(std::string_view gl_renderer);

    Display& display() { return *_display; }
    size_t mesh_buffer_count() const { return _buffers ? _buffers->count() : 0; }

private:
    RenderQuality _frame_quality() const;
    Environment _effective_environment() const;
    void _present(const CanvasView& view, glm::ivec2 window);

    // The display is declared first so that the GL objects below go before the context does.
    std::unique_ptr<Display> _display;
    std::unique_ptr<GlTextures> _textures;
    std::unique_ptr<GlMeshBuffers> _buffers;
    std::unique_ptr<GlFrameTargets> _targets;
    std::unique_ptr<GlShadowPass> _shadow;
    std::unique_ptr<GlScenePass> _scene_pass;
    std::unique_ptr<GlBillboards> _billboards;
    std::unique_ptr<GlPostPass> _post;
    std::unique_ptr<GlCanvasPass> _canvas;
    SceneCollector _collector;
    RenderScene _scene;
    FrameCounters _counters;
    std::string _name = "OpenGL 3.3";
    uint64_t _frames = 0;
    bool _software = false;
    bool _ready = false;
};
