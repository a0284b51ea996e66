/*
 * Builds a row of glass panes of which one holds, and breaks the others when a racer stands on
 * them. `physics_process` finds racers on each pane and either marks the real one as tested or
 * shatters a fake one and tells the bots. `net_set` goes through the same `_test` and `_shatter`
 * but leaves the bots out. Broken panes leave shards, which `process` drops and frees.
 */
#include "hazards/glass_row.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/physics/area.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "kit/props.h"
#include "round/brains/brain.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float SENSOR_REACH = 0.45f;  // of the pane's width and depth, each side of its centre
// The sensor starts just below the pane's top at y = 0 and reaches up to 0.675, so it holds the
// feet of a racer standing there.
constexpr float SENSOR_BOTTOM = -0.025f;
constexpr float SENSOR_TOP = 0.675f;
constexpr float SHARD_THICK = 0.08f;

void glass_look(Material& m) {
    m.albedo = GlassRow::GLASS_COLOR;
    m.transparent = true;
    m.metallic = 0.3f;
    m.roughness = 0.1f;
    m.specular = 1.0f;
    m.rim = true;
    m.rim_amount = 0.8f;
}

}  // namespace

Material* GlassRow::Pane::mat() const {
    MeshInstance* m = mesh.get();
    return m ? &m->own_material() : nullptr;
}

void GlassRow::setup(std::span<const float> xs, int real_idx, Main* p_main) {
    set_main(p_main);
    // The list is cut before the real index is clamped, so the real pane is always one that gets
    // built. The limit also keeps the two groups of bits in `net_get` apart.
    if (xs.size() > static_cast<size_t>(MAX_PANES)) {
        zlog::warn("hazard", strf("glass row: %zu panes asked, %d built", xs.size(), MAX_PANES));
        xs = xs.first(static_cast<size_t>(MAX_PANES));
    }
    if (xs.empty()) zlog::warn("hazard", "glass row: no panes");
    const int n = static_cast<int>(xs.size());
    // An index past the end picks the last pane: 9 asked of 4 panes makes pane 3 real. An empty
    // row has no real pane.
    const int real = n > 0 ? std::clamp(real_idx, 0, n - 1) : -1;
    if (n > 0 && real != real_idx) zlog::warn("hazard", strf("glass row: real pane %d out of range", real_idx));
    // Sized once before the loop, so the references taken below stay valid while panes are built.
    doors.assign(xs.size(), Pane{});
    for (int i = 0; i < n; ++i) {
        Pane& p = doors[static_cast<size_t>(i)];
        const float x = xs[static_cast<size_t>(i)];
        if (!std::isfinite(x)) zlog::warn("hazard", "glass row: pane x is not a number");
        p.x = std::isfinite(x) ? x : 0.0f;
        p.real = i == real;
        _build_pane(p);
    }
}

void GlassRow::_build_pane(Pane& p) {
    // The pane's top is level with the row's origin.
    const glm::vec3 centre(p.x, -PANE.y * 0.5f, 0.0f);
    if (env().physics) {
        auto* body = make_child<StaticBody>(*env().physics, "pane_body");
        body->add_box(PANE * 0.5f, glm::translate(glm::mat4(1.0f), centre));
        p.body = body;
    }
    Props glass(Props::Options{.single = true});
    glass.box(glm::vec3(0.0f), PANE, glm::vec4(1.0f));
    if (MeshInstance* m = hazard_parts::commit_part(glass, *this, GLASS_COLOR)) {
        m->set_position(centre);
        // Must follow `commit_part`, which creates the material that is changed here.
        glass_look(m->own_material());
        m->set_casts_shadow(false);
        p.mesh = m;
    }
    const glm::vec3 half(SENSOR_REACH * PANE.x, 0.5f * (SENSOR_TOP - SENSOR_BOTTOM), SENSOR_REACH * PANE.z);
    p.sensor = add_area_box(*this, half, {p.x, 0.5f * (SENSOR_TOP + SENSOR_BOTTOM), 0.0f}, "pane_sensor");
}

const GlassRow::Pane* GlassRow::_pane(int i) const {
    // The lower bound is tested first, since a negative index cast to size_t would become huge.
    return i >= 0 && static_cast<size_t>(i) < doors.size() ? &doors[static_cast<size_t>(i)] : nullptr;
}

float GlassRow::door_x(int i) const {
    const Pane* p = _pane(i);
    return p ? global_position().x + p->x : 0.0f;
}

bool GlassRow::is_open(int i) const {
    const Pane* p = _pane(i);
    // Open here means shown to be real by someone standing on it; the pane itself doesn't change
    // its collision.
    return p && p->tested;
}

bool GlassRow::is_real(int i) const {
    const Pane* p = _pane(i);
    return p && p->real;
}

bool GlassRow::is_gone(int i) const {
    const Pane* p = _pane(i);
    return p && p->broken;
}

