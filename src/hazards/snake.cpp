/*
 * Steers a snake's head round a circular island after a chosen racer and strings its body along
 * the path the head has taken. Setup leaves it hidden and idle until appear, or a network state
 * that calls it, wakes it. Each active step picks a target if needed, steers, bites and then moves
 * the body. The head is kept relative to the snake's node, while racers and network values are in
 * world coordinates. The trail, newest entry first, is shared by the step and the frame update.
 */
#include "hazards/snake.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "engine/core/log.h"
#include "engine/render/mesh_instance.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec4 EYE{1.0f, 0.95f, 0.4f, 1.0f};
constexpr glm::vec4 PUPIL{0.05f, 0.05f, 0.05f, 1.0f};
constexpr glm::vec4 TONGUE{0.95f, 0.15f, 0.2f, 1.0f};
constexpr float MAX_ISLAND = 500.0f;
constexpr float MAX_NET_XZ = 1.0e4f;
constexpr float TONGUE_EVERY = 0.9f;
constexpr float TONGUE_SHOWN = 0.3f;

float flat_dist(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// The yaw whose forward (-sin, 0, -cos) points along `d`.
float yaw_toward(glm::vec3 d) { return std::atan2(-d.x, -d.z); }

// Brings an angle into -PI to PI. fmod keeps the sign of its input, hence the correction for
// negatives: 1.5 PI becomes 2.5 PI, then 0.5 PI, and returns -0.5 PI.
float wrap_pi(float a) {
    a = std::fmod(a + PI, 2.0f * PI);
    if (a < 0.0f) a += 2.0f * PI;
    return a - PI;
}

}  // namespace

void Snake::setup(Main* p_main, float p_r, float start_yaw, glm::vec4 c) {
    set_main(p_main);
    const bool ok = std::isfinite(p_r) && p_r > 0.0f && p_r <= MAX_ISLAND && std::isfinite(start_yaw);
    if (!ok) zlog::warn("hazard", "snake: bad setup values replaced");
    // An oversized radius is cut to the limit; one that is not finite or not positive becomes 10.
    island_r = std::isfinite(p_r) && p_r > 0.0f ? std::min(p_r, MAX_ISLAND) : 10.0f;
    yaw = std::isfinite(start_yaw) ? start_yaw : 0.0f;
    _build(c);
    active = false;
    hide();
}

void Snake::_build(glm::vec4 c) {
    auto* h = make_child<Node3D>("head");
    head = h;
    Props skull(Props::Options{.single = true});
    // A sphere 0.55 tall, stretched along its length (local -z is ahead).
    skull.sphere({0.0f, 0.3f, 0.0f}, 0.38f, glm::vec4(1.0f), 12, 7, {1.0f, 0.55f / 0.76f, 1.35f});
    hazard_parts::commit_part(skull, *h, c);
    Props eyes(Props::Options{.single = true});
    Props pupils(Props::Options{.single = true});
    for (const float x : {-0.17f, 0.17f}) {
        eyes.sphere({x, 0.5f, -0.28f}, 0.1f, glm::vec4(1.0f), 8, 5);
        pupils.sphere({x, 0.52f, -0.36f}, 0.05f, glm::vec4(1.0f), 6, 4);
    }
    hazard_parts::commit_part(eyes, *h, EYE);
    hazard_parts::commit_part(pupils, *h, PUPIL);
    Props t(Props::Options{.single = true});
    t.box({0.0f, 0.25f, -0.6f}, {0.06f, 0.03f, 0.35f}, glm::vec4(1.0f));
    tongue = hazard_parts::commit_part(t, *h, TONGUE);
    const glm::vec4 light = prop_kit::lightened(c, 0.25f);
    segs.clear();
    for (int i = 0; i < N; ++i) {
        Props ball(Props::Options{.single = true});
        ball.sphere(glm::vec3(0.0f), 0.3f - 0.017f * static_cast<float>(i), glm::vec4(1.0f), 10, 6);
        // The balls are children of the snake, not of the head. They are placed from trail points
        // in the snake's own space and must not turn with the head.
        auto* holder = make_child<Node3D>("seg");
        hazard_parts::commit_part(ball, *holder, i % 2 == 0 ? c : light);
        segs.emplace_back(holder);
    }
}

