#pragma once

#include <functional>

class Clock;
class SceneTree;

// One thread: a fixed physics step at `physics_hz` from an accumulator (at most `max_steps`
// catch-up steps a frame, the rest of the backlog dropped), then the frame update, the drawing
// hook and the end-of-frame work. An optional frame-rate cap waits for the next frame: the `wait`
// hook first (a room server sends what its frame queued), then asleep on the clock unless it waited.
class MainLoop {
public:
    struct Hooks {
        std::function<void()> poll_events;        // before the steps: window, input, network
        std::function<void()> before_physics;     // before each fixed step (input latches)
        std::function<void()> after_physics;      // after each fixed step (deferred collision switches)
        std::function<void(double)> draw;         // after the frame update, with the frame delta
        // Before the sleep to the next frame, with the seconds left; true when it waited them out.
        std::function<bool(double)> wait;
    };

    MainLoop(SceneTree& tree, Clock& clock, int physics_hz = 60);

    void set_hooks(Hooks hooks) { _hooks = std::move(hooks); }
    // Before the first frame: a virtual clock runs unattended play as fast as the CPU allows.
    void set_clock(Clock& clock) {
        _clock = &clock;
        _last = -1.0;
    }
    void set_max_fps(int fps) { _max_fps = fps; }
    int max_fps() const { return _max_fps; }
    void set_max_steps(int steps) { _max_steps = steps; }
    double physics_delta() const { return _step; }
    // CPU milliseconds of the last frame: its physics steps, and the rest of the frame's work.
    double physics_ms() const { return _physics_ms; }
    double frame_ms() const { return _frame_ms; }

    // One frame; returns the number of physics steps it ran.
    int iterate();
    // Frames until the tree quits or `until` says stop.
    void run(const std::function<bool()>& until = {});

private:
    // Until `deadline` on the clock: the wait hook with the time left, or a sleep.
    void _wait_until(double deadline);

    SceneTree& _tree;
    Clock* _clock;
    Hooks _hooks;
    double _step;
    double _accumulator = 0.0;
    double _last = -1.0;
    int _max_fps = 0;
    int _max_steps = 8;
    double _physics_ms = 0.0;
    double _frame_ms = 0.0;
};
