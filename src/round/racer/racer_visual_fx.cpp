// The visuals of the status effects, soot and gum.
#include "round/racer/racer_visual.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>

#include "kit/prop_catalogue.h"
#include "round/racer/racer.h"

using namespace prop_kit;

namespace {

constexpr glm::vec3 FLAT_SCALE{1.75f, 0.13f, 1.75f};
constexpr glm::vec3 UNSQUASH_SCALE{0.7f, 1.4f, 0.7f};
constexpr float SPLIT_MIDDLE = 0.05f;  // parts this near the middle line are halved
constexpr float SPLIT_HALF_X = 0.21f;
constexpr float SPLIT_TIME = 1.2f;
constexpr glm::vec4 FLAME{1.0f, 0.55f, 0.1f, 1.0f};
constexpr glm::vec4 FLAME_CORE{1.0f, 0.95f, 0.4f, 1.0f};
constexpr glm::vec4 FIRE_GLOW{1.0f, 0.45f, 0.1f, 1.0f};
constexpr glm::vec4 SOOT{0.12f, 0.1f, 0.1f, 1.0f};
constexpr float SOOT_FADE = 0.3f;  // per second
constexpr glm::vec4 ICE{0.7f, 0.92f, 1.0f, 0.55f};
constexpr glm::vec3 ICE_SIZE{1.25f, 1.55f, 1.25f};
constexpr glm::vec4 GUM{1.0f, 0.5f, 0.8f, 1.0f};
constexpr glm::vec3 GUM_SIZE{1.3f, 0.08f, 1.3f};

struct FlameRow {
    glm::vec3 pos;
    glm::vec3 size;
    glm::vec4 col;
};

constexpr std::array<FlameRow, 4> FLAMES = {{
    {{0.0f, 1.35f, 0.0f}, {0.35f, 0.5f, 0.35f}, FLAME},
    {{-0.2f, 1.2f, 0.1f}, {0.35f, 0.5f, 0.35f}, FLAME},
    {{0.22f, 1.25f, -0.05f}, {0.35f, 0.5f, 0.35f}, FLAME},
    {{0.0f, 1.3f, 0.0f}, {0.2f, 0.35f, 0.2f}, FLAME_CORE},
}};

// A drawn copy of a subtree: transforms, visibility, meshes and materials (shared).
std::unique_ptr<Node3D> copy_of(const Node3D& from) {
    std::unique_ptr<Node3D> out;
    if (const auto* mi = dynamic_cast<const MeshInstance*>(&from)) {
        // Sharing the material lets the copies follow the body colour that is rewritten each
        // frame.
        auto m = std::make_unique<MeshInstance>(mi->mesh(), mi->material(), from.name());
        m->set_layers(mi->layers());
        m->set_casts_shadow(mi->casts_shadow());
        m->set_visibility_range(mi->visibility_range());
        out = std::move(m);
    } else {
        out = std::make_unique<Node3D>(from.name());
    }
    out->set_position(from.position());
    out->set_rotation(from.rotation());
    out->set_scale(from.scale());
    out->set_visible(from.is_visible());
    for (const auto& child : from.children()) {
        // Children that are not 3D nodes are skipped, and 3D kinds other than meshes become plain
        // nodes that only carry transforms.
        if (const auto* c3 = dynamic_cast<const Node3D*>(child.get())) out->add(copy_of(*c3));
    }
    return out;
}

// Hides a node at once and frees it at the end of the frame (at once outside a tree).
void drop(Node* node) {
    if (!node) return;
    // A queued node lives on until the end of the frame, so it is hidden first to keep it from
    // being drawn beside its replacement.
    if (auto* n3 = dynamic_cast<Node3D*>(node)) n3->hide();
    if (node->is_inside_tree()) {
        node->queue_free();
    } else if (Node* parent = node->parent()) {
        parent->remove_child(node);
    }
}

// Keeps one side of a split copy: side parts only on their own side, middle parts halved.
void cut_half(Node3D& form, float sign) {
    for (const auto& child : form.children()) {
        auto* part = dynamic_cast<Node3D*>(child.get());
        if (!part) continue;
        glm::vec3 pos = part->position();
        if (std::abs(pos.x) > SPLIT_MIDDLE) {
            // The test of the present visibility keeps a part that was already hidden from
            // appearing in the copy.
            part->set_visible(part->is_visible() && pos.x * sign > 0.0f);
            continue;
        }
        glm::vec3 scale = part->scale();
        // A part at x 0, such as the body, becomes half as wide and moves to 0.21 on this copy's
        // side.
        scale.x *= 0.5f;
        part->set_scale(scale);
        pos.x = sign * SPLIT_HALF_X;
        part->set_position(pos);
    }
}

}  // namespace

