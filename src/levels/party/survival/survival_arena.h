#pragma once

class Sweeper;

// What the island tells its bot: how far out it is safe and where the two bars are.
class SurvivalArena {
public:
    virtual ~SurvivalArena() = default;
    [[nodiscard]] virtual float safe_radius() const = 0;
    [[nodiscard]] virtual bool high_bar_on() const = 0;
    // Null when gone.
    [[nodiscard]] virtual const Sweeper* low_sweeper() const = 0;
    [[nodiscard]] virtual const Sweeper* high_sweeper() const = 0;
};
