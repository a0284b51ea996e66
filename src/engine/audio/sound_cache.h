#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/audio.h"

class Resources;

// Sounds loaded on first use by resource path ("sounds/voci/urs/win_2.ogg") and kept for the run.
// A file that is there but refused is remembered as silent; an absent file is not remembered, so
// the caller can fall back to something else each time.
class SoundCache {
public:
    SoundCache(Audio& audio, const Resources& resources) : _audio(audio), _resources(resources) {}

    // Empty when no such file exists; Audio::NONE for a file that would not load.
    [[nodiscard]] std::optional<Audio::SoundId> find(std::string_view relative);
    size_t size() const { return _entries.size(); }

private:
    struct Entry {
        std::string path;
        Audio::SoundId sound = Audio::NONE;
    };

    Audio& _audio;
    const Resources& _resources;
    std::vector<Entry> _entries;
};
