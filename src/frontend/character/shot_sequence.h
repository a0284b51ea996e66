#pragma once

#include <functional>
#include <utility>
#include <vector>

// A picture switch's script: steps that run one after another, each after its wait, advanced by
// the frame time of the screen that owns it (so nothing outlives the screen).
class ShotSequence {
public:
    void wait(double seconds) { _steps.push_back({seconds, {}}); }
    void then(std::function<void()> step) { _steps.push_back({0.0, std::move(step)}); }

    [[nodiscard]] bool running() const { return _next < _steps.size(); }
    void advance(double delta);

private:
    struct Step {
        double wait;
        std::function<void()> run;
        bool started = false;
    };
    std::vector<Step> _steps;
    size_t _next = 0;
    double _left = 0.0;
};
