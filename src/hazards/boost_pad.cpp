/*
 * Gives racers that enter its area a timed boost and runs a light along three chevrons. setup()
 * builds the base, the chevrons and the trigger area, whose entry callback applies the boost. The
 * light is separate from that: process() adds up display time, and the chevron derived from it
 * gets the lit material while the others get the unlit one.
 */
#include "hazards/boost_pad.h"

#include <cmath>

#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "round/racer/racer.h"

namespace {

constexpr glm::vec4 BASE_COLOR{0.18f, 0.18f, 0.28f, 1.0f};
constexpr glm::vec4 LIT_COLOR{1.0f, 0.85f, 0.15f, 1.0f};
constexpr glm::vec4 UNLIT_COLOR{1.0f, 0.45f, 0.1f, 1.0f};
constexpr std::array<float, BoostPad::CHEVRONS> CHEVRON_Z = {0.8f, 0.0f, -0.8f};  // back to front
constexpr float BAR_X = 0.36f;
constexpr float BAR_TURN = 0.6f;

}  // namespace

void BoostPad::setup() {
    set_display_only(true);  // the frame update only lights the chevrons
    hazard_parts::shared_cube(env(), *this, {0.0f, 0.03f, 0.0f}, {2.4f, 0.06f, 2.8f}, BASE_COLOR);
    // Two shared materials are swapped between the bars; recolouring one would change each bar
    // that uses it.
    lit = hazard_parts::shared_mat(env(), LIT_COLOR, true);
    unlit = hazard_parts::shared_mat(env(), UNLIT_COLOR, true);
    for (int k = 0; k < CHEVRONS; ++k) {
        auto* c = make_child<Node3D>("chevron");
        c->set_position({0.0f, 0.08f, CHEVRON_Z[static_cast<size_t>(k)]});
        // Both bars meet toward -z, so the chevron points down the course.
        for (float side : {-1.0f, 1.0f}) {
            hazard_parts::shared_cube(env(), *c, {side * BAR_X, 0.0f, 0.0f}, {1.0f, 0.04f, 0.22f}, UNLIT_COLOR,
                                      {0.0f, -side * BAR_TURN, 0.0f}, true);
        }
        chevrons[static_cast<size_t>(k)] = c;
    }
    if (Area* a = add_area_box(*this, {1.2f, 0.6f, 1.4f}, {0.0f, 0.6f, 0.0f})) {
        a->on_body_entered = [this](Node& body) { _on_enter(body); };
        area = a;
    }
    // `_lit` starts at -1, so this call passes the check in _light() and sets the first chevron
    // before any frame runs.
    _light(0);
}

void BoostPad::_on_enter(Node& body) {
    Racer* r = racer_of(&body);
    if (!r || r->out) return;
    // Assigned, not added: stepping on again restarts the boost and does not stack it.
    r->boost_t = BOOST;
    r->say("boost", 0.6);
    if (r->is_player) play("powerup", -4.0f, 1.4f);
}

// Six steps a second over three chevrons repeat every half second: 0.4 s gives step 2 and chevron
// 2, 0.5 s gives step 3 and chevron 0.
int BoostPad::lit_chevron() const { return static_cast<int>(std::fmod(std::floor(_display_t * LIGHT_STEPS), CHEVRONS)); }

void BoostPad::_light(int k) {
    // Materials are touched only when the step changes, not on each frame.
    if (k == _lit) return;
    _lit = k;
    for (int i = 0; i < CHEVRONS; ++i) {
        Node3D* c = chevrons[static_cast<size_t>(i)].get();
        if (!c) continue;
        for (const auto& child : c->children()) {
            if (auto* m = dynamic_cast<MeshInstance*>(child.get())) m->set_material(i == k ? lit : unlit);
        }
    }
}

void BoostPad::process(double delta) {
    _display_t += delta;
    _light(lit_chevron());
}
