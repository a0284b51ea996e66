/*
 * Runs a hunting bird as a timed state machine: it circles, marks a racer, locks the spot, dives,
 * carries off whoever it catches and rises back to its circle. One countdown is shared by the
 * states, and the physics step moves body and shadow in the island's frame before copying them to
 * the nodes. A failed mark, a missed strike and a drop all leave through the same retreat. Where
 * the step is off, poses arrive as an array of numbers instead, and the frame update animates
 * wings and shadow from the state they set.
 */
#include "hazards/hawk.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hawk_arena.h"
#include "kit/props.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float TAU = 2.0f * std::numbers::pi_v<float>;
constexpr glm::vec4 BROWN{0.5f, 0.33f, 0.2f, 1.0f};
constexpr glm::vec4 CREAM{0.95f, 0.88f, 0.7f, 1.0f};
constexpr glm::vec4 BEAK{1.0f, 0.75f, 0.1f, 1.0f};
constexpr glm::vec4 SHADOW{0.1f, 0.05f, 0.1f, 0.45f};
// Bound on received coordinates, in metres either way on each axis.
constexpr float MAX_NET_XYZ = 1.0e4f;

float lerpf(float a, float b, float t) { return a + (b - a) * t; }

glm::vec3 lerp3(glm::vec3 a, glm::vec3 b, float t) { return a + (b - a) * t; }

float flat_len(glm::vec3 v) { return glm::length(glm::vec2(v.x, v.z)); }

}  // namespace

// Frees a racer still being carried when the hawk goes. After exit_tree has already done so, the
// second call finds no victim and does nothing.
Hawk::~Hawk() { _release(); }

void Hawk::exit_tree() { _release(); }

void Hawk::setup(Main* p_main, Node* p_level) {
    set_display_only(true);  // the frame update only flaps the wings and pulses the shadow
    set_main(p_main);
    _level = p_level;
    // Only a warning: _island_r() and the other users of _arena() each have a fallback for a
    // missing arena.
    if (!_arena()) zlog::warn("hazard", "hawk: its level offers no island, a bare one is assumed");
    _build();
    state = State::CIRCLE;
    _t = FIRST_PICK;
    _ang = 0.0f;
    // This is _circle_point() at angle 0, so the first step starts on the circle without a jump.
    _body = {CIRCLE_R, CIRCLE_H, 0.0f};
    if (Node3D* b = body.get()) b->set_position(_body);
    set_stepping(false);
}

void Hawk::_build() {
    auto* b = make_child<Node3D>("body");
    body = b;
    Props brown(Props::Options{.single = true});
    brown.box(glm::vec3(0.0f), {0.6f, 0.5f, 1.3f}, glm::vec4(1.0f));
    brown.box({0.0f, 0.0f, 0.85f}, {0.5f, 0.1f, 0.5f}, glm::vec4(1.0f));
    hazard_parts::commit_part(brown, *b, BROWN);
    Props head(Props::Options{.single = true});
    head.box({0.0f, 0.15f, -0.75f}, {0.45f, 0.42f, 0.45f}, glm::vec4(1.0f));
    hazard_parts::commit_part(head, *b, CREAM);
    Props beak(Props::Options{.single = true});
    beak.box({0.0f, 0.1f, -1.05f}, {0.14f, 0.12f, 0.25f}, glm::vec4(1.0f));
    hazard_parts::commit_part(beak, *b, BEAK);
    for (size_t i = 0; i < 2; ++i) {
        const float side = i == 0 ? -1.0f : 1.0f;
        auto* hinge = b->make_child<Node3D>("wing");
        hinge->set_position({side * 0.3f, 0.1f, 0.0f});
        Props board(Props::Options{.single = true});
        // The board is 1.6 wide and centred 0.8 from its hinge, so its inner edge lies on the
        // pivot and turning the hinge flaps the wing from its root.
        board.box({side * 0.8f, 0.0f, 0.0f}, {1.6f, 0.08f, 0.7f}, glm::vec4(1.0f));
        hazard_parts::commit_part(board, *hinge, BROWN);
        wings[i] = hinge;
    }
    Props disc(Props::Options{.single = true});
    // The disc has the radius that _strike() tests, so the shadow shows the true reach of the
    // grab.
    disc.cyl({0.0f, -0.015f, 0.0f}, GRAB_R, GRAB_R, 0.03f, glm::vec4(1.0f), 14);
    if (MeshInstance* s = disc.commit(*this, true)) {
        // The hawk keeps a material of its own because process() rewrites its alpha.
        _shadow_mat = std::make_shared<Material>();
        _shadow_mat->shading = Material::Shading::UNSHADED;
        _shadow_mat->transparent = true;
        _shadow_mat->casts_shadow = false;
        _shadow_mat->albedo = SHADOW;
        s->set_material(_shadow_mat);
        s->set_casts_shadow(false);
        s->hide();
        shadow = s;
    }
}

