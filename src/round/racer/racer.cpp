/*
 * Runs a racer's physics step: the brain writes its requests, timers and status effects count
 * down, and then crouching, steering and actions work out a velocity that is moved through the
 * world. A small step record carries the horizontal velocity and floor state between these phases,
 * so their order matters. The floor flag from one step's move is the input of the next. The pose
 * is updated last and also supplies the facing that dives and pushes use.
 */
#include "round/racer/racer.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "round/brains/brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer_tuning.h"
#include "round/services/sound_sink.h"

namespace rt = racer_tuning;

namespace {

constexpr float PI = std::numbers::pi_v<float>;

// Float steps leave crumbs: a timer of 0.75 s must end after 45 steps of 1/60 s.
constexpr float TIMER_CRUMB = 1e-5f;

// Ends on exactly 0, so callers can test a timer with a plain `> 0`.
float count_down(float t, float delta) {
    const float left = t - delta;
    return left > TIMER_CRUMB ? left : 0.0f;
}

// Never overshoots: a remainder within the step returns the target itself, and the tiny-length
// test keeps the division away from zero.
glm::vec2 move_toward(glm::vec2 from, glm::vec2 to, float max_step) {
    const glm::vec2 d = to - from;
    const float len = glm::length(d);
    if (len <= max_step || len < 1e-6f) return to;
    return from + d / len * max_step;
}

// Result lies from -PI up to PI. For 3.5 the sum 6.64 leaves 0.36 after the modulo, giving -2.78,
// the same direction. `fmod` keeps the sign of its input, hence the correction for negatives.
float wrap_angle(float a) {
    a = std::fmod(a + PI, 2.0f * PI);
    if (a < 0.0f) a += 2.0f * PI;
    return a - PI;
}

struct HorizontalRule {
    bool steer;  // target is direction × speed, else zero
    float rate_floor;
    float rate_air;  // below 0: the air leaves the velocity alone
    bool floor_friction;
};

}  // namespace

Racer::Racer(PhysicsWorld& world, Random& rng, const Clock& clock, SoundSink& sound)
    : CharacterBody(world, CapsuleSpec{rt::CAPSULE_RADIUS, rt::STAND_MIDDLE, rt::STAND_CENTRE},
                    CapsuleSpec{rt::CAPSULE_RADIUS, rt::CROUCH_MIDDLE, rt::CROUCH_CENTRE}, "Racer"),
      _rng(rng),
      _clock(clock),
      _sound(sound) {
    // The mask holds the world layer alone; contact between racers is worked out by distance in
    // `_push`, not by the move.
    set_collision_layer(LAYER_RACERS);
    set_collision_mask(LAYER_WORLD);
}

// Defined here, where `Brain` is a complete type, because the owning pointer has to delete it.
Racer::~Racer() = default;

void Racer::own_brain(std::unique_ptr<Brain> owned) {
    _owned_brain = std::move(owned);
    brain = _owned_brain.get();
}

bool Racer::disabled() const { return fx == FX_FLAT || fx == FX_SPLIT || fx == FX_ICE; }

// Yaw 0 looks along -z and a yaw of PI / 2 along -x. `_update_pose` uses the inverse of this
// formula.
glm::vec3 Racer::facing() const { return {-std::sin(pose.yaw), 0.0f, -std::cos(pose.yaw)}; }

void Racer::physics_process(double delta_d) {
    const float delta = static_cast<float>(delta_d);
    // A carried racer skips everything below: its brain is not asked and its timers stand still
    // until it is let go.
    if (carried) {
        velocity = glm::vec3(0.0f);
        return;
    }
    // The brain goes first so that its requests take effect in this same step.
    if (brain) brain->update(*this, delta_d);
    stun = count_down(stun, delta);
    protect = count_down(protect, delta);
    _fall_voice();
    push_cd = count_down(push_cd, delta);
    push_t = count_down(push_t, delta);
    // Comes after the cooldown has counted down and before `_actions`, which carries out the
    // request it may set.
    if (is_bot && can_control && !finished) _bot_push(delta);
    sticky = count_down(sticky, delta);
    _count_effect(delta);

    StepState s;
    s.dis = disabled();
    // Read before the countdown, so the last step of a dive still brakes as a dive. `disabled()`
    // is read after the effect count, so control returns in the very step an effect ends.
    s.diving = dive_time > 0.0f;
    dive_time = count_down(dive_time, delta);
    s.on_floor = _floor_now;
    coyote = s.on_floor ? COYOTE : count_down(coyote, delta);
    _crouch(s, delta);
    _horizontal(s, delta);
    _actions(s);
    want_jump = false;
    want_dive = false;
    want_push = false;

    velocity.x = s.horizontal.x;
    velocity.z = s.horizontal.y;
    velocity.y -= GRAVITY * delta * _gravity_scale();
    const glm::vec3 carry(ext_vel.x, 0.0f, ext_vel.z);
    // Cleared each step, so whatever pushes the racer along has to set it again for every step.
    ext_vel = glm::vec3(0.0f);
    const bool was_on_floor = _floor_now;
    _move(s, carry, delta);
    if (_floor_now && !was_on_floor) pose.scale = rt::LAND_SCALE;
    _update_pose(s, delta);
}

