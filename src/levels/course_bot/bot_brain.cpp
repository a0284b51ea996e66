/*
 * Turns what the bot reads from the level into a stick vector and jump, crouch and dive wishes on
 * its racer, once per update. A step advances the waypoint, picks a target that a near door row
 * may override, sets the stick, and then lets the hazard checks zero the stick or add a jump.
 * Cooldowns and remembered decisions carry over between steps, so that a chance is not rolled anew
 * on every frame. Forward is negative z, so racer z minus object z is positive while the object is
 * still ahead.
 */
#include "levels/course_bot/bot_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/node3d.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "hazards/danger_source.h"
#include "hazards/door_row.h"
#include "hazards/low_gate.h"
#include "hazards/threat_source.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

namespace {

constexpr double lerp(double a, double b, double s) { return a + (b - a) * s; }

// Distances along z: waiting is considered from HAZARD_FAR down to HAZARD_NEAR, closer than that
// the bot runs on, and HAZARD_PASSED behind it the decision is forgotten.
constexpr float HAZARD_NEAR = 1.2f;
constexpr float HAZARD_FAR = 4.0f;
constexpr float HAZARD_PASSED = 1.5f;
constexpr float HAZARD_WINDOW = 1.2f;
constexpr double HAZARD_SLACK = 0.1;
constexpr float GAP_SPEED = 2.0f;
constexpr float GAP_UP = 0.6f;
constexpr float GAP_DOWN = 3.0f;
constexpr float SWEEPER_LOOK = 0.22f;
constexpr float LOG_LOOK = 0.25f;
constexpr float STUCK_SPEED = 1.0f;
constexpr float DIVE_NEAR = 2.0f;
constexpr float DIVE_FAR = 5.0f;
constexpr float DOOR_BEFORE = 12.0f;
constexpr float DOOR_PAST = 0.5f;
constexpr float DOOR_BEYOND = 1.5f;
constexpr double LANE_SHIFT_CHANCE = 0.5;
constexpr double LANE_SHIFT = 0.6;
constexpr double JITTER_BELOW = 0.7;
constexpr float STRAIGHT_BELOW = 0.05f;

float horizontal_len(glm::vec3 v) { return std::hypot(v.x, v.z); }

}  // namespace

// The formulas expect s from 0 to 1, as lerp does not clamp. At s = 0.5 the stick length is 0.91,
// crouch_ahead 2.4, hesitate 0.265 and jitter 0.125.
BotOdds BotOdds::for_skill(double s) {
    BotOdds o;
    o.speed_factor = lerp(0.82, 1.0, s);
    o.crouch_ahead = lerp(1.6, 3.2, s);
    o.hesitate = lerp(0.45, 0.08, s);
    o.jitter = s < JITTER_BELOW ? 0.25 * (1.0 - s) : 0.0;
    o.wait = lerp(0.55, 0.95, s);
    o.gap = lerp(0.75, 0.99, s);
    o.sweeper = lerp(0.45, 0.92, s);
    o.dodge = lerp(0.45, 0.95, s);
    o.small_log = lerp(0.5, 0.95, s);
    o.open_door = lerp(0.5, 1.0, s);
    o.real_door = lerp(0.15, 0.5, s);
    o.dive = 0.3;
    return o;
}

BotBrain::BotBrain(Main& p_main, double p_skill)
    : main(p_main), skill(p_skill), speed_factor(0.0), lane(0.0f), _odds(BotOdds::for_skill(p_skill)) {
    // _odds is declared after speed_factor and so is initialised later; its value can be read only
    // here in the body.
    speed_factor = _odds.speed_factor;
    lane = static_cast<float>(_uniform(-1.0, 1.0));
    if (main.level() && !main.level()->paths.empty())
        path_idx = main.services().rng->below(static_cast<uint32_t>(main.level()->paths.size()));
}

bool BotBrain::_chance(double p) const { return main.services().rng->randf() < p; }

double BotBrain::_uniform(double a, double b) const { return main.services().rng->randf_range(a, b); }

const std::vector<Waypoint>* BotBrain::route() const {
    const LevelBase* level = main.level();
    if (!level) return nullptr;
    // The index was drawn at construction, so it is clamped to the paths the level has now. The
    // empty check comes first because size() - 1 would wrap at zero.
    if (!level->paths.empty()) return &level->paths[std::min(path_idx, level->paths.size() - 1)];
    return &level->waypoints;
}

