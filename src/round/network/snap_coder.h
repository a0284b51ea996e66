#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <optional>
#include <vector>

#include "engine/core/value.h"
#include "round/network/snapshot.h"

// A snapshot as it travels: each racer's numbers at the precision a client draws them, coded
// against a base snapshot that the client acknowledged (or whole, without one). Only racers and
// fields that changed since the base are written; positions against where the base's velocity
// would have carried them. The level's numbers go exactly, only those that changed; the level's
// array whole when it changed, not at all otherwise.
//
// The wire form is an array: number, base number (-1: whole), round, clock, state, first finish
// (null: as the base), the bits (racers, then the level's numbers) and the level's array (null:
// as the base).
class SnapCoder {
public:
    // Quantisation steps: positions in metres, velocities in metres a second, angles in radians.
    static constexpr double POS_STEP = 1.0 / 1024.0;
    static constexpr double VEL_STEP = 1.0 / 256.0;
    static constexpr double ANGLE_STEP = 1.0 / 4096.0;
    static constexpr double HEIGHT_STEP = 1.0 / 1024.0;
    static constexpr double PREDICT_MAX = 1.0;  // seconds a base's velocity is carried forward

    using Fields = std::array<int64_t, SnapRacer::FIELDS>;

    // A snapshot in whole steps, and what it stands for.
    struct Coded {
        int64_t seq = -1;
        std::vector<Fields> racers;
        Snapshot snap;  // racers at their quantised values
    };

    // The snapshot at wire precision under number `seq` (taken by value: a fresh one moves in).
    [[nodiscard]] static Coded quantise(Snapshot s, int64_t seq);
    [[nodiscard]] static Value encode(const Coded& s, const Coded* base);
    // The number of the snapshot a wire form is coded against (-1: whole); nothing when it is no
    // wire form.
    [[nodiscard]] static std::optional<int64_t> base_of(const Value& wire);
    // Checked as a snapshot is: any fault, or a base that is not the one it names, refuses it.
    [[nodiscard]] static std::optional<Coded> decode(const Value& wire, const Coded* base);
};

// The newest coded snapshots by number, a few dozen: what a host may code against and what a
// client may decode against.
class SnapBook {
public:
    static constexpr size_t KEEP = 32;

    void put(SnapCoder::Coded s);
    // The one with this number, if it is still kept.
    [[nodiscard]] const SnapCoder::Coded* find(int64_t seq) const;
    // A wire form decoded against the base it names, which `held` must keep; with no book only a
    // whole one decodes.
    [[nodiscard]] static std::optional<SnapCoder::Coded> decode(const SnapBook* held, const Value& wire);
    [[nodiscard]] int64_t newest() const { return _book.empty() ? -1 : _book.back().seq; }

private:
    std::deque<SnapCoder::Coded> _book;
};