// The flag allows one attempt per fall and is set even if `say` stays silent. At normal gravity a
// drop from rest reaches the threshold after about 0.44 s.
void Racer::_fall_voice() {
    if (_floor_now) {
        _falling_voice = false;
    } else if (velocity.y < rt::FALL_VOICE_SPEED && !_falling_voice) {
        _falling_voice = true;
        say("fall");
    }
}

void Racer::_count_effect(float delta) {
    if (fx == FX_NONE) return;
    fx_t -= delta;
    // Every step with a jump request shortens the ice: three of them take 0.9 s off the usual 2.2
    // s. The request is still set here because it is cleared only after `_actions`.
    if (fx == FX_ICE && want_jump) fx_t -= rt::ICE_JUMP_CUT;
    if (fx_t > TIMER_CRUMB) return;
    if (fx == FX_FIRE) soot = 1.0f;
    fx = FX_NONE;
    fx_t = 0.0f;
}

// Standing up waits for headroom, so a racer under a low ceiling stays crouched after the request
// ends. A slide starts only on the step that enters the crouch.
void Racer::_crouch(const StepState& s, float delta) {
    const bool wants = want_crouch && can_control && !finished && !s.dis && !s.diving;
    if (wants && !crouching) {
        _set_crouched(true);
        const float hspeed = glm::length(glm::vec2(velocity.x, velocity.z));
        if (s.on_floor && hspeed > rt::SLIDE_MIN_SPEED) _slide_t = rt::SLIDE_TIME;
    } else if (crouching && !wants && has_headroom()) {
        _set_crouched(false);
    }
    _slide_t = count_down(_slide_t, delta);
}

void Racer::_horizontal(StepState& s, float delta) {
    glm::vec3 dir(move_input.x, 0.0f, -move_input.y);
    if (!std::isfinite(dir.x) || !std::isfinite(dir.z)) dir = glm::vec3(0.0f);
    // Only longer input is shortened; a half-pressed stick keeps its length and gives half speed.
    if (glm::length(dir) > 1.0f) dir = glm::normalize(dir);
    if (!can_control || finished || s.dis) dir = glm::vec3(0.0f);

    float speed = RUN_SPEED * speed_mult * (boost_t > 0.0f ? rt::BOOST_FACTOR : 1.0f);
    boost_t = count_down(boost_t, delta);
    if (fx == FX_FIRE) {
        speed *= FIRE_SPEED;
        // Burning racers run on by themselves, but not one just put back at its checkpoint.
        if (glm::length(dir) < rt::FIRE_STEER_MIN && can_control && protect <= 0.0f) dir = facing();
    }
    if (sticky > 0.0f) speed *= GUM_SPEED;
    // From 7.5 m/s a slide aims for 9.75 and a plain crouch for 4.125.
    if (crouching) speed *= _slide_t > 0.0f ? rt::SLIDE_SPEED : rt::CROUCH_SPEED;

    const float fr = _friction();
    // The first rule that applies decides target and rate.
    HorizontalRule rule{true, ACCEL * fr, AIR_ACCEL, true};
    // A dive is tested first and the stun last, so a racer both frozen and stunned slides by the
    // ice rule. The negative air rate leaves a dive's speed untouched until it lands.
    if (s.diving) {
        rule = {false, rt::DIVE_BRAKE * fr, -1.0f, true};
    } else if (fx == FX_ICE) {
        rule = {false, rt::ICE_BRAKE_FLOOR, rt::ICE_BRAKE_AIR, false};
    } else if (fx == FX_FLAT || fx == FX_SPLIT) {
        rule = {false, rt::FLAT_BRAKE, rt::FLAT_BRAKE, false};
    } else if (stun > 0.0f) {
        rule = {true, rt::STUN_ACCEL_FLOOR * fr, rt::STUN_ACCEL_AIR, true};
    }
    s.horizontal = glm::vec2(velocity.x, velocity.z);
    const glm::vec2 target = rule.steer ? glm::vec2(dir.x, dir.z) * speed : glm::vec2(0.0f);
    const float rate = s.on_floor ? rule.rate_floor : rule.rate_air;
    // With normal grip the floor rate adds 0.75 m/s per step of 1/60 s, so a standing start needs
    // ten steps to reach 7.5.
    if (rate >= 0.0f) s.horizontal = move_toward(s.horizontal, target, rate * delta);
}

