#pragma once

#include "round/network/snapshot.h"

class Main;
class Racer;

// The host's snapshot of the round as it stands: read from the racers and the level.
class HostSnaps {
public:
    [[nodiscard]] static Snapshot make(const Main& main, int64_t round_no);
    [[nodiscard]] static SnapRacer racer(const Main& main, const Racer& r);
    // Stunned, out, finished, visible, on the floor, and lives + 1 (0..7) in bits 5 to 7.
    [[nodiscard]] static int flags(const Racer& r);
};
