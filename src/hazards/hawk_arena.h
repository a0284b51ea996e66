#pragma once

#include <glm/glm.hpp>

// What the hawk asks of the level it hunts over: the island's radius, the round's progress and
// the trees' cover. The forest arena offers it.
class HawkArena {
public:
    virtual ~HawkArena() = default;
    // The island's radius, m (the forest's `R`).
    [[nodiscard]] virtual float island_r() const = 0;
    // The round's progress, 0 to 1.
    [[nodiscard]] virtual double k() const = 0;
    // True where a tree's crown hides a racer from the hawk.
    [[nodiscard]] virtual bool under_canopy(glm::vec3 pos) const = 0;
};
