#pragma once

#include "engine/core/node.h"
#include "engine/input/input.h"
#include "round/brains/brain.h"

// The local player's brain: stick, push and crouch come from the action map each physics step;
// jump and dive presses wait a little in buffers, so a press just before landing still counts.
class PlayerBrain final : public Node, public Brain {
public:
    static constexpr double BUFFER = 0.2;

    // Makes the input map when it is missing.
    explicit PlayerBrain(Input& input);

    // Every rendered frame: the buffers count down and fresh presses refill them.
    void process(double delta) override;
    // Every physics step of the racer.
    void update(Racer& racer, double delta) override;

    [[nodiscard]] double jump_buffer() const { return _jump_buf; }
    [[nodiscard]] double dive_buffer() const { return _dive_buf; }

private:
    Input& _input;
    Input::ActionId _left;
    Input::ActionId _right;
    Input::ActionId _fwd;
    Input::ActionId _back;
    Input::ActionId _jump;
    Input::ActionId _dive;
    Input::ActionId _push;
    Input::ActionId _crouch;
    double _jump_buf = 0.0;
    double _dive_buf = 0.0;
};
