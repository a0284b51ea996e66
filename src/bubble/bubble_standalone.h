#pragma once

#include <memory>
#include <string>

#include "bubble/ball_meshes.h"
#include "bubble/plain_services.h"
#include "engine/core/clock.h"
#include "engine/core/main_loop.h"
#include "engine/core/os.h"
#include "engine/core/scene_tree.h"
#include "engine/files/data_dir.h"
#include "engine/files/resources.h"
#include "engine/input/input.h"
#include "engine/render/canvas_list.h"

class Audio;
class FontCache;
class HttpScoreServer;
class Renderer;
class SdlEventPump;
class UiContext;
class UiDrawer;

// The bubble game as a program of its own: a window (or an off-screen surface for its picture
// switches, or nothing for the unattended player), plain services and one main loop around the
// bubble screen. "Back to the menu" quits. "--window=WxH" sets the window's size; "--server="
// names the game server of the boards.
class BubbleStandalone {
public:
    BubbleStandalone(Os os, std::string exe_path);
    ~BubbleStandalone();
    BubbleStandalone(const BubbleStandalone&) = delete;
    BubbleStandalone& operator=(const BubbleStandalone&) = delete;

    // Runs until the game quits; the process exit status.
    int run();
    // The screen as "shot_<name>.png" in the data folder; false without a picture.
    [[nodiscard]] bool save_shot(std::string_view name);

private:
    void _open();
    void _draw();
    BubbleServices _services();

    Os _os;
    std::string _exe_path;
    DataDir _data;
    Resources _resources;
    RealClock _real_clock;
    VirtualClock _virtual_clock;
    Clock* _clock = &_real_clock;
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
    std::unique_ptr<PlainSound> _sound;
    std::unique_ptr<PlainGfx> _gfx;
    PlainProfile _profile;
    std::unique_ptr<HttpScoreServer> _server;
    BallMeshes _meshes;
    bool _headless = true;
    bool _unseen = true;
    double _started = 0.0;
};
