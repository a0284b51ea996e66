#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

// How a voice sounds: its pitch, the size of its mouth (formants scale with it), how fast it
// speaks, and whether it is a buzzing machine voice.
struct VoiceStyle {
    double f0 = 200.0;
    double formant_scale = 1.0;
    double speed = 1.0;
    bool robot = false;
};

// The pitch moves from `from` to `to` (factors of the style's f0) over the word; `vibrato` is a
// share of the pitch, for trembling lines.
struct Intonation {
    double from = 1.0;
    double to = 1.0;
    double vibrato = 0.01;
};

// A crude formant speaker: a buzz shaped by three resonances per vowel, hiss and bursts for
// consonants. Enough for short exclamations that sound like a word.
class Speech {
public:
    static std::vector<float> speak(std::string_view word, const VoiceStyle& style, const Intonation& tune, uint32_t seed);

private:
    struct Segment;
    static std::vector<Segment> _segments(std::string_view word, const VoiceStyle& style);
};
