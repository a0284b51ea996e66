/*
 * Draws short sound effects from tones, noise and spoken syllables. Each drawing function adds its
 * parts to the Synth it is given, at times in seconds from the start, and parts that overlap are
 * mixed. RECIPES ties each function to a name and a length, and Effects::all() is the way to reach
 * them from outside. A drawing function is not told its recipe's length, so the two must be
 * changed together: the tones and noises here end at or before the length in the table.
 */
#include "effects.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "speech.h"
#include "synth.h"

namespace {

// The envelope of a struck sound: only the middle value varies. Sounds that are held instead, such
// as beep and alarm, write their own envelope with 0.0 there.
Env pluck(double decay) { return {0.003, decay, 0.01}; }

// Starts a note every `step` seconds, each `len` long, so notes ring over each other when `len` is
// larger. For finish, four notes 0.1 apart and 0.35 long start the last at 0.3 and end at 0.65,
// inside its 0.7 seconds.
void notes(Synth& s, std::initializer_list<double> midi, double step, double len, Wave wave, double amp) {
    double at = 0.0;
    for (double n : midi) {
        s.add(Tone{at, len, Synth::midi_hz(n), Synth::midi_hz(n), wave, amp, pluck(len * 0.5)});
        at += step;
    }
}

void say(Synth& s, const char* word, double f0, double from, double to, uint32_t seed) {
    s.mix(Speech::speak(word, VoiceStyle{f0, 1.1, 1.0, false}, Intonation{from, to, 0.02}, seed), 0.0, 1.0);
}

void jump(Synth& s) {
    // A spring: a quick rise with a wobble on top.
    s.add(Tone{0.0, 0.2, 220, 880, Wave::SQUARE, 0.35, pluck(0.12), 28, 0.05});
    s.add(Tone{0.0, 0.2, 440, 1760, Wave::SINE, 0.25, pluck(0.1)});
}
void dive(Synth& s) {
    s.add(Noise{0.0, 0.35, 0.6, 6000, 500, 200, {0.02, 0.15, 0.05}});
    s.add(Tone{0.0, 0.3, 700, 200, Wave::SINE, 0.35, pluck(0.12)});
}
void hit(Synth& s) {
    s.add(Tone{0.0, 0.18, 160, 55, Wave::SINE, 0.8, pluck(0.07)});
    s.add(Noise{0.0, 0.08, 0.6, 3000, 800, 0, pluck(0.025)});
}
void splash(Synth& s) {
    s.add(Noise{0.0, 0.7, 0.7, 4000, 400, 150, {0.01, 0.22, 0.1}});
    for (int i = 0; i < 7; ++i) {
        // next() gives -1 to 1, so a drop starts up to 0.02 s early or late. Drops are 0.07 s
        // apart and thus keep their order. Pitches start between 500 and 1100 Hz and rise to 2.2
        // times that. The draws come from the synth's own source, so adding or moving one changes
        // the drops after it.
        const double at = 0.08 + 0.07 * i + 0.02 * s.noise().next();
        const double f = 500 + 300 * (s.noise().next() + 1.0);
        s.add(Tone{at, 0.06, f, f * 2.2, Wave::SINE, 0.18, pluck(0.03)});
    }
}
void beep(Synth& s) { s.add(Tone{0.0, 0.16, 880, 880, Wave::SQUARE, 0.35, {0.004, 0.0, 0.03}}); }
void go(Synth& s) {
    s.add(Tone{0.0, 0.5, 1320, 1320, Wave::SQUARE, 0.3, {0.004, 0.35, 0.05}});
    s.add(Tone{0.0, 0.5, 660, 660, Wave::SAW, 0.2, {0.004, 0.35, 0.05}});
}
void finish(Synth& s) { notes(s, {72, 76, 79, 84}, 0.1, 0.35, Wave::SQUARE, 0.3); }
void eliminated(Synth& s) { notes(s, {67, 63, 60, 55}, 0.16, 0.3, Wave::TRIANGLE, 0.5); }
void fanfare(Synth& s) {
    notes(s, {60, 64, 67}, 0.12, 0.2, Wave::SAW, 0.3);
    for (double n : {72.0, 76.0, 79.0}) {
        // The chord enters at 0.36, three steps of 0.12, just where a fourth note of the run would
        // have come.
        s.add(Tone{0.36, 0.8, Synth::midi_hz(n), Synth::midi_hz(n), Wave::SAW, 0.22, {0.02, 0.5, 0.15}, 5.5, 0.008});
    }
    // The filter takes no start or end time, so it comes after everything it should soften; door,
    // growl and womp do the same.
    s.lowpass(5000);
}
void crack(Synth& s) {
    s.add(Noise{0.0, 0.25, 0.9, 9000, 2500, 1200, pluck(0.05)});
    for (int i = 0; i < 4; ++i) s.add(Noise{0.03 * i + 0.02, 0.02, 0.6, 9000, 9000, 2000, pluck(0.005)});
}
void door(Synth& s) {
    s.add(Tone{0.0, 0.7, 55, 70, Wave::SAW, 0.4, {0.05, 0.0, 0.15}});
    s.add(Noise{0.0, 0.7, 0.4, 500, 300, 0, {0.05, 0.0, 0.15}});
    // The closing thud starts before the slide ends at 0.7, so there is no gap between them.
    s.add(Tone{0.62, 0.08, 90, 50, Wave::SINE, 0.6, pluck(0.03)});
    s.lowpass(1800);
}
void bonk(Synth& s) {
    s.add(Tone{0.0, 0.2, 320, 120, Wave::TRIANGLE, 0.7, pluck(0.06)});
    s.add(Noise{0.0, 0.03, 0.4, 4000, 2000, 0, pluck(0.01)});
}
void pop(Synth& s) { s.add(Tone{0.0, 0.08, 400, 1400, Wave::SINE, 0.7, pluck(0.03)}); }
void alarm(Synth& s) {
    for (int i = 0; i < 4; ++i) {
        const double f = i % 2 == 0 ? 880 : 660;
        // Each 0.19 s tone sits in a 0.2 s slot, which leaves a short gap between the two pitches.
        // The last one ends at 0.79.
        s.add(Tone{0.2 * i, 0.19, f, f, Wave::SQUARE, 0.3, {0.005, 0.0, 0.02}});
    }
}
void tick(Synth& s) { s.add(Tone{0.0, 0.03, 2200, 1800, Wave::SINE, 0.6, pluck(0.008)}); }
void select(Synth& s) { notes(s, {76, 83}, 0.07, 0.14, Wave::SQUARE, 0.28); }
void boom(Synth& s) {
    s.add(Noise{0.0, 1.3, 1.0, 2500, 80, 0, {0.005, 0.35, 0.2}});
    s.add(Tone{0.0, 0.8, 90, 30, Wave::SINE, 0.9, pluck(0.25)});
}
void splat(Synth& s) {
    s.add(Noise{0.0, 0.3, 0.8, 1800, 300, 100, pluck(0.08)});
    s.add(Tone{0.0, 0.15, 140, 60, Wave::SINE, 0.6, pluck(0.05)});
}
void slice(Synth& s) {
    s.add(Noise{0.0, 0.3, 0.6, 3000, 9000, 2500, {0.04, 0.1, 0.05}});
    s.add(Tone{0.02, 0.25, 2200, 4400, Wave::SINE, 0.18, pluck(0.1)});
}
void fire(Synth& s) {
    s.add(Noise{0.0, 1.0, 0.6, 1200, 2200, 0, {0.1, 0.0, 0.3}});
    for (int i = 0; i < 14; ++i) {
        // Crackles at uneven times over the roar: the last starts at 0.915 at the latest, before
        // the roar ends at 1.0.
        const double at = 0.05 + 0.065 * i + 0.02 * s.noise().next();
        s.add(Noise{at, 0.012, 0.7, 8000, 8000, 1500, pluck(0.004)});
    }
}
void freeze(Synth& s) {
    for (int i = 0; i < 6; ++i) {
        const double f = 1800 + 400 * i;
        s.add(Tone{0.08 * i, 0.5, f, f * 1.02, Wave::SINE, 0.12, {0.01, 0.2, 0.1}, 9, 0.01});
    }
    s.add(Noise{0.0, 0.9, 0.25, 9000, 9000, 4000, {0.2, 0.3, 0.2}});
}
void powerup(Synth& s) { notes(s, {60, 64, 67, 72, 76, 79}, 0.06, 0.12, Wave::SQUARE, 0.25); }
void cheer(Synth& s) {
    for (int i = 0; i < 9; ++i) {
        // Nine voices between 180 and 300 Hz enter 0.03 s apart, even ones on one vowel and odd
        // ones on the other. Each has its own seed, 11 to 19, and is mixed at 0.2 because they
        // sound together.
        const double f0 = 180 + 60 * (s.noise().next() + 1.0);
        const double at = 0.03 * i;
        s.mix(Speech::speak(i % 2 ? "eeee" : "aaaa", VoiceStyle{f0, 1.0 + 0.05 * i, 0.5, false},
                            Intonation{1.0, 1.25, 0.03}, 11u + i),
              at, 0.2);
    }
    s.add(Noise{0.0, 1.2, 0.3, 3000, 2000, 300, {0.1, 0.6, 0.2}});
}
void growl(Synth& s) {
    s.add(Tone{0.0, 1.0, 70, 55, Wave::SAW, 0.6, {0.08, 0.0, 0.25}, 23, 0.12});
    s.add(Noise{0.0, 1.0, 0.35, 600, 400, 0, {0.08, 0.0, 0.25}});
    s.lowpass(1200);
}
void wee(Synth& s) { say(s, "wiiii", 360, 1.5, 0.7, 21); }
void ow(Synth& s) { say(s, "aau", 260, 1.4, 0.9, 22); }
void yelp(Synth& s) { say(s, "iai", 420, 1.0, 1.5, 23); }
void uhoh(Synth& s) {
    // Written out instead of calling say(), which puts its word at 0.0; the second syllable has to
    // start at 0.2.
    s.mix(Speech::speak("a", VoiceStyle{240, 1.1, 1.3, false}, Intonation{1.15, 1.15, 0.01}, 24), 0.0, 1.0);
    s.mix(Speech::speak("hoo", VoiceStyle{240, 1.1, 1.0, false}, Intonation{0.95, 0.85, 0.01}, 25), 0.2, 1.0);
}
void womp(Synth& s) {
    // A sad trombone: three falling steps and a long wobbling last one.
    const double steps[] = {62, 61, 60};
    for (int i = 0; i < 3; ++i) s.add(Tone{0.25 * i, 0.24, Synth::midi_hz(steps[i]), Synth::midi_hz(steps[i]), Wave::SAW, 0.35, {0.02, 0.0, 0.04}});
    s.add(Tone{0.75, 0.6, Synth::midi_hz(59), Synth::midi_hz(57), Wave::SAW, 0.35, {0.02, 0.0, 0.2}, 6, 0.02});
    s.lowpass(1500);
}
void boing(Synth& s) {
    // The smaller of the two counts keeps the writes below inside the buffer if it is shorter than
    // 0.6 s.
    const size_t count = std::min(s.samples().size(), static_cast<size_t>(0.6 * Synth::RATE));
    double phase = 0.0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / Synth::RATE;
        const double f = 260 + 160 * std::sin(6.2831853 * 11 * t) * std::exp(-t * 5);
        // The pitch changes with every sample, so the phase is summed in cycles; sin of f times t
        // would bend the pitch wrongly. The swing around 260 Hz shrinks with time: at most 160 Hz
        // at the start, about 59 Hz after 0.2 s.
        phase += f / Synth::RATE;
        s.samples()[i] += static_cast<float>(0.7 * std::sin(6.2831853 * phase) * Synth::envelope(pluck(0.22), t, 0.6));
    }
}
void chime(Synth& s) {
    const double ratios[] = {1.0, 2.76, 5.4};
    for (int i = 0; i < 3; ++i) {
        const double f = 880 * ratios[i];
        // Higher partials are quieter and die sooner: 880 Hz has 0.4 and 0.45 s, the third, 4752
        // Hz, about 0.13 and 0.15 s.
        s.add(Tone{0.0, 1.3, f, f, Wave::SINE, 0.4 / (i + 1), {0.002, 0.45 / (i + 1), 0.05}});
    }
}
void tock(Synth& s) {
    s.add(Tone{0.0, 0.09, 820, 760, Wave::SINE, 0.7, pluck(0.02)});
    s.add(Noise{0.0, 0.01, 0.3, 5000, 5000, 1000, pluck(0.003)});
}

