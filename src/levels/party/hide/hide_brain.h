#pragma once

#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "round/brains/brain.h"

class HideArena;
class Main;
class Racer;

// The hide-and-seek bot, in either role as the level says at every update. A hider takes a bush
// far from the den that no other bot took, walks there during the count and keeps still in it,
// runs when the seeker sees it close by, and with a helpful streak presses the rescue button. The
// seeker chases what it sees, follows the trail, dives from close range, guards the button and
// otherwise searches the bushes nearest first, not going back to one for a while.
class HideBrain final : public Brain {
public:
    static constexpr std::string_view KIND = "hide";
    static constexpr double HELPFUL = 0.45;
    static constexpr double FLEE_CD = 1.5;
    static constexpr float JUMP_NEAR = 2.5f;
    static constexpr double JUMP_CD = 1.0;
    static constexpr float DIVE_NEAR = 2.5f;
    static constexpr double DIVE_CD = 1.5;
    static constexpr float GUARD_R = 6.0f;
    static constexpr double REVISIT = 18.0;
    static constexpr double NEVER = -100.0;
    static constexpr float ARRIVED = 0.3f;
    static constexpr float ROCK_MARGIN = 1.5f;

    HideBrain(Main& p_main, const HideArena& p_arena, double p_skill);

    Main& main;
    const HideArena& arena;
    double skill = 0.8;
    double altruism = 0.0;
    int _bush = -1;  // index in the level's bushes
    double _flee_t = 0.0;
    std::vector<double> _visited;  // clock seconds of the last visit, per bush
    glm::vec3 _last_seen{0.0f};
    double _seen_t = 0.0;
    double _jump_cd = 0.0;  // not held at zero

    void update(Racer& r, double delta) override;
    void reset_waypoint(Racer& /*r*/) override { _bush = -1; }
    [[nodiscard]] std::string_view kind() const override { return KIND; }

    // The hide-and-seek bot driving `r`, or null.
    [[nodiscard]] static HideBrain* of(const Racer& r);

    // Steers toward `p` round the rocks; true once within 0.3 m (the stick then at rest).
    bool walk_to(Racer& r, glm::vec3 p) const;
    [[nodiscard]] int choose_bush(const Racer& r) const;
    [[nodiscard]] int flight_bush(const Racer& r, const Racer& dino) const;

private:
    void _hider(Racer& r, const Racer& dino, double delta);
    void _seeker(Racer& r, double delta);
    void _search(Racer& r);
    [[nodiscard]] double _uniform(double a, double b) const;
    [[nodiscard]] double _now() const;
};
