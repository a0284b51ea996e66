/*
 * Turns boxes, cylinders, spheres, capsules and rods into coloured triangles, sorted into chunks
 * that become mesh instances. Each primitive picks its tessellation, calls _begin to set its
 * centre and chunk key, then sends its triangles through _tri, which drops slivers, fixes the
 * winding and appends the vertices. _begin has to come first, because _tri reads the centre and
 * key it leaves behind. Spheres and capsules also share the scratch grid that _bands reads. commit
 * and mesh read the chunks without clearing them, so a second commit adds the same geometry again.
 */
#include "kit/props.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "engine/core/node3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "kit/prop_catalogue.h"

namespace {

using prop_kit::PI;
using prop_kit::TAU;
constexpr float HALF_PI = 0.5f * PI;
constexpr float DEGENERATE = 1e-10f;  // squared length of the corner cross product
// Large enough to pass the degenerate test: a face triangle of this box has a squared cross
// product of 1e-8, above 1e-10.
constexpr float STUB_EDGE = 0.01f;
constexpr int MAX_SIDES = 12;
constexpr int MAX_RINGS = 7;

// Unit direction on the sphere: phi from the top, theta from +z toward +x. The poles are exact, so
// their vertices merge.
glm::vec3 sphere_dir(float phi, float theta) {
    if (phi <= 0.0f) return {0.0f, 1.0f, 0.0f};
    // The tolerance absorbs rounding in the caller's division, which can leave the last row a hair
    // short of PI.
    if (phi >= PI - 1e-6f) return {0.0f, -1.0f, 0.0f};
    return {std::sin(phi) * std::sin(theta), std::cos(phi), std::sin(phi) * std::cos(theta)};
}

float largest(glm::vec3 v) { return std::max({v.x, v.y, v.z}); }

// Keeps the ellipsoid normal finite when a caller flattens an axis to zero.
glm::vec3 safe_scale(glm::vec3 s) {
    for (int i = 0; i < 3; ++i) {
        // The sign survives, so a mirrored axis stays mirrored.
        if (std::abs(s[i]) < 1e-6f) s[i] = s[i] < 0.0f ? -1e-6f : 1e-6f;
    }
    return s;
}

}  // namespace

Props::Props() : Props(Options{}) {}

Props::Props(Options options) : _opt(options) {}

// Lowers the asked side count for thin primitives. Counts up to 5 pass unchanged, so a four-sided
// pyramid keeps its shape; above that the result lies between 5 and the smaller of segs and 12.
// With segs 10, radius 0.3 gives 5, radius 1 gives 7 and radius 3 gives 10.
int Props::_sides(int segs, float r) const {
    if (_opt.single || segs <= 5) return segs;
    // A NaN would pass through the clamp, and casting it to int is undefined.
    if (!std::isfinite(r)) r = 0.0f;
    const float hi = static_cast<float>(std::min(segs, MAX_SIDES));
    return static_cast<int>(std::clamp(4.0f + 3.0f * r, 5.0f, hi));
}

int Props::_rings(int rings, float rm) const {
    if (_opt.single) return rings;
    if (!std::isfinite(rm)) rm = 0.0f;
    // The lower bound follows small requests, since clamp needs lo <= hi: asking for 2 rings gives
    // 2, not 3.
    const float lo = static_cast<float>(std::min(3, rings));
    const float hi = static_cast<float>(std::min(rings, MAX_RINGS));
    return static_cast<int>(std::clamp(3.0f + 1.5f * rm, lo, hi));
}

Props::ChunkKey Props::_key_for(glm::vec3 centre, bool small) const {
    // One key for everything keeps a single builder to one chunk, which mesh() relies on to return
    // the whole shape.
    if (_opt.single) return {0, 0, 0, false};
    const float e = small ? DETAIL_CHUNK : CHUNK;
    // The half-edge shift centres cells on multiples of the edge: with 32, x = 15 falls in cell 0
    // and x = 17 in cell 1.
    glm::vec3 cell = glm::floor((centre + glm::vec3(e * 0.5f)) / e);
    // Keeps a stray NaN or far-off position from overflowing the cell index.
    for (int i = 0; i < 3; ++i) cell[i] = std::isfinite(cell[i]) ? std::clamp(cell[i], -1e6f, 1e6f) : 0.0f;
    return {static_cast<int>(cell.x), static_cast<int>(cell.y), static_cast<int>(cell.z), small};
}

