/*
 * Turns a node tree into the draw lists of one frame. A walk first files the visible nodes into
 * scratch lists by role; then the camera is chosen and its matrices, frustum and position set, and
 * only after that are meshes, batches and billboards added, since their culling and depth read
 * those values. Depth here is measured along the camera's forward axis, not as straight distance.
 * The scratch lists are members, so one collector can run only one collect at a time.
 */
#include "engine/render/scene_collector.h"

#include <algorithm>

#include "engine/core/node3d.h"
#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/frustum.h"
#include "engine/render/label3d.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles.h"
#include "engine/render/world_environment.h"

namespace {

// One shared instance for meshes without a material; being static, its address stays good in draws
// kept after the call.
const Material& default_material() {
    static const Material m;
    return m;
}

// Packs the shading variant into bits, so equal keys mean the same variant: a lit, textured,
// two-sided material gives 2 | 1 = 3. Unshaded ones start at 8 and so sort after the lit ones,
// which reach 7 at most.
int shading_key(const Material& m) {
    return (m.shading == Material::Shading::UNSHADED ? 8 : 0) | (m.triplanar.is_valid() ? 4 : 0) |
           (m.texture.is_valid() ? 2 : 0) | (m.two_sided ? 1 : 0);
}

// Billboards have no mesh box; this much around their origin stands for them.
constexpr float BILLBOARD_REACH = 2.0f;

}  // namespace

void RenderScene::clear() {
    camera = nullptr;
    environment = nullptr;
    sun = nullptr;
    shadows = false;
    opaque.clear();
    transparent.clear();
    particles.clear();
    labels.clear();
    blended.clear();
    casters.clear();
}

SceneCollector::OpaqueKey SceneCollector::OpaqueKey::of(const MeshDraw& d, uint32_t index) {
    return {shading_key(*d.material), d.depth, d.material, (*d.mesh)->id(), index};
}

// Depths are compared exactly, so material and mesh decide only between draws at the very same
// depth. The index takes no part, which is why opaque_before can pass 0 for it.
bool SceneCollector::OpaqueKey::before(const OpaqueKey& a, const OpaqueKey& b) {
    if (a.shading != b.shading) return a.shading < b.shading;
    if (a.depth != b.depth) return a.depth < b.depth;
    if (a.material != b.material) return a.material < b.material;
    return a.mesh < b.mesh;
}

bool SceneCollector::opaque_before(const MeshDraw& a, const MeshDraw& b) {
    return OpaqueKey::before(OpaqueKey::of(a, 0), OpaqueKey::of(b, 0));
}

void SceneCollector::collect(Node& scene, float aspect, const RenderQuality& quality, RenderScene& out) {
    out.clear();
    _cameras.clear();
    _meshes.clear();
    _particles.clear();
    _labels.clear();
    _walk(scene, out);
    // Without a visible camera the draw lists stay empty, though the walk may already have set the
    // sun and environment; callers have to check out.camera.
    if (_cameras.empty()) return;

    const auto current = std::find_if(_cameras.begin(), _cameras.end(),
                                      [](const Found& f) { return static_cast<Camera3D*>(f.node)->is_current(); });
    const Found& cam = current != _cameras.end() ? *current : _cameras.front();
    out.camera = static_cast<Camera3D*>(cam.node);
    out.camera_world = cam.world;
    out.view = Camera3D::view_from(cam.world);
    out.projection = out.camera->projection(aspect);
    out.view_proj = out.projection * out.view;
    _frustum = Frustum(out.view_proj);
    out.camera_pos = glm::vec3(cam.world[3]);
    // The camera looks down its own -z, so forward is the negated third column; a column scaled to
    // zero cannot be normalised and falls back to -z.
    const glm::vec3 back(cam.world[2]);
    out.camera_forward = glm::length(back) > 0.0f ? -glm::normalize(back) : glm::vec3(0, 0, -1);
    // Must be settled before meshes and batches are added, because both fill the caster list only
    // when it is true.
    out.shadows = quality.shadows && out.sun && out.sun->has_shadows();

    if (quality.merge_static) {
        _items.clear();
        // Items mirror _meshes index for index, so the loose indices that update returns can be
        // used on _meshes directly.
        for (const auto& f : _meshes) _items.push_back({static_cast<const MeshInstance*>(f.node), f.world});
        _loose.clear();
        _batches.update(_items, quality.surface_detail, _loose);
        for (uint32_t i : _loose) _add_mesh(_meshes[i], out);
        for (const auto& b : _batches.batches()) {
            if (b.mesh) _add_batch(b, out);
        }
    } else {
        // Drops batches left from when merging was on, so their meshes are not kept while
        // everything is drawn singly.
        _batches.clear();
        for (const auto& f : _meshes) _add_mesh(f, out);
    }
    for (const auto& f : _particles) _add_billboard(f, false, out);
    for (const auto& f : _labels) _add_billboard(f, true, out);
    _sort_opaque(out);
    // Far to near, so nearer see-through draws blend over farther ones. Being stable, it leaves
    // equal depths in the order added: meshes, particles, labels.
    std::stable_sort(out.blended.begin(), out.blended.end(),
                     [](const BlendedDraw& a, const BlendedDraw& b) { return a.depth > b.depth; });
}

