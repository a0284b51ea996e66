#pragma once

#include <cstdint>
#include <string>

#include <glm/glm.hpp>

#include "engine/render/canvas_list.h"
#include "engine/render/canvas_view.h"
#include "engine/render/render_quality.h"
#include "engine/render/texture.h"

class Node;

struct FrameCounters {
    int draw_calls = 0;
    int64_t vertices = 0;
    int objects = 0;
};

// The drawing service. Back ends: OpenGL 3.3 and null (no display: nothing drawn, counters zero,
// textures still get ids). Game code sees only this interface.
class Renderer {
public:
    virtual ~Renderer() = default;

    // "OpenGL 3.3 (llvmpipe ...)" or "null".
    virtual std::string name() const = 0;
    virtual bool is_null() const { return false; }
    // True when drawing runs on the CPU (llvmpipe, softpipe, SwiftShader, ...), where high quality
    // costs many times what it does on a graphics card. The null back end says false.
    virtual bool is_software() const { return false; }

    // A filtered repeating texture also gets mipmaps (surface detail); others are used as they are.
    virtual TextureHandle create_texture(const Image& image, bool filter = true, bool repeat = false) = 0;
    virtual void update_texture(TextureHandle texture, const Image& image) = 0;
    virtual void release_texture(TextureHandle texture) = 0;

    // Draws the 3D scene below `scene` (its current camera, environment, lights and meshes), then
    // the canvas on top.
    virtual void draw_frame(Node& scene, const CanvasList& canvas) = 0;
    virtual FrameCounters counters() const = 0;
    // The last drawn image, top row first, at the resolution it was rendered (empty for the null
    // back end).
    virtual Image capture() = 0;

    // Takes effect from the next frame. A software back end draws `for_software()` of it.
    virtual void set_quality(const RenderQuality& quality) { _quality = quality; }
    const RenderQuality& quality() const { return _quality; }
    // The window's drawable size in pixels (the null back end pretends 640 x 480).
    virtual glm::ivec2 window_size() const { return {640, 480}; }
    CanvasView canvas_view() const { return CanvasView::fit(window_size(), _quality.widen_canvas); }

protected:
    RenderQuality _quality;
};
