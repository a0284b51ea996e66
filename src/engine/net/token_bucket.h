#pragma once

// A rate limit on the loop's clock: `rate` tokens a second up to `burst`, one per message.
// It starts full, so a peer may send a burst at once.
class TokenBucket {
public:
    TokenBucket(double rate, double burst, double now);

    // Takes one token; false when none is left (the caller drops the sender).
    [[nodiscard]] bool take(double now);
    [[nodiscard]] double tokens() const { return _tokens; }

private:
    void _refill(double now);

    double _rate;
    double _burst;
    double _tokens;
    double _last;
};
