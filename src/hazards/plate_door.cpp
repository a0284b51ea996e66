/*
 * Drives a gate whose depth follows two independent causes: its plates, with a hold time after
 * release, and a timed window in a repeating cycle. The physics step reads the plates, picks a
 * target depth and moves towards it through _set_down, which net_set also uses. The bulbs are lit
 * from the plates' own state in the frame update, not from the gate's.
 */
#include "hazards/plate_door.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "hazards/plate.h"
#include "kit/props.h"

namespace {

constexpr float MAX_SIZE = 100.0f;
constexpr float BULB_Y = 0.7f;

bool good_size(float v) { return std::isfinite(v) && v > 0.0f && v <= MAX_SIZE; }

}  // namespace

void PlateDoor::setup(std::span<Plate* const> p_plates, float p_width, float p_height, glm::vec4 color) {
    set_display_only(true);  // the frame update only lights the bulbs
    if (!good_size(p_width) || !good_size(p_height)) zlog::warn("hazard", "plate door: bad size replaced");
    width = good_size(p_width) ? p_width : 4.0f;
    height = good_size(p_height) ? p_height : 3.0f;
    plates.clear();
    for (Plate* p : p_plates) {
        // Null plates are dropped here, so later indices, including those of the bulbs, count only
        // the plates kept.
        if (p) plates.emplace_back(p);
    }
    if (plates.size() != p_plates.size()) zlog::warn("hazard", "plate door: missing plates left out");
    auto* g = env().physics ? make_child<StaticBody>(*env().physics, "gate") : nullptr;
    Node3D* holder = g;
    if (g) {
        g->set_moving(true);
        // The box is raised by half its height, so the gate's foot is at its origin and the depth
        // sunk is simply minus its y.
        g->add_box(glm::vec3(width, height, DEPTH) * 0.5f,
                   glm::translate(glm::mat4(1.0f), {0.0f, height * 0.5f, 0.0f}));
        gate = g;
    } else {
        holder = make_child<Node3D>("gate");
    }
    _sinking = holder;
    hazard_parts::shared_cube(env(), *holder, {0.0f, height * 0.5f, 0.0f}, {width, height, DEPTH}, color);
    for (size_t i = 0; i < bulbs.size(); ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        Props bulb(Props::Options{.single = true});
        bulb.sphere(glm::vec3(0.0f), BULB_R, glm::vec4(1.0f), 12, 6);
        if (MeshInstance* m = hazard_parts::commit_part(bulb, *holder, BULB_OFF, true)) {
            // The bulbs hang on the gate and sink with it. A width of 4 puts them at x = -1 and 1.
            m->set_position({side * width * 0.25f, BULB_Y * height, DEPTH * 0.5f});
            bulbs[i] = m;
        }
    }
    _set_down(0.0f);
}

bool PlateDoor::both() const {
    // A plate freed with its level part is left out rather than locking the gate.
    return std::all_of(plates.begin(), plates.end(), [](const NodeRef<Plate>& ref) {
        const Plate* p = ref.get();
        return !p || p->pressed;
    });
}

// Both the stepped and the networked path write the depth here, which keeps the number and the
// gate's position in agreement.
void PlateDoor::_set_down(float d) {
    down = d;
    if (Node3D* g = _sinking.get()) g->set_position({0.0f, -down, 0.0f});
}

void PlateDoor::net_set(float v) {
    if (std::isfinite(v)) _set_down(std::clamp(v, 0.0f, _open_depth()));
}

void PlateDoor::physics_process(double delta) {
    const float dt = static_cast<float>(delta);
    _clock += delta;
    // The hold is refilled for as long as the plates are pressed, so its 2.5 seconds run from the
    // release.
    _hold = both() ? HOLD : std::max(0.0f, _hold - dt);
    // The window is the end of each cycle, from 18.5 to 22 seconds. A clock of 41 leaves 19 and
    // opens the gate; 40 leaves 18 and does not.
    const bool window = std::fmod(_clock, static_cast<double>(EVERY)) > EVERY - AUTO;
    const float target = _hold > 0.0f || window ? _open_depth() : 0.0f;
    _set_down(hazard_parts::toward(down, target, SPEED * dt));
}

void PlateDoor::process(double /*delta*/) {
    // Bulb i shows plate i; with a single plate the second bulb keeps its unlit colour.
    for (size_t i = 0; i < bulbs.size() && i < plates.size(); ++i) {
        MeshInstance* m = bulbs[i].get();
        const Plate* p = plates[i].get();
        if (m) m->own_material().albedo = p && p->pressed ? BULB_ON : BULB_OFF;
    }
}
