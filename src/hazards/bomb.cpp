/*
 * Drops an object onto the node's position and plays out its landing. setup() builds the ring, the
 * falling object and a hidden burst, then process() runs two phases split by `_exploded`: while it
 * is false, _fall() poses the object and the ring from the elapsed time; _land() then flips it,
 * shows the burst and, on the host, passes racers to _hit(). After that the burst grows and fades
 * until the node frees itself. The variant is fixed at setup and selects the shapes, sounds, reach
 * and effect.
 */
#include "hazards/bomb.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>

#include "engine/core/log.h"
#include "engine/render/mesh_instance.h"
#include "kit/props.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec4 RING_ICE{0.3f, 0.75f, 1.0f, 0.35f};
constexpr glm::vec4 RING_HOT{1.0f, 0.15f, 0.1f, 0.35f};
constexpr glm::vec4 ICICLE{0.75f, 0.93f, 1.0f, 1.0f};
constexpr glm::vec4 SHELL{0.15f, 0.15f, 0.2f, 1.0f};
constexpr glm::vec4 FUSE{1.0f, 0.6f, 0.1f, 1.0f};
constexpr glm::vec4 BOOM_HOT{1.0f, 0.6f, 0.15f, 0.85f};
constexpr glm::vec4 BOOM_ICE{0.8f, 0.95f, 1.0f, 0.85f};
constexpr glm::vec4 BOOM_DUST{0.95f, 0.9f, 0.8f, 0.7f};
constexpr float RING_UP = 0.04f;
constexpr float RING_THICK = 0.03f;
constexpr int RING_SIDES = 24;

float lerp(float a, float b, float t) { return a + (b - a) * t; }

// A frustum centred on its own middle, shared by every bomb through the cache.
MeshPtr cyl_mesh(const HazardEnv& env, float top, float bottom, float h, int sides) {
    // The key holds each dimension, so differently sized parts never share a mesh. Colour is left
    // out of it: the mesh is built white and _part() supplies the material.
    return hazard_parts::cached_mesh(env, strf("bomb_cyl:%g:%g:%g:%d", top, bottom, h, sides), [&] {
        Props p(Props::Options{.single = true});
        p.cyl({0.0f, -h * 0.5f, 0.0f}, bottom, top, h, glm::vec4(1.0f), sides);
        return p.mesh();
    });
}

MeshPtr sphere_mesh(const HazardEnv& env, float r) {
    return hazard_parts::cached_mesh(env, strf("bomb_sphere:%g", r), [&] {
        Props p(Props::Options{.single = true});
        p.sphere(glm::vec3(0.0f), r, glm::vec4(1.0f), 10, 6);
        return p.mesh();
    });
}

MeshPtr box_mesh(const HazardEnv& env, glm::vec3 size) {
    return hazard_parts::cached_mesh(env, strf("bomb_box:%g:%g:%g", size.x, size.y, size.z), [&] {
        Props p(Props::Options{.single = true});
        p.box(glm::vec3(0.0f), size, glm::vec4(1.0f));
        return p.mesh();
    });
}

}  // namespace

void Bomb::setup(float p_delay, bool p_host, bool p_icicle, std::optional<glm::vec4> p_heavy) {
    // A delay of 0 is valid and lands on the first process() call.
    const bool ok = std::isfinite(p_delay) && p_delay >= 0.0f && p_delay <= MAX_DELAY;
    if (!ok) zlog::warn("hazard", "bomb: bad delay replaced");
    delay = ok ? p_delay : 1.4f;
    host = p_host;
    icicle = p_icicle;
    // The icicle wins over a heavy colour, so at most one of the two variants is set and the order
    // of later checks does not matter.
    heavy = p_icicle ? std::nullopt : p_heavy;
    if (!std::isfinite(force_scale) || force_scale < 0.0f) force_scale = 1.0f;
    _t = 0.0f;
    _exploded = false;
    _boom_t = 0.0f;
    _build_ring();
    _build_ball();
    _build_boom();
    // Poses the new parts for time 0, so the object does not show at the landing point before the
    // first frame.
    _fall();
}

