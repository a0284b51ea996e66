#include "app/app.h"

#include <filesystem>
#include <system_error>

#include "app/app_net_links.h"
#include "app/level_catalogue.h"
#include "app/round_screen.h"
#include "app/show_net_link.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_audio.h"
#include "engine/core/log.h"
#include "engine/input/sdl_event_pump.h"
#include "engine/render/png_writer.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_factory.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/font_label_glyphs.h"
#include "engine/ui/ui_context.h"
#include "engine/ui/ui_drawer.h"
#include "frontend/lobby_screen.h"
#include "frontend/menu_screen.h"
#include "frontend/top_screen.h"
#include "kit/mesh_cache.h"
#include "lang/lang.h"
#include "net/net.h"
#include "round/controller/round_controller.h"
#include "round/services/gfx.h"
#include "round/services/keys.h"
#include "round/services/sfx.h"
#include "round/show/show.h"
#include "round/show/show_plan.h"

namespace {

// Pixel size of the glyphs of racers' name tags.
constexpr int NAME_TAG_PX = 32;

}  // namespace

App::App(Os os, std::string exe_path, std::optional<uint64_t> seed_base, NetLinks* links)
    : _os(std::move(os)),
      _exe_path(std::move(exe_path)),
      _data(DataDir::from_os(_os)),
      _resources(Resources::locate(_os, _exe_path)),
      _real_clock(seed_base),
      _virtual_clock(_real_clock.seed_bits()),
      _loop(_tree, _real_clock),
      _links(links) {
    if (!_links) {
        _own_links = std::make_unique<AppNetLinks>();
        _links = _own_links.get();
    }
    _open_services();
    _wire_loop();
}

App::~App() {
    // Screens go first: their nodes hold textures of the renderer and sounds of the audio.
    while (_tree.root().child_count() > 0) _tree.root().remove_child(_tree.root().child(0));
}

void App::_open_services() {
    const bool dedicated = _os.has("--dedicated");
    const bool shots = _os.has("--shots") || _os.has("--menushot") || _os.has("--topshot");
    RendererOptions render;
    render.mode = dedicated ? RenderMode::NONE : RenderMode::AUTO;
    // Pictures without a display are drawn off screen, in no window.
    if (!dedicated && shots && !RendererFactory::has_display(_os)) render.mode = RenderMode::OFFSCREEN;
    render.display.title = "zibo";
    _renderer = RendererFactory::create(render, _os);
    _headless = _renderer->is_null();
    _unseen = _headless || render.mode == RenderMode::OFFSCREEN;

    _pump = std::make_unique<SdlEventPump>(_input);
    if (!_unseen && !_pump->open()) zlog::warn("app", "no SDL events: keyboard and pads are off");

    // Programs that play each other over real sockets keep real time.
    const bool networked = _own_links && (_os.has("--host") || _os.value("--join=") || _os.value("--online"));
    if (_unseen && _os.has("--autotest") && !dedicated && !networked) {
        // Nothing is shown or heard: the rounds need not wait for the wall clock.
        _clock = &_virtual_clock;
        _loop.set_clock(_virtual_clock);
    }
    if (_unseen) {
        _audio = std::make_unique<NullAudio>();
    } else {
        _audio = Audio::open_default();
    }

    _fonts = std::make_unique<FontCache>(_resources);
    _ui = std::make_unique<UiContext>(*_fonts, _headless ? nullptr : _renderer.get());
    _lang = std::make_unique<Lang>(_data);
    // The language stands before the first screen asks for a text; labels follow its changes.
    _lang->start(_os);
    _ui->set_translator(_lang->translator(), _lang->revision_source());
    _drawer = std::make_unique<UiDrawer>(*_ui);

    _gfx = std::make_unique<Gfx>(_os, _data, _renderer.get());
    _gfx->set_window_size(_renderer->window_size());
    _gfx->apply_viewport();
    _tree.set_node_added_hook([this](Node& n) { _gfx->node_added(n); });
    _meshes = std::make_unique<MeshCache>([this](Material& m) { _gfx->enhance_material(m); });

    _sfx = std::make_unique<Sfx>(*_audio, _resources, _data, _os, *_clock);
    _net = std::make_unique<Net>(_os, _links);
    _show = std::make_unique<Show>(_data, _tree.rng(), *_clock, _os, *_net, *this, *_lang);
    _show_link = std::make_unique<ShowNetLink>(*_show);
    _net->attach(_show_link.get(), this, _lang.get());
    _plan = std::make_unique<ShowPlan>(*_show);
    register_levels(_levels);
    _tree.rng().randomize(*_clock);
}

void App::_wire_loop() {
    MainLoop::Hooks hooks;
    hooks.poll_events = [this] {
        if (_unseen) {
            _input.begin_frame();
            if (_clock == &_virtual_clock) _virtual_clock.advance(_loop.physics_delta());
            // Paused or not, the session hears its peers between frames.
            _net->frame(_clock->now());
            return;
        }
        _net->frame(_clock->now());
        _pump->poll();
        if (_pump->quit_requested()) _tree.quit();
        if (_pump->resized()) {
            _gfx->set_window_size(_renderer->window_size());
            _gfx->apply_viewport();
            _gfx->recenter(_tree.root());
        }
    };
    hooks.before_physics = [this] { _input.begin_physics_step(); };
    hooks.after_physics = [this] {
        _physics.end_step();
        _input.end_physics_step();
    };
    hooks.draw = [this](double delta) { _draw(delta); };
    _loop.set_hooks(std::move(hooks));
    // Unseen play on the virtual clock runs flat out; on the real clock it would only spin.
    _loop.set_max_fps(_unseen && _clock == &_virtual_clock ? 0 : 120);
    if (_os.has("--dedicated")) _loop.set_max_fps(30);
}

