/*
 * Moves the round through three phases, CALM, WARN and LAVA, by counting phase_t down in
 * physics_process, and burns, jolts and bombards the racers while the lava is up. When a lava
 * ends, _end_lava picks the next items to go; they blink for a whole cycle in _next and start
 * sinking when the following lava ends. The host reports the siren, fireballs and sink lists with
 * net_emit, while the phase itself also travels in the level array. A client runs no step, so
 * process does its sinking and pruning there, and _visuals derives the colours from the phase and
 * the sink list.
 */
#include "levels/party/lava/level_lava.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/core/log.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bomb.h"
#include "hazards/hazard_env.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr glm::vec3 SINK_TINT{1.0f, 0.45f, 0.45f};
// The level array has exactly two slots for the sink list and the calm event accepts at most two
// indices, so raising this alone would break what clients receive.
constexpr size_t SINK_MAX = 2;
// _end_lava stops announcing items once this many are neither sinking nor listed.
constexpr int KEEP = 3;
constexpr float JOLT_REACH = 0.3f;
constexpr float JOLT_SIDE = 2.2f;
constexpr float JOLT_UP = 5.0f;
constexpr float BALL_SPREAD = 2.2f;
constexpr float BALL_FORCE = 0.55f;
constexpr double FIRE_TIME = 1.0;
constexpr double NET_T_MAX = 3600.0;
constexpr float SINK_SHOWN = 0.5f;

// A bomb queued for deletion still exists until the engine frees it, so it counts as gone here
// already.
bool live(const NodeRef<Bomb>& ref) {
    const Bomb* b = ref.get();
    return b && !b->is_queued_for_deletion();
}

glm::vec4 mix(glm::vec4 a, glm::vec4 b, float k) { return a + (b - a) * k; }

}  // namespace

std::unique_ptr<LevelBase> make_level_lava() { return std::make_unique<LevelLava>(); }

std::unique_ptr<Brain> LevelLava::make_brain(Main& main, double skill) {
    return std::make_unique<PerchBrain>(main, *this, skill);
}

// The order matters: _world settles the room's size, colours and random seed, which the floor,
// walls and furniture use, and _spawns pushes its points out of furniture that must already stand.
void LevelLava::build() {
    _world();
    _floor();
    _walls();
    _furnish();
    _spawns();
    _story();
}

bool LevelLava::_client() const {
    const Main* m = main();
    return m && m->net_client();
}

void LevelLava::_play(std::string_view name, float db, float pitch) const {
    if (const Main* m = main(); m && m->services().sound) m->services().sound->play(name, db, pitch);
}

bool LevelLava::in_sink_list(int i) const { return std::find(_next.begin(), _next.end(), i) != _next.end(); }

// Sinking and pruning go on even when the round isn't running, so an item already on its way down
// finishes its descent.
void LevelLava::physics_process(double delta) {
    if (ArenaParts::running(*this)) _step_phase(delta);
    _sink(delta);
    _prune_bombs();
}

// Each change sets phase_t afresh, so time overshot in one phase isn't taken off the next. As k
// goes from 0 to 1 the warning shrinks from 2.5 to 1.8 seconds, the lava grows from 6 to 11 and
// the calm shrinks from 5.5 to 3.5.
void LevelLava::_step_phase(double delta) {
    phase_t -= delta;
    const Main* m = main();
    const double k = ArenaParts::ramp(m ? m->race_time() : 0.0, ROUND_TIME);
    if (phase == CALM) {
        if (phase_t > 0.0) return;
        phase = WARN;
        phase_t = ArenaParts::lerp(WARN_TIME, 1.8, k);
        _play("alarm", 0.0f, 1.0f);
        net_emit({Value("warn")});
    } else if (phase == WARN) {
        if (phase_t > 0.0) return;
        phase = LAVA;
        phase_t = ArenaParts::lerp(6.0, 11.0, k);
        // Without this draw a leftover timer could jolt an item in the very step the lava rises.
        if (Random* shared = context().rng) _jolt_t = shared->randf_range(1.0, 2.5);
        // The start of the lava sends no event; a client learns this phase from the level array.
        _play("fire", -2.0f, 1.0f);
    } else {
        _lava_step(delta, k);
    }
}

void LevelLava::_lava_step(double delta, double k) {
    _balls(delta, k);
    _jolts(delta);
    _burns();
    if (phase_t <= 0.0) _end_lava(k);
}