glm::vec3 Snake::forward() const { return {-std::sin(yaw), 0.0f, -std::cos(yaw)}; }

// Adds the offset without any rotation, so it holds while the snake's node itself is neither
// turned nor scaled.
glm::vec3 Snake::head_pos() const { return global_position() + _head; }

void Snake::_set_head(glm::vec3 local) {
    _head = local;
    if (Node3D* h = head.get()) {
        h->set_position(local);
        h->set_rotation({0.0f, yaw, 0.0f});
    }
}

void Snake::appear(glm::vec3 pos) {
    const glm::vec3 local = pos - global_position();
    active = true;
    show();
    // This is the yaw towards minus local, so the snake appears facing the centre of its island.
    yaw = std::atan2(local.x, local.z);
    _set_head({local.x, 0.0f, local.z});
    // Replaces any earlier trail with copies of one point. The balls start bunched at the head and
    // string out as it moves.
    history.assign(TRAIL_FILL, _head);
    _place_body();
    play("alarm", -6.0f, 0.6f);
}

std::array<float, 4> Snake::net_state() const {
    const glm::vec3 p = head_pos();
    return {active ? 1.0f : 0.0f, p.x, p.z, yaw};
}

void Snake::net_apply(float a, float x, float z, float y) {
    // One bad number drops the whole state, so position and yaw are not mixed from different
    // updates.
    if (!std::isfinite(a) || !std::isfinite(x) || !std::isfinite(z) || !std::isfinite(y)) return;
    x = std::clamp(x, -MAX_NET_XZ, MAX_NET_XZ);
    z = std::clamp(z, -MAX_NET_XZ, MAX_NET_XZ);
    const glm::vec3 o = global_position();
    // Calling appear only on the change to active plays the alarm once, not on each update. The
    // yaw it picks is overwritten just below.
    if (a > 0.5f && !active) appear({x, o.y, z});
    // A host's yaw is already wrapped; wrapping it again could change its last bits.
    yaw = std::abs(y) <= PI ? y : wrap_pi(y);
    // Comes after the yaw is set, because _set_head also writes the yaw to the head node.
    _set_head({x - o.x, 0.0f, z - o.z});
}

void Snake::physics_process(double delta) {
    Main* m = main();
    if (!active || !m || !m->running()) return;
    const float dt = static_cast<float>(delta);
    _bite_cd = std::max(0.0f, _bite_cd - dt);
    _retarget -= dt;
    const Racer* t = target.get();
    // A target that is gone, out or carried is replaced at once instead of waiting for the timer.
    if (_retarget <= 0.0f || !t || t->out || t->carried) _choose_target();
    _steer(dt);
    _bite();
    // The body follows in the step too: the next step's hits must not wait for a frame, or they
    // would depend on the frame rate (a room server draws at half the step rate).
    _follow_head();
}

// The nearest racer is likely but not certain: each distance is weighed by a random factor.
void Snake::_choose_target() {
    _retarget = RETARGET;
    target.reset();
    float best = std::numeric_limits<float>::infinity();
    const glm::vec3 h = head_pos();
    for (Racer* r : main()->racers()) {
        if (!r || r->out || r->carried) continue;
        // A racer at 10 scores 8 to 12 and one at 11 scores 8.8 to 13.2, so the farther one can
        // win. One more than 1.5 times as far as the nearest cannot.
        const float score = flat_dist(r->global_position(), h) * rand_range(0.8f, 1.2f);
        if (score < best) {
            best = score;
            target = r;
        }
    }
}

