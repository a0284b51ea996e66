/*
 * Turns the local player's input into racer controls at two rates: process() catches presses per
 * frame and update() spends them per physics step. The constructor makes the input map first
 * because the action lookups after it need the actions to exist.
 */
#include "round/brains/player_brain.h"

#include <algorithm>

#include "round/brains/input_setup.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

PlayerBrain::PlayerBrain(Input& input) : Node("PlayerBrain"), _input(input) {
    setup_input_map(_input);
    _left = _input.action("move_left");
    _right = _input.action("move_right");
    _fwd = _input.action("move_fwd");
    _back = _input.action("move_back");
    _jump = _input.action("jump");
    _dive = _input.action("dive");
    _push = _input.action("push");
    _crouch = _input.action("crouch");
}

void PlayerBrain::process(double delta) {
    // Counting down before the refill gives a fresh press its full 0.2 s.
    _jump_buf = std::max(0.0, _jump_buf - delta);
    _dive_buf = std::max(0.0, _dive_buf - delta);
    if (_input.is_just_pressed(_jump)) _jump_buf = BUFFER;
    if (_input.is_just_pressed(_dive)) _dive_buf = BUFFER;
}

void PlayerBrain::update(Racer& racer, double /*delta*/) {
    const glm::vec2 stick(_input.strength(_right) - _input.strength(_left), _input.strength(_fwd) - _input.strength(_back));
    racer.move_input = racer.main ? racer.main->cam_input(stick) : stick;
    // A jump pressed 0.15 s before landing has 0.05 s left and still fires. Emptying the buffer
    // keeps one press from jumping twice.
    if (_jump_buf > 0.0 && (racer.is_on_floor() || racer.coyote > 0.0f)) {
        racer.want_jump = true;
        _jump_buf = 0.0;
    }
    if (_dive_buf > 0.0) {
        racer.want_dive = true;
        _dive_buf = 0.0;
    }
    racer.want_push = _input.is_pressed_in_step(_push);
    racer.want_crouch = _input.is_pressed(_crouch);
}
