#pragma once

#include <cstdint>

#include "engine/core/node3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"

// One drawn instance of a shared mesh with its material and transform.
class MeshInstance : public Node3D {
public:
    explicit MeshInstance(std::string name = {}) : Node3D(std::move(name)) {}
    MeshInstance(MeshPtr mesh, MaterialPtr material, std::string name = {})
        : Node3D(std::move(name)), _mesh(std::move(mesh)), _material(std::move(material)) {}

    const MeshPtr& mesh() const { return _mesh; }
    void set_mesh(MeshPtr mesh) { _mesh = std::move(mesh); }
    const MaterialPtr& material() const { return _material; }
    void set_material(MaterialPtr material) {
        _material = std::move(material);
        _own_material = false;  // a later own copy is made from the new one
    }
    // A copy of the material for this instance alone, made on first call; later changes to its
    // colour or alpha touch nothing shared.
    Material& own_material();

    // Bit set of render layers; 0 = not drawn.
    uint32_t layers() const { return _layers; }
    void set_layers(uint32_t layers) { _layers = layers; }
    bool casts_shadow() const { return _casts_shadow; }
    void set_casts_shadow(bool on) { _casts_shadow = on; }
    // Hidden beyond this camera distance (0 = never), for small detail at low quality.
    float visibility_range() const { return _visibility_range; }
    void set_visibility_range(float metres) { _visibility_range = metres; }

    // The mesh's box in world space (empty without a mesh).
    Aabb world_bounds() const;

    // What the static batches last saw of this instance; theirs alone (see StaticBatches).
    struct BatchMark {
        uint64_t owner = 0;  // the batches that wrote it
        uint64_t frame = 0;  // the frame it was last seen in
        uint64_t stamp = 0;
        const void* mesh = nullptr;
        const void* material = nullptr;
        uint32_t layers = 0;
        float visibility_range = 0.0f;
        bool casts_shadow = true;
        bool restless = false;  // broke a batch once: drawn on its own from then on
        int still = 0;          // frames in a row without a change
        int batch = -1;
        uint32_t generation = 0;
    };
    BatchMark& batch_mark() const { return _batch_mark; }

private:
    MeshPtr _mesh;
    MaterialPtr _material;
    bool _own_material = false;
    uint32_t _layers = 1;
    bool _casts_shadow = true;
    float _visibility_range = 0.0f;
    mutable BatchMark _batch_mark;
};