MeshInstance* Bomb::_part(Node3D& parent, const MeshPtr& mesh, glm::vec4 color, bool unshaded, bool transparent) {
    auto mat = std::make_shared<Material>();
    mat->albedo = color;
    mat->shading = unshaded ? Material::Shading::UNSHADED : Material::Shading::LIT;
    mat->transparent = transparent;
    mat->casts_shadow = !transparent;
    return parent.make_child<MeshInstance>(mesh, std::move(mat));
}

void Bomb::_build_ring() {
    const MeshPtr disc = cyl_mesh(env(), RADIUS, RADIUS, RING_THICK, RING_SIDES);
    MeshInstance* r = _part(*this, disc, icicle ? RING_ICE : RING_HOT, true, true);
    r->set_position({0.0f, RING_UP, 0.0f});
    r->set_casts_shadow(false);
    ring = r;
}

void Bomb::_build_ball() {
    auto* b = make_child<Node3D>("ball");
    ball = b;
    if (heavy) {
        MeshInstance* box = _part(*b, box_mesh(env(), {2.0f, 0.7f, 1.5f}), *heavy, false, false);
        box->set_rotation({0.0f, rand_range(0.0f, PI), 0.0f});
    } else if (icicle) {
        // The bottom radius is 0, so the icicle points down.
        _part(*b, cyl_mesh(env(), 0.35f, 0.0f, 1.6f, 6), ICICLE, false, false);
    } else {
        _part(*b, sphere_mesh(env(), 0.5f), SHELL, false, false);
        _part(*b, cyl_mesh(env(), 0.08f, 0.08f, 0.35f, 6), FUSE, true, false)->set_position({0.0f, 0.55f, 0.0f});
    }
}

void Bomb::_build_boom() {
    MeshInstance* m = nullptr;
    if (heavy) {
        m = _part(*this, cyl_mesh(env(), 0.6f, 1.0f, 0.3f, 8), BOOM_DUST, true, true);
        m->set_position({0.0f, 0.15f, 0.0f});
    } else if (icicle) {
        m = _part(*this, cyl_mesh(env(), 0.2f, 1.0f, 0.4f, 8), BOOM_ICE, true, true);
        m->set_position({0.0f, 0.2f, 0.0f});
    } else {
        m = _part(*this, sphere_mesh(env(), 1.0f), BOOM_HOT, true, true);
        m->set_position({0.0f, 0.5f, 0.0f});
    }
    m->set_casts_shadow(false);
    m->hide();
    boom = m;
}

float Bomb::landing_height() const {
    // Half the height of the shape built in _build_ball(), so that it comes to rest on the ground:
    // the icicle is 1.6 tall, the box 0.7 and the ball 1.0.
    if (icicle) return 0.8f;
    return heavy ? 0.35f : 0.5f;
}

void Bomb::_fall() {
    // The zero check avoids a division by zero. Squaring `k` below makes the fall speed up: an
    // explosive with a delay of 1.4 is at k = 0.5 after 0.7 seconds and has dropped only a quarter
    // of the way, to 10.625.
    const float k = delay > 0.0f ? std::clamp(_t / delay, 0.0f, 1.0f) : 1.0f;
    if (Node3D* b = ball.get()) b->set_position({0.0f, lerp(FALL_FROM, landing_height(), k * k), 0.0f});
    if (MeshInstance* r = ring.get()) {
        // The ring shrinks to three quarters as the landing nears; the heavy object's ring goes
        // from a radius of about 1.61 to 1.21.
        const float s = lerp(1.0f, 0.75f, k) * (heavy ? HEAVY_RING : 1.0f);
        r->set_scale({s, 1.0f, s});
        // It blinks harder as the landing nears.
        r->own_material().albedo.a = 0.25f + 0.35f * k + 0.2f * std::sin(20.0f * _t) * k;
    }
}

