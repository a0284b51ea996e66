#include "levels/courses/team/coop_brain.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/core/random.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "hazards/drawbridge.h"
#include "hazards/lift.h"
#include "hazards/plate.h"
#include "hazards/plate_door.h"
#include "levels/courses/team/coop_course.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"

namespace {

// The gate: where a bot waits before it, how near it must be, and where the lanes part.
constexpr float GATE_NEAR = 1.0f;
constexpr float GATE_FAR = 8.0f;
constexpr float GATE_WAIT = 4.0f;
constexpr float GATE_REACH_X = 3.0f;
constexpr float GATE_PAST = 0.5f;
constexpr float LANE_SPLIT_X = 1.5f;
constexpr float WALL_SIDE = 0.7f;
constexpr float WALL_CLEAR = 1.5f;
// The lift: how near counts as standing on it, and when it counts as down.
constexpr float ON_LIFT_XZ = 1.6f;
constexpr float ON_LIFT_Y = 1.2f;
constexpr float LIFT_DOWN = 0.3f;
// The ramp beside it: the bot lines up at its foot first.
constexpr float RAMP_LEFT = 1.6f;
constexpr float RAMP_PAST = 0.9f;
constexpr float RAMP_BACK = 1.5f;
constexpr float RAMP_FOOT = 1.2f;
constexpr float LOW = 1.0f;
// The bridge: where a bot waits on the near bank.
constexpr float BANK_WAIT = 0.5f;
// The pillars: lined up this far before the bank, a pace whose hop from an edge lands on the next
// top, and the probe for the edge.
constexpr float HOP_LINE_UP = 0.5f;
constexpr float HOP_LINE_UP_X = 0.25f;
constexpr float HOP_ON = 0.3f;
constexpr float HOP_BEYOND = 1.5f;
constexpr float HOP_STICK = 0.5f;
constexpr float HOP_EDGE = 0.25f;
constexpr float HOP_PROBE_UP = 0.6f;
constexpr float HOP_PROBE_DOWN = 3.0f;
// Lane steering: this far ahead, and never more than this past the zone's end.
constexpr float LANE_AHEAD = 3.0f;
constexpr float LANE_BEYOND = 2.0f;

void stand_still(Racer& r) {
    r.move_input = glm::vec2(0.0f);
    r.want_jump = false;
}

}  // namespace

CoopBrain::CoopBrain(Main& p_main, CoopCourse& p_course, double p_skill)
    : BotBrain(p_main, p_skill), course(p_course), _course_node(p_main.level()) {
    altruism = main.services().rng->randf();
    _dbg = main.services().os && main.services().os->env_set("ZIBO_COOP");
}

CoopBrain::~CoopBrain() {
    // A brain that goes while it helps leaves no claim behind it.
    if (!_course_node.get()) return;
    if (const Plate* p = _plate.get()) course.release(*p, *this);
}

bool CoopBrain::steer_to(Racer& racer, float x, float z) const {
    const glm::vec3 pos = racer.global_position();
    glm::vec2 d{x - pos.x, z - pos.z};
    const float len = glm::length(d);
    if (len < REACHED) {
        racer.move_input = glm::vec2(0.0f);
        return true;
    }
    d /= len;
    racer.move_input = glm::vec2(d.x, -d.y) * static_cast<float>(speed_factor);
    return false;
}

void CoopBrain::steer_lane(Racer& racer, const CoopZone& zone, float x) const {
    const float z = racer.global_position().z;
    steer_to(racer, x, std::max(zone.z1 - LANE_BEYOND, z - LANE_AHEAD));
}

void CoopBrain::update(Racer& racer, double delta) {
    BotBrain::update(racer, delta);
    if (racer.finished || !racer.can_control) return;
    const std::span<const CoopZone> zones = course.coop_zones();
    const float z = racer.global_position().z;
    int found = -1;
    for (size_t i = 0; i < zones.size(); ++i) {
        if (zones[i].holds(z)) {
            found = static_cast<int>(i);
            break;
        }
    }
    if (found != _zone) {
        _leave();
        if (found >= 0) _enter(found, racer);
    }
    if (_zone < 0) return;
    const CoopZone& zone = zones[static_cast<size_t>(_zone)];
    if (!_help(racer, delta)) {
        switch (zone.kind) {
            case CoopKind::DOOR: _door(racer, zone, delta); break;
            case CoopKind::LIFT: _lift(racer, zone, delta); break;
            case CoopKind::BRIDGE: _bridge(racer, zone, delta); break;
        }
    }
    _debug_line(racer, zone, delta);
}

void CoopBrain::reset_waypoint(Racer& racer) {
    BotBrain::reset_waypoint(racer);
    _leave();
}

