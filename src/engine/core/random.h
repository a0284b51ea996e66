#pragma once

#include <cstdint>
#include <span>
#include <utility>

// The game's generator: PCG32 (O'Neill, XSH-RR output on a 64-bit LCG state), with its own
// mappings to reals and ranges, so the same seed gives the same draws on every machine.
class Random {
public:
    explicit Random(uint64_t seed = 0) { set_seed(seed); }

    void set_seed(uint64_t seed);
    uint64_t seed() const { return _seed; }
    // Seeds from the monotonic and wall clocks (offline rounds), or from the pinned base.
    void randomize();
    // Makes later randomize() calls seed from `base` and a count of such calls instead of the
    // clocks, so a benchmark or a replay of an offline round repeats exactly.
    void pin_randomize(uint64_t base);
    bool is_randomize_pinned() const { return _pinned; }

    uint32_t next_u32();
    // Uniform in [0, 1), 32 random bits.
    double randf();
    // Uniform in [a, b).
    double randf_range(double a, double b) { return a + (b - a) * randf(); }
    // Uniform integer in [a, b], both ends included; a > b swaps them.
    int64_t randi_range(int64_t a, int64_t b);
    // Uniform in [0, n); 0 when n is 0.
    uint32_t below(uint32_t n);

    template <class T>
    void shuffle(std::span<T> items) {
        // Fisher-Yates from the back.
        for (size_t i = items.size(); i > 1; --i) {
            const size_t j = below(static_cast<uint32_t>(i));
            std::swap(items[i - 1], items[j]);
        }
    }

    // State for snapshots of the generator (tests, replays).
    uint64_t state() const { return _state; }

private:
    static constexpr uint64_t MULTIPLIER = 6364136223846793005ULL;
    static constexpr uint64_t INCREMENT = 1442695040888963407ULL;
    uint64_t _state = 0;
    uint64_t _seed = 0;
    uint64_t _pin_base = 0;
    uint64_t _pin_count = 0;
    bool _pinned = false;
};
