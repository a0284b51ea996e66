#pragma once

#include <functional>
#include <string_view>

#include "engine/render/texture.h"

class Clock;
class FontCache;
class Gfx;
class Input;
class MeshCache;
class Os;
class PhysicsWorld;
class Random;
class Show;
class SoundSink;
class Touch;
class Translator;

// What the character screen is built with.
struct ProfileServices {
    Input& input;
    Show& show;
    const Os& os;
    const Translator& tr;
    SoundSink* sound = nullptr;
    bool voices = false;  // voice packs present
    Touch* touch = nullptr;  // the touch layer, if any; held as a handle
    FontCache* fonts = nullptr;
    Gfx* gfx = nullptr;
    // The preview racer; without a world there is none.
    PhysicsWorld* physics = nullptr;
    Random* rng = nullptr;
    const Clock* clock = nullptr;
    MeshCache* meshes = nullptr;
    bool draw_racer = false;
    std::function<TextureHandle(const Image&)> make_texture{};
    std::function<bool(std::string_view)> save_shot{};
    std::function<void()> to_menu{};  // null: the show's way back
};
