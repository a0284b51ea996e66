/*
 * Looks a path up among the sounds already tried and loads it on the first request.
 */
#include "engine/audio/sound_cache.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/files/resources.h"

std::optional<Audio::SoundId> SoundCache::find(std::string_view relative) {
    const auto known = std::find_if(_entries.begin(), _entries.end(), [relative](const Entry& e) { return e.path == relative; });
    if (known != _entries.end()) return known->sound;
    if (!_resources.exists(relative)) return std::nullopt;
    const Audio::SoundId sound = _audio.load_sound(_resources.path(relative));
    if (sound == Audio::NONE) zlog::warn("audio", strf("could not load %.*s", static_cast<int>(relative.size()), relative.data()));
    // Stored even when the sound is NONE, so a refused file is neither decoded nor warned about
    // again.
    _entries.push_back({std::string(relative), sound});
    return sound;
}
