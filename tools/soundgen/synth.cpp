/*
 * Draws sounds into one sample buffer. Tones, noise and ready-made sounds all pass through _put,
 * which adds to what is there and decides what happens beyond the ends. lowpass and normalize
 * rewrite the whole buffer, so they affect only what was added before them. Noise comes from one
 * generator that advances with every use, so changing the order of noise calls changes the result
 * even with the same seed.
 */
#include "synth.h"

#include <algorithm>
#include <cmath>

namespace {

// One-pole low-pass coefficient for a corner frequency.
double pole(double cutoff) { return 1.0 - std::exp(-TAU * std::clamp(cutoff, 10.0, Synth::RATE * 0.45) / Synth::RATE); }

}  // namespace

// A nonzero state never turns into zero here, and zero would repeat forever; the constructor rules
// it out. Changing a shift changes all noise drawn from a seed.
uint32_t NoiseSource::next_u32() {
    _state ^= _state << 13;
    _state ^= _state >> 17;
    _state ^= _state << 5;
    return _state;
}

// Dividing by 2^31 maps 0 to -1.0 and 2147483648 to 0.0; the largest value stays just below 1.0.
double NoiseSource::next() { return static_cast<double>(next_u32()) / 2147483648.0 - 1.0; }

// The buffer has at least one sample even for zero seconds; the modulo in _put and back() in
// lowpass rely on that.
Synth::Synth(double seconds, uint32_t seed, bool wrap)
    : _samples(static_cast<size_t>(std::max(1.0, seconds * RATE)), 0.0f), _noise(seed), _wrap(wrap) {}

double Synth::midi_hz(double note) { return 440.0 * std::pow(2.0, (note - 69.0) / 12.0); }

// The stages multiply, so a note shorter than its attack and release still fades at the end. With
// attack 0.005, release 0.01 and no decay, a 0.2 s note is at half level at 0.0025 s and again at
// 0.195 s.
double Synth::envelope(const Env& env, double t, double dur) {
    if (t < 0.0 || t >= dur) return 0.0;
    double level = env.attack > 0.0 && t < env.attack ? t / env.attack : 1.0;
    if (env.decay > 0.0) level *= std::exp(-std::max(0.0, t - env.attack) / env.decay);
    const double left = dur - t;
    if (env.release > 0.0 && left < env.release) level *= left / env.release;
    return level;
}

// Phase counts cycles, not radians, and only its fraction matters; floor keeps that in [0, 1) for
// negative phases too.
double Synth::wave(Wave w, double phase) {
    const double p = phase - std::floor(phase);
    switch (w) {
        case Wave::SINE: return std::sin(TAU * p);
        case Wave::SQUARE: return p < 0.5 ? 0.7 : -0.7;
        case Wave::SAW: return (2.0 * p - 1.0) * 0.8;
        case Wave::TRIANGLE: return p < 0.5 ? 4.0 * p - 1.0 : 3.0 - 4.0 * p;
    }
    return 0.0;
}

void Synth::_put(int64_t index, double value) {
    const auto size = static_cast<int64_t>(_samples.size());
    // The remainder is taken twice because % keeps the sign in C++: in a buffer of 100, index -1
    // lands on 99 and 205 on 5. Without wrap, samples outside the buffer are dropped.
    if (_wrap) index = ((index % size) + size) % size;
    if (index >= 0 && index < size) _samples[static_cast<size_t>(index)] += static_cast<float>(value);
}

void Synth::add(const Tone& tone) {
    const auto start = static_cast<int64_t>(std::llround(tone.at * RATE));
    const auto count = static_cast<int64_t>(tone.dur * RATE);
    // Gliding in octaves sounds even to the ear: 440 to 110 Hz is -2 octaves, so halfway through
    // the pitch is 220 Hz.
    const double octaves = std::log2(std::max(1.0, tone.f1) / std::max(1.0, tone.f0));
    double phase = 0.0;
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        double f = tone.f0 * std::pow(2.0, octaves * t / tone.dur);
        if (tone.vibrato > 0.0) f *= 1.0 + tone.vibrato * std::sin(TAU * tone.vibrato_hz * t);
        // Summing the frequency step by step keeps the wave unbroken through glides and vibrato.
        phase += f / RATE;
        _put(start + i, tone.amp * envelope(tone.env, t, tone.dur) * wave(tone.wave, phase));
    }
}

void Synth::add(const Noise& noise) {
    const auto start = static_cast<int64_t>(std::llround(noise.at * RATE));
    const auto count = static_cast<int64_t>(noise.dur * RATE);
    double low = 0.0, low2 = 0.0, high = 0.0;
    const double hp = noise.highpass > 0.0 ? pole(noise.highpass) : 0.0;
    for (int64_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / RATE;
        // Also an even glide in octaves, 8000 to 500 passing 2000 halfway; both corners must be
        // above zero for the ratio to work.
        const double cutoff = noise.cutoff0 * std::pow(noise.cutoff1 / noise.cutoff0, t / noise.dur);
        const double a = pole(cutoff);
        // Two poles, so the corner is heard as a colour and not only as loudness.
        low += a * (_noise.next() - low);
        low2 += a * (low - low2);
        double v = low2;
        if (hp > 0.0) {
            // Follows the slow part of the signal and subtracts it, which leaves what lies above
            // the high-pass corner.
            high += hp * (v - high);
            v -= high;
        }
        _put(start + i, noise.amp * envelope(noise.env, t, noise.dur) * v * 1.8);
    }
}

// Samples are taken one for one without resampling, so the other sound must already be at RATE.
void Synth::mix(const std::vector<float>& other, double at, double gain) {
    const auto start = static_cast<int64_t>(std::llround(at * RATE));
    for (size_t i = 0; i < other.size(); ++i) _put(start + static_cast<int64_t>(i), gain * other[i]);
}

void Synth::lowpass(double cutoff) {
    const double a = pole(cutoff);
    // A loop starts the filter from its last sample, the one heard just before the first, so the
    // seam does not dip toward silence.
    double y = _wrap ? _samples.back() : 0.0;
    for (float& s : _samples) {
        y += a * (s - y);
        s = static_cast<float>(y);
    }
}

void Synth::normalize(double peak) {
    float loudest = 0.0f;
    for (float s : _samples) loudest = std::max(loudest, std::abs(s));
    if (loudest <= 0.0f) return;
    const double scale = peak / loudest;
    // The curve keeps 1.0 at 1.0 and lifts what lies below: a loudest sample scaled to 0.85 comes
    // out near 0.92.
    for (float& s : _samples) s = static_cast<float>(std::tanh(s * scale * 1.2) / std::tanh(1.2));
}
