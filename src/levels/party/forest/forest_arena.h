#pragma once

#include <cstddef>
#include <span>

#include <glm/glm.hpp>

class Hawk;
class Snake;

// What the glade tells its bot: the island's radius, the trees that hide from the hawk, the
// snakes and the hawk, all read only.
class ForestArena {
public:
    virtual ~ForestArena() = default;
    [[nodiscard]] virtual float island_r() const = 0;
    // The trunks' ground points.
    [[nodiscard]] virtual std::span<const glm::vec3> tree_spots() const = 0;
    [[nodiscard]] virtual size_t snake_count() const = 0;
    // Null when gone.
    [[nodiscard]] virtual const Snake* snake_at(size_t i) const = 0;
    [[nodiscard]] virtual const Hawk* hawk_view() const = 0;
};
