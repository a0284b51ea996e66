#pragma once

#include <array>
#include <span>
#include <string>
#include <vector>

#include "speech.h"

// The racers' voice sets: for each set and event, takes numbered from 1, each a short spoken line
// in the set's voice.
class Voices {
public:
    struct Set {
        const char* folder;
        VoiceStyle style;
    };
    struct Event {
        const char* name;
        int takes;
        Intonation tune;
        std::array<const char*, 4> words;  // one per take
    };

    static std::span<const Set> sets();
    static std::span<const Event> events();
    static std::vector<float> render(const Set& set, const Event& event, int take);
};
