#pragma once

#include <cstdint>
#include <optional>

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
    // Bits to seed a generator "from the clock" with; every call gives new ones.
    virtual uint64_t seed_bits() const = 0;

protected:
    // The bits of a pinned seed base: the base and the call count mixed.
    uint64_t _pinned_bits(uint64_t base) const;

private:
    mutable uint64_t _seed_calls = 0;
};

class RealClock final : public Clock {
public:
    // A seed base pins the seeds (tests of the whole program); without one they come from the
    // monotonic and wall clocks, so every run differs.
    explicit RealClock(std::optional<uint64_t> seed_base = std::nullopt) : _seed_base(seed_base) {}
    double now() const override;
    void sleep_until(double t) override;
    uint64_t seed_bits() const override;

private:
    std::optional<uint64_t> _seed_base;
};

// Seeds from its base, so the same steps give the same seeds.
class VirtualClock final : public Clock {
public:
    explicit VirtualClock(uint64_t seed_base = 0) : _seed_base(seed_base) {}
    double now() const override { return _now; }
    void sleep_until(double t) override {
        if (t > _now) _now = t;
    }
    void advance(double seconds) { _now += seconds; }
    uint64_t seed_bits() const override { return _pinned_bits(_seed_base); }

private:
    double _now = 0.0;
    uint64_t _seed_base = 0;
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