bool CoopBrain::_claimed_by_other(const Plate& p) const {
    const Brain* holder = course.claimer(p);
    return holder && holder != this;
}

void CoopBrain::_leave() {
    if (const Plate* p = _plate.get()) course.release(*p, *this);
    _zone = -1;
    _role = {};
    _plate.reset();
}

void CoopBrain::_enter(int index, const Racer& racer) {
    Random& rng = *main.services().rng;
    const CoopZone& zone = course.coop_zones()[static_cast<size_t>(index)];
    _zone = index;
    _role = GO;
    _stone = -1;
    _wait_t = rng.randf_range(1.0, 2.5);
    if (racer.global_position().z < zone.plate_z - 1.0f) return;
    // Only the first free plate is weighed; a bot never helps at two plates of one zone.
    const Plate* free = nullptr;
    if (zone.kind == CoopKind::DOOR) {
        for (const NodeRef<Plate>& ref : zone.plates) {
            const Plate* p = ref.get();
            if (p && !_claimed_by_other(*p)) {
                free = p;
                break;
            }
        }
    } else if (const Plate* p = zone.plate.get(); p && !_claimed_by_other(*p)) {
        free = p;
    }
    if (!free || rng.randf() >= altruism * HELP_CHANCE) return;
    _role = HELP;
    _plate = free;
    _help_t = rng.randf_range(4.0, 8.0) * (0.6 + altruism);
    course.claim(*free, *this);
}

bool CoopBrain::_help(Racer& racer, double delta) {
    if (_role != HELP) return false;
    _help_t = std::max(0.0, _help_t - delta);
    const Plate* p = _plate.get();
    if (_help_t <= 0.0 || !p) {
        if (p) course.release(*p, *this);
        _role = GO;
        return false;
    }
    const glm::vec3 at = p->global_position();
    steer_to(racer, at.x, at.z);
    racer.want_jump = false;
    return true;
}

void CoopBrain::_door(Racer& racer, const CoopZone& zone, double delta) {
    const PlateDoor* door = zone.door.get();
    if (!door) return;
    const glm::vec3 pos = racer.global_position();
    const bool open = door->is_open();
    if (!open && pos.z > zone.door_z + GATE_NEAR && pos.z < zone.door_z + GATE_FAR && _wait_t > 0.0 &&
        std::abs(pos.x - zone.short_x) < GATE_REACH_X) {
        _wait_t = std::max(0.0, _wait_t - delta);
        steer_to(racer, zone.short_x, zone.door_z + GATE_WAIT);
        return;
    }
    if (pos.z < zone.door_z - GATE_PAST) {
        steer_lane(racer, zone, pos.x < LANE_SPLIT_X ? zone.short_x : zone.long_x);
        return;
    }
    if (open) {
        steer_lane(racer, zone, zone.short_x);
        return;
    }
    // The wall between the lanes begins at wall_z: from the gate's side a bot goes round its end
    // first, or it would walk into the wall and stay in the corner by the gate.
    if (pos.x < LANE_SPLIT_X + WALL_SIDE && pos.z < zone.wall_z + WALL_CLEAR) {
        steer_to(racer, zone.long_x, zone.wall_z + WALL_CLEAR);
        return;
    }
    steer_lane(racer, zone, zone.long_x);
}

void CoopBrain::_lift(Racer& racer, const CoopZone& zone, double delta) {
    const Lift* lift = zone.lift.get();
    if (!lift) return;
    const glm::vec3 pos = racer.global_position();
    const glm::vec3 top = lift->global_position();
    const bool on = std::abs(pos.x - top.x) < ON_LIFT_XZ && std::abs(pos.z - top.z) < ON_LIFT_XZ &&
                    std::abs(pos.y - top.y) < ON_LIFT_Y;
    const bool down = lift->h < LIFT_DOWN;
    const Plate* plate = lift->plate.get();
    const bool usable = down && plate && (plate->pressed || course.claimer(*plate));
    if (down && !usable) _wait_t = std::max(0.0, _wait_t - delta);
    if (on) {
        if (lift->at_top()) {
            steer_to(racer, top.x, zone.top_z);
            return;
        }
        // Patience bounds the wait on a lowered lift that nobody presses too.
        if (usable || !down || _wait_t > 0.0) {
            stand_still(racer);
            return;
        }
    } else if (usable || (down && _wait_t > 0.0)) {
        steer_to(racer, top.x, top.z);
        return;
    }
    if (pos.y < zone.y0 + LOW && pos.x < zone.long_x - RAMP_LEFT) {
        if (pos.z < zone.ramp_z + RAMP_PAST) {
            steer_to(racer, pos.x, zone.ramp_z + RAMP_BACK);
        } else {
            steer_to(racer, zone.long_x, zone.ramp_z + RAMP_FOOT);
        }
        return;
    }
    steer_lane(racer, zone, zone.long_x);
}

