#pragma once

#include <functional>
#include <memory>

#include "engine/render/texture.h"
#include "round/controller/round_seams.h"

class Clock;
class Input;
class LabelGlyphs;
class LevelGfx;
class LevelRegistry;
class MeshCache;
class Session;
class Os;
class PhysicsWorld;
class Random;
class RoundPlan;
class SceneTree;
class SoundSink;

// The network facts the round takes at start-up: from the session when there is one, else as given
// (tests play host or client without a transport).
struct NetFacts {
    bool active = false;
    bool is_host = false;
    bool is_client = false;
    int my_id = 1;
    bool dedicated = false;
};

// The long-lived services the round controller works with. Pointers may be null except `tree`,
// `physics`, `rng`, `clock`, `plan` and `levels`; null sound, music and graphics mean silence and
// no refinement.
struct RoundServices {
    SceneTree* tree = nullptr;
    PhysicsWorld* physics = nullptr;
    Random* rng = nullptr;  // the global generator (SceneTree::rng())
    const Clock* clock = nullptr;
    RoundPlan* plan = nullptr;
    const LevelRegistry* levels = nullptr;
    Session* net = nullptr;
    NetFacts net_facts;  // used when `net` is null
    SoundSink* sound = nullptr;
    MusicSink* music = nullptr;
    Input* input = nullptr;
    const Os* os = nullptr;
    RoundGfx* gfx = nullptr;
    MeshCache* meshes = nullptr;  // the shared unit meshes and colour materials
    // Racer looks: built only where frames are drawn (never on a room server or headless).
    bool draw_racers = false;
    bool googly_eyes = true;                   // the profile switch
    std::shared_ptr<LabelGlyphs> name_glyphs;  // name tags; null: none
    LevelGfx* level_gfx = nullptr;
    std::function<TextureHandle(const Image&)> make_texture;
    std::function<void(int)> cap_fps;  // frame-rate cap of the loop
    RoundHud* hud = nullptr;
    RoundResults* results = nullptr;
    RoundNetLink* net_link = nullptr;
    RoundTestSwitches* test_switches = nullptr;
    RaceExtras* extras = nullptr;
};
