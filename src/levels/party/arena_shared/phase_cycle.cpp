/*
 * Runs a three-phase timer in which each expiry calls the derived level's hook, then sets the next
 * phase and its length.
 */
#include "levels/party/arena_shared/phase_cycle.h"

#include <algorithm>
#include <cmath>

void PhaseCycle::phase_step(double delta, double k) {
    _phase_t -= delta;
    if (_phase_t > 0.0) return;
    switch (phase) {
        case Phase::WAIT:
            // The hook runs before phase changes, so it still sees WAIT here.
            on_call();
            phase = Phase::CALL;
            _phase_t = _timing.call_from + (_timing.call_to - _timing.call_from) * k;
            break;
        case Phase::CALL:
            on_drop(k);
            phase = Phase::DROP;
            _phase_t = _timing.back_after;
            break;
        case Phase::DROP:
            on_back();
            phase = Phase::WAIT;
            _phase_t = _timing.wait;
            break;
    }
}

void PhaseCycle::phase_mirror(double left, bool calling) {
    _phase_t = left;
    phase = calling ? Phase::CALL : Phase::DROP;
}

// Rounds up, so 2.1 s left shows 3 and 0 appears only at the end.
int PhaseCycle::call_seconds() const { return static_cast<int>(std::ceil(std::max(0.0, _phase_t))); }
