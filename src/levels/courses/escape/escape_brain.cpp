/*
 * Steers a bot through the rooms of the escape course on top of the general bot behaviour. Each
 * update runs BotBrain first and then, while the current room's door is shut, replaces its
 * movement with the room's task; behind an open door the base steering stands. Plates, switches,
 * code and crate are shared out through rooms.claims, a map from task name to the brain that holds
 * it, and bots without a claim wait before the door. On the bridge the bots fetch a hint, learn
 * rows from its glow and cross by the columns they remember or guess.
 */
#include "levels/courses/escape/escape_brain.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/core/random.h"
#include "hazards/falling_tile.h"
#include "hazards/plate.h"
#include "levels/courses/escape/escape_rooms.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"

namespace {

using R = EscapeRooms;

constexpr float SLOW_MIN = 0.4f;
constexpr float SLOW_MAX = 1.0f;
// The key room.
constexpr float WAIT_X = 1.5f;
constexpr float WAIT_BEFORE_DOOR = 2.5f;
constexpr float KEY_LOW = 1.0f;
constexpr float SHELF_SIDE_X = 2.5f;
constexpr float SHELF_SIDE_Z0 = -20.5f;
constexpr float SHELF_SIDE_Z1 = -35.0f;
constexpr float AT_DOOR = 0.8f;
constexpr float STOP_SLACK = 0.3f;
constexpr float BACK_OFF = 2.4f;
constexpr float JUMP_REACH = 2.3f;
constexpr float JUMP_RISE = 0.4f;
// The switch and code rooms.
constexpr float SWITCH_ON = 1.05f;
constexpr float LINE_UP_X = 0.6f;
constexpr double SWITCH_SLIP = 0.3;
constexpr double CODE_SLIP = 0.25;
constexpr float CODE_LINE_UP = 2.5f;
constexpr float CODE_ROW_SLACK = 0.3f;
constexpr float CODE_WAIT = 5.0f;
constexpr float CODE_WAIT_X = 0.3f;
// The crate.
constexpr float CRATE_ALONG_X = 0.3f;
constexpr float PUSH_BEHIND = R::CRATE * 0.5f + 0.7f;
constexpr float NOT_BEHIND = -0.4f;
constexpr float ROUND_NEAR = 2.6f;
constexpr float ROUND_SIDE = 1.9f;
constexpr float ROUND_BACK = 0.6f;
constexpr float AT_PUSH = 0.45f;
// The bridge.
constexpr double LEARN = 0.04;
constexpr float BEFORE_BRIDGE = 0.2f;
constexpr float WAIT_X_MAX = 3.5f;
constexpr float WAIT_Z = 1.2f;
constexpr float TILE_AHEAD = 0.4f;
constexpr float CORNER_IN = 0.65f;
constexpr float CORNER_NEAR = 0.35f;
constexpr float BEYOND = 3.0f;
constexpr double DBG_STEP = 0.016;

float flat(glm::vec3 a, glm::vec3 b) { return std::hypot(a.x - b.x, a.z - b.z); }

}  // namespace

double EscapeBrain::_uniform(double a, double b) const { return main.services().rng->randf_range(a, b); }

bool EscapeBrain::_chance(double p) const { return main.services().rng->randf() < p; }

int EscapeBrain::_int(int a, int b) const { return static_cast<int>(main.services().rng->randi_range(a, b)); }

// Returns true, with the input at zero, once p is near enough. Forward input is +y while the
// course runs toward -z, hence the turned sign: a target 3 m ahead gives (0, 1) times strength.
// With slowly the strength is scaled by the distance: 0.7 at 0.7 m, but no less than 0.4.
bool EscapeBrain::steer(Racer& racer, glm::vec3 p, bool slowly) const {
    const glm::vec3 pos = racer.global_position();
    const glm::vec2 d{p.x - pos.x, p.z - pos.z};
    const float dist = glm::length(d);
    if (dist < REACHED) {
        racer.move_input = glm::vec2(0.0f);
        return true;
    }
    float strength = static_cast<float>(speed_factor);
    if (slowly) strength *= std::clamp(dist, SLOW_MIN, SLOW_MAX);
    racer.move_input = glm::vec2(d.x, -d.y) / dist * strength;
    return false;
}

void EscapeBrain::free_claims() {
    rooms.free_claims(this);
    _plate = -1;
}