void Racer::_actions(StepState& s) {
    if (!can_control || finished || stun > 0.0f || s.diving || s.dis) return;
    // A jump stands the racer up first. Without headroom it stays crouched, `can_jump` is false
    // and a dive request gets its turn.
    if (want_jump && crouching && has_headroom()) _set_crouched(false);
    // The rise limit refuses a jump to a racer already moving up fast, even within the coyote
    // time.
    const bool can_jump = !crouching && (s.on_floor || coyote > 0.0f) && velocity.y <= rt::JUMP_MAX_RISE;
    if (want_jump && can_jump) {
        velocity.y = JUMP_VEL * (sticky > 0.0f ? rt::GUM_JUMP : 1.0f);
        // Leaving the floor here stops `_move` from snapping the racer back down, and clearing
        // `coyote` prevents a second jump in the air.
        s.on_floor = false;
        coyote = 0.0f;
        pose.scale = rt::JUMP_SCALE;
        if (is_player) _sound.play("jump", -3.0f, static_cast<float>(_rng.randf_range(0.95, 1.05)));
    } else if (want_dive) {
        const glm::vec3 f = facing();
        s.horizontal = glm::vec2(f.x, f.z) * DIVE_SPEED;
        // In the air a dive lifts a falling racer to the minimum rise but never slows one that is
        // rising faster.
        velocity.y = s.on_floor ? DIVE_UP : std::max(velocity.y, rt::AIR_DIVE_UP);
        s.on_floor = false;
        dive_time = DIVE_TIME;
        if (is_player) _sound.play("dive", -3.0f, 1.0f);
    }
    if (want_push && push_cd <= 0.0f) _push();
}

void Racer::_update_pose(const StepState& s, float delta) {
    const glm::vec3 target_scale = crouching ? rt::CROUCH_SCALE : glm::vec3(1.0f);
    pose.scale = glm::mix(pose.scale, target_scale, std::min(1.0f, rt::SCALE_RATE * delta));
    // Uses the racer's own velocity without the carry, so being moved by the ground does not turn
    // it. Yaw holds still during a dive.
    if (glm::length(s.horizontal) > rt::YAW_MIN_SPEED && dive_time <= 0.0f) {
        const float target = std::atan2(-s.horizontal.x, -s.horizontal.y);
        // Wrapping picks the shorter way: from yaw 3.0 to -3.0 the turn is 0.28, not -6.
        const float turn = wrap_angle(target - pose.yaw);
        pose.yaw = wrap_angle(pose.yaw + turn * std::min(1.0f, rt::YAW_RATE * delta));
    }
    float tilt = 0.0f;
    if (dive_time > 0.0f) {
        tilt = rt::TILT_DIVE;
    } else if (push_t > 0.0f) {
        tilt = rt::TILT_PUSH;
    } else if (stun > 0.0f) {
        tilt = rt::TILT_STUN;
    }
    pose.tilt += (tilt - pose.tilt) * std::min(1.0f, rt::TILT_RATE * delta);
}

bool Racer::has_headroom() const {
    return !crouching || !test_move(glm::vec3(0.0f, rt::HEADROOM_TEST, 0.0f));
}

void Racer::_set_crouched(bool on) {
    crouching = on;
    set_crouched(on);
}

void Racer::_move(const StepState& s, glm::vec3 carry, float delta) {
    // Snapping holds the racer to slopes and small steps; while rising it would cancel a jump.
    const bool snap = s.on_floor && velocity.y <= 0.0f;
    const glm::vec3 out_vel = move_and_slide(velocity + carry, delta, snap ? glm::vec3(0.0f, -rt::SNAP_LENGTH, 0.0f) : glm::vec3(0.0f));
    // The carry is taken out again so it does not build up: running at 5 on a floor carrying 2
    // moves at 7 and keeps 5.
    velocity = out_vel - carry;
    _floor_now = CharacterBody::is_on_floor();
}

LevelBase* Racer::_level() const { return main ? main->level() : nullptr; }

float Racer::_friction() const {
    const LevelBase* level = _level();
    return level ? level->friction_at(global_position()) : 1.0f;
}

float Racer::_gravity_scale() const {
    const LevelBase* level = _level();
    return level ? level->gravity_scale : 1.0f;
}
