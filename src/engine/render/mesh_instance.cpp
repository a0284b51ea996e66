/*
 * Gives an instance its own material on first request, a default one if it had none, and computes
 * world bounds.
 */
#include "engine/render/mesh_instance.h"

Material& MeshInstance::own_material() {
    if (!_own_material || !_material) {
        _material = _material ? _material->unique_copy() : std::make_shared<Material>();
        _own_material = true;
    }
    return *_material;
}

Aabb MeshInstance::world_bounds() const {
    if (!_mesh) return {};
    return _mesh->bounds().transformed(global_transform());
}
