// The door row of the basic race.
#include "engine/render/material.h"
#include "hazards/door_wall.h"
#include "hazards/hazard_env.h"
#include "levels/courses/level.h"

void Level::_door_wall(float z, int real_doors) {
    auto* wall = make_child<DoorWall>(HazardEnv::from(context()));
    wall->set_position({0.0f, 0.0f, z});
    wall->setup(real_doors);
    door_walls.emplace_back(wall);
    // Whatever still wears the default wall colour takes the course's pad blue.
    auto recolour = [](Material* m) {
        if (m && m->albedo == C_WALL) m->albedo = C_PAD;
    };
    recolour(wall->frame_mat());
    for (const DoorWall::Door& d : wall->doors) recolour(d.mat());
}