void Props::_begin(glm::vec3 centre, bool small) {
    _centre = centre;
    _key = _key_for(centre, small);
    // The chunk lookup waits for the first accepted triangle, so a primitive whose triangles are
    // all dropped leaves no empty chunk.
    _current = -1;
}

void Props::_tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb, glm::vec3 nc,
                 glm::vec4 col) {
    if (_opt.off) return;
    const glm::vec3 n = glm::cross(b - a, c - a);
    // Callers lean on this: cone tips and sphere poles produce zero-area triangles that vanish
    // here.
    if (glm::dot(n, n) < DEGENERATE) return;
    // Clockwise seen from the side away from the primitive's centre: the renderer's front face.
    const glm::vec3 centroid = (a + b + c) / 3.0f;
    // Callers may pass corners in either order, but the primitive must be convex around _centre
    // for this test to tell outside from inside. Normals swap along with their corners.
    if (glm::dot(n, centroid - _centre) > 0.0f) {
        std::swap(b, c);
        std::swap(nb, nc);
    }
    if (_current < 0) {
        // The size before the push is the index the new chunk will get.
        auto [it, inserted] = _index.try_emplace(_key, _chunks.size());
        if (inserted) _chunks.push_back(Chunk{_key, {}});
        _current = static_cast<int>(it->second);
    }
    auto& verts = _chunks[static_cast<size_t>(_current)].verts;
    verts.push_back(Vertex{a, na, col});
    verts.push_back(Vertex{b, nb, col});
    verts.push_back(Vertex{c, nc, col});
    ++_tris;
}

void Props::box(glm::vec3 pos, glm::vec3 size, glm::vec4 col, glm::vec3 rot) {
    if (_opt.off) return;
    _box(pos, size, col, Node3D::euler_basis(rot));
}

void Props::_box(glm::vec3 pos, glm::vec3 size, glm::vec4 col, const glm::mat3& basis) {
    if (_opt.off) return;
    const glm::vec3 half = size * 0.5f;
    // The whole box goes to the chunk of its centre, even where it reaches across a cell border.
    _begin(pos, largest(size) < SMALL);
    // Faces +x, -x, +y, -y, +z, -z: outward axis, then the two in-plane axes.
    struct Face {
        int out, u, v;
        float sign;
    };
    static constexpr Face FACES[6] = {{0, 1, 2, 1.0f}, {0, 1, 2, -1.0f}, {1, 0, 2, 1.0f},
                                      {1, 0, 2, -1.0f}, {2, 0, 1, 1.0f}, {2, 0, 1, -1.0f}};
    for (const Face& f : FACES) {
        glm::vec3 axis(0.0f), o(0.0f), u(0.0f), v(0.0f);
        axis[f.out] = f.sign;
        o[f.out] = f.sign * half[f.out];
        u[f.u] = half[f.u];
        v[f.v] = half[f.v];
        const glm::vec3 n = basis * axis;
        const glm::vec3 q0 = pos + basis * (o - u - v);
        const glm::vec3 q1 = pos + basis * (o + u - v);
        const glm::vec3 q2 = pos + basis * (o + u + v);
        const glm::vec3 q3 = pos + basis * (o - u + v);
        _tri(q0, q1, q2, n, n, n, col);
        _tri(q0, q2, q3, n, n, n, col);
    }
}

// `pos` is the centre of the base, and the shape rises from it along its rotated y axis. A zero
// radius at either end makes a cone.
void Props::cyl(glm::vec3 pos, float r_bot, float r_top, float h, glm::vec4 col, int segs, glm::vec3 rot,
                bool caps) {
    if (_opt.off) return;
    const float r = std::max(r_bot, r_top);
    const bool small = std::max(2.0f * r, h) < SMALL;
    _cyl(pos, r_bot, r_top, h, col, _sides(segs, r), Node3D::euler_basis(rot), caps, small);
}