void Snake::_steer(float dt) {
    std::optional<glm::vec3> aim;
    // Near the rim, turning back to the centre takes precedence over the chase.
    if (glm::length(glm::vec2(_head.x, _head.z)) > island_r - EDGE) {
        aim = -_head;
    } else if (const Racer* t = target.get()) {
        aim = t->global_position() - head_pos();
    }
    // With the aim almost at the head there is no usable direction, so the yaw is kept.
    if (aim && glm::length(glm::vec2(aim->x, aim->z)) > 1e-4f) {
        // Wrapping the difference picks the short way round: from yaw 3.0 to -3.0 the raw
        // difference is -6.0, but the turn is about +0.28.
        const float diff = wrap_pi(yaw_toward(*aim) - yaw);
        yaw = wrap_pi(yaw + std::clamp(diff, -turn * dt, turn * dt));
    }
    // The head advances at full speed whatever its heading, so it curves towards its aim rather
    // than turning on the spot.
    _set_head(_head + forward() * (speed * dt));
}

// One cooldown for the whole snake; a racer not bitten may still meet a body segment.
void Snake::_bite() {
    const glm::vec3 h = head_pos();
    for (Racer* r : main()->racers()) {
        if (!r || r->out || r->carried || r->stun > 0.0f) continue;
        const glm::vec3 p = r->global_position();
        // Height is measured from the head for both bites and body hits, so a racer high enough
        // above passes over either.
        if (std::abs(p.y - h.y) > BITE_H) continue;
        if (flat_dist(p, h) < BITE_R && _bite_cd <= 0.0f) {
            _bite_cd = BITE_CD;
            r->knock(forward() * BITE_FWD + glm::vec3(0.0f, BITE_UP, 0.0f));
            // A bitten racer is not also thrown by a segment in the same step.
            continue;
        }
        for (const int i : HITTING_SEGS) {
            const Node3D* s = segs[static_cast<size_t>(i)].get();
            if (!s) continue;
            const glm::vec3 sp = s->global_position();
            if (flat_dist(p, sp) >= SEG_R) continue;
            glm::vec3 away(p.x - sp.x, 0.0f, p.z - sp.z);
            const float len = glm::length(away);
            // A racer right at the ball's centre has no direction away from it, and dividing by
            // the length would fail.
            away = len > 1e-4f ? away / len : forward();
            r->knock(away * SEG_AWAY + glm::vec3(0.0f, SEG_UP, 0.0f));
            // The first segment in reach is enough: one knock per racer in a step.
            break;
        }
    }
}

void Snake::process(double delta) {
    if (!active) return;
    if (std::isfinite(delta) && delta > 0.0) _display_t += delta;
    if (Node3D* h = head.get()) h->set_rotation({0.0f, yaw, 0.0f});
    _follow_head();
    if (MeshInstance* t = tongue.get()) t->set_visible(std::fmod(_display_t, TONGUE_EVERY) < TONGUE_SHOWN);
}

// A point is added only once the head has moved more than TRAIL_STEP from the newest one. Calls
// from both the step and the frame therefore do not crowd the trail while the head stays near that
// point.
void Snake::_follow_head() {
    if (history.empty() || glm::length(_head - history.front()) > TRAIL_STEP) {
        history.push_front(_head);
        while (history.size() > static_cast<size_t>(TRAIL_MAX)) history.pop_back();
    }
    _place_body();
}

// One walk along the trail: each ball takes the entry where the walked distance would pass its
// place in the chain.
void Snake::_place_body() {
    if (history.empty()) return;
    const double ms = _display_t * 1000.0;
    size_t at = 0;
    float walked = 0.0f;
    // The index and walked distance carry over from ball to ball, which works because the wanted
    // distance only grows. With points 0.1 apart and 0.35 wanted, the walk stops at 0.3, the
    // fourth point. If the trail is too short, the ball takes its last point.
    for (int i = 0; i < N; ++i) {
        const float want = SPACING * static_cast<float>(i + 1);
        while (at + 1 < history.size()) {
            const float step = glm::length(history[at + 1] - history[at]);
            if (walked + step >= want) break;
            walked += step;
            ++at;
        }
        // The height swings between 0.24 and 0.32, each ball one radian behind the one before, so
        // a wave runs down the body.
        const float bob = 0.28f + 0.04f * static_cast<float>(std::sin(0.008 * ms - i));
        if (Node3D* s = segs[static_cast<size_t>(i)].get()) s->set_position(history[at] + glm::vec3(0.0f, bob, 0.0f));
    }
}
