#pragma once

#include <optional>

class Racer;

// Offered by levels with teams: who is a team mate and how keen a bot is to push another racer.
class TeamRules {
public:
    virtual ~TeamRules() = default;
    [[nodiscard]] virtual bool is_teammate(const Racer& a, const Racer& b) const = 0;
    // A chance per check; empty keeps the mode's default.
    [[nodiscard]] virtual std::optional<double> push_urge(const Racer& a, const Racer& b) const = 0;
};
