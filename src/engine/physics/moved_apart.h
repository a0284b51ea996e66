#pragma once

// Private to src/engine/physics.

#include <memory>
#include <vector>

#include "engine/physics/physics_local.h"

class Node3D;

// Whether placing the shapes of an area whose node (or an ancestor) moved since they were last
// placed would surely give boxes apart from every candidate box, and rebuild no shape at another
// size: then the area, empty and found apart last time, stays so without being placed. Worked
// out from the positions and scales of the moved nodes up to the first whose world matrix is
// current, never from their turns (which cost sines and cosines): the shapes lie within a ball
// around the highest moved node's position whatever the turns. False whenever that is not sure:
// a moved node scaled unevenly, a current matrix that is not a turn times one scale, too long a
// chain, or anything not finite.
bool moved_apart(const Node3D& owner, const std::vector<std::unique_ptr<ShapeSlot>>& slots,
                 const PhysicsWorld::Local::Candidates& among);
