#include "frontend/character/shot_sequence.h"

void ShotSequence::advance(double delta) {
    _left -= delta;
    while (_next < _steps.size()) {
        Step& s = _steps[_next];
        if (!s.started) {
            // A wait counts from the frame after the step before it.
            s.started = true;
            _left = s.wait;
        }
        // Frame times summed in floating point may miss an even wait by a hair.
        if (_left > 1e-9) return;
        ++_next;
        if (s.run) s.run();
        _left = 0.0;
    }
}
