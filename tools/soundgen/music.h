#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "synth.h"

// The looping music tracks: a small sequencer of bass, chords, a lead tune built from a motif,
// and drums, drawn so the end runs seamlessly into the start.
class Music {
public:
    struct Song {
        const char* name;
        double bpm;
        int root;  // MIDI note of the key
        bool minor;
        std::array<int, 4> chords;  // scale degrees, one a bar, repeating
        int bars;
        Wave lead;
        int drive;  // 0 sparse and soft, 1 steady, 2 driving
        uint32_t seed;
    };

    static std::span<const Song> all();
    static std::vector<float> render(const Song& song);

private:
    struct Motif {
        std::array<int, 16> steps;  // contour in scale steps; INT32_MIN: rest, INT32_MAX: hold
    };
    static Motif _motif(NoiseSource& random, int drive);
    static int _scale_note(const Song& song, int index);
};
