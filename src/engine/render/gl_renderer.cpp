/*
 * Runs a frame from the scene graph to the window and owns the GL objects this takes. draw_frame()
 * sizes the targets, collects the scene into _scene, then has the shadow, scene, post and canvas
 * passes draw in that order, leaving out the post pass when no post effect is wanted; _present()
 * copies the picture into the window. open() must succeed first: until it sets _ready, drawing
 * does nothing and capture and texture creation return empty results. The counters restart with
 * each draw_frame(), so counters() tells of the latest one.
 */
#include "engine/render/gl_renderer.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstring>

#include "engine/core/log.h"

namespace {

// Mesh buffers whose meshes died are looked for this often (frames).
constexpr uint64_t SWEEP_EVERY = 120;

// Words in GL_RENDERER that name a CPU rasteriser, lower case. "llvm" alone is no sign: drivers
// for real cards name the LLVM that compiles their shaders.
constexpr std::array<std::string_view, 7> SOFTWARE_WORDS = {
    "llvmpipe", "softpipe", "lavapipe", "swiftshader", "software rasterizer", "software renderer", "basic render driver",
};

}  // namespace

GlRenderer::GlRenderer() : _display(std::make_unique<Display>()) {}

GlRenderer::~GlRenderer() {
    // GL objects first, while the context still exists.
    _canvas.reset();
    _post.reset();
    _billboards.reset();
    _scene_pass.reset();
    _shadow.reset();
    _targets.reset();
    _buffers.reset();
    _textures.reset();
    _display.reset();
}

// The display opens first because the init() calls need a current GL context. _ready is set last,
// so after any false return the drawing and texture calls stay without effect.
bool GlRenderer::open(const DisplayOptions& options) {
    if (!_display->open(options)) return false;
    _textures = std::make_unique<GlTextures>();
    _buffers = std::make_unique<GlMeshBuffers>();
    _targets = std::make_unique<GlFrameTargets>();
    _shadow = std::make_unique<GlShadowPass>();
    _scene_pass = std::make_unique<GlScenePass>();
    _billboards = std::make_unique<GlBillboards>();
    _post = std::make_unique<GlPostPass>();
    _canvas = std::make_unique<GlCanvasPass>();
    if (!_shadow->init() || !_scene_pass->init() || !_billboards->init() || !_post->init() || !_canvas->init()) {
        zlog::error("render", "the GL programs do not build");
        return false;
    }
    // glGetString may return null; the name then reads "unknown" and the driver counts as
    // hardware.
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    _name = std::string("OpenGL 3.3 (") + (renderer ? renderer : "unknown") + ")";
    _software = renderer && is_software_name(renderer);
    zlog::info("render", strf("%s on %s%s", _name.c_str(), _display->driver().c_str(),
                              _software ? ", a software rasteriser" : ""));
    _ready = true;
    return true;
}

TextureHandle GlRenderer::create_texture(const Image& image, bool filter, bool repeat) {
    return _ready ? _textures->create(image, filter, repeat) : TextureHandle{};
}

void GlRenderer::update_texture(TextureHandle texture, const Image& image) {
    if (_ready) _textures->update(texture, image);
}

void GlRenderer::release_texture(TextureHandle texture) {
    if (_ready) _textures->release(texture);
}

bool GlRenderer::is_software_name(std::string_view gl_renderer) {
    std::string lower(gl_renderer);
    // Through unsigned char, since tolower is undefined for negative values other than EOF.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    return std::any_of(SOFTWARE_WORDS.begin(), SOFTWARE_WORDS.end(),
                       [&lower](std::string_view word) { return lower.find(word) != std::string::npos; });
}

glm::ivec2 GlRenderer::window_size() const { return _display->is_open() ? _display->drawable_size() : glm::ivec2(640, 480); }

RenderQuality GlRenderer::_frame_quality() const {
    return _software && _quality.fit_software ? _quality.for_software() : _quality;
}

// Works on a copy, so the scene's own environment keeps its settings. A sky that is switched off
// becomes a plain background in the fog colour, into which distant fogged meshes blend.
Environment GlRenderer::_effective_environment() const {
    Environment env = _scene.environment ? *_scene.environment : Environment{};
    if (!_quality.fog) env.fog_enabled = false;
    if (!_quality.sky && env.background == Environment::Background::SKY) {
        env.background = Environment::Background::COLOR;
        env.background_color = env.fog_color;
    }
    if (!_quality.uses_post_effects()) {
        env.tonemap = Environment::Tonemap::LINEAR;
        env.exposure = 1.0f;
        env.glow_enabled = false;
        env.adjustment_enabled = false;
    }
    return env;
}

