#include "bubble/bubble_standalone.h"

#include <cstdio>
#include <filesystem>
#include <system_error>

#include "bubble/bubble.h"
#include "bubble/http_score_server.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"
#include "engine/input/sdl_event_pump.h"
#include "engine/render/png_writer.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_factory.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/ui_context.h"
#include "engine/ui/ui_drawer.h"

namespace {

constexpr int MAX_WINDOW = 4096;

// "--window=WxH", each side 64 to 4096 pixels; anything else keeps the default.
glm::ivec2 window_size(const Os& os) {
    glm::ivec2 size{1280, 720};
    const auto v = os.value("--window=");
    if (!v) return size;
    int w = 0, h = 0;
    char tail = 0;
    // The trailing %c catches leftover text: "800x600" converts two fields and passes, "800x600px"
    // converts three and is refused, and "800" converts just one.
    if (std::sscanf(v->c_str(), "%dx%d%c", &w, &h, &tail) == 2 && w >= 64 && h >= 64 && w <= MAX_WINDOW && h <= MAX_WINDOW) {
        size = {w, h};
    } else {
        zlog::warn("bule", "ignoring --window=" + *v + " (want WxH, 64 to 4096 each)");
    }
    return size;
}

bool wants_pictures(const Os& os) { return os.has("--bubsnap") || os.has("--bubshot"); }

}  // namespace

// Members are initialised in the order the class declares them, so _os and _exe_path must stay
// ahead of _data and _resources, and _tree and _real_clock ahead of _loop.
BubbleStandalone::BubbleStandalone(Os os, std::string exe_path)
    : _os(std::move(os)),
      _exe_path(std::move(exe_path)),
      _data(DataDir::from_os(_os)),
      _resources(Resources::locate(_os, _exe_path)),
      _loop(_tree, _real_clock) {
    _open();
}

// Empties the tree while the services still exist. Members die in reverse order of declaration,
// and _tree is declared before the renderer, fonts and sound, so its nodes would otherwise outlive
// what they point to.
BubbleStandalone::~BubbleStandalone() {
    while (_tree.root().child_count() > 0) _tree.root().remove_child(_tree.root().child(0));
}

void BubbleStandalone::_open() {
    const bool hq = _os.has("--hq");
    RendererOptions render;
    render.mode = RenderMode::AUTO;
    // A picture switch goes off screen just where there is no display; with one, the pictures are
    // taken from a normal window.
    if (wants_pictures(_os) && !RendererFactory::has_display(_os)) render.mode = RenderMode::OFFSCREEN;
    render.display.title = "zibo - bule";
    render.display.size = window_size(_os);
    render.quality = hq ? RenderQuality::high() : RenderQuality::low();
    if (render.mode == RenderMode::OFFSCREEN) render.display.vsync = false;
    _renderer = RendererFactory::create(render, _os);
    // Asked of the renderer itself and not of the options, since AUTO may also end in a null one.
    // Headless can't draw at all, while unseen also covers the off-screen surface, which can.
    _headless = _renderer->is_null();
    _unseen = _headless || render.mode == RenderMode::OFFSCREEN;

    _pump = std::make_unique<SdlEventPump>(_input);
    if (!_unseen && !_pump->open()) zlog::warn("bule", "no SDL events: keyboard and mouse are off");
    _input.set_window_size(_renderer->window_size());
    if (_unseen) {
        // Nobody watches: frames need not wait for the wall clock.
        _clock = &_virtual_clock;
        // The loop and _clock must change together, and before _started is read below, or the
        // start time and later times would come from different clocks.
        _loop.set_clock(_virtual_clock);
        _audio = std::make_unique<NullAudio>();
    } else {
        _audio = Audio::open_default();
    }
    _started = _clock->now();
    _fonts = std::make_unique<FontCache>(_resources);
    _ui = std::make_unique<UiContext>(*_fonts, _headless ? nullptr : _renderer.get());
    _ui->set_canvas_size(_renderer->canvas_view().size);
    _drawer = std::make_unique<UiDrawer>(*_ui);
    // Stays null when unseen, and _services passes that null on to the screen.
    if (!_unseen) _sound = std::make_unique<PlainSound>(*_audio, _resources);
    _gfx = std::make_unique<PlainGfx>(hq, _renderer.get());

    // The game's own server address and protocol version (this program runs without the session).
    _server = std::make_unique<HttpScoreServer>(_os.value("--server=").value_or("http://127.0.0.1:8080"), "zibo-net-16");

    MainLoop::Hooks hooks;
    hooks.poll_events = [this] {
        // Polled ahead of the unseen branch, which returns early, so that server answers arrive
        // without a window too.
        _server->poll(_clock->now());
        if (_unseen) {
            _input.begin_frame();
            // Virtual time moves only here, by one physics step for each call of this hook.
            if (_clock == &_virtual_clock) _virtual_clock.advance(_loop.physics_delta());
            return;
        }
        _pump->poll();
        if (_pump->quit_requested()) _tree.quit();
        if (_pump->resized()) _ui->set_canvas_size(_renderer->canvas_view().size);
    };
    hooks.before_physics = [this] { _input.begin_physics_step(); };
    hooks.after_physics = [this] { _input.end_physics_step(); };
    hooks.draw = [this](double delta) {
        _audio->update(delta);
        if (!_unseen) _draw();
    };
    _loop.set_hooks(std::move(hooks));
    _loop.set_max_fps(_unseen ? 0 : 120);
}

void BubbleStandalone::_draw() {
    if (_headless) return;
    // The list is kept between frames, so the last frame's content has to go before the drawer
    // fills it again.
    _canvas.clear();
    _drawer->draw(_tree.root(), _canvas);
    _renderer->draw_frame(_tree.root(), _canvas);
}

bool BubbleStandalone::save_shot(std::string_view name) {
    // The loop's draw hook skips drawing when unseen, so the frame to capture is made here.
    if (_unseen) _draw();
    const Image image = _renderer->capture();
    if (image.is_empty()) return false;
    const std::string file = "shot_" + std::string(name) + ".png";
    const std::string path = _data.path(file);
    std::error_code ec;
    // The error code keeps a failure from throwing. It isn't read: if the folder is missing, the
    // write below fails and gives false.
    std::filesystem::create_directories(_data.root(), ec);
    if (path.empty() || !PngWriter::write(path, image)) return false;
    zlog::console("shot " + std::string(name));
    return true;
}

BubbleServices BubbleStandalone::_services() {
    BubbleServices s{_input, _os, _data, *_clock, _meshes};
    s.fonts = _fonts.get();
    s.renderer = _headless ? nullptr : _renderer.get();
    s.sound = _sound.get();
    s.profile = &_profile;
    s.server = _server.get();
    s.gfx = _gfx.get();
    s.save_shot = [this](std::string_view name) { return save_shot(name); };
    s.started_at = _started;
    return s;
}

int BubbleStandalone::run() {
    zlog::info("bule", "renderer " + _renderer->name() + ", audio " + _audio->name());
    const bool unattended = _os.has("--bubtest") || wants_pictures(_os);
    // Without a display only the test player or a picture switch may run; a person would have
    // nothing to look at, so the program ends with status 1.
    if (_headless && !unattended) {
        zlog::error("bule", "no display to open a window on; for unattended play use --bubtest");
        return 1;
    }
    _tree.change_screen([this] { return std::make_unique<Bubble>(_services()); });
    _tree.end_frame();
    _loop.run();
    return _tree.exit_status();
}
