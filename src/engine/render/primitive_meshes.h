#pragma once

#include "engine/render/mesh.h"

// Unit primitives built on the CPU, white, with smooth normals on curved sides and flat ones on
// faces; every triangle is clockwise seen from outside.
class PrimitiveMeshes {
public:
    // A box of edge `size`, centred on the origin.
    static Mesh cube(glm::vec3 size = glm::vec3(1.0f));
    // A sphere of `radius` centred on the origin: `segments` around, `rings` from pole to pole.
    static Mesh sphere(float radius = 0.5f, int segments = 16, int rings = 8);
    // A frustum along y centred on the origin, `rings` bands up its side, closed by caps.
    static Mesh cylinder(float top_radius = 0.5f, float bottom_radius = 0.5f, float height = 1.0f,
                         int segments = 16, int rings = 1);
    // A cone with its base at y = -height/2 and its point at +height/2.
    static Mesh cone(float radius = 0.5f, float height = 1.0f, int segments = 16);
    // A square in the xy plane facing +z, texture coordinates (0, 0) top left to (1, 1).
    static Mesh quad(glm::vec2 size = glm::vec2(1.0f));
};
