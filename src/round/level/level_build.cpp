// The building operations of LevelBase: solid geometry, decor meshes and prop layouts.
#include <algorithm>
#include <cmath>

#include "engine/physics/physics_types.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "kit/prop_catalogue.h"
#include "kit/mesh_cache.h"
#include "kit/props.h"
#include "round/level/level_base.h"
#include "round/level/tilted_box.h"

namespace {

constexpr float WALL_THICK = 0.5f;
constexpr float WALL_HIGH = 1.0f;
constexpr float SLAB_THICK = 1.0f;
constexpr float RAMP_EXTRA = 0.3f;  // overlap with the floors at both ends
constexpr glm::vec4 GOLD{1.0f, 0.8f, 0.25f, 1.0f};
constexpr glm::vec4 CHECK_DARK{0.1f, 0.1f, 0.12f, 1.0f};
constexpr glm::vec4 CHECK_LIGHT{1.0f, 1.0f, 1.0f, 1.0f};

// A face of a box as the outward axis and the two axes spanning it.
struct BoxFace {
    glm::vec3 n, u, v;
};
constexpr std::array<BoxFace, 6> BOX_FACES = {{
    {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{-1, 0, 0}, {0, 1, 0}, {0, 0, 1}},
    {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
    {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},
    {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
}};

Vertex make_vertex(glm::vec3 p, glm::vec3 n, glm::vec4 c) {
    Vertex v;
    v.position = p;
    v.normal = n;
    v.color = c;
    return v;
}

// Two triangles per face, clockwise seen from outside.
void add_box_triangles(std::vector<Vertex>& out, glm::vec3 centre, glm::vec3 size, glm::vec4 c) {
    const glm::vec3 h = size * 0.5f;
    for (const BoxFace& f : BOX_FACES) {
        // The products are per component, so each axis picks out its own half size. For size {2,
        // 4, 6} the +x face has its middle 1 from the centre, with du = {0, 2, 0} and dv = {0, 0,
        // 3}.
        const glm::vec3 o = centre + f.n * h, du = f.u * h, dv = f.v * h;
        glm::vec3 q[4] = {o - du - dv, o + du - dv, o + du + dv, o - du + dv};
        // u cross v points outward for the +x, -y and +z faces and inward for the other three.
        // Trading corners 1 and 3 reverses the first group, so all six wind the same way.
        if (glm::dot(glm::cross(q[1] - q[0], q[2] - q[0]), f.n) > 0.0f) std::swap(q[1], q[3]);
        // Both triangles share the diagonal from corner 0 to corner 2, which the swap above leaves
        // in place.
        for (int k : {0, 1, 2, 0, 2, 3}) out.push_back(make_vertex(q[k], f.n, c));
    }
}

// The mesh alone without physics (null `physics`), else a world body at the same place holding it.
template <class AddShape>
Node3D* place_solid(LevelBase& level, PhysicsWorld* physics, std::unique_ptr<MeshInstance> mesh, glm::vec3 centre,
                    glm::vec3 rot, std::string name, AddShape add_shape) {
    // The returned node is then the mesh itself, so callers can rely only on Node3D.
    if (!physics) {
        mesh->set_position(centre);
        mesh->set_rotation(rot);
        return level.add(std::move(mesh));
    }
    auto* body = level.make_child<StaticBody>(*physics, std::move(name));
    body->set_collision_layer(LAYER_WORLD);
    body->set_position(centre);
    body->set_rotation(rot);
    add_shape(*body);
    // Place and rotation sit on the body and the scale stays on the mesh. The body is therefore
    // unscaled, and add_shape must give real dimensions.
    body->add(std::move(mesh));
    return body;
}

}  // namespace

Node3D* LevelBase::box(glm::vec2 center_xz, float top, glm::vec3 size, glm::vec4 c, bool solid) {
    // `top` is the height of the upper face, so the centre lies half the height below it: top 2
    // and height 1 give y = 1.5.
    const glm::vec3 centre{center_xz.x, top - size.y * 0.5f, center_xz.y};
    auto mesh = std::make_unique<MeshInstance>(MeshCache::cube_of(_ctx.meshes), material_for(c), "box_mesh");
    mesh->set_scale(size);
    // A box that is not solid passes null physics, which makes place_solid add the mesh alone.
    return place_solid(*this, solid ? _ctx.physics : nullptr, std::move(mesh), centre, glm::vec3(0.0f), "box",
                       [&](StaticBody& body) { body.add_box(size * 0.5f); });
}

Node3D* LevelBase::disc(glm::vec2 center_xz, float top, float radius, float height, glm::vec4 c, bool solid,
                        int segs) {
    const glm::vec3 centre{center_xz.x, top - height * 0.5f, center_xz.y};
    auto mesh = std::make_unique<MeshInstance>(MeshCache::disc_of(_ctx.meshes, segs), material_for(c), "disc_mesh");
    // The mesh is scaled by the diameter while the cylinder shape below takes the radius. `segs`
    // shapes only the mesh, not the collision.
    mesh->set_scale({radius * 2.0f, height, radius * 2.0f});
    return place_solid(*this, solid ? _ctx.physics : nullptr, std::move(mesh), centre, glm::vec3(0.0f), "disc",
                       [&](StaticBody& body) { body.add_cylinder(radius, height); });
}

Node3D* tilted_box(LevelBase& level, glm::vec3 centre, glm::vec3 size, glm::vec3 rot, glm::vec4 c,
                   std::string name) {
    // The mesh name is built here, before `name` is moved into place_solid.
    auto mesh = std::make_unique<MeshInstance>(MeshCache::cube_of(level.context().meshes), level.material_for(c),
                                               name + "_mesh");
    mesh->set_scale(size);
    return place_solid(level, level.context().physics, std::move(mesh), centre, rot, std::move(name),
                       [&](StaticBody& body) { body.add_box(size * 0.5f); });
}

void LevelBase::platform(float z0, float z1, float width, float top, glm::vec4 c, bool walls) {
    const float zc = (z0 + z1) * 0.5f;
    // z0 and z1 may come in either order.
    const float len = std::abs(z1 - z0);
    box({0.0f, zc}, top, {width, SLAB_THICK, len}, c);
    if (!walls) return;
    // The walls stand outside the floor, so its full width stays free: width 8 puts their centres
    // at 4.25 and their inner faces at 4. Raising their top by WALL_HIGH rests them on the floor's
    // surface.
    const float x = width * 0.5f + WALL_THICK * 0.5f;
    for (float side : {-1.0f, 1.0f}) box({side * x, zc}, top + WALL_HIGH, {WALL_THICK, WALL_HIGH, len}, wall_color);
}

void LevelBase::ramp(float z0, float length, float width, float top, float rise, glm::vec4 c) {
    // The ramp runs from z0 towards -z and climbs by `rise`; a negative rise descends. Length 8
    // and rise 6 give about 36.9 degrees and a slope of 10, so the slab is 10.3 long and reaches
    // 0.15 past each end.
    const float angle = std::atan2(rise, length);
    const float slab_len = std::sqrt(length * length + rise * rise) + RAMP_EXTRA;
    const glm::vec3 rot{angle, 0.0f, 0.0f};
    // Turning by +angle about x lifts the slab's -z end; `up` is its face normal.
    const glm::vec3 up{0.0f, std::cos(angle), std::sin(angle)};
    // Middle of the walking surface, halfway along both length and rise. With z0 = 0, top = 0,
    // length 8 and rise 6 it is {0, 3, -4}.
    const glm::vec3 face_mid{0.0f, top + rise * 0.5f, z0 - length * 0.5f};
    auto solid_part = [&](glm::vec3 centre, glm::vec3 size, glm::vec4 col) {
        tilted_box(*this, centre, size, rot, col, "ramp");
    };
    // The slab's centre goes half a thickness down its normal, not straight down, so the upper
    // face passes through both end heights. In the same example `up` is {0, 0.8, 0.6} and the
    // centre {0, 2.6, -4.3}.
    solid_part(face_mid - up * (SLAB_THICK * 0.5f), {width, SLAB_THICK, slab_len}, c);
    const float x = width * 0.5f + WALL_THICK * 0.5f;
    for (float side : {-1.0f, 1.0f}) {
        // The walls are shifted along the same normal the other way, so their lower faces lie on
        // the slope.
        const glm::vec3 centre = face_mid + up * (WALL_HIGH * 0.5f) + glm::vec3(side * x, 0.0f, 0.0f);
        solid_part(centre, {WALL_THICK, WALL_HIGH, slab_len}, wall_color);
    }
}

MeshInstance* LevelBase::deco(glm::vec3 pos, glm::vec3 size, MaterialPtr m) {
    auto* mesh = make_child<MeshInstance>(MeshCache::cube_of(_ctx.meshes), std::move(m), "deco");
    mesh->set_position(pos);
    mesh->set_scale(size);
    return mesh;
}

MeshInstance* LevelBase::merged_boxes(std::span<const MergedBox> boxes) {
    std::vector<Vertex> tris;
    // Six faces of two triangles make 36 vertices per box.
    tris.reserve(boxes.size() * 36);
    for (const MergedBox& b : boxes) add_box_triangles(tris, b.center, b.size, b.color);
    auto material = std::make_shared<Material>();
    // The boxes share one material, so each box's colour can only come from its vertices.
    material->use_vertex_color = true;
    return make_child<MeshInstance>(std::make_shared<const Mesh>(Mesh::from_triangles(tris)), material, "merged");
}

void LevelBase::pave(Props& p, float z0, float z1, float y, float width, std::span<const glm::vec4> colors,
                     float tile, float x0) const {
    // An empty palette would mean a remainder by zero below. The negated comparison also refuses a
    // NaN tile size.
    if (colors.empty() || !(tile > 0.0f)) return;
    // Only whole tiles are laid, starting from the -x edge. Width 7 with tile 2 gives 3 columns
    // and leaves a strip of 1 bare at the +x edge.
    const int cols = static_cast<int>(width / tile);
    const int rows = static_cast<int>(std::abs(z1 - z0) / tile);
    const float s = z1 < z0 ? -1.0f : 1.0f;
    // The absolute value keeps the colour index below from going negative. For z0 = -12, row 1,
    // column 2 and four colours it is (3 + 10 + 12) % 4 = 1.
    const int base = static_cast<int>(std::abs(z0));
    for (int row = 0; row < rows; ++row) {
        for (int col = 0; col < cols; ++col) {
            // Raising the centre by half the tile's 0.024 height rests its underside on y.
            const glm::vec3 pos{x0 - width * 0.5f + tile * 0.5f + col * tile, y + 0.012f,
                                z0 + s * (tile * 0.5f + row * tile)};
            const size_t k = static_cast<size_t>(row * 3 + col * 5 + base) % colors.size();
            p.box(pos, {0.95f * tile, 0.024f, 0.95f * tile}, colors[k]);
        }
    }
}

void LevelBase::fence(Props& p, float z0, float z1, float y0, float y1, float half, glm::vec4 post, glm::vec4 rail,
                      std::span<const float> sides) const {
    // Rounding down keeps posts at least 2.5 apart once there are two: a run of 12 gives n = 4, so
    // five posts 3 apart.
    const int n = static_cast<int>(std::abs(z1 - z0) / 2.5f);
    for (float side : sides) {
        const float x = side * half;
        for (int k = 0; k <= n; ++k) {
            // A run shorter than 2.5 has n = 0 and gets one post at its z0 end; the max avoids
            // dividing by zero.
            const float t = static_cast<float>(k) / static_cast<float>(std::max(n, 1));
            p.box({x, y0 + (y1 - y0) * t + 0.45f, z0 + (z1 - z0) * t}, {0.22f, 0.9f, 0.22f}, post);
        }
        p.segment({x, y0 + 0.75f, z0}, {x, y1 + 0.75f, z1}, 0.07f, rail);
        p.segment({x, y0 + 0.4f, z0}, {x, y1 + 0.4f, z1}, 0.06f, rail);
    }
}

void LevelBase::banner(Props& p, glm::vec3 pos, float face, glm::vec4 cloth, glm::vec4 emblem, glm::vec4 pole,
                       float h) const {
    p.cyl(pos, 0.12f, 0.1f, h, pole, 6);
    // `face` is a sign: 1 extends the bar and cloth towards +x, -1 towards -x.
    p.box(pos + glm::vec3(face * 0.6f, h - 0.3f, 0.0f), {1.6f, 0.14f, 0.14f}, pole);
    const glm::vec3 cloth_at = pos + glm::vec3(face * 1.2f, h - 1.4f, 0.0f);
    p.box(cloth_at, {0.06f, 2.0f, 1.3f}, cloth);
    // The point hangs under the cloth, its tip 0.5 below the hem.
    p.cyl(cloth_at - glm::vec3(0.0f, 1.5f, 0.0f), 0.0f, 0.65f, 0.5f, cloth, 4);
    // The emblem stands out 0.035 beyond the cloth's +x surface, so the two faces do not coincide.
    p.box(cloth_at + glm::vec3(0.04f, 0.0f, 0.0f), {0.05f, 0.25f, 0.7f}, emblem);
    // Three cones start at the emblem's upper edge, half its 0.25 height above the middle.
    for (float dz : {-0.3f, 0.0f, 0.3f}) p.cyl(cloth_at + glm::vec3(0.04f, 0.125f, dz), 0.12f, 0.0f, 0.35f, emblem, 6);
}

void LevelBase::finish_arch(float z, float width, float top) {
    Props p = props();
    const glm::vec4 post = arch_post_color();
    // The posts stay within the width: for width 10 their centres are at 4.6 and their outer faces
    // at 4.95.
    const float px = width * 0.5f - 0.4f;
    for (float side : {-1.0f, 1.0f}) {
        p.box({side * px, top + 2.25f, z}, {0.7f, 4.5f, 0.7f}, post);
        p.box({side * px, top + 0.15f, z}, {1.0f, 0.3f, 1.0f}, prop_kit::darkened(post, 0.2f));
        p.sphere({side * px, top + 5.45f, z}, 0.32f, GOLD);
    }
    // Cells are 1 wide, so a fraction of the width is dropped; a negative width gives none.
    const int cells = std::max(static_cast<int>(width), 0);
    for (int row = 0; row < 2; ++row) {
        for (int i = 0; i < cells; ++i) {
            // Centres the row on x = 0: four cells sit at -1.5, -0.5, 0.5 and 1.5.
            const float x = static_cast<float>(i) - static_cast<float>(cells - 1) * 0.5f;
            // Adding the row offsets the second row by one cell, which makes the checker. The same
            // colour serves the overhead band and the strip on the ground.
            const glm::vec4 col = (i + row) % 2 == 0 ? CHECK_DARK : CHECK_LIGHT;
            p.box({x, top + 4.45f + 0.5f * row, z}, {1.0f, 0.5f, 0.4f}, col);
            p.box({x, top + 0.02f, z + (row == 0 ? -0.25f : 0.25f)}, {1.0f, 0.04f, 0.5f}, col);
        }
    }
    p.box({0.0f, top + 5.35f, z}, {1.4f, 0.3f, 0.35f}, GOLD);
    for (float x : {-0.5f, 0.0f, 0.5f}) p.cyl({x, top + 5.5f, z}, 0.16f, 0.0f, 0.45f, GOLD, 8);
    // This Props is local, so it is committed here; pave, fence and banner draw into the caller's
    // and leave the commit to the caller.
    p.commit(*this);
}