// lane runs from -1 to 1 as a share of the waypoint's half width: lane 0.5 at w 3 aims 1.5 to the
// side.
glm::vec3 BotBrain::aim_point(const Waypoint& w) const { return w.pos + glm::vec3(lane * w.w, 0.0f, 0.0f); }

void BotBrain::update(Racer& racer, double delta) {
    // Runs before any early return, so the crouch wish stays current even while the bot hesitates
    // or has no route.
    _crouch(racer);
    _jump_cd = std::max(0.0, _jump_cd - delta);
    _dive_cd = std::max(0.0, _dive_cd - delta);
    const std::vector<Waypoint>* wps = route();
    if (!wps || wps->empty()) {
        racer.move_input = glm::vec2(0.0f);
        return;
    }
    wp_idx = std::min(wp_idx, wps->size() - 1);
    _advance(racer, *wps);
    // While this lasts the steps below are skipped, and the timers they count, such as the stuck
    // time, stand still.
    if (_hesitation > 0.0) {
        _hesitation -= delta;
        racer.move_input = glm::vec2(0.0f);
        return;
    }
    _steer(racer, _target(racer, (*wps)[wp_idx], delta));
    // Must follow _steer, which would otherwise overwrite the zero stick of a waiting bot.
    _timed_hazards(racer);
    if (!racer.can_control || racer.finished) return;
    _gap_jump(racer);
    _sweepers(racer, delta);
    _logs(racer, delta);
    _unstick(racer, delta);
    _finish_dive(racer);
}

void BotBrain::_crouch(Racer& racer) {
    racer.want_crouch = false;
    if (!_gates_read) {
        // The gates stand before the first step and never move.
        _gates_read = true;
        if (SceneTree* tree = racer.tree()) {
            for (Node* n : tree->nodes_in_group(LowGate::GROUP)) {
                if (auto* g = dynamic_cast<LowGate*>(n)) _gates.emplace_back(g);
            }
        }
    }
    const float ahead = static_cast<float>(_odds.crouch_ahead);
    for (const NodeRef<LowGate>& ref : _gates) {
        // A gate freed since the scan gives null and is passed over.
        const LowGate* g = ref.get();
        if (g && g->is_ahead_of(racer, ahead)) {
            racer.want_crouch = true;
            return;
        }
    }
}

void BotBrain::_advance(const Racer& racer, const std::vector<Waypoint>& wps) {
    const glm::vec3 pos = racer.global_position();
    const Waypoint& w = wps[wp_idx];
    bool reached = false;
    // By distance, the bot must come near its own lane point. Otherwise crossing a line is enough,
    // however far aside it is: a waypoint at z -20 counts as reached below z -19.6.
    if (main.level()->wp_by_dist) {
        const glm::vec3 d = aim_point(w) - pos;
        reached = horizontal_len(d) < REACH_DIST;
    } else {
        reached = pos.z < w.pos.z + REACH_Z;
    }
    // The last waypoint is never left, so wp_idx stays valid and the bot keeps aiming at it.
    if (!reached || wp_idx + 1 >= wps.size()) return;
    ++wp_idx;
    if (_chance(LANE_SHIFT_CHANCE))
        lane = std::clamp(lane + static_cast<float>(_uniform(-LANE_SHIFT, LANE_SHIFT)), -1.0f, 1.0f);
    // Reads the new waypoint, so the pause comes before the bot heads for it.
    if (wps[wp_idx].turn && _chance(_odds.hesitate)) _hesitation = _uniform(0.25, 0.9);
}

glm::vec3 BotBrain::_target(const Racer& racer, const Waypoint& w, double delta) {
    const glm::vec3 pos = racer.global_position();
    const auto& walls = main.level()->door_walls;
    for (size_t w_i = 0; w_i < walls.size(); ++w_i) {
        DoorRow* row = _door_rows.at(walls, w_i);
        if (!row) continue;
        const float d = pos.z - row->row_z();
        // A row at z -30 steers the bot from z -18 to z -30.5.
        if (d > DOOR_BEFORE || d < -DOOR_PAST) continue;
        read_row(*row, _seen);
        const int i = choose_door(_seen, pos, delta);
        if (i < 0) break;
        // The target lies beyond the row, so the bot runs through the door instead of stopping at
        // it.
        return {_seen.doors[static_cast<size_t>(i)].x, 0.0f, _seen.z - DOOR_BEYOND};
    }
    return aim_point(w);
}

