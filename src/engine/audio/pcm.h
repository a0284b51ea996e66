#pragma once

#include <cstdint>
#include <vector>

// Decoded sound: 16-bit signed samples, interleaved when there are two channels.
struct Pcm {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;

    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
    double seconds() const { return rate > 0 ? static_cast<double>(frames()) / rate : 0.0; }
};

// Limits every decoder checks, so a hostile file cannot make us allocate without bound.
inline constexpr int PCM_MIN_RATE = 4000;
inline constexpr int PCM_MAX_RATE = 192000;
inline constexpr double PCM_MAX_SECONDS = 120.0;
