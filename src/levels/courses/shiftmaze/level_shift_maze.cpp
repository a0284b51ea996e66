/*
 * Runs the maze once it is built: while the round runs, a clock moves on, the layout changes at
 * set times, and the movable walls slide and flash to match. On the host the physics step leads
 * through _run to swap, which sends the new layout out; a client advances its clock per frame and
 * gets layouts from events and snapshots through take_layout. Both ways set cfg, version and the
 * walls' up flags, and _move_walls brings the bodies after. Grid queries read the up flag, so a
 * wall counts as standing before it has risen.
 */
#include "levels/courses/shiftmaze/level_shift_maze.h"

#include <algorithm>
#include <cmath>

#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "engine/ui/text_format.h"
#include "levels/courses/shiftmaze/shift_brain.h"
#include "levels/courses/shiftmaze/shift_layout.h"
#include "round/controller/round_controller.h"
#include "round/level/level_events.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

constexpr float CLEAR_ACROSS = 0.75f;
constexpr float CLEAR_ALONG_EXTRA = 0.3f;
// Must stay above CLEAR_ACROSS, so that a pushed racer ends outside the band that counts as the
// wall's place.
constexpr float CLEAR_TO = 0.8f;
constexpr float CENTRE_LINE = 0.01f;
constexpr float KNOCK_OUT = 3.0f;
constexpr float KNOCK_UP = 3.0f;
constexpr double FLASH_RATE = 6.0;

}  // namespace

std::unique_ptr<LevelBase> make_level_shiftmaze() { return std::make_unique<LevelShiftMaze>(); }

std::unique_ptr<Brain> LevelShiftMaze::make_brain(Main& main, double skill) {
    return std::make_unique<ShiftBrain>(main, skill);
}

glm::vec3 LevelShiftMaze::cell_center(int r, int c) const {
    return {X0 + (static_cast<float>(c) + 0.5f) * CELL, 0.0f, Z0 - (static_cast<float>(r) + 0.5f) * CELL};
}

// Floors rather than casts, so a point just before the maze gets row -1 and not 0: with CELL 3, z
// = -7 gives -0.33 and so -1. The result is not clamped to the grid.
LevelShiftMaze::Cell LevelShiftMaze::cell_of(glm::vec3 p) const {
    return {static_cast<int>(std::floor((Z0 - p.z) / CELL)), static_cast<int>(std::floor((p.x - X0) / CELL))};
}

LevelShiftMaze::Wall* LevelShiftMaze::_wall_at(bool across, int r, int c) const {
    if (across) {
        if (r < 0 || r > ROWS || c < 0 || c >= COLS) return nullptr;
        return _across[static_cast<size_t>(r * COLS + c)];
    }
    if (r < 0 || r >= ROWS || c < 0 || c > COLS) return nullptr;
    return _along[static_cast<size_t>(r * (COLS + 1) + c)];
}

// The cells must be direct neighbours. The wall between them has the larger of the two indices:
// from (2, 3) to (3, 3) it is the across wall 3, 3. A place without a wall counts as open, even
// off the grid, so the bounds are the caller's to check.
bool LevelShiftMaze::open_between(int r, int c, int r2, int c2) const {
    const Wall* w = r != r2 ? _wall_at(true, std::max(r, r2), c) : _wall_at(false, r, std::max(c, c2));
    return !w || !w->up;
}

bool LevelShiftMaze::is_border(std::string_view key) const {
    const Wall* found = nullptr;
    if (auto it = walls.find(std::string(key)); it != walls.end()) found = &it->second;
    if (!found) return false;
    const glm::vec3 b = found->base;
    const float eps = 0.01f;
    if (found->across) return std::abs(b.z - Z0) < eps || std::abs(b.z - exit_z()) < eps;
    return std::abs(b.x - X0) < eps || std::abs(b.x + X0) < eps;
}

// Lies above 0 and up to SHIFT: with SHIFT 8, a clock of 13 gives 3, and exactly 16 gives 8.
double LevelShiftMaze::next_swap() const { return SHIFT - std::fmod(_t, SHIFT); }

std::string LevelShiftMaze::status_text() const {
    const double next = next_swap();
    if (next < WARN) return tr("Peretii se schimba!");
    return TextFormat::fill(tr("Schimbare in %d s"), {static_cast<int>(std::ceil(next))});
}

void LevelShiftMaze::_play(std::string_view name, float db) const {
    if (Main* m = main()) m->services().sound->play(name, db, 1.0f);
}

void LevelShiftMaze::physics_process(double delta) { _run(delta, true); }

void LevelShiftMaze::process(double delta) {
    // The host moves the walls in its physics step; a client, whose step is off, every frame.
    if (_client) _run(delta, false);
}

void LevelShiftMaze::net_client() {
    LevelBase::net_client();
    _client = true;
}