const HawkArena* Hawk::_arena() const { return dynamic_cast<const HawkArena*>(_level.get()); }

// Falls back to DEFAULT_R for a missing arena and for a zero, negative or non-finite radius, so
// the carry always has a finite end point.
float Hawk::_island_r() const {
    const HawkArena* a = _arena();
    const float r = a ? a->island_r() : DEFAULT_R;
    return std::isfinite(r) && r > 0.0f ? r : DEFAULT_R;
}

glm::vec3 Hawk::body_pos() const { return global_position() + _body; }

glm::vec3 Hawk::shadow_pos() const { return global_position() + _shadow; }

bool Hawk::shadow_shown() const {
    const MeshInstance* s = shadow.get();
    return s && s->is_visible();
}

glm::vec3 Hawk::_circle_point() const {
    return {CIRCLE_R * std::cos(_ang), CIRCLE_H, CIRCLE_R * std::sin(_ang)};
}

// The racer's own height is dropped: the shadow stays just above the node's ground plane even
// under a jump.
glm::vec3 Hawk::_ground_of(const Racer& r) const {
    const glm::vec3 p = r.global_position() - global_position();
    return {p.x, SHADOW_UP, p.z};
}

// Turns the head along the horizontal part of d; a purely vertical d keeps the old yaw. For
// example, d = (1, 0, 0) gives atan2(-1, 0), a quarter turn to -pi/2.
void Hawk::_face(glm::vec3 d) {
    if (flat_len(d) <= 1e-6f) return;
    // The bird's head is on its local -z.
    _yaw = std::atan2(-d.x, -d.z);
}

// Covers the share rate * dt of the remaining way, so the approach slows as it nears p. At rate 3
// and a 1/60 s step that is 5 percent; the cap at 1 keeps a long step from overshooting. Moves of
// a centimetre or less leave the yaw alone, so the bird does not twitch when nearly still.
void Hawk::_fly_toward(glm::vec3 p, float rate, float dt) {
    const glm::vec3 next = lerp3(_body, p, std::min(1.0f, rate * dt));
    if (flat_len(next - _body) > 0.01f) _face(next - _body);
    _body = next;
}

void Hawk::physics_process(double delta) {
    Main* m = main();
    if (!m || !m->running()) {
        // Nobody stays carried into the results.
        _release();
        return;
    }
    const float dt = static_cast<float>(delta);
    // Every state reads this one countdown, so each change of state must also set _t.
    _t -= dt;
    switch (state) {
        case State::CIRCLE: _circle(dt); break;
        case State::MARK: _mark(dt); break;
        case State::LOCK:
            // _shadow no longer follows the target from here on. The marked racer has LOCK_TIME +
            // DIVE_TIME, about 0.8 s, to leave it.
            _fly_toward(_shadow + glm::vec3(0.0f, 6.0f, 2.0f), 6.0f, dt);
            if (_t <= 0.0f) {
                state = State::DIVE;
                _t = DIVE_TIME;
                _from = _body;
            }
            break;
        case State::DIVE:
            // Interpolates from the fixed start _from, so the dive ends exactly 1.4 above the
            // shadow whatever the step length. With _t at 0.175 it is halfway; the max absorbs the
            // last step's overrun.
            _body = lerp3(_from, _shadow + glm::vec3(0.0f, 1.4f, 0.0f), 1.0f - std::max(0.0f, _t) / DIVE_TIME);
            if (_t <= 0.0f) _strike();
            break;
        case State::CARRY: _carry(); break;
        case State::RISE:
            _fly_toward(_circle_point(), 2.0f, dt);
            if (_t <= 0.0f) {
                state = State::CIRCLE;
                const HawkArena* a = _arena();
                const float k = a ? static_cast<float>(std::clamp(a->k(), 0.0, 1.0)) : 0.0f;
                // The pause before the next pick shrinks with progress: 4 to 5.5 s at k = 0, 3 to
                // 4.25 s at 0.5, 2 to 3 s at 1.
                _t = rand_range(lerpf(4.0f, 2.0f, k), lerpf(5.5f, 3.0f, k));
            }
            break;
    }
    if (Node3D* b = body.get()) {
        b->set_position(_body);
        b->set_rotation({0.0f, _yaw, 0.0f});
    }
    if (MeshInstance* s = shadow.get()) s->set_position(_shadow);
}

