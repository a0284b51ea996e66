#pragma once

#include <cstdint>
#include <optional>

// What a number outside its range becomes, for settings files and network records alike.
enum class OutOfRange { REFUSE, CLAMP, WRAP };

// `v` held to lo..hi (lo <= hi): itself inside, else clamped, wrapped round the range (a
// non-negative remainder, so -1 is hi) or refused.
[[nodiscard]] std::optional<int64_t> fit_int(int64_t v, int64_t lo, int64_t hi, OutOfRange outside);
// As `fit_int`; reals are never wrapped (WRAP refuses), and a non-finite value is refused.
[[nodiscard]] std::optional<double> fit_real(double v, double lo, double hi, OutOfRange outside);
