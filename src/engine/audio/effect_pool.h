#pragma once

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"

class Resources;

// Named one-shot effects from "sounds/<name>.wav" on a fixed pool of players taken in turn, so a
// new effect cuts off the oldest one when all of them are busy. No allocation when playing.
class EffectPool {
public:
    EffectPool(Audio& audio, int size, std::string_view channel = "sfx");

    // Loads each name; a missing or refused file leaves that name silent. Returns how many loaded.
    int load(const Resources& resources, std::span<const std::string_view> names);
    // False (and nothing played) for a name not loaded.
    bool play(std::string_view name, double volume_db = 0.0, double pitch = 1.0);
    bool has(std::string_view name) const;
    int size() const { return static_cast<int>(_players.size()); }

private:
    struct Effect {
        std::string name;
        Audio::SoundId sound = Audio::NONE;
    };
    const Effect* _find(std::string_view name) const;

    Audio& _audio;
    std::vector<Audio::PlayerId> _players;
    std::vector<Effect> _effects;
    size_t _cursor = 0;
};