void LevelShiftMaze::_run(double delta, bool rules) {
    Main* m = main();
    if (!m || !m->running()) return;
    _t += delta;
    // The due time comes from the version, not from a timer that restarts, so lateness does not
    // add up: with SHIFT 8, version 0 ends at 8 and version 1 at 16. One call makes at most one
    // swap.
    if (rules && _t >= SHIFT * static_cast<double>(version + 1)) swap();
    _move_walls(delta);
}

void LevelShiftMaze::_move_walls(double delta) {
    const bool warning = next_swap() < WARN;
    const double phase = FLASH_RATE * _t;
    const bool lit = phase - std::floor(phase) < 0.5;
    const float step = WALL_SPEED * static_cast<float>(delta);
    for (auto& [key, w] : walls) {
        if (w.fixed) continue;
        if (StaticBody* b = w.node.get()) {
            glm::vec3 p = b->position();
            const float to = w.up ? 0.0f : SUNK;
            if (p.y != to) {
                // Stops exactly at the target height, which lets the test above end the movement.
                // The full way of 2.25 at speed 6 takes about 0.38 s.
                p.y = p.y < to ? std::min(to, p.y + step) : std::max(to, p.y - step);
                b->set_position(p);
                // Only a wall on its way is placed again in the collision world.
                b->update_transform();
            }
        }
        const bool flash = warning && w.in[static_cast<size_t>(1 - cfg)] != w.up && lit;
        if (flash == w.flashing) continue;
        w.flashing = flash;
        if (MeshInstance* mesh = w.mesh.get()) mesh->set_material(flash ? warn_mat : magic_mat);
    }
}

void LevelShiftMaze::swap() {
    cfg = 1 - cfg;
    ++version;
    for (auto& [key, w] : walls) {
        if (w.fixed) continue;
        const bool up = w.in[static_cast<size_t>(cfg)];
        // Clears the place before the body is lifted; _move_walls does that only after the swap.
        if (up && !w.up) clear_wall(w);
        w.up = up;
    }
    _play("door", -4.0f);
    net_emit({Value("shift"), Value(cfg), Value(version)});
}

void LevelShiftMaze::clear_wall(const Wall& w) {
    Main* m = main();
    if (!m) return;
    for (Racer* r : m->racers()) {
        const glm::vec3 d = r->global_position() - w.base;
        const float across = w.across ? d.z : d.x;
        const float along = w.across ? d.x : d.z;
        if (std::abs(across) >= CLEAR_ACROSS || std::abs(along) >= CELL * 0.5f + CLEAR_ALONG_EXTRA) continue;
        // Keeps the racer on the side it is on; one on the centre line goes to the positive side.
        // At 0.2 from the line it is moved by 0.6, to 0.8.
        const float s = std::abs(across) <= CENTRE_LINE ? 1.0f : (across > 0.0f ? 1.0f : -1.0f);
        const glm::vec3 push = w.across ? glm::vec3(0.0f, 0.0f, s) : glm::vec3(s, 0.0f, 0.0f);
        r->set_global_position(r->global_position() + push * (CLEAR_TO - std::abs(across)));
        r->knock(push * KNOCK_OUT + glm::vec3(0.0f, KNOCK_UP, 0.0f));
    }
}

// Returns true only if the layout was taken. An equal version is refused too, so an event followed
// by a snapshot of the same layout plays the sound once.
bool LevelShiftMaze::take_layout(int c, int ver, float db) {
    // A late snapshot or event carries an older layout: the walls keep the newer one.
    if (ver <= version) return false;
    cfg = c;
    version = ver;
    for (auto& [key, w] : walls) {
        if (!w.fixed) w.up = w.in[static_cast<size_t>(cfg)];
    }
    _play("door", db);
    return true;
}

void LevelShiftMaze::net_event(const Value::Array& args) {
    static const LevelEvents<LevelShiftMaze> EVENTS(
        ID, {{"shift",
              {{.min = 0.0, .max = 1.0, .whole = true}, {.min = 0.0, .max = MAX_VERSION, .whole = true}},
              &LevelShiftMaze::_on_shift}});
    EVENTS.dispatch(*this, args);
}

void LevelShiftMaze::_on_shift(const EventValues& e) { (void)take_layout(e.whole(0), e.whole(1), -6.0f); }

Value LevelShiftMaze::net_level() const {
    // net_level_set reads these three by position, so the order must match its LEVEL table.
    return Value(Value::Array{Value(cfg), Value(version), Value(_t)});
}

void LevelShiftMaze::net_level_set(const Value& values) {
    static constexpr EventArg LEVEL[] = {{.min = 0.0, .max = 1.0, .whole = true},
                                         {.min = 0.0, .max = MAX_VERSION, .whole = true},
                                         {.min = 0.0, .max = MAX_T}};
    const auto n = level_events::numbers(values, LEVEL);
    if (!n) return;
    const int ver = static_cast<int>((*n)[1]);
    // An equal version passes, so that the clock is still set between swaps; take_layout then
    // leaves the walls alone. An older one must not turn the clock back.
    if (ver < version) return;
    _t = (*n)[2];
    // A lost event is made good by the next snapshot.
    (void)take_layout(static_cast<int>((*n)[0]), ver, -6.0f);
}
