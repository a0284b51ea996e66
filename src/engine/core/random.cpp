/*
 * Draws repeatable numbers from one 64-bit state that each next_u32 call advances. The other draws
 * are built on that call, so changing how many times one of them calls it shifts every later
 * result.
 */
#include "engine/core/random.h"

#include <chrono>

void Random::set_seed(uint64_t seed) {
    _seed = seed;
    _state = 0;
    next_u32();
    _state += seed;
    next_u32();
}

void Random::randomize() {
    if (_pinned) {
        // With base 5, successive calls seed from 5, 6, 7 and so on, each times the constant,
        // wrapping at 64 bits.
        set_seed((_pin_base + _pin_count++) * 0x9E3779B97F4A7C15ULL);
        return;
    }
    const auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    set_seed(static_cast<uint64_t>(mono) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(wall));
}

void Random::pin_randomize(uint64_t base) {
    _pinned = true;
    _pin_base = base;
    _pin_count = 0;
}

uint32_t Random::next_u32() {
    const uint64_t old = _state;
    _state = old * MULTIPLIER + INCREMENT;
    const auto xorshifted = static_cast<uint32_t>(((old >> 18u) ^ old) >> 27u);
    const auto rot = static_cast<uint32_t>(old >> 59u);
    // The mask turns a left shift of 32, undefined for this type, into 0 when rot is 0.
    return (xorshifted >> rot) | (xorshifted << ((32u - rot) & 31u));
}

double Random::randf() { return static_cast<double>(next_u32()) * (1.0 / 4294967296.0); }

uint32_t Random::below(uint32_t n) {
    // With n = 6, a draw of 2147483648 (half the range) gives 3.
    if (n == 0) return 0;
    // Multiply-shift: deterministic and unbiased enough for game draws.
    return static_cast<uint32_t>((static_cast<uint64_t>(next_u32()) * n) >> 32);
}

int64_t Random::randi_range(int64_t a, int64_t b) {
    if (a > b) std::swap(a, b);
    // Unsigned arithmetic: the full range would overflow a signed difference.
    const uint64_t base = static_cast<uint64_t>(a);
    // From -2 to 3 the span is 6; the full int64 range wraps to 0, which the next line catches.
    const uint64_t span = static_cast<uint64_t>(b) - base + 1;
    if (span == 0 || span > 0xFFFFFFFFULL) {
        // Two statements: the high half is the first draw whatever the compiler's order.
        const uint64_t high = next_u32();
        const uint64_t wide = (high << 32) | next_u32();
        return static_cast<int64_t>(base + (span == 0 ? wide : wide % span));
    }
    return static_cast<int64_t>(base + below(static_cast<uint32_t>(span)));
}