void BotBrain::_steer(Racer& racer, glm::vec3 target) {
    const glm::vec3 pos = racer.global_position();
    glm::vec2 d{target.x - pos.x, target.z - pos.z};
    const float len = glm::length(d);
    // So close to the target the direction means little and the division could be by zero, so the
    // bot goes straight ahead.
    d = len < STRAIGHT_BELOW ? glm::vec2(0.0f, -1.0f) : d / len;
    if (_odds.jitter > 0.0) d.x += static_cast<float>(_uniform(-_odds.jitter, _odds.jitter));
    // World forward is -z but stick forward is +y, hence the sign.
    const glm::vec2 stick{d.x, -d.y};
    const float n = glm::length(stick);
    // Jitter has changed the length, so it is normalised again: jitter bends the direction and
    // leaves the speed alone.
    racer.move_input = n > 0.0f ? stick / n * static_cast<float>(speed_factor) : glm::vec2(0.0f);
}

void BotBrain::_timed_hazards(Racer& racer) {
    _waiting = false;
    const auto& list = main.level()->pendulums;
    if (_care.size() != list.size()) _care.assign(list.size(), Care::UNDECIDED);
    if (!racer.is_on_floor() || racer.stun > 0.0f) return;
    const glm::vec3 pos = racer.global_position();
    const double v = RUN_SPEED_EST * speed_factor;
    for (size_t i = 0; i < list.size(); ++i) {
        const Node3D* body = _pendulum_bodies.at(list, i);
        const DangerSource* source = _pendulum_sources.at(list, i);
        if (!body || !source) continue;
        const float d = pos.z - body->global_position().z;
        // Forgetting the decision here gives a bot that is thrown back a new roll on its next
        // approach.
        if (-d > HAZARD_PASSED) {
            _care[i] = Care::UNDECIDED;
            continue;
        }
        if (d < HAZARD_NEAR || d > HAZARD_FAR) continue;
        // Rolled once per approach; rolled every step, even a low chance would soon come up.
        if (_care[i] == Care::UNDECIDED) _care[i] = _chance(_odds.wait) ? Care::CAREFUL : Care::CARELESS;
        if (_care[i] != Care::CAREFUL) continue;
        // The time span in which the bot would cross the hazard if it ran on. With d = 3 and v =
        // 7.5 it is 0.14 to 0.66 s from now.
        const double t0 = (d - HAZARD_WINDOW) / v - HAZARD_SLACK;
        const double t1 = (d + HAZARD_WINDOW) / v + HAZARD_SLACK;
        if (source->danger(pos.x, static_cast<float>(t0), static_cast<float>(t1))) _waiting = true;
    }
    if (_waiting) racer.move_input = glm::vec2(0.0f);
}

void BotBrain::_gap_jump(Racer& racer) {
    const glm::vec3 vel = racer.velocity;
    const float speed = horizontal_len(vel);
    PhysicsWorld* world = main.services().physics;
    if (!world || !racer.is_on_floor() || _jump_cd > 0.0 || speed <= GAP_SPEED) return;
    // Looks along the velocity, not the stick. The speed check above also keeps this division from
    // dividing by zero.
    const glm::vec3 ahead = racer.global_position() + glm::vec3(vel.x, 0.0f, vel.z) / speed * GAP_AHEAD;
    const Node* self[] = {&racer};
    // A hit between 0.6 above and 3 below the probe point counts as ground, so there is no gap to
    // jump.
    if (world->ray_blocked(ahead + glm::vec3(0.0f, GAP_UP, 0.0f), ahead - glm::vec3(0.0f, GAP_DOWN, 0.0f),
                           LAYER_WORLD, self)) {
        return;
    }
    // Jumped or not, this gap is not looked at again for a moment.
    if (_chance(_odds.gap)) racer.want_jump = true;
    _jump_cd = GAP_CD;
}

