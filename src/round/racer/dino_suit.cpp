/*
 * Builds a dinosaur costume from simple shapes and fits it to a racer that already has its visual
 * nodes. The suit goes straight under the racer's visual node, while the tail gets a node of its
 * own so that it can turn separately. After that the existing eyes are shifted into the new face,
 * and the hat and outfit that would poke through are hidden. The racer's colour is replaced last,
 * because the suit's face is painted with the old one.
 */
#include "round/racer/dino_suit.h"

#include "engine/render/mesh_instance.h"
#include "kit/hats.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"

using namespace prop_kit;

namespace {

const glm::vec4 SPIKE = rgb(1.0f, 0.55f, 0.2f);
const glm::vec4 PUPIL = rgb(0.05f, 0.05f, 0.08f);
const glm::vec4 NOSTRIL = rgb(0.1f, 0.25f, 0.1f);

constexpr int SEGS = 10;
constexpr int RINGS = 6;
constexpr glm::vec3 TAIL_ROOT{0.0f, 0.45f, 0.42f};
// The tail runs backward from its root, rising a little so that its spikes stand on it.
constexpr float TAIL_TILT = 1.45f;

// Five upper teeth are turned over by PI about x to point down. The even steps add a lower tooth,
// so those stand at x = -0.24, 0 and 0.24.
void teeth(Props& p) {
    for (int k = 0; k < 5; ++k) {
        const float x = -0.24f + 0.12f * static_cast<float>(k);
        p.cyl({x, 1.12f, -0.7f}, 0.045f, 0.0f, 0.1f, LOOK_WHITE, 4, {PI, 0.0f, 0.0f});
        if (k % 2 == 0) p.cyl({x, 0.68f, -0.66f}, 0.04f, 0.0f, 0.09f, LOOK_WHITE, 4);
    }
}

void suit(Props& p, glm::vec4 c, glm::vec4 face) {
    const glm::vec4 belly = lightened(c, 0.35f);
    p.capsule({0.0f, 0.6f, 0.0f}, 0.5f, 0.42f, c);
    p.sphere({0.0f, 0.45f, -0.36f}, 0.36f, belly, SEGS, RINGS, {1.0f, 1.1f, 0.4f});
    p.sphere({0.0f, 0.95f, -0.44f}, 0.31f, face, SEGS, RINGS, {1.0f, 0.95f, 0.35f});
    p.sphere({0.0f, 1.42f, -0.06f}, 0.52f, c, SEGS, RINGS, {1.05f, 0.72f, 1.15f});
    p.sphere({0.0f, 1.25f, -0.5f}, 0.36f, c, SEGS, RINGS, {1.1f, 0.42f, 0.95f});
    p.sphere({0.0f, 0.62f, -0.48f}, 0.3f, belly, SEGS, RINGS, {1.1f, 0.34f, 0.75f});
    teeth(p);
    // Everything in pairs is built once per side: `s` mirrors the x position, and the sizes are
    // the same on both sides.
    for (const float s : {-1.0f, 1.0f}) {
        p.sphere({0.2f * s, 1.66f, -0.32f}, 0.15f, LOOK_WHITE, SEGS, RINGS);
        p.sphere({0.2f * s, 1.68f, -0.45f}, 0.07f, PUPIL, SEGS, RINGS);
        p.sphere({0.1f * s, 1.3f, -0.82f}, 0.035f, NOSTRIL, SEGS, RINGS);
        p.sphere({0.5f * s, 0.82f, -0.18f}, 0.13f, c, SEGS, RINGS, {1.0f, 1.0f, 1.7f});
        p.sphere({0.2f * s, 0.06f, -0.08f}, 0.18f, darkened(c, 0.12f), SEGS, RINGS, {1.0f, 0.6f, 1.5f});
    }
    // Each spike sits 0.24 lower and 0.1 further back than the one before and leans more, so the
    // row follows the back from y = 1.82 down to 0.62.
    for (int k = 0; k < 6; ++k) {
        const float f = static_cast<float>(k);
        p.cyl({0.0f, 1.82f - 0.24f * f, 0.32f + 0.1f * f}, 0.1f, 0.0f, 0.24f, SPIKE, 4, {-0.9f - 0.12f * f, 0.0f, 0.0f});
    }
}

void tail(Props& p, glm::vec4 c) {
    p.cyl(glm::vec3(0.0f), 0.24f, 0.05f, 0.95f, c, SEGS, {TAIL_TILT, 0.0f, 0.0f});
    for (int k = 0; k < 3; ++k) {
        const float f = static_cast<float>(k);
        p.cyl({0.0f, 0.12f + 0.03f * f, 0.2f + 0.25f * f}, 0.06f, 0.0f, 0.16f, SPIKE, 4, {-0.5f, 0.0f, 0.0f});
    }
}

}  // namespace

Node3D* DinoSuit::dress(Racer& r, glm::vec4 c) {
    RacerVisual* v = RacerVisual::of(r);
    return v ? dress(*v, c) : nullptr;
}

// Meant to run once per racer: a second call would shift the eyes forward again and paint the face
// in the suit's colour.
Node3D* DinoSuit::dress(RacerVisual& v, glm::vec4 c) {
    Node3D* visual = v.visual();
    if (!visual) return nullptr;
    Racer& r = v.racer();
    c.a = 1.0f;

    Props body(Props::Options{.single = true});
    suit(body, c, glm::vec4(glm::vec3(r.color), 1.0f));
    if (MeshInstance* mesh = body.commit(*visual)) {
        mesh->set_name("dino_suit");
        mesh->own_material().roughness = 0.45f;
    }

    // The tail's shapes are placed relative to this node, so turning the node swings the tail
    // about its root.
    auto* tail_node = visual->make_child<Node3D>("dino_tail");
    tail_node->set_position(TAIL_ROOT);
    Props tail_p(Props::Options{.single = true});
    tail(tail_p, c);
    (void)tail_p.commit(*tail_node);

    for (Pupil& pupil : v.pupils()) {
        // The base moves even when the pupil has no node, so a position worked out later from base
        // plus offset stays in the suit's face.
        pupil.base.z -= EYES_FORWARD;
        if (MeshInstance* node = pupil.node.get()) node->set_position(pupil.base + glm::vec3(pupil.off, 0.0f));
    }
    if (MeshInstance* whites = v.eyes()) whites->set_position(whites->position() - glm::vec3(0.0f, 0.0f, EYES_FORWARD));

    // Relies on the hat being the last entry in `details`; anything appended after it would be
    // hidden instead.
    if (Hats::has_hat(r.skin) && !v.details.empty()) {
        if (Node3D* hat = v.details.back().get()) hat->hide();
    }
    if (MeshInstance* outfit = v.outfit()) outfit->hide();
    if (Node3D* form = v.form()) form->set_scale(glm::vec3(1.0f));
    r.color = c;
    return tail_node;
}