float GlassRow::net_get() const {
    unsigned bits = 0;
    for (size_t i = 0; i < doors.size(); ++i) {
        if (doors[i].broken) bits |= 1u << i;
        // Broken flags fill the low MAX_PANES bits and tested flags the next MAX_PANES. Pane 1
        // broken and pane 0 tested give 2 + 2^MAX_PANES. A float holds whole numbers exactly up to
        // 24 bits, so a higher limit must keep 2 * MAX_PANES within that.
        if (doors[i].tested) bits |= 1u << (i + MAX_PANES);
    }
    return static_cast<float>(bits);
}

void GlassRow::net_set(float v) {
    const auto bits = hazard_parts::net_int(v, 0, (1 << (2 * MAX_PANES)) - 1);
    if (!bits) return;
    for (size_t i = 0; i < doors.size(); ++i) {
        Pane& p = doors[i];
        // Panes already in the received state are skipped, so repeated snapshots don't throw more
        // shards or replay the crack.
        if ((*bits & (1 << i)) && !p.broken) _shatter(p);
        if ((*bits & (1 << (i + MAX_PANES))) && !p.tested) _test(p);
    }
}

void GlassRow::physics_process(double /*delta*/) {
    for (size_t i = 0; i < doors.size(); ++i) {
        Pane& p = doors[i];
        Area* a = p.sensor.get();
        // A broken pane is never tested again, which is what makes it shatter and tell the bots
        // just once.
        if (p.broken || !a) continue;
        const auto bodies = a->overlapping_bodies();
        const auto on = std::find_if(bodies.begin(), bodies.end(), [](Node* b) {
            const Racer* r = racer_of(b);
            // The sensor also catches racers in the air above the pane; those jumping across must
            // not set it off.
            return r && r->is_on_floor();
        });
        if (on == bodies.end()) continue;
        if (p.real) {
            if (!p.tested) _test(p);
        } else {
            _shatter(p);
            _tell_bots(static_cast<int>(i));
        }
    }
}

void GlassRow::_test(Pane& p) {
    p.tested = true;
    if (Material* m = p.mat()) m->albedo = TESTED_COLOR;
}

void GlassRow::_shatter(Pane& p) {
    p.broken = true;
    // The body and the hidden mesh are kept, so the pane's entry and index stay valid for the
    // queries.
    if (StaticBody* b = p.body.get()) b->set_collision_enabled_deferred(false);
    MeshInstance* pane = p.mesh.get();
    if (pane) pane->hide();
    play("crack", -2.0f, rand_range(1.4f, 1.7f));
    const MeshPtr cube = hazard_parts::cube_mesh(env());
    // Shards share the pane's own material (made at build), tested colour included.
    const MaterialPtr mat = pane ? pane->material() : std::make_shared<Material>();
    // The shards are children of the row, not of the pane, so hiding the pane doesn't hide them,
    // and the pane's local position serves as theirs.
    const glm::vec3 at = pane ? pane->position() : glm::vec3(p.x, -PANE.y * 0.5f, 0.0f);
    for (int k = 0; k < SHARDS; ++k) {
        const glm::vec3 size(rand_range(0.4f, 0.9f), SHARD_THICK, rand_range(0.4f, 0.9f));
        const glm::vec3 offset(rand_range(-1.0f, 1.0f), 0.0f, rand_range(-1.0f, 1.0f));
        const glm::vec3 turn(rand_range(0.0f, 2.0f), rand_range(0.0f, 2.0f), rand_range(0.0f, 2.0f));
        auto* shard = make_child<MeshInstance>(cube, mat, "shard");
        shard->set_position(at + offset);
        shard->set_rotation(turn);
        shard->set_scale(size);
        shard->set_casts_shadow(false);
        // The number is a starting speed downwards; `process` subtracts it from the height.
        _shards.push_back({shard, rand_range(4.0f, 8.0f)});
    }
}

void GlassRow::_tell_bots(int i) {
    if (!main()) return;
    // Every bot learns of a broken pane, not just the one that stood on it. Without a controller
    // there is no racer list and nobody is told.
    for (Racer* r : main()->racers()) {
        if (!r || !r->brain) continue;
        if (DoorAware* aware = r->brain->door_aware()) aware->on_fake_door(*this, i);
    }
}

void GlassRow::process(double delta) {
    const float dt = static_cast<float>(delta);
    for (Shard& s : _shards) {
        MeshInstance* m = s.mesh.get();
        if (!m) continue;
        m->set_position(m->position() - glm::vec3(0.0f, s.speed * dt, 0.0f));
        m->set_rotation(m->rotation() + glm::vec3(SHARD_SPIN * dt, 0.0f, 0.0f));
        // Speed grows after the move, so a shard's first frame uses its starting speed.
        s.speed += SHARD_GRAVITY * dt;
    }
    size_t gone = 0;
    while (gone < _shards.size()) {
        MeshInstance* m = _shards[gone].mesh.get();
        // Counts finished shards from the front and stops at the first still falling. A faster one
        // behind it waits its turn, which lets a single erase of the leading entries do. Entries
        // whose node is already gone count as finished.
        if (m && m->position().y >= -SHARD_DROP) break;
        // Must come before the erase below, which drops the entry through which the shard is
        // reached.
        if (m) m->queue_free();
        ++gone;
    }
    if (gone > 0) _shards.erase(_shards.begin(), _shards.begin() + static_cast<std::ptrdiff_t>(gone));
}
