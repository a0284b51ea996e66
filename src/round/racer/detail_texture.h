#pragma once

#include <cstddef>  // texture.h uses size_t without including it
#include <cstdint>
#include <vector>

#include "engine/render/texture.h"

// The light grey surface-detail image laid over plain lit materials in high quality: a smooth
// and a fine seamless gradient noise mixed, so it repeats without seams.
class DetailTexture {
public:
    static constexpr int SIZE = 128;

    struct NoiseParams {
        uint64_t seed;
        int octaves;
        double period;  // pixels per noise cell of the first octave
        double persistence;
    };
    static constexpr NoiseParams SMOOTH = {7, 4, 22.0, 0.55};
    static constexpr NoiseParams FINE = {31, 1, 2.5, 0.5};

    // SIZE x SIZE, opaque; every channel from 0.8 to 1.0 of full.
    static Image make();
    // A seamless noise tile of `size` x `size` values in 0 to 1, row by row.
    static std::vector<float> noise(int size, const NoiseParams& params);
};