// The hint is left out because it belongs to the bridge, not to a room behind a door.
bool EscapeBrain::holds_room_task() const {
    return std::any_of(rooms.claims.begin(), rooms.claims.end(),
                       [this](const auto& kv) { return kv.second == this && kv.first != "hint"; });
}

// True for the first brain to ask and for that same brain on later updates; false for the others
// until the claim is freed.
bool EscapeBrain::_take(std::string_view task) {
    const auto it = rooms.claims.find(task);
    if (it == rooms.claims.end()) {
        rooms.claims.emplace(std::string(task), this);
        return true;
    }
    return it->second == this;
}

void EscapeBrain::reset_waypoint(Racer& racer) {
    BotBrain::reset_waypoint(racer);
    _step = 0;
    free_claims();
}

void EscapeBrain::update(Racer& racer, double delta) {
    BotBrain::update(racer, delta);
    if (racer.finished || !racer.can_control) return;
    const int room = R::room_of(racer.global_position().z);
    if (room == 4) {
        racer.want_dive = false;
        _bridge(racer, delta);
        return;
    }
    // Rooms 4 and 5 do not get as far as door_open. The inner test spares a release on every
    // update once the claims are gone.
    if (room == 5 || rooms.door_open(room)) {
        if (holds_room_task()) free_claims();
        return;
    }
    // Clears what BotBrain may have asked for. This has to come before the switch, since _climb
    // sets want_jump anew.
    racer.want_dive = false;
    racer.want_jump = false;
    switch (room) {
        case 0: _plates(racer); break;
        case 1:
            if (rooms.switches) {
                _switches(racer);
            } else {
                _key(racer);
            }
            break;
        case 2: _code(racer); break;
        default: _crate(racer); break;
    }
}

// Claims the first plate that is neither claimed nor pressed by another racer and stays on it. The
// presser test covers racers who hold no claim. With no plate left the bot waits 2 m before the
// door.
void EscapeBrain::_plates(Racer& racer) {
    if (_plate < 0) {
        for (size_t i = 0; i < rooms.plates.size(); ++i) {
            const Plate* p = rooms.plates[i].get();
            if (!p || rooms.claims.contains(R::plate_claim(i))) continue;
            if (p->pressed && p->presser.get() != &racer) continue;
            rooms.claims.emplace(R::plate_claim(i), this);
            _plate = static_cast<int>(i);
            break;
        }
    }
    const Plate* mine = _plate >= 0 ? rooms.plates[static_cast<size_t>(_plate)].get() : nullptr;
    if (mine) {
        steer(racer, mine->global_position(), true);
        return;
    }
    steer(racer, {0.0f, 0.0f, R::DOOR_Z[0] + 2.0f}, true);
}

void EscapeBrain::_key(Racer& racer) {
    // Multiplying x by s mirrors the room, so one test serves both sides: with the shelf at
    // negative x, a racer at -3 gives 3, which is over 2.5.
    const float s = rooms.shelf.x < 0.0f ? -1.0f : 1.0f;
    const glm::vec3 wait{-WAIT_X * s, 0.0f, R::DOOR_Z[1] + WAIT_BEFORE_DOOR};
    const Racer* carrier = rooms.key_carrier.get();
    if (carrier == &racer) {
        steer(racer, {0.0f, 0.0f, R::DOOR_Z[1] + AT_DOOR});
        return;
    }
    if (carrier) {
        steer(racer, wait, true);
        return;
    }
    if (rooms.key_pos.y < KEY_LOW) {
        steer(racer, rooms.key_pos);
        return;
    }
    const glm::vec3 pos = racer.global_position();
    int on_shelf_side = 0;
    for (const Racer* r : main.racers()) {
        const glm::vec3 p = r->global_position();
        if (r != &racer && p.x * s > SHELF_SIDE_X && p.z > SHELF_SIDE_Z1 && p.z < SHELF_SIDE_Z0) ++on_shelf_side;
    }
    // Two others at the shelf are enough. A bot already on that side goes on, so it isn't called
    // off halfway up.
    if (on_shelf_side >= 2 && pos.x * s < SHELF_SIDE_X) {
        steer(racer, wait, true);
        return;
    }
    _climb(racer);
}

