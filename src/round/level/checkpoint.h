#pragma once

#include <glm/glm.hpp>

// A respawn line of a race: a racer past `trigger_z` (z below it) and on the floor takes it, and
// respawns at `spawn` after a fall.
struct Checkpoint {
    float trigger_z = 0.0f;
    glm::vec3 spawn{0.0f};
};

// A point of the bots' line through a course. `w` is the half width of the usable lane; `turn`
// marks a place where bots may hesitate.
struct Waypoint {
    glm::vec3 pos{0.0f};
    float w = 0.0f;
    bool turn = false;
};
