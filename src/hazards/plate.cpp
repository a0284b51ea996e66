/*
 * Detects a racer on a disc and shows the result by the colour and height of its cap. The physics
 * step works out the pressed state afresh from the sensor, and the frame update eases the cap
 * towards it. On a client, net_set supplies the state instead, and the same frame update draws it.
 */
#include "hazards/plate.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "kit/props.h"
#include "round/racer/racer.h"

namespace {

constexpr float MAX_RADIUS = 50.0f;
constexpr float BASE_RIM = 0.2f;
constexpr float BASE_THICK = 0.12f;
constexpr float CAP_THICK = 0.16f;
constexpr int SIDES = 20;

}  // namespace

void Plate::setup(float p_radius) {
    set_display_only(true);  // the frame update only tints and eases the cap
    const bool ok = std::isfinite(p_radius) && p_radius > 0.0f && p_radius <= MAX_RADIUS;
    if (!ok) zlog::warn("hazard", "plate: bad radius replaced");
    radius = ok ? p_radius : 1.1f;
    Props base(Props::Options{.single = true});
    base.cyl(glm::vec3(0.0f), radius + BASE_RIM, radius + BASE_RIM, BASE_THICK, glm::vec4(1.0f), SIDES);
    hazard_parts::commit_part(base, *this, BASE_COLOR);
    // Built around its own centre so that easing its height moves the whole disc.
    Props top(Props::Options{.single = true});
    top.cyl({0.0f, -CAP_THICK * 0.5f, 0.0f}, radius, radius, CAP_THICK, glm::vec4(1.0f), SIDES);
    if (MeshInstance* m = hazard_parts::commit_part(top, *this, _off_col, true)) {
        // Centred at 0.2 and 0.16 thick, the free cap spans 0.12 to 0.28, so it rests just on top
        // of the base.
        m->set_position({0.0f, CAP_UP, 0.0f});
        cap = m;
    }
    sensor = add_area_cylinder(*this, radius, SENSOR_H, {0.0f, SENSOR_H * 0.5f, 0.0f}, "sensor");
    if (Area* a = sensor.get()) hazard_parts::count_racers(*a, _racers_in);
    pressed = false;
    presser.reset();
}

void Plate::set_colors(glm::vec4 on, glm::vec4 off) {
    _on_col = on;
    _off_col = off;
}

void Plate::net_set(float v) {
    if (std::isfinite(v)) pressed = v > 0.5f;
}

void Plate::physics_process(double /*delta*/) {
    Racer* found = nullptr;
    // The entry count spares an empty plate the overlap query.
    if (Area* a = _racers_in > 0 ? sensor.get() : nullptr) {
        for (Node* body : a->overlapping_bodies()) {
            Racer* r = racer_of(body);
            // A racer who goes out while standing here stops counting, so the plate releases on
            // the next step.
            if (r && !r->out) {
                found = r;
                break;
            }
        }
    }
    presser = found;
    pressed = found != nullptr;
}

void Plate::process(double delta) {
    MeshInstance* m = cap.get();
    if (!m) return;
    m->own_material().albedo = pressed ? _on_col : _off_col;
    // Capped at 1 so that a long frame lands on the target instead of overshooting. A frame of
    // 1/60 s covers a quarter of the remaining way: 0.2 goes to 0.175 when pressed.
    const float k = std::min(1.0f, CAP_EASE * static_cast<float>(delta));
    glm::vec3 p = m->position();
    p.y += ((pressed ? CAP_DOWN : CAP_UP) - p.y) * k;
    m->set_position(p);
}
