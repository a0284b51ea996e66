/*
 * Resolves the requested mode to a back end, tries OpenGL unless the mode is NONE, and falls back
 * to the null renderer. Both paths pass on the requested quality.
 */
#include "engine/render/renderer_factory.h"

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/null_renderer.h"

std::unique_ptr<Renderer> RendererFactory::create(const RendererOptions& options, const Os& os) {
    RenderMode mode = options.mode;
    if (mode == RenderMode::AUTO) {
        mode = has_display(os) ? RenderMode::WINDOW : RenderMode::NONE;
    }
    if (mode != RenderMode::NONE) {
        DisplayOptions display = options.display;
        // The mode decides this, overriding whatever the caller's display options held.
        display.offscreen = mode == RenderMode::OFFSCREEN;
        auto gl = std::make_unique<GlRenderer>();
        if (gl->open(display)) {
            gl->set_quality(options.quality);
            return gl;
        }
        // Reached even when a window was asked for explicitly, so callers that need a picture must
        // check is_null.
        zlog::warn("render", "no OpenGL 3.3 display; drawing nothing");
    }
    auto null = std::make_unique<NullRenderer>();
    null->set_quality(options.quality);
    return null;
}

bool RendererFactory::has_display(const Os& os) { return os.env_set("DISPLAY") || os.env_set("WAYLAND_DISPLAY"); }
