#pragma once

#include <memory>

#include "engine/render/display.h"
#include "engine/render/render_quality.h"
#include "engine/render/renderer.h"

class Os;

// AUTO: a window when the environment names a display (DISPLAY or WAYLAND_DISPLAY), else none.
// OFFSCREEN: SDL's offscreen EGL surface, for screenshots without X. NONE: the null renderer.
enum class RenderMode { AUTO, WINDOW, OFFSCREEN, NONE };

struct RendererOptions {
    RenderMode mode = RenderMode::AUTO;
    DisplayOptions display;
    RenderQuality quality;
};

// Makes the renderer for a run: the GL back end where a window or offscreen surface opens, else
// the null back end (logged), so the game always gets one.
class RendererFactory {
public:
    static std::unique_ptr<Renderer> create(const RendererOptions& options, const Os& os);
    // The environment names a display a window could open on.
    static bool has_display(const Os& os);
};
