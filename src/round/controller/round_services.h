#pragma once

#include <functional>
#include <memory>

#include "engine/render/texture.h"
#include "engine/ui/translator.h"
#include "round/controller/round_nulls.h"
#include "round/controller/round_seams.h"

class Clock;
class Input;
class LabelGlyphs;
class LevelRegistry;
class MeshCache;
class PhysicsWorld;
class Random;
class RoundPlan;
class SceneTree;

// The long-lived services the round controller works with. `tree`, `physics`, `rng`, `clock`,
// `plan` and `levels` must be set before the round starts. Every other service starts at its
// null back end and is never null: set one only to a live service.
struct RoundServices {
    std::shared_ptr<RoundNulls> nulls = std::make_shared<RoundNulls>();  // first: the defaults point into it
    SceneTree* tree = nullptr;
    PhysicsWorld* physics = nullptr;
    Random* rng = nullptr;  // the global generator (SceneTree::rng())
    const Clock* clock = nullptr;
    RoundPlan* plan = nullptr;
    const LevelRegistry* levels = nullptr;
    Session* net = &nulls->session;
    SoundSink* sound = &nulls->sound;
    MusicSink* music = &nulls->music;
    Input* input = nullptr;  // null: no local controls (no player brain, no keys)
    const Os* os = &nulls->os;
    const Translator* translator = &PASS_THROUGH_TRANSLATOR;  // every text shown passes through it
    RoundGfx* gfx = &nulls->gfx;
    MeshCache* meshes = nullptr;  // the shared unit meshes and colour materials
    // Whether frames are drawn (never on a room server or headless): racer looks are built and
    // far details hidden only then.
    bool draw_racers = false;
    bool googly_eyes = true;                   // the profile switch
    std::shared_ptr<LabelGlyphs> name_glyphs;  // name tags; null: none
    LevelGfx* level_gfx = &nulls->gfx;
    std::function<TextureHandle(const Image&)> make_texture;
    std::function<void(int)> cap_fps;  // frame-rate cap of the loop
    RoundHud* hud = &nulls->hud;
    RoundResults* results = &nulls->results;
    RoundNetLink* net_link = &nulls->net_link;
    RoundTestSwitches* test_switches = &nulls->test_switches;
    RaceExtras* extras = &nulls->extras;
};