// The size is written by hand: with fewer entries than 32 the rest would have a null name and a
// null function, and more would not compile.
constexpr std::array<Effects::Recipe, 32> RECIPES{{
    {"jump", 0.25, jump},       {"dive", 0.4, dive},     {"hit", 0.2, hit},         {"splash", 0.8, splash},
    {"beep", 0.2, beep},        {"go", 0.55, go},        {"finish", 0.7, finish},   {"eliminated", 0.8, eliminated},
    {"fanfare", 1.2, fanfare},  {"crack", 0.3, crack},   {"door", 0.75, door},      {"bonk", 0.22, bonk},
    {"pop", 0.1, pop},          {"alarm", 0.8, alarm},   {"tick", 0.04, tick},      {"select", 0.22, select},
    {"boom", 1.35, boom},       {"splat", 0.32, splat},  {"slice", 0.32, slice},    {"fire", 1.05, fire},
    {"freeze", 0.95, freeze},   {"powerup", 0.45, powerup}, {"cheer", 1.25, cheer}, {"growl", 1.05, growl},
    {"wee", 0.7, wee},          {"ow", 0.5, ow},         {"yelp", 0.45, yelp},      {"uhoh", 0.6, uhoh},
    {"womp", 1.4, womp},        {"boing", 0.6, boing},   {"chime", 1.3, chime},     {"tock", 0.1, tock},
}};

}  // namespace

std::span<const Effects::Recipe> Effects::all() { return RECIPES; }
