/*
 * Bakes coloured shapes into one flat list of triangles. Solids come from PrimitiveMeshes, are
 * placed by a matrix and copied in by _append, while triangle writes its corners directly; mesh
 * then packs the list. Position, turn and colour end up in the vertices, so a shape cannot be
 * moved on its own afterwards.
 */
#include "bubble/shape_builder.h"

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/node3d.h"
#include "engine/render/primitive_meshes.h"

namespace {

glm::mat4 place(glm::vec3 at, glm::vec3 rot, glm::vec3 scale) { return Node3D::compose(at, rot, scale); }

}  // namespace

void ShapeBuilder::_append(const Mesh& m, const glm::mat4& transform, glm::vec4 col) {
    // The inverse transpose keeps normals perpendicular to a stretched surface: with scale (1, 2,
    // 1) the normal (1, 1, 0) becomes (1, 0.5, 0) before it is normalized. No scale axis may be 0,
    // or there is no inverse.
    const glm::mat3 normals = glm::transpose(glm::inverse(glm::mat3(transform)));
    const auto& vs = m.vertices();
    for (const uint32_t i : m.indices()) {
        Vertex v = vs[i];
        v.position = glm::vec3(transform * glm::vec4(v.position, 1.0f));
        const glm::vec3 n = normals * v.normal;
        v.normal = glm::length(n) > 0.0f ? glm::normalize(n) : glm::vec3(0.0f, 1.0f, 0.0f);
        v.color = col;
        _tris.push_back(v);
    }
}

void ShapeBuilder::box(glm::vec3 centre, glm::vec3 size, glm::vec4 col, glm::vec3 rot) {
    _append(PrimitiveMeshes::cube(size), place(centre, rot, glm::vec3(1.0f)), col);
}

void ShapeBuilder::cyl(glm::vec3 base, float r_bot, float r_top, float h, glm::vec4 col, int segs, glm::vec3 rot) {
    // The primitive is centred; lift it so that it stands on its base point.
    const glm::mat4 m = place(base, rot, glm::vec3(1.0f)) * glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, h * 0.5f, 0.0f));
    // The lift is applied before the turn, so `rot` pivots about `base`: with h = 2 the centre
    // moves to local y = 1 and the bottom stays at 0. The primitive takes the top radius first.
    _append(PrimitiveMeshes::cylinder(r_top, r_bot, h, segs), m, col);
}

void ShapeBuilder::sphere(glm::vec3 centre, float r, glm::vec4 col, int segs, int rings, glm::vec3 scale, glm::vec3 rot) {
    _append(PrimitiveMeshes::sphere(r, segs, rings), place(centre, rot, scale), col);
}

void ShapeBuilder::cone(glm::vec3 base, float r, float h, glm::vec4 col, int segs, glm::vec3 rot) {
    const glm::mat4 m = place(base, rot, glm::vec3(1.0f)) * glm::translate(glm::mat4(1.0f), glm::vec3(0.0f, h * 0.5f, 0.0f));
    _append(PrimitiveMeshes::cone(r, h, segs), m, col);
}

void ShapeBuilder::triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 col) {
    // The corners must not lie on one line, or the cross product is zero and has no direction.
    const glm::vec3 n = glm::normalize(glm::cross(b - a, c - a));
    for (const glm::vec3 side : {n, -n}) {
        Vertex va, vb, vc;
        va.position = a;
        // Swapping the two corners makes them run clockwise seen from the side the normal points
        // to, on both faces.
        vb.position = side == n ? c : b;
        vc.position = side == n ? b : c;
        va.normal = vb.normal = vc.normal = side;
        va.color = vb.color = vc.color = col;
        _tris.push_back(va);
        _tris.push_back(vb);
        _tris.push_back(vc);
    }
}

MeshPtr ShapeBuilder::mesh() const {
    if (_tris.empty()) return nullptr;
    // The list is kept, so shapes added later go into the next mesh together with these.
    return std::make_shared<const Mesh>(Mesh::from_triangles(_tris));
}