void Bomb::_land() {
    // Set first and never cleared outside setup(), so process() cannot land the bomb twice.
    _exploded = true;
    // The heavy object stays visible where it fell until the node is freed.
    if (Node3D* b = ball.get(); b && !heavy) b->hide();
    if (MeshInstance* r = ring.get()) r->hide();
    if (MeshInstance* m = boom.get()) {
        m->show();
        m->set_scale(glm::vec3(0.4f));
    }
    if (heavy) {
        play("bonk", -6.0f, rand_range(0.6f, 0.8f));
    } else if (icicle) {
        play("crack", -8.0f, rand_range(1.3f, 1.6f));
    } else {
        play("boom", -4.0f, rand_range(0.85f, 1.15f));
    }
    // Sound and burst run on each copy. Effects on racers stop here for a client, so that a hit is
    // not applied once per peer.
    if (!host || !main()) return;
    const glm::vec3 at = global_position();
    for (Racer* r : main()->racers()) {
        if (!r || r->out) continue;
        const glm::vec3 rel = r->global_position() - at;
        _hit(*r, rel, glm::length(glm::vec2(rel.x, rel.z)));
    }
}

// Heights are measured from the landing point for every variant, so raised floors are hit too.
void Bomb::_hit(Racer& r, glm::vec3 rel, float dist) const {
    if (rel.y <= BELOW) return;
    if (heavy) {
        if (dist < HEAVY_REACH && rel.y < ABOVE) r.effect(Racer::FX_FLAT);
        return;
    }
    if (icicle) {
        if (dist < ICE_REACH && rel.y < ABOVE) r.effect(Racer::FX_ICE);
        return;
    }
    if (dist >= RADIUS || rel.y >= BLAST_ABOVE) return;
    glm::vec3 dir;
    // Near the centre the direction is undefined and the division could be by zero, so a random
    // heading is used.
    if (dist > 0.05f) {
        dir = glm::vec3(rel.x, 0.0f, rel.z) / dist;
    } else {
        const float a = rand_range(0.0f, 2.0f * PI);
        dir = {std::cos(a), 0.0f, std::sin(a)};
    }
    // The sideways force falls off linearly from 11 at the centre to 6.6 at the rim; at distance
    // 1.3 it is 8.8. The upward part does not depend on distance.
    const float f = FORCE * lerp(1.0f, 0.6f, dist / RADIUS) * force_scale;
    r.knock(dir * f + glm::vec3(0.0f, UP * force_scale, 0.0f));
    if (sets_fire) r.effect(Racer::FX_FIRE, FIRE_TIME);
}

float Bomb::danger(glm::vec3 p) const {
    if (_exploded) return 0.0f;
    const glm::vec3 o = global_position();
    // 3.3 for the explosive and 2.2 for the other two. Height is ignored here, unlike in _hit().
    const float reach = (is_explosive() ? RADIUS : SMALL_REACH) + DANGER_MARGIN;
    return glm::length(glm::vec2(p.x - o.x, p.z - o.z)) < reach ? 1.0f : 0.0f;
}

void Bomb::process(double delta) {
    // A negative or non-finite delta counts as no time, which keeps `_t` finite and from running
    // backwards.
    const float dt = std::isfinite(delta) && delta > 0.0 ? static_cast<float>(delta) : 0.0f;
    _t += dt;
    if (!_exploded) {
        _fall();
        if (_t >= delay) _land();
        return;
    }
    _boom_t += dt;
    if (MeshInstance* m = boom.get()) {
        // The burst reaches full size after 0.18 seconds, when the explosive's unit sphere matches
        // RADIUS, and is fully faded at 0.34, before BOOM_TIME frees the node.
        m->set_scale(glm::vec3(lerp(0.4f, 2.6f, std::min(1.0f, _boom_t / 0.18f))));
        m->own_material().albedo.a = std::max(0.0f, 0.85f - 2.5f * _boom_t);
    }
    if (_boom_t > BOOM_TIME && !is_queued_for_deletion()) queue_free();
}
