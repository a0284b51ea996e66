#pragma once

#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

// Gathers coloured primitives into one mesh with vertex colours: the bubble game's balls, cannon,
// pedestal and decor. Rotations are Euler angles in radians (applied as the nodes apply them).
class ShapeBuilder {
public:
    void box(glm::vec3 centre, glm::vec3 size, glm::vec4 col, glm::vec3 rot = glm::vec3(0.0f));
    // A frustum standing on `base` along its local up.
    void cyl(glm::vec3 base, float r_bot, float r_top, float h, glm::vec4 col, int segs = 12,
             glm::vec3 rot = glm::vec3(0.0f));
    // An ellipsoid: radius `r` stretched by `scale`, then turned.
    void sphere(glm::vec3 centre, float r, glm::vec4 col, int segs = 12, int rings = 8,
                glm::vec3 scale = glm::vec3(1.0f), glm::vec3 rot = glm::vec3(0.0f));
    // A cone standing on `base`, its point `h` above.
    void cone(glm::vec3 base, float r, float h, glm::vec4 col, int segs = 12, glm::vec3 rot = glm::vec3(0.0f));
    // A flat triangle fan (both faces), for banners and points.
    void triangle(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec4 col);

    bool empty() const { return _tris.empty(); }
    size_t triangle_count() const { return _tris.size() / 3; }
    // The gathered triangles as one shared mesh; null when nothing was added.
    MeshPtr mesh() const;

private:
    void _append(const Mesh& m, const glm::mat4& transform, glm::vec4 col);

    std::vector<Vertex> _tris;
};
