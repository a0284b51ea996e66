/*
 * Builds the program's services, wires them to the main loop and swaps the screens in the tree.
 * The constructor opens everything; run() then has start() choose the first screen and hands over
 * to the loop, while start() and frame() let a caller step the program itself. Screens borrow
 * their services as plain pointers and callbacks into this object, so they must go before it does.
 * Two early decisions steer much of the rest: how much can be seen (_headless, _unseen) and which
 * clock runs.
 */
#include "app/app.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <system_error>

#include "app/app_net_links.h"
#include "app/bubble_screen.h"
#include "app/racer_jellies.h"
#include "app/level_catalogue.h"
#include "app/round_screen.h"
#include "app/show_net_link.h"
#include "app/touch_bubble_link.h"
#include "engine/audio/audio.h"
#include "engine/audio/null_audio.h"
#include "bubble/bubble.h"
#include "engine/core/log.h"
#include "engine/input/sdl_event_pump.h"
#include "engine/render/png_writer.h"
#include "engine/render/renderer.h"
#include "engine/render/renderer_factory.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/font_label_glyphs.h"
#include "engine/ui/ui_context.h"
#include "engine/ui/ui_drawer.h"
#include "frontend/character/profile_screen.h"
#include "frontend/lobby_screen.h"
#include "frontend/logo.h"
#include "frontend/menu_screen.h"
#include "frontend/top_screen.h"
#include "kit/mesh_cache.h"
#include "lang/lang.h"
#include "net/net.h"
#include "round/brains/input_setup.h"
#include "round/controller/round_controller.h"
#include "round/results/party_vote.h"
#include "round/results/results.h"
#include "round/services/gfx.h"
#include "round/services/keys.h"
#include "round/services/sfx.h"
#include "round/services/touch.h"
#include "round/show/show.h"
#include "round/show/show_plan.h"
#include "switches/game_switches.h"

namespace {

// The touch layer's free finger for one screen: the handles of the last screen are let go first,
// and a screen that is gone hears nothing.
struct FingerTo {
    // An empty function in any of the three leaves that event unconnected.
    std::function<void(glm::vec2)> tapped;
    std::function<void(glm::vec2)> dragged;
    std::function<void(glm::vec2, bool)> released;
};

// Moves the finger from the last screen to the next. The handles live in the caller's list between
// calls, and an empty FingerTo just disconnects.
void give_finger(Touch* touch, std::vector<int>& handles, FingerTo to) {
    if (!touch) return;
    for (int h : handles) touch->disconnect(h);
    // Forgotten once disconnected, or the next screen change would disconnect them a second time.
    handles.clear();
    if (to.tapped) handles.push_back(touch->connect_tapped(std::move(to.tapped)));
    if (to.dragged) handles.push_back(touch->connect_dragged(std::move(to.dragged)));
    if (to.released) handles.push_back(touch->connect_released(std::move(to.released)));
}

// Pixel size of the glyphs of racers' name tags.
constexpr int NAME_TAG_PX = 32;

// The character screen's picture switches; any of them starts the program on that screen.
bool profile_shot(const Os& os) { return GameSwitches::of(os).profile_picture(); }

}  // namespace

// The initialisers read _os and _exe_path, not the parameters, which have been moved from by then.
// The virtual clock takes over the real clock's seed bits, so a seed given by the caller counts
// whichever clock is chosen later.
App::App(Os os, std::string exe_path, std::optional<uint64_t> seed_base, NetLinks* links)
    : _os(std::move(os)),
      _exe_path(std::move(exe_path)),
      _data(DataDir::from_os(_os)),
      _resources(Resources::locate(_os, _exe_path)),
      _real_clock(seed_base),
      _virtual_clock(_real_clock.seed_bits()),
      _loop(_tree, _real_clock),
      _links(links) {
    // Links passed in are borrowed and must outlive the App. _open_services() later looks at
    // _own_links to tell the two cases apart.
    if (!_links) {
        _own_links = std::make_unique<AppNetLinks>();
        _links = _own_links.get();
    }
    // Services before hooks: _wire_loop() sets the frame cap from _unseen and _clock, which are
    // settled in here.
    _open_services();
    _wire_loop();
}

