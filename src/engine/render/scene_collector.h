#pragma once

#include <cstdint>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/frustum.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_scene.h"
#include "engine/render/static_batches.h"

class Node;

// Walks a scene tree once per frame and fills a RenderScene: picks the camera (the first current
// one, else the first), culls meshes by layers, visibility range and the view frustum, and sorts
// the lists. No GL here, so drawing order is testable without a display.
class SceneCollector {
public:
    void collect(Node& scene, float aspect, const RenderQuality& quality, RenderScene& out);

    // Opaque order: shading kind first (fewer program switches), then near to far (a software
    // rasteriser skips shading what the depth test already hides), then material and mesh.
    static bool opaque_before(const MeshDraw& a, const MeshDraw& b);
    const StaticBatches& batches() const { return _batches; }

private:
    struct Found {
        Node* node = nullptr;
        glm::mat4 world{1.0f};
    };
    // An opaque draw's sort fields, small to move; opaque_before compares these too.
    struct OpaqueKey {
        int shading;
        float depth;
        const Material* material;
        uint64_t mesh;
        uint32_t index;

        static OpaqueKey of(const MeshDraw& d, uint32_t index);
        static bool before(const OpaqueKey& a, const OpaqueKey& b);
    };
    void _sort_opaque(RenderScene& out);
    // What a node is to the drawing, worked out once per class with dynamic_cast.
    enum class Role : uint8_t { NONE, MESH, CAMERA, SUN, PARTICLES, LABEL, ENVIRONMENT };
    Role _role_of(Node& node);
    void _walk(Node& node, RenderScene& out);
    void _add_mesh(const Found& f, RenderScene& out);
    void _add_batch(const StaticBatches::Batch& b, RenderScene& out);
    void _add_billboard(const Found& f, bool label, RenderScene& out);

    std::vector<Found> _cameras;
    std::vector<Found> _meshes;
    std::vector<Found> _particles;
    std::vector<Found> _labels;
    // By the address of the class's type_info: a class met under two addresses is simply
    // worked out twice.
    std::unordered_map<const std::type_info*, Role> _roles;
    std::vector<OpaqueKey> _keys;
    std::vector<MeshDraw> _sorted;
    Frustum _frustum;
    StaticBatches _batches;
    std::vector<StaticBatches::Item> _items;
    std::vector<uint32_t> _loose;
};
