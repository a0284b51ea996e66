#pragma once

#include <cstdint>
#include <memory>

#include <glm/glm.hpp>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/node3d.h"
#include "engine/core/os.h"
#include "engine/render/camera3d.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/renderer_factory.h"

// Offscreen GL contexts for picture tests and benches, and reading their captures.
// Header-only, since the test binaries take only *_test.cpp files.
namespace render_test {

// Leak checks paused while it lives: the GL driver and its threads keep a few one-time
// allocations for the life of the process.
class DriverLeakPause {
public:
    DriverLeakPause() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_disable();
#endif
    }
    ~DriverLeakPause() {
#if defined(__SANITIZE_ADDRESS__)
        __lsan_enable();
#endif
    }
    DriverLeakPause(const DriverLeakPause&) = delete;
    DriverLeakPause& operator=(const DriverLeakPause&) = delete;
};

// The first frame starts the driver's rasteriser threads, so it is drawn with leak checks paused.
inline void draw_first_frame(Renderer& renderer) {
    Node3D empty;
    renderer.draw_frame(empty, CanvasList{});
}

// The GL back end on its own; null when no OpenGL 3.3 context opens.
inline std::unique_ptr<GlRenderer> open_gl_renderer(const DisplayOptions& options) {
    const DriverLeakPause pause;
    auto renderer = std::make_unique<GlRenderer>();
    if (!renderer->open(options)) return nullptr;
    draw_first_frame(*renderer);
    return renderer;
}

// The renderer of a screenshot: SDL's offscreen surface, no vsync, low quality; null when the
// factory could only give the null back end.
inline std::unique_ptr<Renderer> open_offscreen_renderer(glm::ivec2 size = {640, 480}) {
    RendererOptions options;
    options.mode = RenderMode::OFFSCREEN;
    options.display.size = size;
    options.display.vsync = false;
    options.quality = RenderQuality::low();
    const DriverLeakPause pause;
    std::unique_ptr<Renderer> renderer = RendererFactory::create(options, Os());
    if (renderer->is_null()) return nullptr;
    draw_first_frame(*renderer);
    return renderer;
}

struct Rgb {
    int r, g, b;
};

inline Rgb rgb_at(const Image& image, glm::ivec2 p) {
    const uint8_t* px = image.pixel(p.x, p.y);
    return {px[0], px[1], px[2]};
}

// Where a world point lands in a captured image of `size`.
inline glm::ivec2 project(const Camera3D& cam, glm::vec3 p, glm::ivec2 size) {
    const float aspect = static_cast<float>(size.x) / static_cast<float>(size.y);
    const glm::vec4 clip = cam.projection(aspect) * Camera3D::view_from(cam.global_transform()) * glm::vec4(p, 1.0f);
    const glm::vec2 ndc = glm::vec2(clip) / clip.w;
    return {static_cast<int>((ndc.x * 0.5f + 0.5f) * size.x), static_cast<int>((0.5f - ndc.y * 0.5f) * size.y)};
}

}  // namespace render_test