App::~App() {
    // Screens go first: their nodes hold textures of the renderer and sounds of the audio.
    while (_tree.root().child_count() > 0) _tree.root().remove_child(_tree.root().child(0));
}

// The order is a chain. The renderer settles _headless and _unseen, these settle the clock and the
// audio, and the later services take references to what stands by then. A step moved up could
// dereference a null pointer or hand out the clock that is not used.
void App::_open_services() {
    const GameSwitches& sw = GameSwitches::of(_os);
    const bool dedicated = sw.dedicated;
    const bool bubble = BubbleScreen::starts_here(_os, _exe_path);
    // Any switch that asks for pictures counts; the bubble game's own count just when that game is
    // the one starting.
    const bool shots = sw.shots || sw.menushot || (bubble && BubbleScreen::wants_pictures(_os)) || sw.profile_picture() ||
                       sw.taps || sw.settingsshot || sw.levelsshot || sw.topshot;
    RendererOptions render;
    render.mode = dedicated ? RenderMode::NONE : RenderMode::AUTO;
    // Pictures without a display are drawn off screen, in no window.
    if (!dedicated && shots && !RendererFactory::has_display(_os)) render.mode = RenderMode::OFFSCREEN;
    render.display.title = "zibo";
    if (bubble) {
        if (const auto size = BubbleScreen::window_size(_os)) render.display.size = *size;
    }
    _renderer = RendererFactory::create(render, _os);
    // Asked of the renderer that was made, not of the mode requested, because under AUTO the
    // factory decides. start() deals with a run that turns out headless without having asked for
    // it.
    _headless = _renderer->is_null();
    _tree.set_draws_nothing(dedicated);
    // _unseen is the wider of the two: it also covers off-screen drawing, where nobody watches but
    // pictures can still be taken.
    _unseen = _headless || render.mode == RenderMode::OFFSCREEN;

    _pump = std::make_unique<SdlEventPump>(_input);
    // An unseen run does not open the pump at all. A failure to open costs the input devices, not
    // the program.
    if (!_unseen && !_pump->open()) zlog::warn("app", "no SDL events: keyboard and pads are off");

    // Programs that play each other over real sockets keep real time.
    const bool networked = _own_links && sw.networked();
    const bool unattended = sw.autotest || (bubble && BubbleScreen::unattended(_os));
    // Virtual time needs all four conditions. With links passed in by the caller, networked is
    // false whatever the switches say, so such programs can run on virtual time together.
    if (_unseen && unattended && !dedicated && !networked) {
        // Nothing is shown or heard: the rounds need not wait for the wall clock.
        _clock = &_virtual_clock;
        // The loop was built on the real clock and has to change over along with _clock, or the
        // two would tell different times.
        _loop.set_clock(_virtual_clock);
    }
    if (_unseen) {
        _audio = std::make_unique<NullAudio>();
    } else {
        _audio = Audio::open_default();
    }

    _fonts = std::make_unique<FontCache>(_resources);
    // The context is made in a headless run too, then without a renderer.
    _ui = std::make_unique<UiContext>(*_fonts, _headless ? nullptr : _renderer.get());
    _lang = std::make_unique<Lang>(_data);
    // The language stands before the first screen asks for a text; labels follow its changes.
    _lang->start(_os);
    _ui->set_translator(_lang->translator(), _lang->revision_source());
    _drawer = std::make_unique<UiDrawer>(*_ui);

    _gfx = std::make_unique<Gfx>(_os, _data, _renderer.get());
    _gfx->set_window_size(_renderer->window_size());
    _gfx->apply_viewport();
    // The touch layer lays itself out from it, also off screen where no window event comes.
    _input.set_window_size(_renderer->window_size());
    // Set before the touch layer and the first screen join the tree, so that Gfx hears of their
    // nodes as well.
    _tree.set_node_added_hook([this](Node& n) { _gfx->node_added(n); });
    _meshes = std::make_unique<MeshCache>([this](Material& m) { _gfx->enhance_material(m); });

    // Sfx, Show and the jellies below keep to *_clock, which is why the clock had to be chosen
    // first.
    _sfx = std::make_unique<Sfx>(*_audio, _resources, _data, _os, *_clock);
    _net = std::make_unique<Net>(_os, _links);
    _show = std::make_unique<Show>(_data, _tree.rng(), *_clock, _os, *_net, *this, *_lang);
    _show_link = std::make_unique<ShowNetLink>(*_show);
    // Show is built on Net, yet Net must also reach Show. The circle is closed here, through the
    // link, once both exist.
    _net->attach(_show_link.get(), this, _lang.get());
    _plan = std::make_unique<ShowPlan>(*_show);
    register_levels(_levels);
    // Seeded from the chosen clock; as both clocks share their seed bits, the switch to virtual
    // time does not lose the caller's seed.
    _tree.rng().randomize(*_clock);

    RacerJellies::Parts jp{_physics, _tree.rng(), *_clock, *_sfx};
    jp.meshes = _meshes.get();
    jp.draw = !_headless;
    jp.hq = _gfx->hq();
    jp.googly_eyes = _show->profile().googly_eyes;
    // The texture callback keeps this raw pointer, so the renderer has to outlive whatever holds
    // the callback.
    Renderer* renderer = _renderer.get();
    jp.make_texture = [renderer](const Image& image) { return renderer->create_texture(image); };
    _bubble = std::make_unique<BubbleScreen>(_sfx.get(), *_show, *_gfx, *_net, std::make_unique<RacerJellies>(std::move(jp)),
                                             _clock->now());
    // Last, because the touch layer needs the language, the fonts and the window size given to
    // _input above.
    _open_touch();
}

