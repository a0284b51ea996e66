/*
 * Speaks a word letter by letter. _segments looks each letter up in a table and scales it to the
 * voice, then speak walks through the segments one sample at a time, sending a pitched source
 * through three resonators and adding noise for hisses and bursts. The resonators, mouth shape,
 * loudness and phase carry over from one segment to the next, which is what joins the letters. All
 * of that state is local to the call, so the same arguments give the same samples.
 */
#include "speech.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "synth.h"

namespace {

// VOWEL and VOICED let the pitched source through; the others fade it out, and HISS and BURST add
// noise of their own. Only a VOWEL can merge with a repeat of itself.
enum class Kind { VOWEL, VOICED, HISS, BURST, GAP };

struct Sound {
    char letter;
    Kind kind;
    double seconds;
    std::array<double, 3> formants;
    double amp;
};

// Vowels and consonants by their letter; formants in Hz for an adult mouth.
constexpr std::array<Sound, 25> SOUNDS{{
    {'a', Kind::VOWEL, 0.16, {800, 1250, 2600}, 1.0},  {'e', Kind::VOWEL, 0.13, {500, 1800, 2550}, 0.9},
    {'i', Kind::VOWEL, 0.12, {300, 2300, 3000}, 0.8},  {'o', Kind::VOWEL, 0.15, {500, 900, 2450}, 1.0},
    {'u', Kind::VOWEL, 0.14, {340, 750, 2400}, 0.85},  {'m', Kind::VOICED, 0.06, {260, 1000, 2300}, 0.45},
    {'n', Kind::VOICED, 0.06, {260, 1500, 2500}, 0.45}, {'l', Kind::VOICED, 0.05, {360, 1300, 2700}, 0.55},
    {'r', Kind::VOICED, 0.06, {450, 1250, 1800}, 0.6},  {'v', Kind::VOICED, 0.06, {300, 1100, 2300}, 0.4},
    {'w', Kind::VOICED, 0.05, {300, 700, 2300}, 0.55},  {'y', Kind::VOICED, 0.05, {280, 2200, 2900}, 0.55},
    {'b', Kind::BURST, 0.04, {0, 0, 0}, 0.5},           {'d', Kind::BURST, 0.04, {0, 0, 0}, 0.5},
    {'g', Kind::BURST, 0.045, {0, 0, 0}, 0.5},          {'p', Kind::BURST, 0.05, {0, 0, 0}, 0.7},
    {'t', Kind::BURST, 0.05, {0, 0, 0}, 0.7},           {'c', Kind::BURST, 0.055, {0, 0, 0}, 0.7},
    {'k', Kind::BURST, 0.055, {0, 0, 0}, 0.7},          {'s', Kind::HISS, 0.09, {5000, 0, 0}, 0.5},
    {'z', Kind::HISS, 0.08, {4500, 0, 0}, 0.45},        {'f', Kind::HISS, 0.08, {3000, 0, 0}, 0.35},
    {'h', Kind::HISS, 0.05, {1500, 0, 0}, 0.3},         {'j', Kind::HISS, 0.07, {2500, 0, 0}, 0.4},
    {' ', Kind::GAP, 0.07, {0, 0, 0}, 0.0},
}};

// Two-pole resonator at a formant.
struct Resonator {
    // The last two outputs, which make the filter ring. They must survive from sample to sample,
    // so each formant needs its own Resonator.
    double y1 = 0.0, y2 = 0.0;
    double run(double x, double freq, double bandwidth) {
        // A wider band gives a smaller r and a shorter ring; 90 Hz gives about 0.987. Any positive
        // bandwidth keeps r below 1, so the ringing dies away.
        const double r = std::exp(-M_PI * bandwidth / Synth::RATE);
        // The frequency is capped at 0.45 of the rate, below the half where it would fold back,
        // however far a style scales the formants.
        const double a1 = 2.0 * r * std::cos(TAU * std::min(freq, Synth::RATE * 0.45) / Synth::RATE);
        const double y = (1.0 - r) * x + a1 * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        return y;
    }
};

}  // namespace

// A table entry after the style is applied: seconds already divided by speed, formants already
// multiplied by the mouth scale.
struct Speech::Segment {
    Kind kind;
    double seconds;
    std::array<double, 3> formants;
    double amp;
};

std::vector<Speech::Segment> Speech::_segments(std::string_view word, const VoiceStyle& style) {
    std::vector<Segment> out;
    for (const char c : word) {
        const auto sound = std::find_if(SOUNDS.begin(), SOUNDS.end(), [c](const Sound& s) { return s.letter == c; });
        // Characters missing from the table, capitals among them, are skipped without a sound or a
        // pause.
        if (sound == SOUNDS.end()) continue;
        Segment s{sound->kind, sound->seconds / style.speed, sound->formants, sound->amp};
        for (double& f : s.formants) f *= style.formant_scale;
        // A vowel written twice is held longer instead of said twice.
        if (!out.empty() && s.kind == Kind::VOWEL && out.back().kind == Kind::VOWEL && out.back().formants == s.formants) {
            // Each repeat adds 80% of the vowel: "aaaa" at speed 1 lasts 0.16 + 3 * 0.128 = 0.544
            // s. Comparing the formants exactly works because equal letters give the same product.
            out.back().seconds += s.seconds * 0.8;
            continue;
        }
        out.push_back(s);
    }
    return out;
}

