#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "round/brains/brain.h"
#include "round/racer/racer.h"

namespace door_test {

// Pushes a fixed stick and remembers every fake door it is told of.
class DoorBrain final : public Brain, public DoorAware {
public:
    struct Call {
        Node* row;
        int i;
    };
    explicit DoorBrain(glm::vec2 p_stick = glm::vec2(0.0f)) : stick(p_stick) {}
    void update(Racer& racer, double /*delta*/) override { racer.move_input = stick; }
    DoorAware* door_aware() override { return this; }
    void on_fake_door(Node& row, int i) override { calls.push_back({&row, i}); }

    glm::vec2 stick;
    std::vector<Call> calls;
};

// A brain that offers nothing beyond the basics.
class PlainBrain final : public Brain {
public:
    void update(Racer& racer, double /*delta*/) override { racer.move_input = glm::vec2(0.0f); }
};

}  // namespace door_test