void Props::_cyl(glm::vec3 pos, float r_bot, float r_top, float h, glm::vec4 col, int sides,
                 const glm::mat3& basis, bool caps, bool small) {
    if (sides < 3) return;
    const glm::vec3 up = basis * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 top_centre = pos + up * h;
    // The middle of the axis lies inside the shape. With the base centre instead, the bottom cap
    // would lie in the same plane as the reference point and its winding could not be decided.
    _begin(pos + up * (h * 0.5f), small);
    // Side normals lean by the slope so cones shade with their true slant.
    const float slope = (r_bot - r_top) / std::max(h, 0.001f);
    for (int i = 0; i < sides; ++i) {
        const float a0 = TAU * static_cast<float>(i) / static_cast<float>(sides);
        // Wrapping to index 0 makes the last side end on exactly the first corner, with no
        // rounding gap.
        const float a1 = TAU * static_cast<float>((i + 1) % sides) / static_cast<float>(sides);
        const glm::vec3 d0(std::sin(a0), 0.0f, std::cos(a0));
        const glm::vec3 d1(std::sin(a1), 0.0f, std::cos(a1));
        const glm::vec3 b0 = pos + basis * (d0 * r_bot);
        const glm::vec3 b1 = pos + basis * (d1 * r_bot);
        const glm::vec3 t0 = top_centre + basis * (d0 * r_top);
        const glm::vec3 t1 = top_centre + basis * (d1 * r_top);
        const glm::vec3 n0 = glm::normalize(basis * (d0 + glm::vec3(0.0f, slope, 0.0f)));
        const glm::vec3 n1 = glm::normalize(basis * (d1 + glm::vec3(0.0f, slope, 0.0f)));
        _tri(b0, b1, t1, n0, n1, n1, col);
        // With r_top zero, t0 and t1 coincide and this triangle is dropped, leaving one per side.
        _tri(b0, t1, t0, n0, n1, n0, col);
        if (caps) {
            _tri(top_centre, t0, t1, up, up, up, col);
            _tri(pos, b0, b1, -up, -up, -up, col);
        }
    }
}

void Props::_bands(int rows, int sides, glm::vec4 col) {
    const int stride = sides + 1;
    for (int j = 0; j + 1 < rows; ++j) {
        for (int i = 0; i < sides; ++i) {
            // Rows hold sides + 1 points, so k1 needs no wrap. With 5 sides, row 1 and column 2
            // give 8, 9, 15 and 14.
            const int k0 = j * stride + i, k1 = k0 + 1, k2 = k1 + stride, k3 = k0 + stride;
            _tri(_grid_p[k0], _grid_p[k1], _grid_p[k2], _grid_n[k0], _grid_n[k1], _grid_n[k2], col);
            _tri(_grid_p[k0], _grid_p[k2], _grid_p[k3], _grid_n[k0], _grid_n[k2], _grid_n[k3], col);
        }
    }
}

void Props::sphere(glm::vec3 pos, float r, glm::vec4 col, int segs, int rings, glm::vec3 scale, glm::vec3 rot) {
    if (_opt.off) return;
    const float rm = r * largest(scale);
    const int sides = _sides(segs, rm);
    rings = _rings(rings, rm);
    if (sides < 3 || rings < 2) return;
    _begin(pos, 2.0f * rm < SMALL);
    const glm::mat3 basis = Node3D::euler_basis(rot);
    const glm::vec3 inv = 1.0f / safe_scale(scale);
    _grid_p.clear();
    _grid_n.clear();
    for (int j = 0; j <= rings; ++j) {
        const float phi = PI * static_cast<float>(j) / static_cast<float>(rings);
        for (int i = 0; i <= sides; ++i) {
            // The seam repeats the first column exactly, so its vertices merge.
            const float theta = TAU * static_cast<float>(i % sides) / static_cast<float>(sides);
            const glm::vec3 d = sphere_dir(phi, theta);
            _grid_p.push_back(pos + basis * (d * r * scale));
            // Normals take the inverse scale: with z flattened to 0.3, direction (0.7, 0, 0.7)
            // moves to (0.7, 0, 0.21), but its normal leans toward z as (0.7, 0, 2.33).
            _grid_n.push_back(glm::normalize(basis * (d * inv)));
        }
    }
    _bands(rings + 1, sides, col);
}

