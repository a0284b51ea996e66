/*
 * Runs a round on a grid of falling tiles over acid, swept by two beams, and tells bots where to
 * stand, when to flee and when to jump. build sets up tiles and beams with the beams at rest;
 * physics_process then advances one clock that drives the low beam's speed, the start of the high
 * beam and the batches of dropped tiles. Drops and bot choices share the tile list, whose order
 * must match the index arithmetic of tile_centre and _tile_index_at. The clock goes over the
 * network as level state, the start of the high beam as an event.
 */
#include "levels/party/lab/level_lab.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/render/mesh_instance.h"
#include "hazards/falling_tile.h"
#include "hazards/hazard_env.h"
#include "hazards/pickup.h"
#include "hazards/sweeper.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

constexpr glm::vec4 ACID{0.22f, 0.62f, 0.2f, 1.0f};
constexpr glm::vec4 TILE_A{0.9f, 0.95f, 0.97f, 1.0f};
constexpr glm::vec4 TILE_B{0.75f, 0.85f, 0.9f, 1.0f};
constexpr glm::vec4 WARN{0.45f, 1.0f, 0.3f, 1.0f};
constexpr glm::vec4 RED{1.0f, 0.15f, 0.2f, 1.0f};
constexpr glm::vec4 BLUE{0.3f, 0.6f, 1.0f, 1.0f};

constexpr float TILE_H = 0.5f;
constexpr float TILE_SHAKE = 1.5f;
constexpr float ARM = 8.6f;
constexpr float LOW_SPEED = 1.1f;
constexpr float HIGH_SPEED = -1.3f;
constexpr float LOW_H = 0.6f;
constexpr float HIGH_H = 2.1f;
constexpr float HIGH_PHASE = 1.5f;
constexpr float KNOCK = 6.5f;
constexpr float BEAM_THIN = 0.45f;
constexpr float SPAWN_R = 4.5f;
constexpr float MIDDLE_NEAR = 2.0f;
constexpr float MIDDLE_COST = 2.0f;
constexpr float HIGH_LOOK = 0.7f;
constexpr float LOW_LOOK = 0.22f;
constexpr double NET_T_MAX = 3600.0;

float flat_dist(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

// A tile that is shaking, or whose reference is gone, is not solid, so callers neither drop it
// again nor send a bot to it.
bool solid(const NodeRef<FallingTile>& ref) {
    const FallingTile* t = ref.get();
    return t && t->state == FallingTile::State::SOLID;
}

}  // namespace

std::unique_ptr<LevelBase> make_level_lab() { return std::make_unique<LevelLab>(); }

std::unique_ptr<Brain> LevelLab::make_brain(Main& main, double skill) {
    return std::make_unique<PerchBrain>(main, *this, skill);
}

void LevelLab::build() {
    apply_row(ID);
    _acid();
    _tiles();
    _lasers();
    _pickups();
    _spawns();
    // By convention an arena holds one checkpoint; nothing reads it.
    cp(0.0f, {0.0f, 1.0f, 2.0f});
    _scenery();
}

void LevelLab::_acid() {
    // Not solid: whoever falls off or through the field sinks into it, past the kill line.
    Node3D* holder = box({0.0f, 0.0f}, -5.0f, {60.0f, 1.0f, 60.0f}, ACID, false);
    if (auto* mesh = dynamic_cast<MeshInstance*>(holder->child(0))) mesh->set_material(glow(ACID));
}

// Index 8 is row 1, column 2: x = -6.875 + 2 × 2.75 = -1.375 and z = -4.125. The index is not
// checked, so callers must stay within 0 to 35.
glm::vec3 LevelLab::tile_centre(int index) {
    const int row = index / GRID;
    const int col = index % GRID;
    return {-HALF + static_cast<float>(col) * STEP, 0.0f, -HALF + static_cast<float>(row) * STEP};
}

// The inverse of tile_centre, ignoring height. Rounding gives the nearest cell, so the narrow gaps
// between tiles belong to a cell too: x = 0 gives 2.5 and rounds to column 3.
int LevelLab::_tile_index_at(glm::vec3 p) {
    // A NaN would pass the range tests below, as its comparisons are false, and must not reach the
    // cast to int.
    if (!std::isfinite(p.x) || !std::isfinite(p.z)) return -1;
    const float col = std::round((p.x + HALF) / STEP);
    const float row = std::round((p.z + HALF) / STEP);
    if (col < 0.0f || col > GRID - 1 || row < 0.0f || row > GRID - 1) return -1;
    return static_cast<int>(row) * GRID + static_cast<int>(col);
}