// Climbs three steps and then the shelf. _step is the index of the next stop: 0 on the ground, 4
// on the shelf, where the bot walks to the key. The loop keeps the last stop that matches, so the
// stops must run from low to high.
void EscapeBrain::_climb(Racer& racer) {
    const glm::vec3 pos = racer.global_position();
    std::array<R::Stop, 4> stops{};
    for (size_t i = 0; i < 3; ++i) stops[i] = rooms.steps[i];
    stops[3] = {{rooms.shelf.x, 0.0f, rooms.shelf.z}, rooms.shelf.y};
    // Counted on the floor only; in the air the count stays, or a bot jumping from a step would
    // turn back to the first one in mid-air.
    if (racer.is_on_floor()) {
        _step = 0;
        for (size_t i = 0; i < stops.size(); ++i) {
            if (pos.y > stops[i].top - STOP_SLACK) _step = static_cast<int>(i) + 1;
        }
    }
    if (_step >= static_cast<int>(stops.size())) {
        steer(racer, rooms.key_pos);
        return;
    }
    const R::Stop& next = stops[static_cast<size_t>(_step)];
    // Already past the first step, it turns back to come at it from the front.
    if (_step == 0 && pos.z < next.pos.z - 1.0f) {
        steer(racer, {next.pos.x, 0.0f, next.pos.z + BACK_OFF});
        return;
    }
    steer(racer, next.pos);
    racer.want_jump = flat(pos, next.pos) < JUMP_REACH && racer.is_on_floor() && next.top > pos.y + JUMP_RISE;
}

// The holder of the claim goes through a cycle kept in _sw_i and _sw_done: choose a switch, line
// up with its x, walk straight onto it, back off until clear of it, choose again from a fresh
// plan.
void EscapeBrain::_switches(Racer& racer) {
    if (!_take("switch")) {
        const float x = static_cast<float>(_uniform(-WAIT_X, WAIT_X));
        steer(racer, {x, 0.0f, R::DOOR_Z[1] + WAIT_BEFORE_DOOR}, true);
        return;
    }
    const glm::vec3 pos = racer.global_position();
    int on = -1;
    for (size_t i = 0; i < R::SW_X.size(); ++i) {
        if (flat(pos, {R::SW_X[i], 0.0f, R::SW_Z}) <= SWITCH_ON) on = static_cast<int>(i);
    }
    if (_sw_done) {
        if (on >= 0) {
            steer(racer, {R::SW_X[static_cast<size_t>(on)], 0.0f, R::SW_Z + BACK_OFF}, true);
            return;
        }
        _sw_done = false;
        _sw_i = -1;
    }
    if (_sw_i < 0) {
        const std::vector<int> plan = rooms.switch_plan();
        if (plan.empty()) {
            racer.move_input = glm::vec2(0.0f);
            return;
        }
        _sw_i = plan[static_cast<size_t>(_int(0, static_cast<int>(plan.size()) - 1))];
        // At skill 0.5 a 15 % chance of a random switch, which can still be the planned one.
        if (_chance((1.0 - skill) * SWITCH_SLIP)) _sw_i = _int(0, 2);
    }
    const float tx = R::SW_X[static_cast<size_t>(_sw_i)];
    if (std::abs(pos.x - tx) > LINE_UP_X) {
        steer(racer, {tx, 0.0f, R::SW_Z + BACK_OFF});
        return;
    }
    steer(racer, {tx, 0.0f, R::SW_Z}, true);
    if (on == _sw_i) _sw_done = true;
}

void EscapeBrain::_code(Racer& racer) {
    if (!_take("code")) {
        const float x = static_cast<float>(_uniform(-CODE_WAIT_X, CODE_WAIT_X));
        steer(racer, {x, 0.0f, R::CODE_Z + CODE_WAIT}, true);
        return;
    }
    _code_line(racer);
    const int wanted = rooms.code[static_cast<size_t>(std::min(rooms.code_in, 2))];
    const int last = rooms.code_last(&racer);
    if (last == wanted && _code_target < 0) {
        steer(racer, {R::CODE_X[static_cast<size_t>(wanted)], 0.0f, R::CODE_Z + BACK_OFF}, true);
        return;
    }
    // A wrong choice is carried through: the target changes only once last reports that plate, not
    // while the bot is on its way.
    if (_code_target < 0 || (_code_target != wanted && last == _code_target)) {
        _code_target = wanted;
        // A slip can't hit the wanted plate: with wanted 2 it gives 3, 0 or 1.
        if (_chance((1.0 - skill) * CODE_SLIP)) _code_target = (wanted + 1 + _int(0, 2)) % 4;
    }
    const float tx = R::CODE_X[static_cast<size_t>(_code_target)];
    const glm::vec3 pos = racer.global_position();
    if (std::abs(pos.x - tx) > LINE_UP_X) {
        // Straight back off the plate row first: a slanted way would step on the plates between.
        const bool in_row = pos.z < R::CODE_Z + CODE_LINE_UP - CODE_ROW_SLACK;
        steer(racer, {in_row ? pos.x : tx, 0.0f, R::CODE_Z + CODE_LINE_UP});
        return;
    }
    // steer comes first in the test so that the movement is set in either case. Without a target,
    // the next update chooses by the new state of the code.
    if (steer(racer, {tx, 0.0f, R::CODE_Z}, true) || last == _code_target) _code_target = -1;
}

