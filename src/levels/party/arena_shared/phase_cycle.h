#pragma once

// The call cycle of the arenas that call a colour: a wait, the call counting down, the drop of
// every other tile, and their way back, over and over. The level derives from this beside its
// level base and says what each change does; the cycle keeps the phase and its timer.
class PhaseCycle {
public:
    enum class Phase { WAIT, CALL, DROP };

    // Seconds; a call lasts from `call_from` at the start of the round to `call_to` at its end.
    struct Timing {
        double first_call = 0.0;
        double wait = 0.0;
        double call_from = 0.0;
        double call_to = 0.0;
        double back_after = 0.0;
    };

    explicit PhaseCycle(Timing timing) : _phase_t(timing.first_call), _timing(timing) {}
    virtual ~PhaseCycle() = default;

    Phase phase = Phase::WAIT;
    double _phase_t;  // left of the current phase

    // Counts the phase down by `delta`; when it runs out, the next phase begins at ramp `k`.
    void phase_step(double delta, double k);
    // A client takes the host's timer and whether it is calling; past a call it is dropping.
    void phase_mirror(double left, bool calling);
    // Whole seconds left of the call, for the status line.
    [[nodiscard]] int call_seconds() const;
    [[nodiscard]] const Timing& timing() const { return _timing; }

protected:
    // The wait ran out: call (and announce) a colour.
    virtual void on_call() = 0;
    // The call ran out: drop the tiles not called; `k` is the round's ramp.
    virtual void on_drop(double k) = 0;
    // The drop is over: the tiles are back.
    virtual void on_back() = 0;

private:
    Timing _timing;
};