void CoopBrain::_bridge(Racer& racer, const CoopZone& zone, double delta) {
    const DrawBridge* bridge = zone.bridge.get();
    if (!bridge) return;
    const glm::vec3 pos = racer.global_position();
    const bool down = bridge->is_down();
    const Plate* plate = zone.plate.get();
    if (!down && _wait_t > 0.0 && pos.z > zone.bank_z && plate && course.claimer(*plate)) {
        _wait_t = std::max(0.0, _wait_t - delta);
        steer_to(racer, zone.short_x, zone.bank_z + BANK_WAIT);
        return;
    }
    bool on_bridge = down;
    // Over the chasm a bot keeps to the way it is on, as past a gate.
    if (pos.z < zone.bank_z) on_bridge = pos.x < 0.5f * (zone.short_x + zone.long_x);
    if (on_bridge) {
        steer_lane(racer, zone, zone.short_x);
    } else {
        _hop(racer, zone);
    }
}

void CoopBrain::_hop(Racer& racer, const CoopZone& zone) {
    const glm::vec3 pos = racer.global_position();
    if (zone.pillars.empty() || pos.z < zone.far_z) {
        _stone = -1;
        steer_lane(racer, zone, zone.long_x);
        return;
    }
    const CoopPillar& first = zone.pillars.front();
    // Straight at the first pillar from the bank, so that the first hop is as long as the others.
    if (pos.z > zone.bank_z - HOP_LINE_UP && std::abs(pos.x - first.x) > HOP_LINE_UP_X &&
        !steer_to(racer, first.x, std::max(pos.z, zone.bank_z + HOP_LINE_UP))) {
        racer.want_jump = false;
        return;
    }
    if (racer.is_on_floor()) {
        _stone = 0;
        for (size_t k = 0; k < zone.pillars.size(); ++k) {
            const CoopPillar& p = zone.pillars[k];
            if (std::hypot(pos.x - p.x, pos.z - p.z) < p.r + HOP_ON) _stone = static_cast<int>(k) + 1;
        }
    }
    const size_t n = zone.pillars.size();
    const glm::vec2 to = _stone >= 0 && static_cast<size_t>(_stone) < n
                             ? glm::vec2(zone.pillars[static_cast<size_t>(_stone)].x, zone.pillars[static_cast<size_t>(_stone)].z)
                             : glm::vec2(zone.pillars.back().x, zone.far_z - HOP_BEYOND);
    steer_to(racer, to.x, to.y);
    const float len = glm::length(racer.move_input);
    if (len > HOP_STICK) racer.move_input *= HOP_STICK / len;
    // A hop from the edge, at this pace, lands on the next pillar's top.
    racer.want_jump = racer.is_on_floor() && len > 0.0f && !_ground_ahead(racer);
}

bool CoopBrain::_ground_ahead(const Racer& racer) const {
    PhysicsWorld* world = main.services().physics;
    if (!world) return true;
    const glm::vec2 stick = racer.move_input;
    const glm::vec3 dir = glm::normalize(glm::vec3(stick.x, 0.0f, -stick.y));
    const glm::vec3 ahead = racer.global_position() + dir * HOP_EDGE;
    const Node* self[] = {&racer};
    // Whether anything is there is all that is asked: no nearest point is needed.
    return world->ray_blocked(ahead + glm::vec3(0.0f, HOP_PROBE_UP, 0.0f),
                              ahead - glm::vec3(0.0f, HOP_PROBE_DOWN, 0.0f), LAYER_WORLD, self);
}

void CoopBrain::_debug_line(const Racer& racer, const CoopZone& zone, double delta) {
    if (!_dbg) return;
    _dbg_t = std::max(0.0, _dbg_t - delta);
    const glm::vec3 v = racer.velocity;
    if (_dbg_t > 0.0 || std::hypot(v.x, v.z) >= DBG_SLOW) return;
    _dbg_t = DBG_EVERY;
    const glm::vec3 p = racer.global_position();
    const std::string_view k = zone.kind_name();
    zlog::console(strf("COOP %s %.*s %.*s pos=(%.2f, %.2f, %.2f) mv=(%.2f, %.2f) wait=%.2f", racer.racer_name.c_str(),
                       static_cast<int>(k.size()), k.data(), static_cast<int>(_role.size()), _role.data(), p.x, p.y,
                       p.z, racer.move_input.x, racer.move_input.y, _wait_t));
}
