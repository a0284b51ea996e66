/*
 * Plays loaded sounds by name on players that are all requested in the constructor. `load` fills
 * the list that `play` searches, so a name is silent until it has been loaded. Ids belong to the
 * `Audio` given at construction, which is held by reference and must outlive the pool.
 */
#include "engine/audio/effect_pool.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/files/resources.h"

EffectPool::EffectPool(Audio& audio, int size, std::string_view channel) : _audio(audio) {
    // A size of zero or less still asks for one player; refused players are left out, so the pool
    // may end up smaller than asked.
    for (int i = 0; i < std::max(1, size); ++i) {
        const Audio::PlayerId player = _audio.add_player(channel);
        if (player != Audio::NONE) _players.push_back(player);
    }
}

int EffectPool::load(const Resources& resources, std::span<const std::string_view> names) {
    int loaded = 0;
    for (const std::string_view name : names) {
        const std::string relative = "sounds/" + std::string(name) + ".wav";
        const Audio::SoundId sound = _audio.load_sound(resources.path(relative));
        if (sound == Audio::NONE) {
            zlog::warn("audio", strf("no sound %s", relative.c_str()));
            continue;
        }
        _effects.push_back({std::string(name), sound});
        ++loaded;
    }
    return loaded;
}

const EffectPool::Effect* EffectPool::_find(std::string_view name) const {
    const auto it = std::find_if(_effects.begin(), _effects.end(), [name](const Effect& e) { return e.name == name; });
    return it == _effects.end() ? nullptr : &*it;
}

bool EffectPool::has(std::string_view name) const { return _find(name) != nullptr; }

bool EffectPool::play(std::string_view name, double volume_db, double pitch) {
    const Effect* effect = _find(name);
    if (!effect || _players.empty()) return false;
    _audio.play(_players[_cursor], effect->sound, volume_db, pitch);
    // With three players the cursor goes 0, 1, 2, 0, whether or not the next one has finished.
    _cursor = (_cursor + 1) % _players.size();
    return true;
}
