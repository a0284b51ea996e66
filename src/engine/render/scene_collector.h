#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/frustum.h"
#include "engine/render/render_quality.h"
#include "engine/render/render_scene.h"

class Node;

// Walks a scene tree once per frame and fills a RenderScene: picks the camera (the first current
// one, else the first), culls meshes by layers, visibility range and the view frustum, and sorts
// the lists. No GL here, so drawing order is testable without a display.
class SceneCollector {
public:
    void collect(Node& scene, float aspect, const RenderQuality& quality, RenderScene& out);

    // Opaque order: shading kind first (fewer program switches), then material, then mesh.
    static bool opaque_before(const MeshDraw& a, const MeshDraw& b);

private:
    struct Found {
        Node* node = nullptr;
        glm::mat4 world{1.0f};
    };
    void _walk(Node& node, const glm::mat4& parent_world, RenderScene& out);
    void _add_mesh(const Found& f, RenderScene& out);
    void _add_billboard(const Found& f, bool label, RenderScene& out);

    std::vector<Found> _cameras;
    std::vector<Found> _meshes;
    std::vector<Found> _particles;
    std::vector<Found> _labels;
    Frustum _frustum;
};
