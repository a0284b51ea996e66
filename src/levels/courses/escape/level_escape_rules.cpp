// The host's rules of the escape rooms, one running step at a time.
#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "hazards/falling_tile.h"
#include "hazards/plate.h"
#include "levels/courses/escape/level_escape.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

using R = EscapeRooms;

constexpr float STICK_MIN = 0.3f;
// Cosine of the widest angle between stick and crate that still counts as a push, about 57
// degrees.
constexpr float PUSH_COS = 0.55f;
constexpr float KEY_LOST_Y = -1.0f;
constexpr float KEY_DROP_Y = 0.1f;
// Z falls along the course, so Z0 is the near end and the larger number; std::clamp in _drop_key
// needs Z1 as its lower bound.
constexpr float ROOM1_Z0 = -19.0f;
constexpr float ROOM1_Z1 = -37.0f;

float flat(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

// The door timers run first and the open flags are read after them, so a door that times out
// counts as open for the rest of the step. Door 1 has two possible puzzles, lights or key, and
// rooms.switches picks which one runs.
void LevelEscape::step_rules(double delta) {
    _door_timers();
    if (!rooms.doors[3].open) _push_crate(delta);
    _hint(delta);
    _bridge_memory();
    _plates();
    rooms.key_cool = std::max(0.0, rooms.key_cool - delta);
    if (!rooms.doors[1].open) {
        if (rooms.switches) {
            _switch_rule();
        } else {
            _key_rule();
        }
    }
    if (!rooms.doors[2].open) _code_rule();
}

// A negative t means the clock has not started. The first racer still in play who is found in room
// i starts it, and nobody restarts it later. The door opens once more than AUTO has passed, even
// if the room is empty by then.
void LevelEscape::_door_timers() {
    Main& m = *main();
    for (size_t i = 0; i < rooms.doors.size(); ++i) {
        R::Door& d = rooms.doors[i];
        if (d.open) continue;
        if (d.t < 0.0) {
            for (const Racer* r : m.racers()) {
                if (!r->out && R::room_of(r->global_position().z) == static_cast<int>(i)) {
                    d.t = m.race_time();
                    break;
                }
            }
        }
        if (d.t >= 0.0 && m.race_time() - d.t > R::AUTO) open(static_cast<int>(i), tr("Usa s-a deschis singura"));
    }
}

void LevelEscape::_push_crate(double delta) {
    for (const Racer* r : main()->racers()) {
        if (r->out || !r->is_on_floor()) continue;
        const glm::vec3 p = r->global_position();
        const glm::vec2 to{rooms.crate.x - p.x, rooms.crate.z - p.z};
        const float dist = glm::length(to);
        if (dist > R::PUSH_REACH) continue;
        // The stick's y is negated because pushing it up means going towards negative z.
        const glm::vec2 want{r->move_input.x, -r->move_input.y};
        const float strength = glm::length(want);
        // The zero distance test also guards the division in the next check.
        if (strength < STICK_MIN || dist <= 0.0f) continue;
        if (glm::dot(want, to) / (strength * dist) < PUSH_COS) continue;
        // The crate moves along one axis only, the one with the larger offset from the racer. An
        // offset of (0.6, -0.8) pushes it towards negative z; a tie goes to z as well.
        const glm::vec2 axis = std::abs(to.x) > std::abs(to.y) ? glm::vec2(to.x > 0.0f ? 1.0f : -1.0f, 0.0f)
                                                               : glm::vec2(0.0f, to.y > 0.0f ? 1.0f : -1.0f);
        const glm::vec2 moved =
            glm::vec2(rooms.crate.x, rooms.crate.z) + axis * R::CRATE_SPEED * static_cast<float>(delta);
        _set_crate({std::clamp(moved.x, -R::CRATE_MAX_X, R::CRATE_MAX_X), 0.0f,
                    std::clamp(moved.y, R::CRATE_MIN_Z, R::CRATE_MAX_Z)});
        // One pusher per step is enough: without the break, two racers would move the crate at
        // double speed.
        break;
    }
    if (!rooms.crate_done()) return;
    // Snapping to the target hides the small error that crate_done() tolerates, and the door opens
    // with the crate already in place.
    _set_crate(rooms.crate_target);
    open(3, tr("Lada e pe placa: usa e deschisa!"));
}

void LevelEscape::_hint(double delta) {
    rooms._hint_cd = std::max(0.0, rooms._hint_cd - delta);
    const Plate* p = rooms.hint_plate.get();
    // The plate's state is tested, not the moment it goes down, so a racer who stays on it gets
    // the hint again after each HINT_COOL.
    if (!p || !p->pressed || rooms._hint_cd > 0.0) return;
    rooms.hint_t = R::HINT_TIME;
    rooms._hint_cd = R::HINT_COOL;
    _play("chime", -2.0f);
    net_emit({Value("hint")});
}

// Marks are only ever set here, so a tile that has once left SOLID stays known as bad even if it
// becomes solid again.
void LevelEscape::_bridge_memory() {
    for (size_t r = 0; r < rooms.bridge_tiles.size(); ++r) {
        for (size_t c = 0; c < rooms.bridge_tiles[r].size(); ++c) {
            const FallingTile* t = rooms.bridge_tiles[r][c].get();
            if (t && t->state != FallingTile::State::SOLID) rooms.bridge_bad[r][c] = true;
        }
    }
}

void LevelEscape::_plates() {
    // The empty test matters: std::all_of is true for an empty list and would open the door at
    // once.
    if (rooms.doors[0].open || rooms.plates.empty()) return;
    const bool all = std::all_of(rooms.plates.begin(), rooms.plates.end(), [](const NodeRef<Plate>& ref) {
        const Plate* p = ref.get();
        return p && p->pressed;
    });
    if (all) open(0, tr("Trei pe placi: usa e deschisa!"));
}

void LevelEscape::_switch_rule() {
    for (size_t i = 0; i < rooms.sw_plates.size() && i < 3; ++i) {
        const Plate* p = rooms.sw_plates[i].get();
        const bool now = p && p->pressed;
        // Only the change from up to down presses the switch, so standing still on a plate does
        // not toggle it on every step. A plate that no longer exists counts as up.
        if (now && !rooms._sw_last[i]) press_switch(static_cast<int>(i));
        rooms._sw_last[i] = now;
    }
    if (rooms.lights_match()) open(1, tr("Luminile sunt ca modelul: usa e deschisa!"));
}

void LevelEscape::_drop_key(Racer& r) {
    const glm::vec3 p = r.global_position();
    rooms.key_from = &r;
    rooms.key_cool = R::KEY_COOL;
    rooms.key_carrier = nullptr;
    // Only z is held inside the room: a key lost at z -40 lands at -37. The fixed height brings it
    // back up when its carrier fell.
    rooms.key_pos = {p.x, KEY_DROP_Y, std::clamp(p.z, ROOM1_Z1, ROOM1_Z0)};
}

// The key is either carried or lying. While carried it follows its racer, and a stun or fall is
// checked before the door, so a stunned carrier at the door drops it instead of unlocking. If the
// carrier is gone, the key can be picked up where it last was.
void LevelEscape::_key_rule() {
    Main& m = *main();
    if (Racer* c = rooms.key_carrier.get()) {
        const glm::vec3 p = c->global_position();
        rooms.key_pos = p + glm::vec3(0.0f, R::KEY_FLOAT, 0.0f);
        if (c->stun > 0.0f || p.y < KEY_LOST_Y) {
            _drop_key(*c);
        } else if (flat(p, {0.0f, 0.0f, R::DOOR_Z[1]}) <= R::KEY_DOOR) {
            rooms.key_carrier = nullptr;
            rooms.key_shown = false;
            open(1, strf(tr("%s a descuiat usa cu cheia!").c_str(), c->racer_name.c_str()));
        }
        return;
    }
    for (Racer* r : m.racers()) {
        if (r->out || r->stun > 0.0f) continue;
        // Just the racer who dropped it has to wait; others may grab the key at once.
        if (r == rooms.key_from.get() && rooms.key_cool > 0.0) continue;
        if (glm::length(r->global_position() - rooms.key_pos) > R::KEY_REACH) continue;
        rooms.key_carrier = r;
        _play("powerup", r == m.player() ? -4.0f : -14.0f);
        return;
    }
}

// A press counts when a racer's plate differs from the one stored for them. Stepping off stores
// -1, so stepping back on counts again. Airborne racers are skipped and keep their stored plate,
// so hopping on the same spot enters nothing new.
void LevelEscape::_code_rule() {
    for (const Racer* r : main()->racers()) {
        if (r->out || !r->is_on_floor()) continue;
        const glm::vec3 p = r->global_position();
        int on = -1;
        for (size_t i = 0; i < rooms.code_plates.size() && i < 4; ++i) {
            const Plate* plate = rooms.code_plates[i].get();
            const bool presses = plate && plate->presser.get() == r;
            // If two plates match, the later index wins.
            if (presses || flat(p, {R::CODE_X[i], 0.0f, R::CODE_Z}) <= R::CODE_REACH) on = static_cast<int>(i);
        }
        if (on >= 0 && on != rooms.code_last(r)) _code_press(on);
        rooms._code_last[r] = on;
        // Once the code is solved, the remaining racers must not press on in the same step.
        if (rooms.doors[2].open) return;
    }
}

void LevelEscape::_code_press(int i) {
    switch (rooms.code_press(i)) {
        case R::Press::RIGHT: _play("pop", -2.0f); break;
        case R::Press::SOLVED:
            _play("pop", -2.0f);
            open(2, tr("Codul e bun: usa e deschisa!"));
            break;
        case R::Press::WRONG: _play("alarm", -6.0f); break;
    }
}