void BotBrain::_sweepers(Racer& racer, double delta) {
    const auto& list = main.level()->sweepers;
    if (_sweeper_t.size() != list.size()) _sweeper_t.assign(list.size(), 0.0);
    const glm::vec3 pos = racer.global_position();
    for (size_t i = 0; i < list.size(); ++i) {
        // Counted before the floor check, so the timer also runs while the bot is in the air.
        _sweeper_t[i] = std::max(0.0, _sweeper_t[i] - delta);
        if (_sweeper_t[i] > 0.0 || !racer.is_on_floor()) continue;
        const ThreatSource* source = _sweeper_sources.at(list, i);
        if (!source || !source->threat(pos, SWEEPER_LOOK)) continue;
        // Set whether or not the bot jumps, so one bar gets one roll per SWEEPER_CD; each bar has
        // its own timer.
        _sweeper_t[i] = SWEEPER_CD;
        if (_chance(_odds.sweeper)) racer.want_jump = true;
    }
}

void BotBrain::_logs(Racer& racer, double delta) {
    const LogHooks* logs = main.level()->log_hooks();
    if (!logs) return;
    const glm::vec3 pos = racer.global_position();
    _dodge_cd = std::max(0.0, _dodge_cd - delta);
    if (_dodge_cd <= 0.0) {
        if (const std::optional<float> x = logs->big_log_ahead(pos)) {
            _dodge_cd = DODGE_CD;
            if (_chance(_odds.dodge)) {
                // A log at x = 2 sends the lane to between -1 and -0.6; one at exactly 0 sends it
                // to the middle.
                const float away = *x > 0.0f ? -1.0f : (*x < 0.0f ? 1.0f : 0.0f);
                lane = away * static_cast<float>(_uniform(0.6, 1.0));
            }
        }
    }
    if (racer.is_on_floor() && racer.stun <= 0.0f && _jump_cd <= 0.0 && logs->log_jump(pos, LOG_LOOK)) {
        // Shares the cooldown with _gap_jump, so a roll for a log also holds back the gap check,
        // and the other way round.
        _jump_cd = LOG_CD;
        if (_chance(_odds.small_log)) racer.want_jump = true;
    }
}

void BotBrain::_unstick(Racer& racer, double delta) {
    // A bot held by a timed hazard stands still on purpose, so _waiting, set earlier in this step,
    // must not count as stuck.
    if (horizontal_len(racer.velocity) >= STUCK_SPEED || racer.stun > 0.0f || _waiting) {
        _stuck_t = 0.0;
        return;
    }
    _stuck_t += delta;
    if (_stuck_t <= STUCK_TIME) return;
    _stuck_t = 0.0;
    lane = static_cast<float>(_uniform(-1.0, 1.0));
    if (racer.is_on_floor()) racer.want_jump = true;
}

void BotBrain::_finish_dive(Racer& racer) {
    const std::optional<float> finish = main.level()->finish_z();
    if (!finish || _dive_cd > 0.0 || !racer.is_on_floor()) return;
    const glm::vec3 pos = racer.global_position();
    const float d = pos.z - *finish;
    const FinishHooks* hooks = main.level()->finish_hooks();
    const bool near = hooks ? hooks->dive_spot(pos) : d >= DIVE_NEAR && d <= DIVE_FAR;
    if (near && _chance(_odds.dive)) racer.want_dive = true;
    // Restarts even away from the finish, so the spot is checked about twice a second and each
    // check there is a new roll.
    _dive_cd = DIVE_CD;
}

void BotBrain::reset_waypoint(Racer& racer) {
    const std::vector<Waypoint>* wps = route();
    wp_idx = 0;
    _care.assign(_care.size(), Care::UNDECIDED);
    // The tried doors are kept, so after a reset the bot still remembers the fakes of the same
    // row.
    _door_target = -1;
    if (!wps || wps->empty()) return;
    const glm::vec3 pos = racer.global_position();
    // Without distance mode the search goes from the start to the first waypoint at least 0.5
    // ahead: from z -10, one at -10.4 is skipped and one at -10.5 taken.
    if (main.level()->wp_by_dist) {
        float best = 0.0f;
        for (size_t i = 0; i < wps->size(); ++i) {
            const glm::vec3 d = (*wps)[i].pos - pos;
            // Height counts triple, so a waypoint 4 away on the same level beats one 2 away and 1
            // higher.
            const float score = horizontal_len(d) + 3.0f * std::abs(d.y);
            if (i == 0 || score < best) {
                best = score;
                wp_idx = i;
            }
        }
        return;
    }
    while (wp_idx + 1 < wps->size() && (*wps)[wp_idx].pos.z > pos.z - 0.5f) ++wp_idx;
}