void Hawk::_circle(float dt) {
    // The angle advances only while circling, so a rising hawk heads for a fixed point on the
    // circle.
    _ang += CIRCLE_RATE * dt;
    _fly_toward(_circle_point(), 3.0f, dt);
    if (_t <= 0.0f) _pick_target();
}

// Relies on physics_process having checked main(). With nobody to hunt, the state stays CIRCLE and
// the pick is tried again a second later.
void Hawk::_pick_target() {
    std::vector<Racer*> candidates;
    for (Racer* r : main()->racers()) {
        if (r && !r->out && !r->carried) candidates.push_back(r);
    }
    if (candidates.empty()) {
        _t = 1.0f;
        return;
    }
    const float pick = rand_range(0.0f, static_cast<float>(candidates.size()));
    // The draw may land on its upper end: with three candidates, 3.0 would index past the list and
    // is held to 2.
    Racer* t = candidates[std::min(candidates.size() - 1, static_cast<size_t>(std::max(0.0f, pick)))];
    target = t;
    state = State::MARK;
    _t = MARK_TIME;
    // Placed outright, so the shadow does not slide over from the previous hunt.
    _shadow = _ground_of(*t);
    if (MeshInstance* s = shadow.get()) s->show();
    play("alarm", -6.0f, 0.9f);
}

// Lets the shadow close 3.5 times the gap per second, so it lags a racer running steadily at 7 m/s
// by about 2 m, more than GRAB_R. The hunt is given up if the target vanishes, is out or is
// carried.
void Hawk::_mark(float dt) {
    const Racer* t = target.get();
    if (!t || t->out || t->carried) {
        _back_off();
        return;
    }
    // It trails behind a running racer.
    _shadow += (_ground_of(*t) - _shadow) * std::min(1.0f, 3.5f * dt);
    _fly_toward(_shadow + glm::vec3(0.0f, 7.0f, 3.0f), 4.0f, dt);
    if (_t <= 0.0f) {
        state = State::LOCK;
        _t = LOCK_TIME;
        play("alarm", -4.0f, 1.4f);
    }
}

// Whoever stands in the shadow is taken, in the controller's order, marked or not.
void Hawk::_strike() {
    const glm::vec3 c = shadow_pos();
    const HawkArena* arena = _arena();
    Racer* taken = nullptr;
    for (Racer* r : main()->racers()) {
        if (!r || r->out || r->carried || r->finished) continue;
        const glm::vec3 p = r->global_position();
        // Distance is measured flat and height apart: a racer 1 m off and 1.5 m up is taken, one 2
        // m or more above the shadow point is missed.
        if (flat_len(p - c) >= GRAB_R || p.y - c.y >= GRAB_H) continue;
        if (arena && arena->under_canopy(p)) continue;
        taken = r;
        break;
    }
    if (MeshInstance* s = shadow.get()) s->hide();
    if (!taken) {
        play("dive", -4.0f, 0.7f);
        _back_off();
        return;
    }
    victim = taken;
    // While this is set, _pick_target(), _mark() and _strike() pass the racer over; _drop() or
    // _release() must clear it.
    taken->carried = true;
    taken->velocity = glm::vec3(0.0f);
    taken->knock(glm::vec3(0.0f));
    play("hit", -2.0f, 1.4f);
    const glm::vec3 out(_shadow.x, 0.0f, _shadow.z);
    // The shadow is relative to the island's centre, so its offset points outward: (3, 4) gives
    // (0.6, 0.8). Within half a metre of the centre that direction means little, and a random one
    // is drawn.
    if (flat_len(out) > 0.5f) {
        _out_dir = out / flat_len(out);
    } else {
        const float a = rand_range(0.0f, TAU);
        _out_dir = {std::cos(a), 0.0f, std::sin(a)};
    }
    state = State::CARRY;
    _t = CARRY_TIME;
}