void LevelLava::_balls(double delta, double k) {
    _ball_t -= delta;
    if (_ball_t > 0.0 || waves < 1) return;
    Random* shared = context().rng;
    if (!shared) return;
    _ball_t = ArenaParts::lerp(3.4, 1.5, k) * shared->randf_range(0.8, 1.2);
    const std::vector<Racer*> in_play = ArenaParts::still_in(*main());
    if (in_play.empty()) return;
    const auto n = static_cast<uint32_t>(in_play.size());
    const glm::vec3 at = in_play[std::min(shared->below(n), n - 1)]->global_position();
    const auto dx = static_cast<float>(shared->randf_range(-BALL_SPREAD, BALL_SPREAD));
    const auto dz = static_cast<float>(shared->randf_range(-BALL_SPREAD, BALL_SPREAD));
    const glm::vec3 p{at.x + dx, at.y, at.z + dz};
    _fireball(p);
    net_emit({Value("ball"), Value(p.x), Value(p.y), Value(p.z)});
}

// One random item is tried per turn, and the timer is reset before the item is looked at, so
// drawing a sinking one uses the turn up. The bonk sounds even if nobody stands there.
void LevelLava::_jolts(double delta) {
    _jolt_t -= delta;
    Random* shared = context().rng;
    if (_jolt_t > 0.0 || !shared) return;
    _jolt_t = shared->randf_range(1.5, 3.0);
    if (furniture.empty()) return;
    const auto n = static_cast<uint32_t>(furniture.size());
    const Item& it = furniture[std::min(shared->below(n), n - 1)];
    // A sinking item is already going down: it neither jolts nor sounds.
    if (it.sinking) return;
    for (Racer* r : ArenaParts::still_in(*main())) {
        if (!covers(it, r->global_position(), JOLT_REACH)) continue;
        const double b = shared->randf_range(0.0, 2.0 * PI);
        r->knock({static_cast<float>(std::cos(b)) * JOLT_SIDE, JOLT_UP, static_cast<float>(std::sin(b)) * JOLT_SIDE});
    }
    _play("bonk", -6.0f, 1.0f);
}

// Racers in the air are spared. One riding a sinking item burns as soon as it drops below
// BURN_BELOW, although it still stands on furniture.
void LevelLava::_burns() {
    Main* m = main();
    for (Racer* r : ArenaParts::still_in(*m)) {
        const glm::vec3 p = r->global_position();
        if (!r->is_on_floor() || p.y >= BURN_BELOW || r->protect > 0.0f) continue;
        if (zlog::debug_enabled()) {
            zlog::console(strf("LAVA %s t=%.1f lava_t=%.1f wave=%d pos=(%.2f, %.2f, %.2f) lives=%d", r->racer_name.c_str(),
                               m->race_time(), phase_t, waves, p.x, p.y, p.z, r->lives));
        }
        r->effect(Racer::FX_FIRE, FIRE_TIME);
        m->hurt(*r);
    }
}

void LevelLava::_end_lava(double k) {
    phase = CALM;
    ++waves;
    phase_t = ArenaParts::lerp(5.5, 3.5, k);
    std::vector<int> standing;
    for (int i = 0; i < static_cast<int>(furniture.size()); ++i) {
        if (!furniture[static_cast<size_t>(i)].sinking && !in_sink_list(i)) standing.push_back(i);
    }
    if (Random* shared = context().rng) shared->shuffle(std::span<int>(standing));
    std::vector<int> next;
    // waves has already been raised, so the first two lavas announce one item and later ones two.
    // With four standing and two wanted, one is taken and three stay. Without a random source the
    // highest indices go first.
    for (int n = waves < 3 ? 1 : 2; n > 0 && static_cast<int>(standing.size()) > KEEP; --n) {
        next.push_back(standing.back());
        standing.pop_back();
    }
    start_sinking(next);
    // Sent after start_sinking, so clients get the list as it was accepted. An empty list is sent
    // too, since it still makes them sink the previous one.
    Value::Array list;
    for (const int i : _next) list.emplace_back(static_cast<int64_t>(i));
    net_emit({Value("calm"), Value(std::move(list))});
}

void LevelLava::start_sinking(const std::vector<int>& next) {
    // These indices are used unchecked: the loop below and net_level_set let only valid ones into
    // _next.
    for (const int i : _next) _begin_sinking(furniture[static_cast<size_t>(i)]);
    _next.clear();
    for (const int i : next) {
        if (i >= 0 && i < static_cast<int>(furniture.size()) && !in_sink_list(i) && _next.size() < SINK_MAX) {
            _next.push_back(i);
        }
    }
}