std::vector<float> Speech::speak(std::string_view word, const VoiceStyle& style, const Intonation& tune, uint32_t seed) {
    const std::vector<Segment> segments = _segments(word, style);
    double total = 0.0;
    for (const Segment& s : segments) total += s.seconds;
    // Caps the sound at 0.9 s; what a longer word has left is cut, and the pitch glide is fitted
    // to the capped length.
    total = std::min(total, 0.9);
    // The extra sample means that even a word without known letters returns one zero instead of an
    // empty vector.
    std::vector<float> out(static_cast<size_t>(total * Synth::RATE) + 1, 0.0f);
    NoiseSource noise(seed);
    std::array<Resonator, 3> resonators;
    // The mouth starts in the shape of the first segment, so an opening vowel needs no glide.
    std::array<double, 3> formants = segments.empty() ? std::array<double, 3>{500, 1500, 2500} : segments[0].formants;
    double phase = 0.0, amp = 0.0, hiss_low = 0.0;
    size_t seg = 0;
    double seg_start = 0.0;
    for (size_t i = 0; i < out.size() && seg < segments.size(); ++i) {
        const double t = static_cast<double>(i) / Synth::RATE;
        while (seg < segments.size() && t >= seg_start + segments[seg].seconds) seg_start += segments[seg++].seconds;
        // The extra sample at the end can fall past the last segment; it stays zero.
        if (seg >= segments.size()) break;
        const Segment& s = segments[seg];
        const double local = t - seg_start;
        const bool voiced = s.kind == Kind::VOWEL || s.kind == Kind::VOICED;
        // Glide the mouth and the loudness, so sounds run into each other.
        for (size_t k = 0; k < 3; ++k) {
            // Closes 0.4% of the gap per sample, a time constant of about 11 ms at this rate.
            // Unvoiced sounds leave the mouth where it was, so the next vowel glides on from
            // there.
            if (voiced) formants[k] += (s.formants[k] - formants[k]) * 0.004;
        }
        // Fades toward zero through hisses, bursts and gaps instead of switching off, which would
        // click.
        amp += ((voiced ? s.amp : 0.0) - amp) * 0.006;

        const double progress = t / std::max(total, 1e-3);
        double f0 = style.f0 * (tune.from + (tune.to - tune.from) * progress);
        f0 *= 1.0 + tune.vibrato * std::sin(TAU * 5.5 * t);
        // Rounds to quarters of the base pitch: with a base of 130 Hz, a factor of 1.2 becomes
        // 1.25, or 162.5 Hz.
        if (style.robot) f0 = style.f0 * std::round(f0 / style.f0 * 4.0) / 4.0;  // stepped pitch
        // Adding up the phase keeps the wave continuous while the pitch moves; computing it from
        // f0 * t would make it jump.
        phase += f0 / Synth::RATE;
        const double p = phase - std::floor(phase);
        // The robot's pulse is high for 30% of the cycle and -0.43 for the rest, so it averages
        // close to zero. The other voices use a falling saw with a little breath noise.
        double source = style.robot ? (p < 0.3 ? 1.0 : -0.43) : (1.0 - 2.0 * p) + 0.08 * noise.next();

        double voice = 0.0;
        voice += resonators[0].run(source, formants[0], 90.0) * 1.0;
        voice += resonators[1].run(source, formants[1], 120.0) * 0.6;
        voice += resonators[2].run(source, formants[2], 160.0) * 0.3;
        if (style.robot) voice *= 0.75 + 0.25 * std::sin(TAU * 55.0 * t);
        double v = voice * amp * 3.0;

        if (s.kind == Kind::HISS) {
            hiss_low += 0.5 * (noise.next() - hiss_low);
            // Ramps the hiss in and out over 15 ms at each end of its segment.
            const double edge = std::min(1.0, std::min(local, s.seconds - local) / 0.015);
            v += (noise.next() - hiss_low) * s.amp * edge * 0.5;
        } else if (s.kind == Kind::BURST && local > s.seconds * 0.6) {
            // The first 60% of a burst adds nothing, like closed lips, then noise starts at full
            // level and decays with a 6 ms time constant. A "t" at speed 1 waits 30 ms of its 50.
            v += noise.next() * s.amp * std::exp(-(local - s.seconds * 0.6) / 0.006) * 0.8;
        }
        out[i] = static_cast<float>(v);
    }
    return out;
}
