/*
 * Turns a view-projection matrix into six planes and tests boxes against them one plane at a time.
 * The tests are conservative: a box outside the frustum near a corner can still pass, but a
 * visible one is not rejected. A default-constructed frustum has all-zero planes, which reject
 * nothing but empty boxes.
 */
#include "engine/render/frustum.h"

#include <cmath>

Frustum::Frustum(const glm::mat4& m) {
    // Gribb and Hartmann: rows of the matrix added and subtracted.
    const glm::vec4 row0(m[0][0], m[1][0], m[2][0], m[3][0]);
    const glm::vec4 row1(m[0][1], m[1][1], m[2][1], m[3][1]);
    const glm::vec4 row2(m[0][2], m[1][2], m[2][2], m[3][2]);
    const glm::vec4 row3(m[0][3], m[1][3], m[2][3], m[3][3]);
    // glm indexes by column first, hence the rows gathered above; the order is left, right,
    // bottom, top, near, far.
    _planes = {row3 + row0, row3 - row0, row3 + row1, row3 - row1, row3 + row2, row3 - row2};
    // Dividing all four components by the normal's length makes a plane's result a true distance;
    // a zero normal is left as it is.
    for (auto& p : _planes) {
        const float len = glm::length(glm::vec3(p));
        if (len > 0.0f) p /= len;
    }
}

bool Frustum::intersects(const Aabb& box) const {
    if (box.empty) return false;
    for (const auto& p : _planes) {
        // The box corner farthest along the plane's normal.
        const glm::vec3 corner(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                               p.z >= 0 ? box.max.z : box.min.z);
        if (glm::dot(glm::vec3(p), corner) + p.w < 0.0f) return false;
    }
    return true;
}

bool Frustum::intersects_swept(const Aabb& box, glm::vec3 sweep) const {
    if (box.empty) return false;
    for (const auto& p : _planes) {
        const glm::vec3 n(p);
        const glm::vec3 corner(p.x >= 0 ? box.max.x : box.min.x, p.y >= 0 ? box.max.y : box.min.y,
                               p.z >= 0 ? box.max.z : box.min.z);
        const float at = glm::dot(n, corner) + p.w;
        // The distance changes linearly along the sweep, so checking its two ends covers
        // everything between: at = -2 with a sweep of +3 along the normal reaches 1 and the box is
        // kept.
        if (at < 0.0f && at + glm::dot(n, sweep) < 0.0f) return false;
    }
    return true;
}
