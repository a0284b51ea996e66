/*
 * Builds each shape as a flat list of triangles and hands it to Mesh::from_triangles, which merges
 * equal vertices into an indexed mesh. The shape code need not care about winding: it passes a
 * rough outward direction, and add_triangle orders the corners and drops triangles without area.
 * Vertices merge only when identical, so shared corners must be computed to the same bits where a
 * surface is smooth and differ in normal where an edge is hard.
 */
#include "engine/render/primitive_meshes.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr float TAU = 2.0f * PI;

// Appends a triangle, turning it so that it runs clockwise seen from the side `outward` points to.
void add_triangle(std::vector<Vertex>& out, Vertex a, Vertex b, Vertex c, glm::vec3 outward) {
    const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
    // This is the squared length of the cross product, so triangles below an area of about 5e-8
    // are dropped, including real ones in extremely small shapes.
    if (glm::dot(n, n) < 1e-14f) return;  // collapsed at a pole or a point
    // The cross product points at a viewer who sees the corners counter-clockwise, so agreement
    // with outward means the order must flip. Whole vertices are swapped, so normals and texture
    // coordinates go along.
    if (glm::dot(n, outward) > 0.0f) std::swap(b, c);
    out.push_back(a);
    out.push_back(b);
    out.push_back(c);
}

Vertex vertex(glm::vec3 p, glm::vec3 n, glm::vec2 uv = glm::vec2(0.0f)) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.uv = uv;
    return v;
}

}  // namespace

Mesh PrimitiveMeshes::cube(glm::vec3 size) {
    const glm::vec3 h = size * 0.5f;
    std::vector<Vertex> tris;
    tris.reserve(36);
    for (int axis = 0; axis < 3; ++axis) {
        for (float sign : {1.0f, -1.0f}) {
            glm::vec3 n(0.0f);
            n[axis] = sign;
            glm::vec3 u(0.0f), v(0.0f);
            // The other two axes span the face. For size (2, 4, 6) and the +x face, o is (1, 0,
            // 0), du (0, 2, 0) and dv (0, 0, 3), so q[0] is (1, -2, -3).
            u[(axis + 1) % 3] = 1.0f;
            v[(axis + 2) % 3] = 1.0f;
            const glm::vec3 o = n * h, du = u * h, dv = v * h;
            const glm::vec3 q[4] = {o - du - dv, o + du - dv, o + du + dv, o - du + dv};
            add_triangle(tris, vertex(q[0], n), vertex(q[1], n), vertex(q[2], n), n);
            add_triangle(tris, vertex(q[0], n), vertex(q[2], n), vertex(q[3], n), n);
        }
    }
    return Mesh::from_triangles(tris);
}

Mesh PrimitiveMeshes::sphere(float radius, int segments, int rings) {
    // Fewer than three segments or two rings would enclose no volume.
    segments = std::max(segments, 3);
    rings = std::max(rings, 2);
    std::vector<Vertex> tris;
    tris.reserve(static_cast<size_t>(segments) * rings * 6);
    auto point = [&](int j, int i) {
        const float phi = PI * static_cast<float>(j) / static_cast<float>(rings);
        // The wrap makes the last column reuse angle 0 exactly; the sine of a full turn in floats
        // is not quite 0, and the seam would stay unmerged.
        const float theta = TAU * static_cast<float>(i % segments) / static_cast<float>(segments);
        const glm::vec3 d(std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta));
        return vertex(d * radius, d);
    };
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            const Vertex q0 = point(j, i), q1 = point(j, i + 1), q2 = point(j + 1, i + 1), q3 = point(j + 1, i);
            // With the centre at the origin, the midpoint of the patch itself serves as the
            // outward direction.
            const glm::vec3 mid = (q0.position + q2.position) * 0.5f;
            // In the top row q0 and q1 are both the pole, so this triangle is dropped and the
            // other one fills the patch.
            add_triangle(tris, q0, q1, q2, mid);
            add_triangle(tris, q0, q2, q3, mid);
        }
    }
    return Mesh::from_triangles(tris);
}

Mesh PrimitiveMeshes::cylinder(float top_radius, float bottom_radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    const float half = height * 0.5f;
    // The wall normal tilts up by the radius lost per unit of height: bottom 0.5, top 0 and height
    // 1 give 0.5. The lower limit avoids dividing by a zero height.
    const float slope = (bottom_radius - top_radius) / std::max(height, 0.001f);
    std::vector<Vertex> tris;
    auto side = [&](int j, int i) {
        const float t = static_cast<float>(j) / static_cast<float>(rings);
        const float a = TAU * static_cast<float>(i % segments) / static_cast<float>(segments);
        const glm::vec3 d(std::sin(a), 0.0f, std::cos(a));
        const float r = bottom_radius + (top_radius - bottom_radius) * t;
        return vertex(d * r + glm::vec3(0.0f, -half + height * t, 0.0f), glm::normalize(d + glm::vec3(0, slope, 0)));
    };
    for (int j = 0; j < rings; ++j) {
        for (int i = 0; i < segments; ++i) {
            const Vertex b0 = side(j, i), b1 = side(j, i + 1), t1 = side(j + 1, i + 1), t0 = side(j + 1, i);
            // Measuring from the axis at the band's middle height leaves a purely sideways
            // direction.
            const glm::vec3 centre(0.0f, (b0.position.y + t0.position.y) * 0.5f, 0.0f);
            const glm::vec3 out = (b0.position + t1.position) * 0.5f - centre;
            add_triangle(tris, b0, b1, t1, out);
            add_triangle(tris, b0, t1, t0, out);
        }
    }
    for (float sign : {1.0f, -1.0f}) {
        const float r = sign > 0 ? top_radius : bottom_radius;
        // An end of zero radius is a point and needs no cap, as at the tip of a cone.
        if (r <= 0.0f) continue;
        const glm::vec3 n(0.0f, sign, 0.0f);
        const Vertex c = vertex(n * half, n);
        for (int i = 0; i < segments; ++i) {
            Vertex e0 = side(sign > 0 ? rings : 0, i), e1 = side(sign > 0 ? rings : 0, i + 1);
            // The rim reuses the wall's positions, so no gap opens, but takes the flat normal,
            // which keeps the edge hard.
            e0.normal = e1.normal = n;
            add_triangle(tris, c, e0, e1, n);
        }
    }
    return Mesh::from_triangles(tris);
}

Mesh PrimitiveMeshes::cone(float radius, float height, int segments) {
    return cylinder(0.0f, radius, height, segments, 1);
}

Mesh PrimitiveMeshes::quad(glm::vec2 size) {
    const glm::vec2 h = size * 0.5f;
    const glm::vec3 n(0.0f, 0.0f, 1.0f);
    // Texture v grows downward while y grows upward, so the top corners have v = 0.
    const Vertex tl = vertex({-h.x, h.y, 0}, n, {0, 0}), tr = vertex({h.x, h.y, 0}, n, {1, 0});
    const Vertex br = vertex({h.x, -h.y, 0}, n, {1, 1}), bl = vertex({-h.x, -h.y, 0}, n, {0, 1});
    std::vector<Vertex> tris;
    add_triangle(tris, tl, tr, br, n);
    add_triangle(tris, tl, br, bl, n);
    return Mesh::from_triangles(tris);
}