void App::_draw(double delta) {
    // Sound and fades follow real time, paused or not.
    _sfx->update(delta);
    _audio->update(delta);
    // Off screen nobody watches: a frame is drawn only when a picture is taken.
    if (!_unseen) _draw_scene();
}

void App::_draw_scene() {
    if (_headless) return;
    _canvas.clear();
    _drawer->draw(_tree.root(), _canvas);
    _renderer->draw_frame(_tree.root(), _canvas);
}

Image App::_capture() {
    if (_unseen) _draw_scene();
    return _renderer->capture();
}

RoundServices App::_round_services() {
    RoundServices s;
    s.tree = &_tree;
    s.physics = &_physics;
    s.rng = &_tree.rng();
    s.clock = _clock;
    s.plan = _plan.get();
    s.levels = &_levels;
    s.net = _net.get();
    s.sound = _sfx.get();
    s.music = _sfx.get();
    s.input = &_input;
    s.os = &_os;
    s.translator = _lang.get();
    s.gfx = _gfx.get();
    s.meshes = _meshes.get();
    s.draw_racers = !_headless;
    s.googly_eyes = _show->profile().googly_eyes;
    if (!_headless) s.name_glyphs = std::make_shared<FontLabelGlyphs>(_fonts->font(NAME_TAG_PX));
    s.level_gfx = _gfx.get();
    Renderer* renderer = _renderer.get();
    s.make_texture = [renderer](const Image& image) { return renderer->create_texture(image); };
    s.cap_fps = [this](int fps) { _loop.set_max_fps(fps); };
    return s;
}

TestSwitchesDeps App::_switch_deps() {
    TestSwitchesDeps d;
    d.driver = _renderer->name();
    d.frame_figures = [this] {
        return FrameFigures{_renderer->counters(), _loop.frame_ms(), _loop.physics_ms()};
    };
    d.capture = [this] { return _capture(); };
    d.shot_folder = _data.root();
    return d;
}

void App::to_round() {
    _tree.change_screen([this] {
        RoundScreen::Parts parts{*_show, _headless ? nullptr : _fonts.get(),
                                 Keys::platform(_os, _input, false),
                                 [this] { return _gfx->dx(); }, _data.path(Main::RECORD_FILE), _switch_deps()};
        return std::make_unique<RoundScreen>(_round_services(), std::move(parts));
    });
}

void App::to_menu() {
    _tree.change_screen([this] {
        MenuScreen::Services s{_input, *_show, _os, *_lang, _sfx.get(),
                               [this](std::string_view id) { return _levels.has(id); },
                               [this](std::string_view name) { return save_shot(name); }};
        s.net = _net.get();
        s.to_lobby = [this] { to_lobby(); };
        s.to_top = [this] { to_top(); };
        return std::make_unique<MenuScreen>(std::move(s));
    });
}

void App::to_lobby() {
    _tree.change_screen([this] {
        LobbyScreen::Services s{_input, *_show, *_net, _os, *_lang, _sfx.get(), [this](int fps) { _loop.set_max_fps(fps); }};
        return std::make_unique<LobbyScreen>(std::move(s));
    });
}

void App::to_top() {
    _tree.change_screen([this] {
        TopScreen::Services s{_input, *_show, *_net, _os, *_lang, _sfx.get(), [this] { to_menu(); },
                              [this](std::string_view name) { return save_shot(name); }};
        return std::make_unique<TopScreen>(std::move(s));
    });
}

void App::quit(int status) { _tree.quit(status); }

void App::defer(std::function<void()> work) { _tree.call_deferred(std::move(work)); }

bool App::save_shot(std::string_view name) {
    const Image image = _capture();
    if (image.is_empty()) return false;
    const std::string file = "shot_" + std::string(name) + ".png";
    const std::string path = _data.path(file);
    std::error_code ec;
    std::filesystem::create_directories(_data.root(), ec);
    if (path.empty() || !PngWriter::write(path, image)) {
        zlog::warn("app", "could not write " + file);
        return false;
    }
    zlog::console("shot " + std::string(name));
    return true;
}

int App::run() {
    zlog::info("app", "renderer " + _renderer->name() + ", audio " + _audio->name());
    if (!start()) return _tree.exit_status();
    _loop.run();
    return _tree.exit_status();
}

bool App::start() {
    // Nobody could see or steer the menu: say so instead of idling for ever.
    if (_headless && !_show->autotest() && !_os.has("--dedicated") && !_os.has("--topshot")) {
        zlog::error("app", "no display to open a window on; for unattended rounds use --autotest");
        _tree.quit(1);
        return false;
    }
    to_menu();
    _tree.end_frame();
    return !_tree.is_quitting();
}

bool App::frame() {
    if (_tree.is_quitting()) return false;
    _loop.iterate();
    return !_tree.is_quitting();
}

int App::exit_status() const { return _tree.exit_status(); }
