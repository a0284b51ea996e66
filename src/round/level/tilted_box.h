#pragma once

#include <string>

#include <glm/glm.hpp>

class LevelBase;
class Node3D;

// A building step of the level base: a solid box of `size` centred at `centre` and turned by the
// Euler angles `rot`, named `name` and its mesh `name`_mesh; a mesh alone where there is no physics.
Node3D* tilted_box(LevelBase& level, glm::vec3 centre, glm::vec3 size, glm::vec3 rot, glm::vec4 c,
                   std::string name = "box");
