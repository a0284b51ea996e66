/*
 * Runs the per-frame animation of a racer's built appearance. Each frame first derives velocity
 * and pose-local acceleration from how far the racer moved, and the steps for the ground shadow,
 * dust, feet and pupils then feed on those values. Effects run before the pose is applied, because
 * they may overwrite the racer's pose scale, which the last step copies to the pose node. Parts
 * are reached through handles that can read null, so they are checked before being written. The
 * marker's bob runs separately, in the physics step.
 */
#include "round/racer/racer_visual.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/core/clock.h"
#include "engine/physics/physics_world.h"
#include "engine/render/particles.h"
#include "round/racer/racer.h"

namespace {

constexpr float TELEPORT_SPEED = 40.0f;  // a faster displacement is a respawn, not motion
// The ray starts above the feet, so a floor up to 0.4 higher than them is still found; it ends
// 11.6 below them.
constexpr float RAY_START = 0.4f;
constexpr float RAY_LENGTH = 12.0f;
constexpr float GROUNDED_GAP = 0.15f;
constexpr float SHADOW_LIFT = 0.04f;
// Seconds of dust after touching down. Running only tops the timer up to DUST_RUNNING, so that
// dust ends soon after the racer slows.
constexpr float DUST_LANDING = 0.25f;
constexpr float DUST_RUNNING = 0.05f;
constexpr float DUST_SPEED = 4.5f;
constexpr float BLINK = 0.14f;
constexpr float BLINK_SQUASH = 0.12f;
constexpr float PI = std::numbers::pi_v<float>;

// Euler angles (x, y, z) of a rotation matrix made as Ry * Rx * Rz.
glm::vec3 euler_of(const glm::mat3& r) {
    // In glm's column-major terms, r[c][w] is row w of column c.
    const float sx = std::clamp(-r[2][1], -1.0f, 1.0f);
    // The clamp above matters here: rounding can push the matrix entry just past 1, and asin would
    // return NaN.
    const float x = std::asin(sx);
    if (std::abs(sx) < 0.9999f) return {x, std::atan2(r[2][0], r[2][2]), std::atan2(r[0][1], r[1][1])};
    // With x at a quarter turn, y and z turn about the same axis and cannot be told apart, so z is
    // set to 0 and y carries the whole turn.
    return {x, std::atan2(-r[0][2], r[0][0]), 0.0f};
}

// Places `node` so that its global transform has the given origin and (orthogonal) axes.
void set_global_frame(Node3D& node, glm::vec3 origin, glm::vec3 x, glm::vec3 y, glm::vec3 z) {
    glm::mat4 world(1.0f);
    world[0] = glm::vec4(x, 0.0f);
    world[1] = glm::vec4(y, 0.0f);
    world[2] = glm::vec4(z, 0.0f);
    world[3] = glm::vec4(origin, 1.0f);
    const Node3D* parent = node.parent_3d();
    // The node stores a transform relative to its parent, so the parent's own transform is undone
    // first.
    const glm::mat4 local = parent ? parent->global_inverse() * world : world;
    // Column lengths give the scale, and dividing by them leaves the rotation euler_of needs.
    // Lengths are never negative, so a mirrored frame would be lost, and a zero axis would divide
    // by zero.
    const glm::vec3 scale{glm::length(glm::vec3(local[0])), glm::length(glm::vec3(local[1])),
                          glm::length(glm::vec3(local[2]))};
    const glm::mat3 rot(glm::vec3(local[0]) / scale.x, glm::vec3(local[1]) / scale.y, glm::vec3(local[2]) / scale.z);
    node.set_position(glm::vec3(local[3]));
    node.set_rotation(euler_of(rot));
    node.set_scale(scale);
}

}  // namespace

// Without a clock the summed frame deltas stand in, so time-driven wobbles still move.
double RacerVisual::_now() const { return _opt.clock ? _opt.clock->now() : _clockless_t; }

bool RacerVisual::is_dust_emitting() const {
    const Particles* d = _dust.get();
    return d && d->is_emitting();
}

