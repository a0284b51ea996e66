#pragma once

// Faults added to a link in tests: sequenced messages are dropped with `drop` and delayed by
// `delay` plus up to `jitter`; reliable ones are delayed by `delay` alone, never lost or reordered.
struct LinkFaults {
    double drop = 0.0;
    double delay = 0.0;
    double jitter = 0.0;
};
