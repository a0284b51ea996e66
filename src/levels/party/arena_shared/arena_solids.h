#pragma once

#include <string>

#include <glm/glm.hpp>

class LevelBase;

// Solid bodies without a look of their own on the world layer: rails, barrels, rocks and walls
// whose drawing is left to the scenery (or to nothing on a room server).
class ArenaSolids {
public:
    ArenaSolids() = delete;

    // A box of `size` centred at `centre`, turned `yaw` about the vertical.
    static void box(LevelBase& level, glm::vec3 centre, glm::vec3 size, float yaw, std::string name);
    // An upright cylinder centred at `centre`.
    static void cylinder(LevelBase& level, glm::vec3 centre, float radius, float height, std::string name);
};
