/*
 * Reads time from the standard library's clocks and turns it into seconds, dates and seed bits.
 * Seeds take one of two paths: with a pinned base they depend only on that base and on how many
 * were drawn before, and without one on the monotonic and wall counters.
 */
#include "engine/core/clock.h"

#include <chrono>
#include <ctime>
#include <thread>

namespace {

// SplitMix64's finaliser: nearby inputs give unrelated outputs.
uint64_t mix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    return x ^ (x >> 31);
}

}  // namespace

uint64_t Clock::_pinned_bits(uint64_t base) const {
    // The base is mixed before the count is added; a plain sum would give 7 for base 5 on its
    // second call and for base 6 on its first.
    return mix(mix(base) + ++_seed_calls);
}

double RealClock::now() const {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}

uint64_t RealClock::seed_bits() const {
    if (_seed_base) return _pinned_bits(*_seed_base);
    const auto mono = std::chrono::steady_clock::now().time_since_epoch().count();
    const auto wall = std::chrono::system_clock::now().time_since_epoch().count();
    return static_cast<uint64_t>(mono) * 0x9E3779B97F4A7C15ULL ^ static_cast<uint64_t>(wall);
}

void RealClock::sleep_until(double t) {
    const double wait = t - now();
    if (wait > 0.0) std::this_thread::sleep_for(std::chrono::duration<double>(wait));
}

int64_t unix_time() {
    using namespace std::chrono;
    return duration_cast<seconds>(system_clock::now().time_since_epoch()).count();
}

UtcDate utc_today() {
    const std::time_t t = static_cast<std::time_t>(unix_time());
    std::tm parts{};
    gmtime_r(&t, &parts);
    // tm counts years from 1900 and months from 0, so 124 and 0 become 2024 and 1.
    return {parts.tm_year + 1900, parts.tm_mon + 1, parts.tm_mday};
}