// Prints only with ZIBO_COOP set, for the bot that holds the code claim. The timer drops by a
// fixed step per call, so its pace follows the number of updates, not delta.
void EscapeBrain::_code_line(const Racer& racer) {
    const Os* os = main.services().os;
    if (!os || !os->env_set("ZIBO_COOP")) return;
    _dbg_t -= DBG_STEP;
    if (_dbg_t > 0.0) return;
    _dbg_t = DBG_EVERY;
    const glm::vec3 p = racer.global_position();
    zlog::console(strf("CODE %s in=%d code=[%d, %d, %d] tgt=%d last=%d pos=(%.1f, %.1f, %.1f)",
                       racer.racer_name.c_str(), rooms.code_in, rooms.code[0], rooms.code[1], rooms.code[2],
                       _code_target, rooms.code_last(&racer), p.x, p.y, p.z));
}

void EscapeBrain::_crate(Racer& racer) {
    const glm::vec3 target = rooms.crate_target;
    if (!_take("crate")) {
        steer(racer, {-0.5f * target.x, 0.0f, R::DOOR_Z[3] + 2.0f}, true);
        return;
    }
    const glm::vec3 crate = rooms.crate;
    // One axis at a time, x first: with the target 3 m away in x and 4 m in z, the crate goes
    // about 2.7 m sideways before the push turns to z.
    const glm::vec3 dir = std::abs(target.x - crate.x) > CRATE_ALONG_X
                              ? glm::vec3(target.x > crate.x ? 1.0f : -1.0f, 0.0f, 0.0f)
                              : glm::vec3(0.0f, 0.0f, target.z > crate.z ? 1.0f : -1.0f);
    const glm::vec3 pos = racer.global_position();
    const glm::vec3 off{pos.x - crate.x, 0.0f, pos.z - crate.z};
    // Beside or ahead of the crate, walking on would push it the wrong way. The bot goes round on
    // the side it is already on, 1.9 m out and 0.6 m back.
    if (glm::dot(off, dir) > NOT_BEHIND && glm::length(off) < ROUND_NEAR) {
        glm::vec3 side{-dir.z, 0.0f, dir.x};
        if (glm::dot(side, off) < 0.0f) side = -side;
        steer(racer, crate + ROUND_SIDE * side - ROUND_BACK * dir);
        return;
    }
    const glm::vec3 push_at = crate - dir * PUSH_BEHIND;
    if (flat(pos, push_at) > AT_PUSH) {
        steer(racer, push_at);
        return;
    }
    // Set directly, because steer would stop the bot at push_at instead of driving it into the
    // crate.
    racer.move_input = glm::vec2(dir.x, -dir.z) * static_cast<float>(speed_factor);
}

void EscapeBrain::_bridge(Racer& racer, double delta) {
    racer.want_jump = false;
    const glm::vec3 pos = racer.global_position();
    const bool glow = rooms.hint_t > 0.0;
    if (glow && pos.z > R::BR_Z0) {
        // Each unknown row has its own chance on every update, 2 % at skill 0.5, so a longer glow
        // teaches more. Rows with a stored guess are skipped.
        for (int row = 0; row < R::BR_ROWS; ++row) {
            if (!_known.contains(row) && _chance(skill * LEARN))
                _known[row] = rooms.bridge_safe[static_cast<size_t>(row)];
        }
    }
    if (pos.z <= R::BR_Z0 + BEFORE_BRIDGE) {
        _cross(racer);
        return;
    }
    // One bot at a time goes for the hint. Its claim ends when it arrives or the glow starts, and
    // it then waits with the rest.
    if (!glow && rooms._hint_cd <= 0.0 && !rooms.claims.contains("hint")) rooms.claims.emplace("hint", this);
    const auto hint = rooms.claims.find("hint");
    if (hint != rooms.claims.end() && hint->second == this) {
        if (steer(racer, rooms.hint_at, true) || glow) rooms.claims.erase(hint);
        return;
    }
    _bridge_wait += delta;
    const bool knows_all = static_cast<int>(_known.size()) >= R::BR_ROWS;
    // During the glow it stays until each row has an entry in _known; without one, only until
    // BRIDGE_PATIENCE has run out.
    if ((glow && !knows_all) || (!glow && _bridge_wait < BRIDGE_PATIENCE)) {
        steer(racer, {std::clamp(pos.x, -WAIT_X_MAX, WAIT_X_MAX), 0.0f, R::BR_Z0 + WAIT_Z}, true);
        return;
    }
    _cross(racer);
}