void LevelLab::_tiles() {
    for (int i = 0; i < GRID * GRID; ++i) {
        auto* t = make_child<FallingTile>(HazardEnv::from(context()));
        t->set_position(tile_centre(i));
        // Only the level drops them; standing on one does nothing.
        t->setup((i / GRID + i % GRID) % 2 == 0 ? TILE_A : TILE_B, {TILE, TILE_H, TILE}, false, true, TILE_SHAKE);
        t->warn_color = WARN;
        // Tiles are appended in index order; the lookups by cell depend on it.
        tiles.emplace_back(t);
    }
}

Sweeper* LevelLab::_laser(float speed, float height, glm::vec4 color, float phase, bool post) {
    auto* s = make_child<Sweeper>(HazardEnv::from(context()));
    s->setup(ARM, speed, height, color, phase, post);
    s->knock_force = KNOCK;
    // A thin glowing beam; the hit box keeps its size.
    if (Node3D* pivot = s->pivot.get()) {
        for (const auto& c : pivot->children()) {
            auto* mesh = dynamic_cast<MeshInstance*>(c.get());
            if (!mesh) continue;
            mesh->set_material(glow(color));
            const glm::vec3 sc = mesh->scale();
            // Only y and z shrink, so the beam keeps its full length along x.
            mesh->set_scale({sc.x, sc.y * BEAM_THIN, sc.z * BEAM_THIN});
        }
    }
    // The beam stands still until physics_process starts the low one or switch_high_on the high
    // one.
    s->set_stepping(false);
    sweepers.emplace_back(s);
    return s;
}

void LevelLab::_lasers() {
    low_laser = _laser(LOW_SPEED, LOW_H, RED, 0.0f, true);
    Sweeper* high = _laser(HIGH_SPEED, HIGH_H, BLUE, HIGH_PHASE, false);
    // The high beam exists from the start but is hidden and at rest, which is why bot_jump also
    // asks for _high_on.
    high->hide();
    high_laser = high;
}

void LevelLab::_pickups() {
    for (const int i : {0, GRID * GRID - 1}) {
        auto* p = make_child<Pickup>(HazardEnv::from(context()));
        p->set_position(tile_centre(i));
        p->setup(main());
        pickups.emplace_back(p);
    }
}

void LevelLab::_spawns() {
    constexpr float TAU = 6.2831853f;
    for (int i = 0; i < 8; ++i) {
        const float b = TAU * static_cast<float>(i) / 8.0f + 0.4f;
        spawn_points.push_back({std::sin(b) * SPAWN_R, 0.6f, std::cos(b) * SPAWN_R});
    }
}

void LevelLab::physics_process(double delta) {
    // When run_clock says no, nothing below moves: no beam changes and no tile falls.
    if (!ArenaParts::run_clock(*this, _t, delta)) return;
    const double k = ArenaParts::ramp(_t, ROUND_TIME);
    if (Sweeper* low = low_laser.get()) {
        if (!low->is_physics_processing()) low->set_stepping(true);
        // The speed is set anew each step from the ramp; k = 0.5 gives 1.5.
        low->speed = static_cast<float>(ArenaParts::lerp(LOW_SPEED, 1.9, k));
    }
    // The flag is set inside switch_high_on, so the event goes out once and not on each later
    // step.
    if (!_high_on && _t >= HIGH_AT) {
        switch_high_on();
        net_emit({Value("high")});
    }
    if (ArenaParts::due(_spill_t, delta)) _spill(k);
}

// Restarts the spill timer, then drops a batch of random solid tiles headed by the one under a
// random racer. As k grows the wait shrinks from 2.8 to 1.6 seconds.
void LevelLab::_spill(double k) {
    _spill_t = ArenaParts::lerp(2.8, 1.6, k);
    std::vector<int> list;
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        if (solid(tiles[static_cast<size_t>(i)])) list.push_back(i);
    }
    Random* rng = context().rng;
    if (rng) rng->shuffle(std::span<int>(list));
    // The batch grows with the ramp: 1.5 rounds to 2 at k = 0, 3.25 to 3 at k = 0.5, and k = 1
    // gives 5.
    const auto n = static_cast<size_t>(std::round(ArenaParts::lerp(1.5, 5.0, k)));
    const std::vector<Racer*> in_play = ArenaParts::still_in(*main());
    if (!in_play.empty()) {
        const auto count = static_cast<uint32_t>(in_play.size());
        // Without a generator the first racer in play is picked and the list above stays in index
        // order.
        const Racer& r = *in_play[rng ? std::min(rng->below(count), count - 1) : 0];
        const int under = _tile_index_at(r.global_position());
        // Going to the front puts this tile in the batch whatever the shuffle gave, so standing
        // still is no refuge.
        if (under >= 0 && solid(tiles[static_cast<size_t>(under)])) list.insert(list.begin(), under);
    }
    // Late in a round fewer solid tiles than n may be left, hence the smaller bound.
    for (size_t i = 0; i < std::min(n, list.size()); ++i) {
        if (FallingTile* t = tiles[static_cast<size_t>(list[i])].get()) t->drop();
    }
    if (Main* m = main(); m && m->services().sound) m->services().sound->play("pop", -6.0f, 0.6f);
}