void RacerVisual::process(double delta_d) {
    // The negated test also turns away a NaN delta; a zero one would divide by zero in the
    // velocity estimate.
    if (!_built || !(delta_d > 0.0)) return;
    const float delta = static_cast<float>(delta_d);
    _clockless_t += delta_d;
    const double t = _now();
    _estimate_velocity(delta);
    _ground(delta);
    _step_feet(delta);
    _effects(delta, t);
    _googly(delta, t);
    _blink(delta);
    _apply_pose();
}

void RacerVisual::physics_process(double /*delta*/) {
    // The bob belongs to the racer's own step: a mirrored racer keeps its marker still.
    MeshInstance* m = _marker.get();
    if (!m || !_racer.is_physics_processing()) return;
    const double ms = _opt.clock ? static_cast<double>(_opt.clock->now_ms()) : _clockless_t * 1000.0;
    // One bob takes 2 * pi / 0.006, about 1047 ms, and moves 0.12 either way around _marker_y.
    m->set_position({0.0f, _marker_y + 0.12f * static_cast<float>(std::sin(0.006 * ms)), 0.0f});
}

void RacerVisual::_estimate_velocity(float delta) {
    const glm::vec3 pos = _racer.global_position();
    glm::vec3 vel = (pos - _prev_pos) / delta;
    // At 60 frames a second the limit is about 0.67 units per frame. The negated test also zeroes
    // a NaN speed.
    if (!(glm::length(vel) <= TELEPORT_SPEED)) vel = glm::vec3(0.0f);
    // Must come before _vel is overwritten, since it needs last frame's value.
    const glm::vec3 acc = (vel - _vel) / delta;
    _prev_pos = pos;
    _vel = vel;
    const Node3D* v = _visual.get();
    if (!v) {
        _local_acc = acc;
        return;
    }
    const glm::mat3 b = v->global_basis();
    // Only the turn of the pose node counts, not its squash.
    const glm::mat3 turn(glm::normalize(b[0]), glm::normalize(b[1]), glm::normalize(b[2]));
    // The transpose of a rotation is its inverse, so this turns the world acceleration into the
    // pose node's axes, in which the pupils move.
    _local_acc = glm::transpose(turn) * acc;
}

void RacerVisual::_ground(float delta) {
    MeshInstance* shadow = _shadow.get();
    if (!shadow) return;
    const glm::vec3 feet = _racer.global_position();
    std::optional<RayHit> hit;
    const PhysicsWorld* world = _racer.world();
    // A hidden racer casts no ray and counts as off the ground, so reappearing on a floor puffs
    // dust like a landing.
    if (world && _racer.is_visible_in_tree()) {
        const glm::vec3 from = feet + glm::vec3(0.0f, RAY_START, 0.0f);
        const Node* const skip[] = {&_racer};
        hit = world->ray(from, from - glm::vec3(0.0f, RAY_LENGTH, 0.0f), LAYER_WORLD, skip);
    }
    bool grounded = false;
    if (!hit) {
        shadow->hide();
    } else {
        const float h = feet.y - hit->point.y;
        // The spot shrinks with height: 3 above the ground gives 0.5, and from 4.5 up it stays at
        // 0.25.
        const float k = std::clamp(1.0f - h / 6.0f, 0.25f, 1.0f);
        const glm::vec3 n = glm::normalize(hit->normal);
        // The helper axis must not be near parallel to the normal, or the cross product would have
        // almost no length to normalize.
        const glm::vec3 f = std::abs(n.z) < 0.9f ? glm::vec3(0.0f, 0.0f, -1.0f) : glm::vec3(1.0f, 0.0f, 0.0f);
        const glm::vec3 x = glm::normalize(glm::cross(n, f));
        const glm::vec3 y = -glm::cross(n, x);
        // The spot is round, so x is flipped to keep the frame a plain rotation.
        set_global_frame(*shadow, hit->point + SHADOW_LIFT * n, -x * k, y * k, n);
        shadow->show();
        grounded = h <= GROUNDED_GAP && std::abs(_vel.y) < 1.0f;
    }
    if (grounded && !_was_grounded) _dust_t = DUST_LANDING;
    // Taking the larger value keeps running from cutting a landing burst short.
    if (grounded && glm::length(glm::vec2(_vel.x, _vel.z)) > DUST_SPEED) _dust_t = std::max(_dust_t, DUST_RUNNING);
    _was_grounded = grounded;
    if (Particles* dust = _dust.get()) {
        const bool on = _dust_t > 0.0f;
        if (dust->is_emitting() != on) dust->set_emitting(on);
    }
    _dust_t = std::max(0.0f, _dust_t - delta);
}

