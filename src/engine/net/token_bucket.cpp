#include "engine/net/token_bucket.h"

#include <algorithm>
#include <cmath>

TokenBucket::TokenBucket(double rate, double burst, double now)
    : _rate(std::max(0.0, rate)), _burst(std::max(1.0, burst)), _tokens(_burst), _last(now) {}

bool TokenBucket::take(double now) {
    _refill(now);
    // A sender exactly at the rate must not lose a token to rounding.
    if (_tokens < 1.0 - 1e-9) return false;
    _tokens = std::max(0.0, _tokens - 1.0);
    return true;
}

void TokenBucket::_refill(double now) {
    // A clock that stands still or goes back (a new loop) adds nothing.
    if (!std::isfinite(now) || now <= _last) return;
    _tokens = std::min(_burst, _tokens + (now - _last) * _rate);
    _last = now;
}