void GlRenderer::draw_frame(Node& scene, const CanvasList& canvas) {
    _counters = {};
    if (!_ready) return;
    // At least one pixel each way, so that a window without area gives no zero sizes further on.
    const glm::ivec2 window = glm::max(_display->drawable_size(), glm::ivec2(1));
    const RenderQuality quality = _frame_quality();
    const CanvasView view = CanvasView::fit(window, quality.widen_canvas);
    // Low resolution draws at the canvas's own size and leaves the scaling to _present();
    // otherwise the picture has as many pixels as it covers in the window.
    const glm::ivec2 size = quality.low_res ? glm::ivec2(glm::round(view.size)) : view.pixels;
    const bool plain = !quality.uses_post_effects();
    if (!_targets->ensure(size, quality.msaa, plain)) return;
    const glm::ivec2 rs = _targets->size();
    const float aspect = static_cast<float>(rs.x) / static_cast<float>(rs.y);
    // Must come before _effective_environment(), which reads the environment out of _scene.
    _collector.collect(scene, aspect, quality, _scene);

    GlScenePass::Frame frame;
    frame.scene = &_scene;
    frame.environment = _effective_environment();
    frame.buffers = _buffers.get();
    frame.textures = _textures.get();
    frame.billboards = _billboards.get();
    frame.renderer = this;
    frame.counters = &_counters;
    frame.soft_shadows = quality.soft_shadows;
    frame.surface_detail = quality.surface_detail;
    // Without shadows, or when the map cannot be rendered, frame.shadow stays null and the meshes
    // are drawn fully lit.
    if (_scene.shadows && _shadow->render(_scene, aspect, quality.shadow_map_size, quality.cull_casters, *_buffers,
                                          _counters)) {
        frame.shadow = &_shadow->lookup();
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _targets->scene_fbo());
    glViewport(0, 0, rs.x, rs.y);
    // Plain: the shaders' linear results are stored as sRGB, and blending reads them back linear.
    if (plain) glEnable(GL_FRAMEBUFFER_SRGB);
    _scene_pass->draw(frame);
    _targets->resolve();
    if (plain) {
        // Off again before the canvas pass, whose colours would otherwise be encoded to sRGB on
        // writing.
        glDisable(GL_FRAMEBUFFER_SRGB);
    } else {
        _post->run(*_targets, frame.environment, _counters);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, _targets->final_fbo());
    glViewport(0, 0, rs.x, rs.y);
    // The canvas is laid out in view.size units whatever the pixel size of the target, so low
    // resolution does not move anything.
    _canvas->draw(canvas, view.size, *_textures, _counters);
    _present(view, window);
    _counters.objects = _scene.objects();
    if (++_frames % SWEEP_EVERY == 0) _buffers->sweep();
}

// Example for y0: in a window 800 high, a picture 500 high that starts 100 below the top gets y0 =
// 800 - 100 - 500 = 200, counted from the bottom.
void GlRenderer::_present(const CanvasView& view, glm::ivec2 window) {
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    glViewport(0, 0, window.x, window.y);
    // The view's origin counts from the top; GL's from the bottom.
    const int x0 = view.origin.x, y0 = window.y - view.origin.y - view.pixels.y;
    // Bars only where the picture leaves some of the window (a software rasteriser pays per pixel).
    if (x0 != 0 || y0 != 0 || view.pixels != window) {
        glClearColor(0.0f, 0.0f, 0.0f, 1.0f);
        glClear(GL_COLOR_BUFFER_BIT);
    }
    // Binds the read side only; the window's framebuffer stays the draw target for the blit.
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _targets->final_fbo());
    const glm::ivec2 rs = _targets->size();
    // Equal sizes copy pixel for pixel; filtering is needed only when the picture is scaled.
    glBlitFramebuffer(0, 0, rs.x, rs.y, x0, y0, x0 + view.pixels.x, y0 + view.pixels.y, GL_COLOR_BUFFER_BIT,
                      rs == view.pixels ? GL_NEAREST : GL_LINEAR);
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    _display->swap();
}

// Reads the final picture at its rendered size, canvas included, so neither the bars nor the
// scaling of _present() show in it. The image is empty when there is nothing to read.
Image GlRenderer::capture() {
    Image image;
    if (!_ready || _targets->size().x <= 0) return image;
    const glm::ivec2 rs = _targets->size();
    image.width = rs.x;
    image.height = rs.y;
    image.rgba.resize(static_cast<size_t>(rs.x) * rs.y * 4);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, _targets->final_fbo());
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, rs.x, rs.y, GL_RGBA, GL_UNSIGNED_BYTE, image.rgba.data());
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    // GL rows run bottom up; images here run top down.
    const size_t row = static_cast<size_t>(rs.x) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from both ends towards the middle. With 5 rows, 0 and 4 then 1 and 3 change
    // places, and row 2 stays where it is.
    for (int y = 0; y < rs.y / 2; ++y) {
        uint8_t* a = image.rgba.data() + static_cast<size_t>(y) * row;
        uint8_t* b = image.rgba.data() + static_cast<size_t>(rs.y - 1 - y) * row;
        std::memcpy(tmp.data(), a, row);
        std::memcpy(a, b, row);
        std::memcpy(b, tmp.data(), row);
    }
    return image;
}