void App::_open_touch() {
    // After the language: the controls' labels are translated once, when they are built.
    Touch::Services t{_input, _os, *_lang, _headless ? nullptr : _fonts.get()};
    t.in_round = [this] {
        // The reference reads null once the round screen has gone, so nobody has to reset _round
        // on leaving. Results on show no longer count as being in the round.
        RoundScreen* round = _round.get();
        return round && !round->results().is_presented();
    };
    t.save_shot = [this](std::string_view name) { return save_shot(name); };
    // The tree owns the layer and _touch merely refers to it, which is why touch() can return null
    // and callers check.
    _touch = NodeRef<Touch>(_tree.root().add(std::make_unique<Touch>(std::move(t))));
    _bubble_touch = std::make_unique<TouchBubbleLink>(_touch);
}

Touch* App::touch() const { return _touch.get(); }

bool App::_touch_on() const {
    const Touch* t = _touch.get();
    return t && t->enabled;
}

// Gives the loop its hooks, which capture this App and read its state at each call, then sets the
// frame cap. The cap comes from the clock and the dedicated switch.
void App::_wire_loop() {
    MainLoop::Hooks hooks;
    hooks.poll_events = [this] {
        // The pump was not opened for an unseen run, so the input frame is begun by hand and there
        // is no window to ask about quitting or resizing.
        if (_unseen) {
            _input.begin_frame();
            // Virtual time moves by one physics step per poll, however long the frame really took:
            // with a step of 1/60 s, 60 frames make one second of play.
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
        // Closes what before_physics opened, so each physics step has its own begin and end of
        // input.
        _input.end_physics_step();
    };
    hooks.draw = [this](double delta) { _draw(delta); };
    // A room server sends what its frame queued, then sleeps to the next frame: arrivals wait for it.
    // Rooms that share a process are put to sleep once for all of them, by their host.
    if (GameSwitches::of(_os).dedicated) {
        // The switch is read once, at wiring, and kept in the callback.
        hooks.wait = [this, hosted = GameSwitches::of(_os).more_rooms](double seconds) {
            if (!hosted) return _net->wait(seconds);
            // A hosted room also notes when its next frame is due, in clock time: at 100.0 with
            // 0.02 s to wait, that is 100.02. frame() sets this back to 0 first, so 0 afterwards
            // means that no wait was asked for.
            _frame_due = _clock->now() + seconds;
            (void)_net->wait(seconds);
            return true;
        };
    }
    _loop.set_hooks(std::move(hooks));
    // Unseen play on the virtual clock runs flat out; on the real clock it would only spin.
    _loop.set_max_fps(_unseen && _clock == &_virtual_clock ? 0 : 120);
    // Must follow the call above and override it: a dedicated server keeps the real clock, so it
    // was just given 120.
    if (GameSwitches::of(_os).dedicated) _loop.set_max_fps(30);
}

void App::_draw(double delta) {
    // Sound and fades follow real time, paused or not.
    _sfx->update(delta);
    _audio->update(delta);
    // Off screen nobody watches: a frame is drawn only when a picture is taken.
    if (!_unseen) _draw_scene();
}

// The UI goes from the tree into the canvas first, then the renderer draws the tree and that
// canvas as one frame. The canvas is reused, so without the clear the last frame's UI would pile
// up in it.
void App::_draw_scene() {
    if (_headless) return;
    _canvas.clear();
    _drawer->draw(_tree.root(), _canvas);
    _renderer->draw_frame(_tree.root(), _canvas);
}

Image App::_capture() {
    // _draw() skips unseen frames, so the scene is drawn now, on demand. In a window the capture
    // takes what was drawn last.
    if (_unseen) _draw_scene();
    return _renderer->capture();
}

// Collects what a round borrows; the App keeps ownership. It is filled anew for each round, so a
// changed googly-eyes setting shows in the next one.
RoundServices App::_round_services() {
    RoundServices s;
    s.tree = &_tree;
    s.physics = &_physics;
    s.rng = &_tree.rng();
    s.clock = _clock;
    s.plan = _plan.get();
    s.levels = &_levels;
    s.net = _net.get();
    // One Sfx serves as both sound and music.
    s.sound = _sfx.get();
    s.music = _sfx.get();
    s.input = &_input;
    s.os = &_os;
    s.translator = _lang.get();
    s.gfx = _gfx.get();
    s.meshes = _meshes.get();
    s.draw_racers = !_headless;
    s.googly_eyes = _show->profile().googly_eyes;
    // Headless rounds get no glyphs, since there are no name tags to draw.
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
    // Figures and pictures are passed as callbacks, so a test reads them as they stand when it
    // asks, not as they were when the round was built.
    d.frame_figures = [this] {
        return FrameFigures{_renderer->counters(), _loop.frame_ms(), _loop.physics_ms()};
    };
    d.capture = [this] { return _capture(); };
    d.shot_folder = _data.root();
    return d;
}

// The tree gets a function that builds the screen, not a finished one, so the services are
// gathered when the tree calls it. The other to_ methods work the same way.
void App::to_round() {
    _tree.change_screen([this] {
        RoundScreen::Parts parts{*_show, _headless ? nullptr : _fonts.get(),
                                 Keys::platform(_os, _input, _touch_on()),
                                 [this] { return _gfx->dx(); }, _data.path(Main::RECORD_FILE), _switch_deps()};
        parts.level_built = [this](std::string_view id) { return _levels.has(id); };
        // Left at their defaults unless the layer both exists and is enabled, so a round without
        // touch keeps no room free at the top.
        if (const Touch* t = _touch.get(); t && t->enabled) {
            parts.touch = true;
            parts.touch_top_reserved = t->top_reserved();
        }
        auto round = std::make_unique<RoundScreen>(_round_services(), std::move(parts));
        // Taken while the pointer is still at hand; ownership passes to the tree with the return.
        // The touch layer's in_round asks through this reference.
        _round = NodeRef<RoundScreen>(round.get());
        // In a party's results a tap picks a vote box.
        give_finger(_touch.get(), _finger_handles, {[ref = _round](glm::vec2 p) {
                        // Looked up again at each tap, as the callback can outlast the screen it
                        // was made for.
                        if (RoundScreen* r = ref.get()) r->vote().tapped(p);
                    }, {}, {}});
        return round;
    });
}

void App::to_menu() {
    _tree.change_screen([this] {
        MenuScreen::Services s{_input, *_show, _os, *_lang};
        s.sfx = _sfx.get();
        s.gfx = _gfx.get();
        s.net = _net.get();
        s.fonts = _headless ? nullptr : _fonts.get();
        s.records_path = _data.path(Main::RECORD_FILE);
        s.level_built = [this](std::string_view id) { return _levels.has(id); };
        s.save_shot = [this](std::string_view name) { return save_shot(name); };
        s.to_lobby = [this] { to_lobby(); };
        // Reloading builds a new menu in place of this one, which also reads the touch state
        // again.
        s.reload = [this] { to_menu(); };
        s.to_profile = [this] { to_profile(); };
        s.to_leaderboard = [this] { to_top(); };
        s.touch_on = _touch_on();
        s.pulse = [this](std::string_view action) {
            if (Touch* t = _touch.get()) t->pulse(action);
        };
        auto menu = std::make_unique<MenuScreen>(std::move(s));
        // A reference, not the raw pointer: the three callbacks below stay connected until the
        // next give_finger() call and must notice when the menu is gone.
        const NodeRef<MenuScreen> ref(menu.get());
        give_finger(_touch.get(), _finger_handles,
                    {[ref](glm::vec2 p) {
                         if (MenuScreen* m = ref.get()) m->tapped(p);
                     },
                     [ref](glm::vec2 rel) {
                         if (MenuScreen* m = ref.get()) m->dragged(rel);
                     },
                     [ref](glm::vec2 p, bool moved) {
                         if (MenuScreen* m = ref.get()) m->released(p, moved);
                     }});
        return menu;
    });
}

// Much like to_menu(), with leave to change the loop's frame cap.
void App::to_lobby() {
    _tree.change_screen([this] {
        LobbyScreen::Services s{_input, *_show, *_net, _os, *_lang, _sfx.get(), [this](int fps) { _loop.set_max_fps(fps); }};
        s.fonts = _headless ? nullptr : _fonts.get();
        s.touch_on = _touch_on();
        s.pulse = [this](std::string_view action) {
            if (Touch* t = _touch.get()) t->pulse(action);
        };
        auto lobby = std::make_unique<LobbyScreen>(std::move(s));
        FingerTo to;
        // Just taps are wired. Drags and releases stay empty, so those of the last screen are
        // dropped without a successor.
        to.tapped = [ref = NodeRef<LobbyScreen>(lobby.get())](glm::vec2 p) {
            if (LobbyScreen* l = ref.get()) l->tapped(p);
        };
        give_finger(_touch.get(), _finger_handles, std::move(to));
        return lobby;
    });
}

void App::to_profile() {
    _tree.change_screen([this] {
        // Takes the finger from the last screen and gives it to none: the character screen
        // receives the touch layer itself, further down.
        give_finger(_touch.get(), _finger_handles, {});
        ProfileScreen::Services s{_input, *_show, _os, *_lang};
        s.sound = _sfx.get();
        s.voices = _sfx->has_voices();
        s.touch = _touch.get();
        s.fonts = _headless ? nullptr : _fonts.get();
        s.gfx = _gfx.get();
        s.physics = &_physics;
        s.rng = &_tree.rng();
        s.clock = _clock;
        s.meshes = _meshes.get();
        s.draw_racer = !_headless;
        Renderer* renderer = _renderer.get();
        s.make_texture = [renderer](const Image& image) { return renderer->create_texture(image); };
        s.save_shot = [this](std::string_view name) { return save_shot(name); };
        s.to_menu = [this] { to_menu(); };
        return std::make_unique<ProfileScreen>(std::move(s));
    });
}

void App::to_bubble() {
    _tree.change_screen([this] {
        // The finger is let go here as well; the bubble game gets its touch through _bubble_touch.
        give_finger(_touch.get(), _finger_handles, {});
        BubbleServices s{_input, _os, _data, *_clock, _bubble->meshes()};
        // Unlike the other screens, this one receives the fonts even when headless; the missing
        // renderer tells it that nothing is drawn.
        s.fonts = _fonts.get();
        s.renderer = _headless ? nullptr : _renderer.get();
        _bubble->fill(s);
        s.touch = _bubble_touch.get();
        s.to_menu = [this] { _show->to_menu(); };
        s.save_shot = [this](std::string_view name) { return save_shot(name); };
        s.setup_input = [](Input& input) { setup_input_map(input); };
        // Headless, this is null and make_logo stays empty, so no logo is built.
        if (FontCache* fonts = _headless ? nullptr : _fonts.get()) {
            s.make_logo = [fonts](Node& column) {
                auto* logo = column.make_child<Logo>();
                logo->setup(*fonts, 46);
                logo->set_position({18.0f, 2.0f});
            };
        }
        return std::make_unique<Bubble>(std::move(s));
    });
}

void App::to_top() {
    _tree.change_screen([this] {
        TopScreen::Services s{_input, *_show, *_net, _os, *_lang, _sfx.get(), [this] { to_menu(); },
                              [this](std::string_view name) { return save_shot(name); }};
        s.fonts = _headless ? nullptr : _fonts.get();
        s.gfx = _gfx.get();
        s.touch_on = _touch_on();
        s.pulse = [this](std::string_view action) {
            if (Touch* t = _touch.get()) t->pulse(action);
        };
        auto top = std::make_unique<TopScreen>(std::move(s));
        FingerTo to;
        // Made before the screen moves to the tree, so a tap after the list has closed finds null
        // and does nothing.
        to.tapped = [ref = NodeRef<TopScreen>(top.get())](glm::vec2 p) {
            if (TopScreen* m = ref.get()) m->tapped(p);
        };
        give_finger(_touch.get(), _finger_handles, std::move(to));
        return top;
    });
}

void App::quit(int status) { _tree.quit(status); }

void App::defer(std::function<void()> work) { _tree.call_deferred(std::move(work)); }

// Saves the present picture in the data folder: the name "menu" gives shot_menu.png. False when
// there is no picture or it cannot be written.
bool App::save_shot(std::string_view name) {
    const Image image = _capture();
    if (image.is_empty()) return false;
    const std::string file = "shot_" + std::string(name) + ".png";
    const std::string path = _data.path(file);
    std::error_code ec;
    // The folder may not exist yet. An error here is not looked at, because the write that follows
    // fails too and is reported.
    std::filesystem::create_directories(_data.root(), ec);
    if (path.empty() || !PngWriter::write(path, image)) {
        zlog::warn("app", "could not write " + file);
        return false;
    }
    // Said after the write has succeeded, so whoever follows the console can count on the file
    // being there.
    zlog::console("shot " + std::string(name));
    return true;
}

int App::run() {
    zlog::info("app", "renderer " + _renderer->name() + ", audio " + _audio->name());
    // A refused start has already left its reason in the tree: status 2 for a wrong switch in an
    // unattended run, 1 for a missing display.
    if (!start()) return _tree.exit_status();
    _loop.run();
    return _tree.exit_status();
}

bool App::start() {
    // Switches come first, before a display is asked about or a screen is built.
    if (!_switches_fit()) return false;
    // Nobody could see or steer the menu: say so instead of idling for ever.
    const bool bubble = BubbleScreen::starts_here(_os, _exe_path);
    const GameSwitches& sw = GameSwitches::of(_os);
    // The exceptions are the runs that can do their work without a display: autotest rounds, a
    // dedicated server, the top-list picture and unattended bubble games.
    if (_headless && !_show->autotest() && !sw.dedicated && !sw.topshot &&
        !(bubble && BubbleScreen::unattended(_os))) {
        zlog::error("app", bubble ? "no display to open a window on; for unattended bubble games use --bubtest"
                                  : "no display to open a window on; for unattended rounds use --autotest");
        _tree.quit(1);
        return false;
    }
    // The bubble game goes before the character screen when both are asked for.
    if (bubble) {
        to_bubble();
    } else if (profile_shot(_os)) {
        to_profile();
    } else {
        to_menu();
    }
    // Closes a frame ahead of the loop's first one. If the program was told to quit by then,
    // start() returns false and the loop is not entered.
    _tree.end_frame();
    return !_tree.is_quitting();
}

// One turn of the loop, for a caller that paces the program itself after start(). False means it
// is over; a further call then does nothing.
bool App::frame() {
    if (_tree.is_quitting()) return false;
    _frame_due = 0.0;  // unless the loop's pace says when
    _loop.iterate();
    return !_tree.is_quitting();
}

// Each refused switch is said once; a run nobody watches must not go on with a switch it did not
// understand, so it ends with status 2 before the first screen.
bool App::_switches_fit() {
    const GameSwitches& sw = GameSwitches::of(_os);
    for (const std::string& problem : sw.problems) zlog::error("switches", problem);
    // With someone watching, wrong switches are logged and the program goes on without them.
    if (sw.problems.empty() || !sw.unattended) return true;
    zlog::error("switches", "an unattended run stops on a wrong switch; zibo --help lists them");
    // The status must be set before returning, since run() reports whatever the tree holds.
    _tree.quit(BAD_SWITCH_STATUS);
    return false;
}

int App::exit_status() const { return _tree.exit_status(); }
