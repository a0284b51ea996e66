#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/main_loop.h"
#include "engine/core/node_ref.h"
#include "engine/core/os.h"
#include "engine/core/scene_tree.h"
#include "engine/files/data_dir.h"
#include "engine/files/resources.h"
#include "engine/input/input.h"
#include "engine/physics/physics_world.h"
#include "engine/render/canvas_list.h"
#include "net/net_show.h"
#include "round/controller/round_services.h"
#include "round/level/level_registry.h"
#include "round/show/show_router.h"
#include "round/switches/test_switches.h"

class Audio;
class FontCache;
class Gfx;
class Lang;
class AppNetLinks;
class BubbleScreen;
class MeshCache;
class Net;
class NetLinks;
class Renderer;
class SdlEventPump;
class Sfx;
class Show;
class ShowNetLink;
class ShowPlan;
class Touch;
class TouchBubbleLink;
class RoundScreen;
class UiContext;
class UiDrawer;

// The program: every long-lived service, the screens and the one main loop. With no display (or
// "--dedicated") it runs headless on the null renderer and the null audio; pictures asked for
// without a display are drawn off screen.
class App final : public ShowRouter, public NetScreens {
public:
    // A seed base pins every seed "from the clock" (tests); without one each run differs. Given
    // `links` (tests), the network session uses them instead of the real sockets.
    App(Os os, std::string exe_path, std::optional<uint64_t> seed_base = std::nullopt, NetLinks* links = nullptr);
    ~App() override;
    App(const App&) = delete;
    App& operator=(const App&) = delete;

    // The exit status of an unattended run given a switch it refuses.
    static constexpr int BAD_SWITCH_STATUS = 2;

    // Runs until the program quits; the process exit status.
    int run();
    // The same in steps (tests that run several programs side by side): `start` opens the first
    // screen, each `frame` runs one frame; false once the program quits.
    [[nodiscard]] bool start();
    [[nodiscard]] bool frame();
    [[nodiscard]] int exit_status() const;
    // When the next frame is due on the real clock, for a room server whose host paces it
    // ("--more-rooms"): its own loop does not sleep. 0 when it is due at once.
    [[nodiscard]] double frame_due() const { return _frame_due; }

    void to_round() override;
    void to_menu() override;
    void to_lobby() override;
    // The character screen; it goes back to the menu when it saves.
    void to_profile();
    // The touch layer for the screens' taps; null only once the program has ended.
    Touch* touch() const;
    // The bubble game, a start screen of its own; it leaves for the main menu.
    void to_bubble();
    // The online leaderboard; it returns to the menu.
    void to_top();
    void quit(int status) override;
    void defer(std::function<void()> work) override;

    Net& net() { return *_net; }
    Show& show() { return *_show; }
    SceneTree& tree() { return _tree; }

    // The screen as drawn now; empty without a renderer.
    [[nodiscard]] Image capture() { return _capture(); }
    // The screen as "shot_<name>.png" in the data folder; false without a picture.
    [[nodiscard]] bool save_shot(std::string_view name);

    // Every level this build can play.
    const LevelRegistry& levels() const { return _levels; }

private:
    [[nodiscard]] bool _switches_fit();
    void _open_services();
    void _wire_loop();
    void _draw(double delta);
    void _draw_scene();
    Image _capture();
    RoundServices _round_services();
    TestSwitchesDeps _switch_deps();
    void _open_touch();
    [[nodiscard]] bool _touch_on() const;

    Os _os;
    std::string _exe_path;
    DataDir _data;
    Resources _resources;
    RealClock _real_clock;
    VirtualClock _virtual_clock;  // unattended headless play: one physics step per frame, seeds from the real clock
    Clock* _clock = &_real_clock;
    PhysicsWorld _physics;  // before the tree: it outlives every body
    SceneTree _tree;
    MainLoop _loop;
    Input _input;
    std::unique_ptr<Renderer> _renderer;
    std::unique_ptr<SdlEventPump> _pump;
    std::unique_ptr<Audio> _audio;
    std::unique_ptr<FontCache> _fonts;
    std::unique_ptr<UiContext> _ui;
    std::unique_ptr<UiDrawer> _drawer;
    CanvasList _canvas;
    std::unique_ptr<Sfx> _sfx;
    std::unique_ptr<Gfx> _gfx;
    std::unique_ptr<MeshCache> _meshes;
    std::unique_ptr<Lang> _lang;
    std::unique_ptr<AppNetLinks> _own_links;
    NetLinks* _links = nullptr;
    std::unique_ptr<Net> _net;
    std::unique_ptr<Show> _show;
    std::unique_ptr<ShowNetLink> _show_link;
    std::unique_ptr<ShowPlan> _plan;
    std::unique_ptr<BubbleScreen> _bubble;
    std::unique_ptr<TouchBubbleLink> _bubble_touch;  // the bubble game's view of `_touch`
    LevelRegistry _levels;
    NodeRef<Touch> _touch;  // a child of the root for the whole run
    NodeRef<RoundScreen> _round;
    std::vector<int> _finger_handles;  // the current screen's hold on the touch layer's free finger
    bool _headless = true;
    bool _unseen = true;  // headless or off screen: no window, no sound, no events
    double _frame_due = 0.0;
};
