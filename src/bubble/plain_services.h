#pragma once

#include <memory>
#include <string>

#include "bubble/bubble_seams.h"
#include "engine/audio/audio.h"
#include "engine/audio/effect_pool.h"

class Renderer;
class Resources;

// The seams of the bubble game run on its own: the effects from "sounds/", no voices, the music
// track; a quality switch of its own; a profile that lives only in memory.
class PlainSound final : public BubbleSound {
public:
    PlainSound(Audio& audio, const Resources& resources);
    void play(std::string_view name, float volume_db, float pitch) override;
    void voice(int, std::string_view, float, float, bool) override {}
    void play_music(std::string_view track) override;

private:
    Audio& _audio;
    const Resources& _resources;
    EffectPool _effects;
    std::string _track;
};

class PlainGfx final : public BubbleGfx {
public:
    PlainGfx(bool capable, const Renderer* renderer) : _capable(capable), _renderer(renderer) {}
    bool hq() const override { return _capable; }
    bool capable() const override { return _capable; }
    glm::vec2 canvas_size() const override;

private:
    bool _capable;
    const Renderer* _renderer;
};

class PlainProfile final : public BubbleProfile {
public:
    std::string name() const override { return "TU"; }
    int color() const override { return 0; }
    int skin() const override { return 0; }
    Value look() const override { return Value::Dict{}; }
    int add_xp(int64_t n) override;
    std::string country() const override { return ""; }
    int64_t xp() const { return _xp; }

private:
    int64_t _xp = 0;
};