// Starts at the height where the dive ended and climbs to 7 m, DROP_OUT past the edge: 16 m from
// the centre on a 10 m island. The victim is placed anew each step, HANG below the body.
void Hawk::_carry() {
    const float q = 1.0f - std::max(0.0f, _t) / CARRY_TIME;
    const glm::vec3 from(_shadow.x, 1.4f, _shadow.z);
    const glm::vec3 to = _out_dir * (_island_r() + DROP_OUT) + glm::vec3(0.0f, 7.0f, 0.0f);
    _body = lerp3(from, to, q);
    _face(_out_dir);
    if (Racer* v = victim.get()) {
        v->set_global_position(body_pos() - glm::vec3(0.0f, HANG, 0.0f));
        v->update_transform();
    }
    if (_t <= 0.0f) _drop();
}

// Lets go with an outward push. If the victim no longer exists, the hawk still retreats.
void Hawk::_drop() {
    if (Racer* v = victim.get()) {
        v->carried = false;
        v->velocity = _out_dir * DROP_SPEED;
    }
    victim.reset();
    _back_off();
}

// Leaves victim untouched, so a caller holding a racer must free it first.
void Hawk::_back_off() {
    state = State::RISE;
    _t = RISE_TIME;
    target.reset();
    if (MeshInstance* s = shadow.get()) s->hide();
}

// Unlike _drop(), this leaves the racer with no speed. Without a victim it changes neither state
// nor timer, so repeated calls while the round is stopped are harmless.
void Hawk::_release() {
    Racer* v = victim.get();
    victim.reset();
    if (!v) return;
    v->carried = false;
    v->velocity = glm::vec3(0.0f);
    if (state == State::CARRY) _back_off();
}

// The order must match the indices in net_apply(). The shadow's height is not sent, since the
// receiver uses SHADOW_UP.
std::array<float, Hawk::NET_SIZE> Hawk::net_state() const {
    const glm::vec3 b = body_pos();
    const glm::vec3 s = shadow_pos();
    return {b.x, b.y, b.z, _yaw, static_cast<float>(state), shadow_shown() ? 1.0f : 0.0f, s.x, s.z};
}

bool Hawk::net_apply(std::span<const float> a) {
    if (a.size() < NET_SIZE) return false;
    // All eight are checked before anything is written, so a refused array leaves the pose as it
    // was.
    for (size_t i = 0; i < NET_SIZE; ++i) {
        if (!std::isfinite(a[i])) return false;
    }
    const auto clamped = [](float v) { return std::clamp(v, -MAX_NET_XYZ, MAX_NET_XYZ); };
    const glm::vec3 o = global_position();
    _body = glm::vec3(clamped(a[0]), clamped(a[1]), clamped(a[2])) - o;
    // Wraps the yaw into -pi to pi: 7.0 becomes about 0.717.
    _yaw = std::remainder(a[3], TAU);
    // Rounded and clamped before the cast, so the result is a valid State: 9 becomes RISE.
    state = static_cast<State>(static_cast<int>(std::clamp(std::round(a[4]), 0.0f, 5.0f)));
    _shadow = {clamped(a[6]) - o.x, SHADOW_UP, clamped(a[7]) - o.z};
    if (Node3D* b = body.get()) {
        b->set_position(_body);
        b->set_rotation({0.0f, _yaw, 0.0f});
    }
    if (MeshInstance* s = shadow.get()) {
        s->set_visible(a[5] > 0.5f);
        s->set_position(_shadow);
    }
    return true;
}

void Hawk::process(double delta) {
    if (std::isfinite(delta) && delta > 0.0) _display_t += delta;
    const double ms = _display_t * 1000.0;
    const bool fast = state == State::CARRY || state == State::RISE;
    // One wing beat takes about 0.25 s when carrying or rising, else about 0.52 s. The wings get
    // opposite signs to move as mirror images.
    const float f = static_cast<float>(std::sin(ms * (fast ? 0.025 : 0.012)));
    if (Node3D* w = wings[0].get()) w->set_rotation({0.0f, 0.0f, f * 0.6f});
    if (Node3D* w = wings[1].get()) w->set_rotation({0.0f, 0.0f, -f * 0.6f});
    if (_shadow_mat && shadow_shown()) {
        float alpha = 0.35f;
        // During the lock alpha swings between 0.35 and 0.6 as a warning of the dive.
        if (state == State::LOCK) alpha += 0.25f * static_cast<float>(std::abs(std::sin(ms * 0.02)));
        _shadow_mat->albedo.a = alpha;
    }
}