void SceneCollector::_sort_opaque(RenderScene& out) {
    _keys.clear();
    // Sorts small keys and then copies each draw once into place, instead of moving whole
    // MeshDraws about during the sort.
    for (size_t i = 0; i < out.opaque.size(); ++i) _keys.push_back(OpaqueKey::of(out.opaque[i], static_cast<uint32_t>(i)));
    std::sort(_keys.begin(), _keys.end(), OpaqueKey::before);
    _sorted.clear();
    for (const OpaqueKey& k : _keys) _sorted.push_back(out.opaque[k.index]);
    // The swap leaves the old buffer in _sorted, where the next frame reuses its storage.
    out.opaque.swap(_sorted);
}

// The cache is keyed by the node's dynamic type, so a derived class gets its own entry. The tests
// run in order and the first match wins.
SceneCollector::Role SceneCollector::_role_of(Node& node) {
    const std::type_info* type = &typeid(node);
    if (auto it = _roles.find(type); it != _roles.end()) return it->second;
    Role role = Role::NONE;
    if (dynamic_cast<MeshInstance*>(&node)) {
        role = Role::MESH;
    } else if (dynamic_cast<Camera3D*>(&node)) {
        role = Role::CAMERA;
    } else if (dynamic_cast<DirectionalLight*>(&node)) {
        role = Role::SUN;
    } else if (dynamic_cast<Particles*>(&node)) {
        role = Role::PARTICLES;
    } else if (dynamic_cast<Label3D*>(&node)) {
        role = Role::LABEL;
    } else if (dynamic_cast<WorldEnvironment*>(&node)) {
        role = Role::ENVIRONMENT;
    }
    _roles.emplace(type, role);
    return role;
}

void SceneCollector::_walk(Node& node, RenderScene& out) {
    Node3D* n3 = as_3d(&node);
    // Returning here skips the children too, so a hidden 3D node also hides any camera, light or
    // environment below it.
    if (n3 && !n3->is_visible()) return;
    const Role role = _role_of(node);
    if (n3) {
        // The node's kept world matrix: the same product of its 3D ancestors' matrices.
        switch (role) {
        case Role::MESH:
            _meshes.push_back({&node, n3->global_transform()});
            break;
        case Role::CAMERA:
            _cameras.push_back({&node, n3->global_transform()});
            break;
        case Role::SUN:
            // The first visible sun in tree order wins, whether or not it has shadows. It shines
            // along its own -z, or straight down if its scale is zero.
            if (!out.sun) {
                const glm::mat4 world = n3->global_transform();
                out.sun = static_cast<DirectionalLight*>(n3);
                const glm::vec3 d = -glm::vec3(world[2]);
                out.sun_direction = glm::length(d) > 0.0f ? glm::normalize(d) : glm::vec3(0, -1, 0);
            }
            break;
        case Role::PARTICLES:
            _particles.push_back({&node, n3->global_transform()});
            break;
        case Role::LABEL:
            _labels.push_back({&node, n3->global_transform()});
            break;
        case Role::NONE:
        case Role::ENVIRONMENT:
            break;
        }
    } else if (role == Role::ENVIRONMENT) {
        // Points into the node itself, so it lasts only as long as the node does.
        if (!out.environment) out.environment = &static_cast<WorldEnvironment&>(node).environment();
    }
    for (const auto& child : node.children()) _walk(*child, out);
}

