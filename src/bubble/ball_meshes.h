#pragma once

#include <map>
#include <utility>

#include "bubble/bubble_tuning.h"
#include "engine/render/mesh.h"

// The ball meshes by kind and colour index, each built once for the whole run and shared by every
// ball and every visit of the bubble screen. The program owns it and hands it to each screen.
class BallMeshes {
public:
    MeshPtr mesh(BallKind kind, int col);
    // The shared unit sphere of the aim guide's dots.
    MeshPtr unit_sphere();
    // How many meshes were built so far.
    int built() const { return _built; }

private:
    static MeshPtr _build(BallKind kind, int col);

    std::map<std::pair<int, int>, MeshPtr> _meshes;
    int _built = 0;
    MeshPtr _sphere;
};
