/*
 * Builds a hinged deck and turns it between raised and flat. `setup` must fix the size before
 * `_build` uses it, and the hinge must exist before the first `_set_angle` can turn it. Each step
 * then picks a target angle from the plate and a repeating clock and moves towards it, while
 * `net_set` applies a received angle directly.
 */
#include "hazards/drawbridge.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/physics/static_body.h"
#include "hazards/plate.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"

namespace {

constexpr float MAX_SIZE = 100.0f;
constexpr float DECK_THICK = 0.5f;
constexpr float PLANK_EVERY = 1.2f;
constexpr float PLANK_FIRST = 0.6f;
constexpr float PLANK_DEPTH = 0.12f;
constexpr float PLANK_THICK = 0.04f;
constexpr float PLANK_DARKEN = 0.2f;
constexpr float RAIL_W = 0.12f;
constexpr float RAIL_H = 0.5f;

bool good_size(float v) { return std::isfinite(v) && v > 0.0f && v <= MAX_SIZE; }

}  // namespace

int DrawBridge::plank_count(float p_length) {
    // Rounds down, so a 9 m deck gets 9 / 1.2 = 7.5, hence 7 planks, the last centred 7.8 m from
    // the hinge. A bad length gives none, and MAX_SIZE keeps the count at 83 or less.
    return good_size(p_length) ? static_cast<int>(p_length / PLANK_EVERY) : 0;
}

void DrawBridge::setup(Plate* p_plate, float p_length, float p_width, glm::vec4 color, glm::vec4 rail) {
    plate = p_plate;
    if (!good_size(p_length) || !good_size(p_width)) zlog::warn("hazard", "drawbridge: bad size replaced");
    // Length and width fall back separately, so one bad value leaves the other as asked.
    length = good_size(p_length) ? p_length : 9.0f;
    width = good_size(p_width) ? p_width : 3.0f;
    auto* hinge = make_child<Node3D>("pivot");
    pivot = hinge;
    _build(*hinge, color, rail);
    _hold = 0.0f;
    _clock = 0.0;
    _set_angle(UP);
}

void DrawBridge::_build(Node3D& hinge, glm::vec4 color, glm::vec4 rail) {
    // Puts the deck's top at the hinge's height and its near edge on the hinge line, so the flat
    // deck is level with the node's position.
    const glm::vec3 centre(0.0f, -DECK_THICK * 0.5f, -length * 0.5f);
    if (env().physics) {
        auto* body = hinge.make_child<StaticBody>(*env().physics, "deck");
        body->set_moving(true);
        // The collision is the plain deck box; planks and rails are drawn but have no shape of
        // their own.
        body->add_box(glm::vec3(width, DECK_THICK, length) * 0.5f, glm::translate(glm::mat4(1.0f), centre));
        deck = body;
    }
    // One mesh in vertex colours: deck, planks and rails never change colour.
    Props p(Props::Options{.single = true});
    p.box(centre, {width, DECK_THICK, length}, color);
    const glm::vec4 plank = prop_kit::darkened(color, PLANK_DARKEN);
    const int n = plank_count(length);
    for (int i = 0; i < n; ++i) {
        const float z = -(PLANK_FIRST + PLANK_EVERY * static_cast<float>(i));
        p.box({0.0f, PLANK_THICK * 0.5f, z}, {width + 0.02f, PLANK_THICK, PLANK_DEPTH}, plank);
    }
    for (float side : {-1.0f, 1.0f}) {
        p.box({side * (width * 0.5f + RAIL_W * 0.5f), 0.0f, -length * 0.5f}, {RAIL_W, RAIL_H, length}, rail);
    }
    hazard_parts::commit_part(p, hinge, glm::vec4(1.0f));
}

void DrawBridge::_set_angle(float a) {
    angle = a;
    // A positive turn about x lifts the -z end. `angle` and the hinge are set together here so
    // that `is_down` and `net_get` match what is shown.
    if (Node3D* h = pivot.get()) h->set_rotation({angle, 0.0f, 0.0f});
}

void DrawBridge::net_set(float v) {
    if (std::isfinite(v)) _set_angle(std::clamp(v, 0.0f, UP));
}

void DrawBridge::physics_process(double delta) {
    const float dt = static_cast<float>(delta);
    _clock += delta;
    const Plate* p = plate.get();
    // A pressed plate refills the hold in full, so the bridge stays called down for 1.5 s after
    // release. With no plate the hold just runs out and the cycle alone lowers the deck.
    _hold = p && p->pressed ? HOLD : std::max(0.0f, _hold - dt);
    // True for the last 4.5 s of each 22 s cycle, so the first unaided lowering starts 17.5 s
    // after setup.
    const bool window = std::fmod(_clock, static_cast<double>(EVERY)) > EVERY - AUTO;
    const float target = _hold > 0.0f || window ? 0.0f : UP;
    // The full 1.35 rad at 1.6 rad/s takes about 0.84 s, and a change of target midway turns the
    // deck back from where it is.
    _set_angle(hazard_parts::toward(angle, target, SPEED * dt));
}