// row must lie in 0 to BR_ROWS - 1. A remembered column holds until bridge_bad marks it; then one
// is drawn from the unmarked columns and those without a tile in bridge_tiles. The guess is
// stored, or the bot would change its mind on every update.
int EscapeBrain::column_for(int row) {
    const auto r = static_cast<size_t>(row);
    auto known = _known.find(row);
    if (known != _known.end() && rooms.bridge_bad[r][static_cast<size_t>(known->second)]) {
        _known.erase(known);
        known = _known.end();
    }
    if (known != _known.end()) return known->second;
    std::vector<int> open;
    for (int c = 0; c < R::BR_COLS; ++c) {
        const bool safe = !rooms.bridge_tiles[r][static_cast<size_t>(c)].get();
        if (safe || !rooms.bridge_bad[r][static_cast<size_t>(c)]) open.push_back(c);
    }
    if (open.empty()) open.push_back(rooms.bridge_safe[r]);
    const int c = open[static_cast<size_t>(_int(0, static_cast<int>(open.size()) - 1))];
    _known.emplace(row, c);
    return c;
}

void EscapeBrain::_cross(Racer& racer) {
    const glm::vec3 pos = racer.global_position();
    // Negative before the bridge, 0 on the first row: 1.5 cells in, on is 1 and the row to reach
    // is 2.
    const int on = static_cast<int>(std::floor((R::BR_Z0 - pos.z) / R::BR_CELL));
    const int row = std::clamp(on + 1, 0, R::BR_ROWS);
    if (row >= R::BR_ROWS) {
        // Straight off the last row along its column: a slanted way would cross a false tile.
        const float x = on < R::BR_ROWS ? R::bridge_pos(on, column_for(on)).x : 0.0f;
        steer(racer, {x, 0.0f, R::BR_Z0 - static_cast<float>(R::BR_ROWS) * R::BR_CELL - BEYOND});
        return;
    }
    const int next = column_for(row);
    const glm::vec3 at = R::bridge_pos(row, next);
    if (on < 0) {
        // Lined up before the bridge, so that it comes onto the first row on its tile.
        if (std::abs(pos.x - at.x) > LINE_UP_X) {
            steer(racer, {at.x, 0.0f, R::BR_Z0 + WAIT_Z * 0.5f});
            return;
        }
    } else if (const int c = column_for(on); c != next) {
        // A change of column goes through the corner the two tiles share, not over a false tile.
        const float s = next > c ? 1.0f : -1.0f;
        const glm::vec3 corner{R::bridge_pos(on, c).x + s * R::BR_CELL * 0.5f, 0.0f,
                               R::BR_Z0 - R::BR_CELL * static_cast<float>(on + 1)};
        // This point is on the current tile, 0.65 m short of the corner on both axes; the goal is
        // as far beyond it. The bot crosses once within 0.35 m of the line between them, and until
        // then heads here.
        const glm::vec3 before = corner + glm::vec3(-s * CORNER_IN, 0.0f, CORNER_IN);
        // Once on the diagonal through the corner it keeps to it.
        const glm::vec2 d = glm::normalize(glm::vec2(s, -1.0f));
        const glm::vec2 rel{pos.x - before.x, pos.z - before.z};
        const bool on_diagonal = glm::dot(rel, d) > -CORNER_NEAR && std::abs(rel.x * d.y - rel.y * d.x) < CORNER_NEAR;
        steer(racer, on_diagonal ? corner + glm::vec3(s * CORNER_IN, 0.0f, -CORNER_IN) : before);
        return;
    }
    // Aims past the tile's centre, so the bot comes well onto the row, from where the following
    // one is chosen.
    steer(racer, at - glm::vec3(0.0f, 0.0f, TILE_AHEAD));
}
