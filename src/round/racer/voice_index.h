#pragma once

#include <array>
#include <string>
#include <string_view>

// The racers' voice sets and how many recorded takes each voice event has (the same in every
// set), with the effect that stands in for an event in the wordless voice.
class VoiceIndex {
public:
    struct EventTakes {
        std::string_view event;
        int takes;
    };
    struct Wordless {
        std::string_view event;
        std::string_view effect;
    };

    // Set n (1 to 4) lives in the folder SETS[n - 1] under "sounds/voci"; set 0 has no words.
    static constexpr std::array<std::string_view, 4> SETS = {"lavri", "chit", "urs", "robo"};
    static constexpr std::array<EventTakes, 12> COUNTS = {{
        {"start", 4}, {"fall", 4}, {"hit", 4}, {"fire", 3}, {"freeze", 2}, {"push", 4},
        {"pickup", 3}, {"boost", 2}, {"respawn", 3}, {"finish", 3}, {"win", 3}, {"lose", 3},
    }};
    static constexpr std::array<Wordless, 5> WORDLESS = {{
        {"hit", "ow"}, {"fall", "wee"}, {"fire", "yelp"}, {"freeze", "yelp"}, {"lose", "womp"},
    }};
    // The take whose presence says a voice pack is installed.
    static constexpr std::string_view PROBE = "sounds/voci/lavri/start_1.ogg";

    static int set_count() { return static_cast<int>(SETS.size()); }
    // The folder of set `bank` (1 to 4); empty for any other number.
    static std::string_view folder(int bank);
    // The number of takes of `event`; 0 for an event not in the table.
    static int takes(std::string_view event);
    // The wordless effect of `event`; empty when it has none.
    static std::string_view wordless(std::string_view event);
    // "sounds/voci/<folder>/<event>_<take>.ogg"; empty when the set, event or take is out of range.
    static std::string take_path(int bank, std::string_view event, int take);
};
