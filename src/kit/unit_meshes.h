#pragma once

#include "engine/render/mesh.h"

// The unit cube and the unit cylinders (radius 0.5, height 1) that level boxes and discs scale,
// shared by every level of the process.
class UnitMeshes {
public:
    static MeshPtr cube();
    // `segs` sides, 3 to 64.
    static MeshPtr cylinder(int segs);
};
