/*
 * Builds each unit mesh on its first request and hands out the same shared one afterwards.
 */
#include "kit/unit_meshes.h"

#include <algorithm>
#include <array>
#include <memory>

#include "engine/render/primitive_meshes.h"

namespace {

constexpr int MIN_SEGS = 3;
constexpr int MAX_SEGS = 64;

}  // namespace

MeshPtr UnitMeshes::cube() {
    static const MeshPtr mesh = std::make_shared<const Mesh>(PrimitiveMeshes::cube());
    return mesh;
}

MeshPtr UnitMeshes::cylinder(int segs) {
    static std::array<MeshPtr, MAX_SEGS + 1> cache;
    // Clamping first keeps the cache index in range: a request for 100 sides shares the 64-sided
    // mesh.
    const int n = std::clamp(segs, MIN_SEGS, MAX_SEGS);
    if (!cache[n]) cache[n] = std::make_shared<const Mesh>(PrimitiveMeshes::cylinder(0.5f, 0.5f, 1.0f, n));
    return cache[n];
}
