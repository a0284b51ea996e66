#pragma once

#include <cstdint>
#include <string>

#include "engine/render/canvas_list.h"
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

    virtual TextureHandle create_texture(const Image& image, bool filter = true, bool repeat = false) = 0;
    virtual void update_texture(TextureHandle texture, const Image& image) = 0;
    virtual void release_texture(TextureHandle texture) = 0;

    // Draws the 3D scene below `scene` (its current camera, environment, lights and meshes), then
    // the canvas on top.
    virtual void draw_frame(Node& scene, const CanvasList& canvas) = 0;
    virtual FrameCounters counters() const = 0;
    // The last drawn image, top row first (empty for the null back end).
    virtual Image capture() = 0;
};
