#pragma once

#include <optional>

#include <glm/glm.hpp>

// What the lucky colours tell their bot: the colour called, and a place to stand for it.
class ColorsArena {
public:
    virtual ~ColorsArena() = default;
    // The called colour, or -1 between calls.
    [[nodiscard]] virtual int called() const = 0;
    // A place to stand for the called colour, or none.
    [[nodiscard]] virtual std::optional<glm::vec3> safe_tile_near(glm::vec3 pos) const = 0;
};
