/*
 * Runs a floor tile through solid, shaking and fallen, and then either back to solid or on to
 * removed. A racer in the sensor, the level or a snapshot can start the fall; `drop` and `_fall`
 * make the state changes, and the step functions count the shared `timer` down. The mesh moves on
 * its own while the collision box stays in place and is switched off and on.
 */
#include "hazards/falling_tile.h"

#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "kit/props.h"
#include "round/racer/racer.h"

namespace {

bool valid_size(glm::vec3 s) {
    return std::isfinite(s.x) && std::isfinite(s.y) && std::isfinite(s.z) && s.x > 0.0f && s.y > 0.0f && s.z > 0.0f;
}

}  // namespace

void FallingTile::setup(glm::vec4 p_color, glm::vec3 p_size, bool on_step, bool p_respawn, float p_shake) {
    color = p_color;
    size = valid_size(p_size) ? p_size : SIZE;
    shake_time = std::isfinite(p_shake) && p_shake >= 0.0f ? p_shake : 0.55f;
    // Comparing stored with asked values also catches NaN, which differs from everything. A shake
    // time of 0 is accepted and lets the tile fall on its first shaking step.
    if (size != p_size || shake_time != p_shake) zlog::warn("hazard", "falling tile: bad setup values replaced");
    respawn = p_respawn;
    Props p(Props::Options{.single = true});
    p.box(glm::vec3(0.0f), size, glm::vec4(1.0f));
    MeshInstance* m = hazard_parts::commit_part(p, *this, color);
    if (m) m->set_position(_home());
    mesh = m;
    add_box(size * 0.5f, glm::translate(glm::mat4(1.0f), _home()));
    if (on_step) {
        // Covers 90 % of the tile's width and depth, from its top up to 0.7 m. On a 2.9 m tile
        // that leaves 0.145 m free along each edge.
        sensor = add_area_box(*this, {0.45f * size.x, 0.35f, 0.45f * size.z}, {0.0f, 0.35f, 0.0f}, "sensor");
        // Read only while the tile is solid: not tested otherwise (a racer shaking it down
        // would be, each step).
        if (Area* a = sensor.get()) {
            a->monitoring = [this] { return state == State::SOLID; };
            hazard_parts::count_racers(*a, _racers_on);
        }
    }
    state = State::SOLID;
    timer = 0.0f;
}

Material* FallingTile::mat() const {
    MeshInstance* m = mesh.get();
    return m ? &m->own_material() : nullptr;
}

void FallingTile::_set_color(glm::vec4 c) {
    if (Material* m = mat()) m->albedo = c;
}

void FallingTile::drop() {
    // Further calls while shaking or fallen change nothing, so they can't restart the timer.
    if (state != State::SOLID) return;
    state = State::SHAKING;
    timer = shake_time;
    _set_color(warn_color);
}

void FallingTile::_fall() {
    state = State::FALLEN;
    timer = GONE_TIME;
    // The racers lose their footing here, while the mesh is still near its place and just starting
    // to sink.
    set_collision_enabled_deferred(false);
}

void FallingTile::net_set(float v) {
    const auto s = hazard_parts::net_int(v, 0, 3);
    if (!s) return;
    // Takes up a received state that is ahead of this one. A jump from solid to 2 or 3 skips the
    // shaking, and 0 is ignored, so a returning tile comes back by its own timer.
    if (*s == 1 && state == State::SOLID) {
        drop();
    } else if (*s >= 2 && (state == State::SOLID || state == State::SHAKING)) {
        _fall();
    }
}

void FallingTile::physics_process(double delta) {
    const float dt = static_cast<float>(delta);
    switch (state) {
        case State::SOLID: _solid_step(); break;
        case State::SHAKING: _shake_step(dt); break;
        case State::FALLEN: _fallen_step(dt); break;
        case State::REMOVED: break;
    }
}

void FallingTile::_solid_step() {
    if (!armed || _racers_on == 0) return;
    Area* s = sensor.get();
    if (!s) return;
    bool stepped = false;
    bool by_player = false;
    for (Node* body : s->overlapping_bodies()) {
        const Racer* r = racer_of(body);
        if (!r) continue;
        stepped = true;
        // The loop doesn't stop at the first racer, because the sound depends on whether a player
        // is among them.
        by_player = by_player || r->is_player;
    }
    if (!stepped) return;
    drop();
    if (by_player) play("crack", -3.0f, rand_range(0.9f, 1.1f));
}

void FallingTile::_shake_step(float dt) {
    timer -= dt;
    if (MeshInstance* m = mesh.get()) {
        // Jitters about the home position rather than the last one, so the offsets never add up to
        // a drift.
        m->set_position(_home() + glm::vec3(rand_range(-JITTER, JITTER), 0.0f, rand_range(-JITTER, JITTER)));
    }
    if (timer <= 0.0f) _fall();
}

void FallingTile::_fallen_step(float dt) {
    timer -= dt;
    MeshInstance* m = mesh.get();
    // Sinks at 9 m/s for as long as the tile is gone, about 31.5 m in 3.5 s.
    if (m) m->set_position(m->position() - glm::vec3(0.0f, SINK_SPEED * dt, 0.0f));
    if (timer > 0.0f) return;
    if (respawn) {
        // Position, colour and collision all have to be put back, since shaking and falling
        // changed each of them.
        state = State::SOLID;
        timer = 0.0f;
        if (m) m->set_position(_home());
        _set_color(color);
        set_collision_enabled_deferred(true);
        return;
    }
    // A final state: neither `drop` nor `net_set` leaves it, so the step can be turned off for
    // good.
    state = State::REMOVED;
    timer = 0.0f;
    hide();
    set_stepping(false);
}