void LevelLava::_begin_sinking(Item& it) {
    it.sinking = true;
    // From now on its collision follows the node down.
    if (auto* body = dynamic_cast<StaticBody*>(it.body.get()); body && !body->is_moving()) body->set_moving(true);
}

void LevelLava::_sink(double dt) {
    for (Item& it : furniture) {
        if (!it.sinking) continue;
        // An item with top 1.0 goes down 1.5 units in three seconds, ending with its top half a
        // unit under the floor.
        it.sink = std::min(it.sink + SINK_SPEED * static_cast<float>(dt), it.top + SINK_SHOWN);
        if (Node3D* b = it.body.get()) b->set_position({it.pos.x, it.base_y - it.sink, it.pos.z});
    }
}

void LevelLava::_prune_bombs() {
    std::erase_if(bombs, [](const NodeRef<Bomb>& ref) { return !live(ref); });
}

void LevelLava::_fireball(glm::vec3 pos) {
    auto* b = make_child<Bomb>(HazardEnv::from(context()));
    b->set_position(pos);
    b->force_scale = BALL_FORCE;
    b->sets_fire = false;
    // The second argument is true on the host and offline and false on a client.
    b->setup(BALL_DELAY, !_client());
    bombs.emplace_back(b);
}

void LevelLava::process(double delta) {
    // A NaN let through here would stay in _vis_t for good and spoil every later colour.
    const double dt = std::isfinite(delta) && delta > 0.0 ? delta : 0.0;
    if (_client()) {
        // A client's step is off: it sinks the furniture and forgets spent fireballs here.
        _sink(dt);
        _prune_bombs();
    }
    _visuals(dt);
}

void LevelLava::_visuals(double dt) {
    _vis_t = std::fmod(_vis_t + dt, 3600.0);
    if (floor_mat) {
        if (phase == LAVA) {
            floor_mat->shading = Material::Shading::UNSHADED;
            floor_mat->albedo = mix(C_LAVA, C_LAVA2, static_cast<float>(0.5 + 0.5 * std::sin(3.0 * _vis_t)));
        } else {
            floor_mat->shading = Material::Shading::LIT;
            const bool hot = std::fmod(_vis_t * 4.0, 1.0) < 0.5;
            floor_mat->albedo = phase == WARN ? mix(C_FLOOR, C_LAVA, hot ? 0.7f : 0.25f) : C_FLOOR;
        }
    }
    const bool tinted = std::fmod(_vis_t * 3.0, 1.0) < 0.5;
    for (int i = 0; i < static_cast<int>(furniture.size()); ++i) {
        MeshInstance* m = furniture[static_cast<size_t>(i)].mesh.get();
        if (!m) continue;
        const bool blink = tinted && in_sink_list(i);
        // White is written back each frame, which clears the tint once an item leaves the list.
        m->own_material().albedo = blink ? glm::vec4(SINK_TINT, 1.0f) : glm::vec4(1.0f);
    }
}

int LevelLava::alive_count() const {
    const Main* m = main();
    return m ? static_cast<int>(ArenaParts::still_in(*m).size()) : 0;
}

SignalState LevelLava::signal_state() const {
    if (phase == WARN) return SignalState::WARN;
    return phase == LAVA ? SignalState::STOP : SignalState::GO;
}

std::string LevelLava::status_text() const {
    if (phase == WARN) {
        std::string text = tr("SIRENA! Sus pe mobila! %d");
        // Filled by hand: a translation without the mark keeps its own wording.
        if (const size_t at = text.find("%d"); at != std::string::npos) {
            // Rounded up, so 2.5 seconds left shows 3 and 0.2 shows 1; a time below zero shows 0.
            text.replace(at, 2, std::to_string(static_cast<int>(std::ceil(std::max(0.0, phase_t)))));
        }
        return text;
    }
    if (phase == LAVA) return tr("PODEAUA E LAVA! Nu cobori!");
    return _next.empty() ? tr("Podeaua e rece. Schimba mobila!") : tr("Mobila care clipeste se scufunda!");
}

std::string LevelLava::center_text() const { return phase == WARN && phase_t < 1.0 ? tr("LAVA!") : std::string(); }
