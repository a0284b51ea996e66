#pragma once

#include <cstdint>
#include <vector>

inline constexpr double TAU = 6.283185307179586;

enum class Wave { SINE, SQUARE, SAW, TRIANGLE };

// Attack in seconds, then an exponential decay with time constant `decay` (0 holds the level),
// and a short release at the end so no note clicks.
struct Env {
    double attack = 0.005;
    double decay = 0.0;
    double release = 0.01;
};

struct Tone {
    double at = 0.0;
    double dur = 0.2;
    double f0 = 440.0;
    double f1 = 440.0;  // the pitch glides from f0 to f1, evenly in octaves
    Wave wave = Wave::SINE;
    double amp = 0.5;
    Env env;
    double vibrato_hz = 0.0;
    double vibrato = 0.0;  // depth as a share of the pitch
};

struct Noise {
    double at = 0.0;
    double dur = 0.2;
    double amp = 0.5;
    double cutoff0 = 8000.0;  // low-pass corner, gliding to cutoff1
    double cutoff1 = 8000.0;
    double highpass = 0.0;    // 0: none
    Env env;
};

// Deterministic white noise (xorshift), so every build writes the same files.
class NoiseSource {
public:
    explicit NoiseSource(uint32_t seed) : _state(seed ? seed : 0x9e3779b9u) {}
    double next();  // in [-1, 1)
    uint32_t next_u32();

private:
    uint32_t _state;
};

// A mono sound being drawn: tones and noise are added at times in seconds. With `wrap` a sound
// that runs past the end continues at the start, so a music loop has no seam.
class Synth {
public:
    static constexpr int RATE = 22050;

    Synth(double seconds, uint32_t seed, bool wrap = false);

    void add(const Tone& tone);
    void add(const Noise& noise);
    // Adds an already made sound at `at`.
    void mix(const std::vector<float>& other, double at, double gain);
    void lowpass(double cutoff);
    // Scales so the loudest sample is `peak`, then limits softly.
    void normalize(double peak);

    std::vector<float>& samples() { return _samples; }
    const std::vector<float>& samples() const { return _samples; }
    NoiseSource& noise() { return _noise; }
    double seconds() const { return static_cast<double>(_samples.size()) / RATE; }

    static double envelope(const Env& env, double t, double dur);
    static double wave(Wave wave, double phase);
    static double midi_hz(double note);

private:
    void _put(int64_t index, double value);

    std::vector<float> _samples;
    NoiseSource _noise;
    bool _wrap;
};
