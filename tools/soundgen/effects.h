#pragma once

#include <span>

class Synth;

// The recipes of the one-shot effects, one per file "<name>.wav".
class Effects {
public:
    struct Recipe {
        const char* name;
        double seconds;
        void (*draw)(Synth& s);
    };
    static std::span<const Recipe> all();
};
