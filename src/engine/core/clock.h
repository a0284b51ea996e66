#pragma once

#include <cstdint>

// The loop's time source. The real clock reads the monotonic counter and sleeps; a virtual clock
// advances only when asked, so tests and headless runs go as fast as the CPU allows.
class Clock {
public:
    virtual ~Clock() = default;
    // Monotonic seconds since an arbitrary start.
    virtual double now() const = 0;
    // Waits until `t` (virtual clocks jump there at once).
    virtual void sleep_until(double t) = 0;
    uint64_t now_ms() const { return static_cast<uint64_t>(now() * 1000.0); }
};

class RealClock final : public Clock {
public:
    double now() const override;
    void sleep_until(double t) override;
};

class VirtualClock final : public Clock {
public:
    double now() const override { return _now; }
    void sleep_until(double t) override {
        if (t > _now) _now = t;
    }
    void advance(double seconds) { _now += seconds; }

private:
    double _now = 0.0;
};

struct UtcDate {
    int year = 1970;
    int month = 1;
    int day = 1;
};

// Today's date in UTC from the wall clock.
UtcDate utc_today();
// Seconds since the Unix epoch from the wall clock.
int64_t unix_time();
