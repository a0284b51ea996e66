/*
 * Shows and hides meshes by distance by switching their render layers, leaving the nodes in the
 * tree. frame() builds the list once, finds the camera, then visits a share of the list that
 * continues where the last one stopped. Racer details are not in that list: they have their own
 * timed pass over all racers, because racers move and their pieces are found through RacerVisual.
 */
#include "round/controller/detail_cull.h"

#include <algorithm>

#include "engine/core/node.h"
#include "kit/props.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"

namespace {

// Racer details get this fixed value back when near, not a remembered one, so a detail placed on
// other layers would lose them.
constexpr uint32_t RACER_DETAIL_LAYERS = 1;
// Squared limits let the distance tests compare dot products without a square root.
constexpr float DETAIL_FAR_SQ = Props::DETAIL_FAR * Props::DETAIL_FAR;
constexpr float SMALL_PART_FAR_SQ = Main::SMALL_PART_FAR * Main::SMALL_PART_FAR;
constexpr float RACER_DETAIL_FAR_SQ = Main::RACER_DETAIL_FAR * Main::RACER_DETAIL_FAR;

bool has_mesh(const MeshInstance& mi) { return mi.mesh() && !mi.mesh()->is_empty(); }

// A costume piece may be a holder: every mesh below it goes with it.
void set_mesh_layers(Node& node, uint32_t layers) {
    if (auto* mi = dynamic_cast<MeshInstance*>(&node)) mi->set_layers(layers);
    for (const auto& child : node.children()) set_mesh_layers(*child, layers);
}

void set_layers_of(Node* node, uint32_t layers) {
    if (node) set_mesh_layers(*node, layers);
}

// Feet, pupils, eye whites, outfit, hat and what costumes listed: all of `details`.
void set_racer_detail_layers(RacerVisual& v, uint32_t layers) {
    for (const NodeRef<Node3D>& d : v.details) set_layers_of(d.get(), layers);
}

}  // namespace

void DetailCull::frame(Main& main, double delta) {
    if (!_built) build(main, main.level());
    // The wait runs down even without a camera, so an overdue racer pass happens on the first
    // frame that has one.
    _racer_wait -= delta;
    Camera3D* cam = _camera_for(main, delta);
    if (!cam) return;
    const glm::vec3 at = cam->global_position();
    visit(at);
    if (_racer_wait <= 0.0) {
        _racer_wait = RACER_EVERY;
        racer_details(main.racers(), at);
    }
}

void DetailCull::build(Node& root, Node* level) {
    _entries.clear();
    _next = 0;
    _built = true;
    root.for_each_preorder([this](Node& n) {
        if (!n.is_in_group(Props::DECOR_DETAIL)) return;
        auto* mi = dynamic_cast<MeshInstance*>(&n);
        if (!mi || !has_mesh(*mi)) return;
        // The layers are remembered as they are now, and visit() restores exactly these when the
        // mesh is near.
        _entries.push_back({NodeRef<MeshInstance>(mi), mi->mesh()->bounds().center(), DETAIL_FAR_SQ, mi->layers()});
    });
    if (level) {
        for (const auto& child : level->children()) _list_small_parts(*child);
    }
    // Never empty, so the list is never made again.
    _entries.push_back(Entry{});
}

void DetailCull::_list_small_parts(Node& node) {
    // Stops at the racer and everything below it, which keeps racer meshes out of the small parts.
    if (dynamic_cast<Racer*>(&node)) return;
    if (auto* mi = dynamic_cast<MeshInstance*>(&node); mi && is_small_part(*mi)) {
        _entries.push_back({NodeRef<MeshInstance>(mi), mi->mesh()->bounds().center(), SMALL_PART_FAR_SQ, mi->layers()});
    }
    for (const auto& child : node.children()) _list_small_parts(*child);
}

bool DetailCull::is_small_part(const MeshInstance& mesh) {
    if (!has_mesh(mesh)) return false;
    // Detail decor is listed by build() already; a second entry with another distance would make
    // the two switch the same mesh against each other.
    if (mesh.is_in_group(Props::DECOR) || mesh.is_in_group(Props::DECOR_DETAIL)) return false;
    // The scale of the whole chain, so a part sized by its holder measures as it is drawn.
    const glm::mat3 basis = mesh.global_basis();
    const glm::vec3 size = mesh.mesh()->bounds().size();
    float largest = 0.0f;
    // The length of a basis column is the scale along that axis: a box 0.5 wide under a holder
    // scaled by 2 measures 1.0.
    for (int i = 0; i < 3; ++i) largest = std::max(largest, size[i] * glm::length(basis[i]));
    return largest < Main::SMALL_PART;
}

void DetailCull::visit(glm::vec3 camera) {
    const size_t n = _entries.size();
    if (n == 0) return;
    // Rounded up so that PASSES calls cover the list: 20 entries give 3 a call, 24 visits in 8
    // calls, where rounding down would reach only 16.
    const size_t share = (n + PASSES - 1) / PASSES;
    for (size_t i = 0; i < share; ++i) {
        const Entry& e = _entries[_next];
        _next = (_next + 1) % n;
        MeshInstance* mi = e.node.get();
        if (!mi) continue;
        // The centre is taken through the current transform, so a mesh that moves is measured
        // where it is now.
        const glm::vec3 d = glm::vec3(mi->global_transform() * glm::vec4(e.center, 1.0f)) - camera;
        mi->set_layers(glm::dot(d, d) < e.far_sq ? e.layers : 0u);
    }
}

void DetailCull::racer_details(std::span<Racer* const> racers, glm::vec3 camera) {
    for (Racer* r : racers) {
        if (!r) continue;
        RacerVisual* v = RacerVisual::of(*r);
        if (!v) continue;
        const glm::vec3 d = r->global_position() - camera;
        set_racer_detail_layers(*v, glm::dot(d, d) < RACER_DETAIL_FAR_SQ ? RACER_DETAIL_LAYERS : 0u);
    }
}

Camera3D* DetailCull::find_camera(Node& root) {
    if (auto* cam = dynamic_cast<Camera3D*>(&root); cam && cam->is_current()) return cam;
    for (const auto& child : root.children()) {
        if (Camera3D* cam = find_camera(*child)) return cam;
    }
    return nullptr;
}

Camera3D* DetailCull::_camera_for(Node& root, double delta) {
    // Runs down while a camera is in use too, so losing it after a while allows a search at once.
    // Only after a fresh search do frames go without a camera for up to CAMERA_SEARCH_EVERY, which
    // spares walking the whole tree each frame.
    _search_wait -= delta;
    Camera3D* cam = _camera.get();
    if (cam && cam->is_current()) return cam;
    if (_search_wait > 0.0) return nullptr;
    _search_wait = CAMERA_SEARCH_EVERY;
    cam = find_camera(root);
    _camera = NodeRef<Camera3D>(cam);
    return cam;
}