void RacerVisual::_effects(float delta, double t) {
    const int fx = _racer.fx;
    if (fx != _shown_fx) {
        // The old effect ends before the new one begins, because ending clears every effect node
        // and shows the pose node that a split hides again.
        _end_fx(_shown_fx);
        _shown_fx = fx;
        _fx_age = 0.0f;
        _begin_fx(fx);
    } else {
        _fx_age += delta;
    }
    // Written every frame while the effect lasts, so a change made to the pose scale in between is
    // not seen.
    if (fx == Racer::FX_FLAT) _racer.pose.scale = FLAT_SCALE;
    if (fx == Racer::FX_SPLIT) _place_split();
    if (fx == Racer::FX_FIRE) {
        for (size_t i = 0; i < _flames.size(); ++i) {
            MeshInstance* blob = _flames[i].node.get();
            if (!blob) continue;
            // The factor swings between 0.4 and 1.2, and 2.1 radians per flame keep them out of
            // step. A flame 0.5 high peaks at 0.5 * 1.4 * 1.2 = 0.84.
            const float s = 0.8f + 0.4f * static_cast<float>(std::sin(23.0 * t + 2.1 * static_cast<double>(i)));
            blob->set_scale(_flames[i].size * glm::vec3(s, 1.4f * s, s));
        }
    } else {
        // Full soot clears in about 3.3 seconds, and does not fade while the racer burns.
        _racer.soot = std::max(0.0f, _racer.soot - SOOT_FADE * delta);
    }
    _body_colour(t);
    _update_gum();
}

void RacerVisual::_begin_fx(int fx) {
    Node3D* visual = _visual.get();
    if (!visual) return;
    if (fx == Racer::FX_SPLIT) {
        _begin_split();
    } else if (fx == Racer::FX_FIRE) {
        // Flames hang under the pose node and turn with it. The size is kept beside the handle
        // because the flicker overwrites the node's scale.
        for (const FlameRow& row : FLAMES) _flames.push_back({_blob(*visual, row.pos, row.size, row.col, true), row.size});
    } else if (fx == Racer::FX_ICE) {
        // A child of this node, so the block does not tilt or squash with the pose.
        _ice = _box(*this, {0.0f, 0.75f, 0.0f}, ICE_SIZE, ICE);
    }
    // Flat needs no nodes: the pose is held squashed while it lasts; other numbers show nothing.
}

void RacerVisual::_end_fx(int fx) {
    // Clears the nodes of all effects whatever fx is; the number only decides the after-effects
    // below.
    for (Blob& b : _flames) drop(b.node.get());
    _flames.clear();
    for (NodeRef<Node3D>& half : _split) {
        drop(half.get());
        half.reset();
    }
    drop(_ice.get());
    _ice.reset();
    if (Node3D* visual = _visual.get()) visual->show();
    if (fx == Racer::FX_FLAT || fx == Racer::FX_SPLIT) _racer.pose.scale = UNSQUASH_SCALE;
    if (fx == Racer::FX_ICE) _racer.cue("crack", 1.3f);
    if (fx == Racer::FX_FIRE) _racer.soot = 1.0f;
}

void RacerVisual::_begin_split() {
    // Used without a check because _begin_fx has already returned if the pose node is gone.
    Node3D* visual = _visual.get();
    visual->hide();
    for (size_t i = 0; i < _split.size(); ++i) {
        const float sign = i == 0 ? -1.0f : 1.0f;
        std::unique_ptr<Node3D> half = copy_of(*visual);
        half->set_name("split");
        // The source was hidden just above and the copy took that over, so it must be shown again.
        half->set_visible(true);
        // Drops any squash the pose had at this moment; otherwise the halves would keep it for the
        // whole effect.
        half->set_scale(glm::vec3(1.0f));
        // The name must match the one given in build(), or the copy stays whole.
        if (auto* form = dynamic_cast<Node3D*>(half->find_child("form"))) cut_half(*form, sign);
        _split[i] = add(std::move(half));
    }
    _place_split();
}

void RacerVisual::_place_split() {
    // The halves part and meet again: 0 at the start, 1 at 0.6 s, 0 at 1.2 s. The clamp keeps them
    // together if the effect lasts longer.
    const float k = std::sin(std::clamp(_fx_age / SPLIT_TIME, 0.0f, 1.0f) * PI);
    const float yaw = _racer.pose.yaw;
    const glm::vec3 right = right_of(yaw);
    for (size_t i = 0; i < _split.size(); ++i) {
        Node3D* half = _split[i].get();
        if (!half) continue;
        const float sign = i == 0 ? -1.0f : 1.0f;
        half->set_position(right * sign * 0.45f * k);
        // Each half follows the racer's yaw and leans the opposite way to the other, by up to 0.5
        // radians.
        half->set_rotation({0.0f, yaw, -sign * 0.5f * k});
    }
}

void RacerVisual::_body_colour(double t) {
    if (!_body_mat) return;
    const glm::vec4 c = _racer.color;
    glm::vec4 shown;
    if (_shown_fx == Racer::FX_FIRE) {
        // Runs from 0 to 0.6, so the darkened colour always shows through the glow.
        const float glow = 0.3f + 0.3f * static_cast<float>(std::sin(17.0 * t));
        shown = glm::mix(darkened(c, 0.35f), glm::vec4(glm::vec3(FIRE_GLOW), c.a), glow);
    } else {
        // Full soot covers 0.8 of the racer's own colour, and its alpha is kept.
        shown = glm::mix(c, glm::vec4(glm::vec3(SOOT), c.a), _racer.soot * 0.8f);
    }
    _body_mat->albedo = shown;
}

void RacerVisual::_update_gum() {
    // Made on first need, then shown or hidden rather than freed; an empty handle makes a new one.
    if (!_gum && _racer.sticky > 0.0f) {
        _gum = _blob(*this, {0.0f, 0.03f, 0.0f}, GUM_SIZE, GUM, false);
    }
    if (MeshInstance* gum = _gum.get()) gum->set_visible(_racer.sticky > 0.0f);
}