// `pos` is the middle and the full height is mid + 2r. Tessellation is used as asked, and the
// capsule goes to an ordinary chunk whatever its size.
void Props::capsule(glm::vec3 pos, float r, float mid, glm::vec4 col, int segs, int rings) {
    if (_opt.off) return;
    if (segs < 3 || rings < 1) return;
    _begin(pos, false);
    const glm::vec3 upper = pos + glm::vec3(0.0f, mid * 0.5f, 0.0f);
    const glm::vec3 lower = pos - glm::vec3(0.0f, mid * 0.5f, 0.0f);
    _grid_p.clear();
    _grid_n.clear();
    // Rows `rings` and `rings + 1` are both equators; the band between them is the straight middle.
    for (int j = 0; j <= 2 * rings + 1; ++j) {
        const bool top = j <= rings;
        // With 4 rings the rows run 0 to 9, and rows 4 and 5 both get a quarter turn, one on each
        // half's centre. If mid is zero they coincide and the band between them is dropped.
        const float phi = HALF_PI * static_cast<float>(top ? j : j - 1) / static_cast<float>(rings);
        for (int i = 0; i <= segs; ++i) {
            const float theta = TAU * static_cast<float>(i % segs) / static_cast<float>(segs);
            const glm::vec3 d = sphere_dir(phi, theta);
            _grid_p.push_back((top ? upper : lower) + d * r);
            _grid_n.push_back(d);
        }
    }
    _bands(2 * rings + 2, segs, col);
}

void Props::segment(glm::vec3 a, glm::vec3 b, float r, glm::vec4 col) {
    if (_opt.off) return;
    const float l = glm::length(b - a);
    // Also keeps the division below away from zero.
    if (l < 0.001f) return;
    const glm::vec3 y = (b - a) / l;
    glm::vec3 f(0.0f, 0.0f, -1.0f);
    // The helper axis must not run along the rod, or the cross product would shrink to nothing;
    // within about 26 degrees of z, x takes over.
    if (std::abs(glm::dot(y, f)) >= 0.9f) f = glm::vec3(1.0f, 0.0f, 0.0f);
    const glm::vec3 x = glm::normalize(glm::cross(y, f));
    const glm::vec3 z = glm::cross(x, y);
    // Overshooting b by half the radius closes the joints of chained rods.
    const float h = l + r * 0.5f;
    // The rod's direction is the basis's y column, the axis _cyl builds along.
    _cyl(a, r, r, h, col, _sides(6, r), glm::mat3(x, y, z), true, std::max(2.0f * r, h) < SMALL);
}

MeshInstance* Props::commit(Node& parent, bool unshaded) {
    if (_opt.off) {
        // Callers that reach into the result's material keep working without decor.
        Props stub(Options{.single = true});
        stub.box(glm::vec3(0.0f), glm::vec3(STUB_EDGE), glm::vec4(1.0f));
        auto instance = std::make_unique<MeshInstance>(stub.mesh(), std::make_shared<Material>());
        instance->set_visible(false);
        return parent.add(std::move(instance));
    }
    if (_tris == 0) return nullptr;
    auto material = std::make_shared<Material>();
    material->shading = unshaded ? Material::Shading::UNSHADED : Material::Shading::LIT;
    material->use_vertex_color = true;
    MeshInstance* first = nullptr;
    for (const Chunk& chunk : _chunks) {
        auto mesh = std::make_shared<const Mesh>(Mesh::from_triangles(chunk.verts));
        auto instance = std::make_unique<MeshInstance>(std::move(mesh), material);
        // Single builders never get here with a small key, so they join neither group.
        if (std::get<3>(chunk.key) && _opt.detail_far > 0.0f) instance->add_to_group(DECOR_DETAIL);
        if (!_opt.single) instance->add_to_group(DECOR);
        MeshInstance* added = parent.add(std::move(instance));
        if (!first) first = added;
    }
    return first;
}

MeshPtr Props::mesh() const {
    if (_opt.off || _tris == 0) return nullptr;
    // A non-zero triangle count means at least one chunk exists, so front() is valid.
    return std::make_shared<const Mesh>(Mesh::from_triangles(_chunks.front().verts));
}
