#pragma once

#include <functional>

#include "engine/core/value.h"
#include "engine/render/texture.h"
#include "engine/ui/translator.h"

class DirectionalLight;
class Main;
class MeshCache;
class PhysicsWorld;
class Random;
struct Environment;

// The graphics-quality refinements a level asks for after laying out its light and environment.
class LevelGfx {
public:
    virtual ~LevelGfx() = default;
    virtual void setup_sun(DirectionalLight& sun) = 0;
    virtual void setup_env(Environment& env) = 0;
};

// What a level reaches while it builds and runs; the round fills it before `build`.
struct LevelContext {
    Main* main = nullptr;
    PhysicsWorld* physics = nullptr;  // null: solid operations add meshes only
    Random* rng = nullptr;            // the global generator every build draw comes from
    int world = 0;                    // 0 to 9 for levels built in worlds
    std::function<int()> pick_variant;  // decides the round's world (0 to 9); variant levels call it once
    bool decor_off = false;           // dedicated room server or "--nodecor"
    bool dedicated = false;           // the room server: nobody looks, so nothing need be drawn
    bool net_host = false;
    std::function<void(const Value&)> send_event;  // host: reliable event to every client
    LevelGfx* gfx = nullptr;
    MeshCache* meshes = nullptr;
    std::function<TextureHandle(const Image&)> make_texture;  // empty without a renderer
    const Translator* translator = &PASS_THROUGH_TRANSLATOR;   // the round's; never null
};
