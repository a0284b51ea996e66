/*
 * Brings a number into a closed range or returns nothing, with checks ordered so that a value
 * already inside comes back unchanged whatever the mode.
 */
#include "engine/core/range_fit.h"

#include <algorithm>
#include <cmath>

std::optional<int64_t> fit_int(int64_t v, int64_t lo, int64_t hi, OutOfRange outside) {
    // An inverted range is refused in every mode; std::clamp below requires lo <= hi.
    if (lo > hi) return std::nullopt;
    if (v >= lo && v <= hi) return v;
    switch (outside) {
        case OutOfRange::CLAMP: return std::clamp(v, lo, hi);
        case OutOfRange::WRAP: {
            // In 128 bits: the span of the full int64 range and v - lo would overflow.
            const __int128 span = static_cast<__int128>(hi) - lo + 1;
            __int128 r = (static_cast<__int128>(v) - lo) % span;
            // The remainder takes the sign of v - lo: in 0..9, -1 leaves -1, and adding the span
            // of 10 gives 9.
            if (r < 0) r += span;
            return static_cast<int64_t>(lo + r);
        }
        case OutOfRange::REFUSE: break;
    }
    return std::nullopt;
}

std::optional<double> fit_real(double v, double lo, double hi, OutOfRange outside) {
    if (!std::isfinite(v) || std::isnan(lo) || std::isnan(hi) || lo > hi) return std::nullopt;
    if (v >= lo && v <= hi) return v;
    if (outside == OutOfRange::CLAMP) return std::clamp(v, lo, hi);
    return std::nullopt;
}
