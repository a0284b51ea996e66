#pragma once

#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "engine/render/mesh.h"

class MeshInstance;

// Opaque meshes that stand still, merged per kind of material (alike but for the colour, which goes
// into the vertices) and cell of space into one world-space mesh each, so a built level draws in a
// few calls. A mesh joins once it has not moved, changed mesh,
// material, layers or shadow casting, nor been hidden, for STILL_FRAMES frames in a row; a member
// that changes later breaks its batch (the rest merge again) and is drawn on its own from then on.
// Per cell, so batches are still culled by the view and the shadow splits.
class StaticBatches {
public:
    static constexpr int STILL_FRAMES = 30;
    static constexpr float CELL = 24.0f;  // edge of a batch's cell, m
    static constexpr int MIN_MEMBERS = 2;

    // A mesh of this frame with its world matrix.
    struct Item {
        const MeshInstance* instance = nullptr;
        glm::mat4 world{1.0f};
    };
    // A member material's colour when merged.
    struct Tint {
        const Material* material = nullptr;
        glm::vec4 albedo{1.0f};
        bool vertex_color = true;
    };
    struct Batch {
        MeshPtr mesh;  // null: a free slot
        MaterialPtr material;  // the members' kind, white
        std::vector<Tint> tints;
        Aabb bounds;
        bool casts_shadow = true;
        int members = 0;
        uint32_t generation = 0;
        int seen = 0;  // members met this frame
        bool broken = false;
    };

    StaticBatches();
    StaticBatches(const StaticBatches&) = delete;
    StaticBatches& operator=(const StaticBatches&) = delete;

    // One frame's meshes: those a live batch draws are left out, the indices of the others (into
    // `items`) go to `loose`. With `surface_detail`, materials with a triplanar texture stay loose:
    // that texture follows the mesh's own space, which merging loses.
    void update(std::span<const Item> items, bool surface_detail, std::vector<uint32_t>& loose);
    // Live batches have a mesh.
    const std::vector<Batch>& batches() const { return _batches; }
    size_t live_count() const;
    void clear();

    // The items' meshes in world space as one mesh: positions and normals transformed, each
    // material's colour multiplied into the vertex colours, texture coordinates kept.
    [[nodiscard]] static Mesh merged(std::span<const Item> items);

private:
    struct Pending {
        int kind;  // index into _kinds
        bool casts;
        glm::ivec3 cell;
        uint32_t index;
    };
    bool _mark(const Item& item);
    int _kind_of(const Material* m);
    static bool _tints_hold(const Batch& b);
    bool _eligible(const MeshInstance& inst, bool surface_detail) const;
    void _check_batches(bool surface_detail);
    void _build(std::span<const Item> items, std::span<const Pending> group);
    void _kill(Batch& b);

    uint64_t _id;
    uint64_t _frame = 0;
    std::vector<Batch> _batches;
    std::vector<int> _free;
    std::vector<Pending> _pending;
    std::vector<const Material*> _kinds;  // this frame's distinct kinds among the pending
    std::unordered_map<const Material*, int> _kind_index;
    std::vector<Item> _members;
};
