#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_instance.h"

// Checks shared by the builder's tests.
namespace mesh_checks {

// Triangles whose corners do not turn clockwise seen from the side their vertex normals face:
// the cross product of the edges must point against the normals.
inline int counter_clockwise(const Mesh& m) {
    int bad = 0;
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const Vertex& a = v[idx[i]];
        const Vertex& b = v[idx[i + 1]];
        const Vertex& c = v[idx[i + 2]];
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        if (glm::dot(n, a.normal + b.normal + c.normal) >= 0.0f) ++bad;
    }
    return bad;
}

// Triangles that face toward `centre` instead of away from it (the same clockwise rule, judged
// from the primitive's centre, for a lone convex primitive).
inline int facing_centre(const Mesh& m, glm::vec3 centre) {
    int bad = 0;
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    for (size_t i = 0; i + 2 < idx.size(); i += 3) {
        const glm::vec3 a = v[idx[i]].position, b = v[idx[i + 1]].position, c = v[idx[i + 2]].position;
        const glm::vec3 n = glm::cross(b - a, c - a);
        if (glm::dot(n, (a + b + c) / 3.0f - centre) >= 0.0f) ++bad;
    }
    return bad;
}

inline std::vector<MeshInstance*> instances(const Node& parent) {
    std::vector<MeshInstance*> out;
    for (const auto& child : parent.children()) {
        if (auto* mi = dynamic_cast<MeshInstance*>(child.get())) out.push_back(mi);
    }
    return out;
}

}  // namespace mesh_checks
