/*
 * Turns elapsed clock time into fixed physics steps, then does one variable-length frame update,
 * draw and end-of-frame pass. Time short of a whole step stays in the accumulator for the next
 * frame. Quitting and the until test are looked at only between frames, so a frame once begun runs
 * to its end.
 */
#include "engine/core/main_loop.h"

#include <algorithm>
#include <chrono>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"

// A rate of zero or less counts as 1 Hz, which keeps the division valid.
MainLoop::MainLoop(SceneTree& tree, Clock& clock, int physics_hz)
    : _tree(tree), _clock(&clock), _step(1.0 / std::max(1, physics_hz)) {}

namespace {

// Work is timed on the machine's own clock, whatever clock paces the loop.
double ms_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

}  // namespace

int MainLoop::iterate() {
    const double now = _clock->now();
    // _last is negative before the first frame, which then counts as exactly one step.
    double delta = _last < 0.0 ? _step : now - _last;
    _last = now;
    // After a long stall at 60 Hz, 0.25 s is 15 steps' worth: with the default limit 8 are run and
    // the other 7 dropped. A clock that went back gives 0.
    delta = std::clamp(delta, 0.0, 0.25);

    if (_hooks.poll_events) _hooks.poll_events();
    _accumulator += delta;
    int steps = 0;
    const auto physics_start = std::chrono::steady_clock::now();
    // A small epsilon keeps float round-off from dropping a step on an exact multiple.
    while (_accumulator + 1e-9 >= _step && steps < _max_steps) {
        if (_hooks.before_physics) _hooks.before_physics();
        _tree.physics_step(_step);
        if (_hooks.after_physics) _hooks.after_physics();
        _accumulator -= _step;
        ++steps;
    }
    if (steps == _max_steps && _accumulator >= _step) _accumulator = 0.0;  // drop the backlog
    _physics_ms = ms_since(physics_start);

    const auto frame_start = std::chrono::steady_clock::now();
    _tree.frame_update(delta);
    if (_hooks.draw) _hooks.draw(delta);
    _tree.end_frame();
    _frame_ms = ms_since(frame_start);

    // The deadline counts from the frame's start, so work is included: at 50 fps, 5 ms of work
    // leaves 15 ms to wait.
    if (_max_fps > 0) _wait_until(now + 1.0 / _max_fps);
    return steps;
}

void MainLoop::_wait_until(double deadline) {
    const double left = deadline - _clock->now();
    if (left <= 0.0) return;
    if (_hooks.wait && _hooks.wait(left)) return;
    _clock->sleep_until(deadline);
}

void MainLoop::run(const std::function<bool()>& until) {
    while (!_tree.is_quitting()) {
        if (until && until()) break;
        iterate();
    }
}