void LevelLab::switch_high_on() {
    // Both the clock and the network event lead here; a second call would sound the alarm again.
    if (_high_on) return;
    _high_on = true;
    if (Sweeper* high = high_laser.get()) {
        high->show();
        // A client's angle comes from the snapshots.
        if (!_client) high->set_stepping(true);
    }
    if (Main* m = main(); m && m->services().sound) m->services().sound->play("alarm", 0.0f, 1.0f);
}

void LevelLab::net_client() {
    LevelBase::net_client();
    // switch_high_on reads this flag, so it must be set before the high beam comes on.
    _client = true;
}

std::string LevelLab::status_text() const {
    if (_t < 3.0) return tr("Sari peste laserul rosu!");
    // The hint lasts three seconds, as 28 is HIGH_AT plus 3.
    if (_high_on && _t < 28.0) return tr("Laser albastru sus: nu sari cand vine!");
    return {};
}

Value LevelLab::net_level() const { return Value(Value::Array{Value(_t)}); }

void LevelLab::net_level_set(const Value& v) {
    static constexpr EventArg LEVEL[] = {{.min = 0.0, .max = NET_T_MAX}};
    // Only the clock is taken over, and only when the value is accepted; _high_on is left to the
    // event.
    if (const auto n = level_events::numbers(v, LEVEL)) _t = (*n)[0];
}

void LevelLab::net_event(const Value::Array& args) {
    static const LevelEvents<LevelLab> EVENTS(ID, {{"high", {}, &LevelLab::_on_high}});
    EVENTS.dispatch(*this, args);
}

void LevelLab::_on_high(const EventValues& /*e*/) { switch_high_on(); }

// The lowest score wins: flat distance, plus random error, plus a charge for the middle. If no
// tile is solid the result is the centre of the field.
glm::vec3 LevelLab::_best_tile(glm::vec3 from, double skill) const {
    Random* rng = context().rng;
    bool found = false;
    float best = 0.0f;
    glm::vec3 at(0.0f);
    for (int i = 0; i < static_cast<int>(tiles.size()); ++i) {
        if (!solid(tiles[static_cast<size_t>(i)])) continue;
        const glm::vec3 c = tile_centre(i);
        const double u = rng ? rng->randf() : 0.5;
        // Skill shrinks the error: up to 3.6 at skill 0, up to 0.6 at skill 1.
        float score = flat_dist(from, c) + static_cast<float>(u * 3.0 * (1.2 - skill));
        // The four inner tiles lie about 1.94 from the centre and pay this charge; the next ring
        // starts at about 4.35.
        if (glm::length(glm::vec2(c.x, c.z)) < MIDDLE_NEAR) score += MIDDLE_COST;
        if (!found || score < best) {
            found = true;
            best = score;
            at = c;
        }
    }
    return at;
}

glm::vec3 LevelLab::bot_target(Racer& r, PerchBrain& brain) { return _best_tile(r.global_position(), brain.skill); }

// A zero vector means there is nothing to flee. Otherwise it points to the best solid tile, which
// cannot be the shaking one underfoot.
glm::vec3 LevelLab::bot_flee(Racer& r) {
    const glm::vec3 pos = r.global_position();
    const int under = _tile_index_at(pos);
    if (under < 0) return glm::vec3(0.0f);
    const FallingTile* t = tiles[static_cast<size_t>(under)].get();
    if (!t || t->state != FallingTile::State::SHAKING) return glm::vec3(0.0f);
    const glm::vec3 to = _best_tile(pos, 1.0);
    return {to.x - pos.x, 0.0f, to.z - pos.z};
}

bool LevelLab::bot_jump(Racer& r) {
    const glm::vec3 pos = r.global_position();
    const Sweeper* high = high_laser.get();
    // The high beam is asked first and vetoes the jump, since leaping over the low beam would lift
    // the bot into it.
    if (_high_on && high && high->threat(pos, HIGH_LOOK)) return false;
    const Sweeper* low = low_laser.get();
    return low && low->threat(pos, LOW_LOOK);
}
