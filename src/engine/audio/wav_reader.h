#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>

#include "engine/audio/pcm.h"

// Reads RIFF/WAVE files of 8- or 16-bit PCM, mono or stereo. Anything else, a cut-off file, a
// chunk that runs past the end or a sound longer than the limits is refused.
class WavReader {
public:
    static constexpr size_t MAX_FILE_BYTES = 64u << 20;

    [[nodiscard]] static std::optional<Pcm> decode(std::span<const uint8_t> bytes);
    [[nodiscard]] static std::optional<Pcm> read_file(const std::string& path);
};