void RacerVisual::_step_feet(float delta) {
    const bool air = std::abs(_vel.y) > 1.5f;
    const float hv = glm::length(glm::vec2(_vel.x, _vel.z));
    // The phase advances with distance covered, so faster running means quicker steps; 5 units a
    // second gives 12 radians, nearly two cycles.
    _step_phase += delta * std::clamp(hv, 0.0f, 12.0f) * 2.4f;
    // The cap stops a long frame from carrying a foot past its aim.
    const float blend = std::min(1.0f, 20.0f * delta);
    for (size_t i = 0; i < _feet.size(); ++i) {
        MeshInstance* foot = _feet[i].node.get();
        if (!foot) continue;
        glm::vec3 aim = _feet[i].base;
        if (air) {
            aim += glm::vec3(0.0f, 0.08f, 0.06f);
        } else if (hv > 0.5f) {
            const float ph = _step_phase + PI * static_cast<float>(i);
            aim += glm::vec3(0.0f, std::max(0.0f, std::sin(ph)) * 0.12f, -std::cos(ph) * 0.18f);
        }
        foot->set_position(glm::mix(foot->position(), aim, blend));
    }
}

void RacerVisual::_googly(float delta, double t) {
    if (_racer.fx == Racer::FX_ICE) return;  // frozen pupils stay put
    const bool dizzy = _opt.googly_eyes &&
                       (_racer.stun > 0.0f || _racer.fx == Racer::FX_FLAT || _racer.fx == Racer::FX_SPLIT);
    for (size_t i = 0; i < _pupils.size(); ++i) {
        Pupil& p = _pupils[i];
        if (!_opt.googly_eyes) {
            p.off = glm::vec2(0.0f);
            p.vel = glm::vec2(0.0f);
        } else if (dizzy) {
            // The first pupil circles one way and the rest the other, at 14 radians a second along
            // the rim.
            const float a = static_cast<float>(i == 0 ? t * 14.0 : -t * 14.0);
            p.off = glm::vec2(std::cos(a), std::sin(a)) * _pupil_max;
            p.vel = glm::vec2(0.0f);
        } else {
            // A damped spring: the pupil lags against the acceleration, sags a little, and is
            // pulled back to the centre.
            const glm::vec2 force = glm::vec2(-_local_acc.x, -_local_acc.y) * 0.0009f + glm::vec2(0.0f, -0.35f) -
                                    p.off * 260.0f - p.vel * 9.0f;
            p.vel += force * delta;
            p.off += p.vel * delta;
            const float len = glm::length(p.off);
            if (len > _pupil_max) {
                const glm::vec2 n = p.off / len;
                p.off = n * _pupil_max;
                const float out = glm::dot(p.vel, n);
                // Removing 1.6 times the outward speed turns it round at 0.6 of its size: 1.0
                // outward becomes 0.6 inward.
                if (out > 0.0f) p.vel -= 1.6f * out * n;  // a bounce off the rim
            }
        }
        if (MeshInstance* node = p.node.get()) node->set_position(p.base + glm::vec3(p.off, 0.0f));
    }
}

void RacerVisual::_blink(float delta) {
    _blink_left = std::max(0.0f, _blink_left - delta);
    _blink_t -= delta;
    if (_blink_t <= 0.0f) {
        // Counted from the start of this blink, not from its end.
        _blink_t = static_cast<float>(_rng.randf_range(1.5, 4.5));
        _blink_left = BLINK;
    }
    const float sy = _blink_left > 0.0f ? BLINK_SQUASH : 1.0f;
    if (MeshInstance* whites = _eyes.get()) whites->set_scale({1.0f, sy, 1.0f});
    for (const Pupil& p : _pupils) {
        if (MeshInstance* node = p.node.get()) node->set_scale({p.radius, p.radius * sy, p.radius});
    }
}

void RacerVisual::_apply_pose() {
    Node3D* v = _visual.get();
    if (!v) return;
    v->set_rotation({_racer.pose.tilt, _racer.pose.yaw, 0.0f});
    v->set_scale(_racer.pose.scale);
}