void SceneCollector::_add_mesh(const Found& f, RenderScene& out) {
    const auto* inst = static_cast<const MeshInstance*>(f.node);
    if (inst->layers() == 0 || !inst->mesh() || inst->mesh()->is_empty()) return;
    MeshDraw d;
    d.instance = inst;
    d.mesh = &inst->mesh();
    d.material = inst->material() ? inst->material().get() : &default_material();
    d.model = f.world;
    d.bounds = inst->mesh()->bounds().transformed(f.world);
    const glm::vec3 centre = d.bounds.center();
    const float range = inst->visibility_range();
    // Measured to the centre of the world bounds, not the node's origin; a range of zero or less
    // means no limit. Past it a mesh casts no shadow either.
    if (range > 0.0f && glm::length(centre - out.camera_pos) > range) return;
    d.depth = glm::dot(centre - out.camera_pos, out.camera_forward);
    const Material& m = *d.material;
    // Comes before the frustum test because a mesh outside the view can still throw its shadow
    // into it.
    if (out.shadows && inst->casts_shadow() && m.casts_shadow && !m.transparent) out.casters.push_back(d);
    if (!_frustum.intersects(d.bounds)) return;
    if (m.transparent || m.no_depth_test) {
        // The index is the list's size before the push, so it names the slot filled next. The
        // transparent list must keep its order afterwards; only blended is sorted.
        out.blended.push_back({BlendedDraw::Kind::MESH, static_cast<uint32_t>(out.transparent.size()), d.depth});
        out.transparent.push_back(d);
    } else {
        out.opaque.push_back(d);
    }
}

// Batches hold opaque meshes only, with no visibility range.
void SceneCollector::_add_batch(const StaticBatches::Batch& b, RenderScene& out) {
    MeshDraw d;
    // Points into the batch's slot, so the draw is valid only until the batches next change. The
    // vertices are already in world space, so no model matrix is set.
    d.mesh = &b.mesh;
    d.material = b.material.get();
    d.bounds = b.bounds;
    d.depth = glm::dot(d.bounds.center() - out.camera_pos, out.camera_forward);
    if (out.shadows && b.casts_shadow && b.material->casts_shadow) out.casters.push_back(d);
    if (_frustum.intersects(d.bounds)) out.opaque.push_back(d);
}

void SceneCollector::_add_billboard(const Found& f, bool label, RenderScene& out) {
    const glm::vec3 pos(f.world[3]);
    // Labels are tested with a box of 2 units each way: one at x = 10 spans 8 to 12. Particles are
    // dropped only when none are alive, and are not culled by the view.
    if (label) {
        Aabb box;
        box.add(pos - glm::vec3(BILLBOARD_REACH));
        box.add(pos + glm::vec3(BILLBOARD_REACH));
        if (!_frustum.intersects(box)) return;
    } else if (static_cast<const Particles*>(f.node)->alive_count() == 0) {
        return;
    }
    auto& list = label ? out.labels : out.particles;
    const float depth = glm::dot(pos - out.camera_pos, out.camera_forward);
    out.blended.push_back({label ? BlendedDraw::Kind::LABEL : BlendedDraw::Kind::PARTICLES,
                           static_cast<uint32_t>(list.size()), depth});
    list.push_back({f.node, f.world});
}
