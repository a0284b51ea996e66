/*
 * Drives a platform between two heights and shifts the racers on it by the same amount. Each step
 * updates the timers from the plate, lets going_up choose the top or the bottom, moves h toward it
 * at a limited speed and passes the change to _carry. h is measured from y0, and _set_h keeps the
 * node's position in line with it. setup must run first, as it builds the body and the sensor that
 * _carry reads.
 */
#include "hazards/lift.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "hazards/plate.h"
#include "round/racer/racer.h"

namespace {

constexpr float MAX_SIZE = 100.0f;
constexpr float MAX_HEIGHT = 1000.0f;
constexpr float REST = 0.01f;
constexpr int STRIPES = 4;
constexpr float STRIPE_DEPTH = 0.3f;
constexpr float STRIPE_IN = 0.6f;  // band centre in from the +z edge
constexpr float STRIPE_THICK = 0.02f;
constexpr glm::vec4 YELLOW{1.0f, 0.82f, 0.15f, 1.0f};
constexpr glm::vec4 DARK{0.12f, 0.12f, 0.14f, 1.0f};
constexpr float SENSOR_BELOW = 0.1f;
constexpr float SENSOR_ABOVE = 1.1f;

bool good_size(glm::vec3 s) {
    for (int i = 0; i < 3; ++i) {
        if (!std::isfinite(s[i]) || s[i] <= 0.0f || s[i] > MAX_SIZE) return false;
    }
    return true;
}

bool good_height(float v) { return std::isfinite(v) && std::abs(v) <= MAX_HEIGHT; }

}  // namespace

void Lift::setup(Plate* p_plate, float p_y0, float p_y1, glm::vec3 p_size, glm::vec4 color) {
    plate = p_plate;
    const bool ok = good_size(p_size) && good_height(p_y0) && good_height(p_y1) && p_y1 >= p_y0;
    if (!ok) zlog::warn("hazard", "lift: bad setup values replaced");
    size = good_size(p_size) ? p_size : SIZE;
    y0 = good_height(p_y0) ? p_y0 : 0.0f;
    // Uses the repaired y0, so that line has to come first. A top below the bottom is raised to
    // y0, which keeps the travel from going negative; net_set relies on that for its clamp.
    y1 = good_height(p_y1) ? std::max(p_y1, y0) : y0 + 5.0f;
    set_moving(true);
    _build(color);
    _idle = _hold = _auto = 0.0f;
    _set_h(0.0f);
}

void Lift::_build(glm::vec4 color) {
    // Sunk by half its thickness so the top face lies at the node's position: a 0.5 thick lift
    // fills -0.5 to 0.
    add_box(size * 0.5f, glm::translate(glm::mat4(1.0f), {0.0f, -size.y * 0.5f, 0.0f}));
    hazard_parts::shared_cube(env(), *this, {0.0f, -size.y * 0.5f, 0.0f}, size, color);
    // Slightly wider than the platform, so the band sticks out 0.02 at each side. For 3.6 it is
    // 3.64, in four stripes of 0.91.
    const float band = size.x + 0.04f;
    const float w = band / STRIPES;
    const float z = size.z * 0.5f - STRIPE_IN;
    for (int i = 0; i < STRIPES; ++i) {
        const float x = -band * 0.5f + (static_cast<float>(i) + 0.5f) * w;
        hazard_parts::shared_cube(env(), *this, {x, STRIPE_THICK * 0.5f, z}, {w, STRIPE_THICK, STRIPE_DEPTH},
                                  i % 2 == 0 ? YELLOW : DARK);
    }
    // Half of 0.1 + 1.1 is 0.6, and the centre at 1.1 - 0.6 = 0.5 makes the sensor reach from 0.1
    // below the top face to 1.1 above it.
    const float half_y = 0.5f * (SENSOR_BELOW + SENSOR_ABOVE);
    sensor = add_area_box(*this, {size.x * 0.5f, half_y, size.z * 0.5f}, {0.0f, SENSOR_ABOVE - half_y, 0.0f}, "sensor");
    if (Area* a = sensor.get()) hazard_parts::count_racers(*a, _racers_in);
}

bool Lift::_plate_pressed() const {
    // A lift without a plate counts as not pressed and still rides by its idle timer.
    const Plate* p = plate.get();
    return p && p->pressed;
}

bool Lift::going_up() const { return _plate_pressed() || _hold > 0.0f || _auto > 0.0f; }

void Lift::_set_h(float v) {
    h = v;
    glm::vec3 p = position();
    p.y = y0 + h;
    set_position(p);
}

void Lift::net_set(float v) {
    if (std::isfinite(v)) _set_h(std::clamp(v, 0.0f, y1 - y0));
}

void Lift::physics_process(double delta) {
    const float dt = static_cast<float>(delta);
    if (_plate_pressed()) {
        // Refilled on each pressed step, so the linger is counted from the release.
        _hold = LINGER;
        _idle = 0.0f;
    } else {
        _hold = std::max(0.0f, _hold - dt);
    }
    if (h <= REST && !going_up()) {
        _idle += dt;
        if (_idle > AUTO) {
            _idle = 0.0f;
            _auto = AUTO_RIDE;
        }
    }
    // Runs down only at the top, so the climb does not use up the wait: 5 m at 2.2 m/s takes about
    // 2.3 s, and the 4 s come after that.
    if (_auto > 0.0f && at_top()) _auto -= dt;
    const float target = going_up() ? y1 - y0 : 0.0f;
    const float next = hazard_parts::toward(h, target, SPEED * dt);
    const float dy = next - h;
    _set_h(next);
    if (dy != 0.0f) _carry(dy);
}

void Lift::_carry(float dy) {
    if (_racers_in == 0) return;
    Area* a = sensor.get();
    if (!a) return;
    for (Node* body : a->overlapping_bodies()) {
        Racer* r = racer_of(body);
        if (!r) continue;
        r->set_global_position(r->global_position() + glm::vec3(0.0f, dy, 0.0f));
        // A falling speed would press the racer into the rising floor. An upward speed, such as a
        // jump, is kept.
        if (dy > 0.0f && r->velocity.y < 0.0f) r->velocity.y = 0.0f;
    }
}
