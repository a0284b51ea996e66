/*
 * Runs a round on a rolling ship's deck, where the round clock _t sets the pace of everything.
 * While the clock runs, physics_process speeds up the booms, pushes the racers sideways and
 * launches shots and barrels. A launch is placed locally and then emitted with the same numbers;
 * the event handlers call the same fire() and drop_barrel(), so both paths pass the range check in
 * _place(). process() handles what is seen, and advances _t on a client between snapshots. The bot
 * hooks read the same push, booms and bombs that act on the racers.
 */
#include "levels/party/pirates/level_pirates.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <optional>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bomb.h"
#include "hazards/hazard_env.h"
#include "hazards/sweeper.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

constexpr double TAU = 2.0 * std::numbers::pi;
constexpr glm::vec4 SEA{0.12f, 0.42f, 0.72f, 1.0f};
constexpr glm::vec4 DECK{0.6f, 0.42f, 0.25f, 1.0f};
constexpr glm::vec4 BOOM{0.5f, 0.32f, 0.18f, 1.0f};
constexpr glm::vec4 BARREL{0.55f, 0.35f, 0.18f, 1.0f};

constexpr float BOOM_ARM = 4.6f;
constexpr float BOOM_HEIGHT = 0.55f;
constexpr float BOOM_KNOCK = 5.0f;
constexpr float BOOM_PHASE = 1.6f;
constexpr float LEAD = 0.6f;
constexpr float GUN_KICK = 0.3f;

double lerp(double a, double b, double t) { return a + (b - a) * t; }

// A bomb already queued for deletion counts as gone, although its reference still resolves.
bool live(const NodeRef<Bomb>& ref) {
    const Bomb* b = ref.get();
    return b && !b->is_queued_for_deletion();
}

}  // namespace

std::unique_ptr<LevelBase> make_level_pirates() { return std::make_unique<LevelPirates>(); }

std::unique_ptr<Brain> LevelPirates::make_brain(Main& main, double skill) {
    return std::make_unique<PerchBrain>(main, *this, skill);
}

void LevelPirates::build() {
    apply_row(ID);
    // Not solid: whoever leaves the deck falls past the kill line, 2 m above the sea.
    deco({0.0f, -6.5f, 0.0f}, {110.0f, 1.0f, 110.0f}, glow(SEA));
    _deck();
    _spawns();
    _booms();
    // By convention an arena holds one checkpoint; nothing reads it.
    cp(0.0f, {0.0f, 1.0f, 0.0f});
    _scenery();
}

void LevelPirates::_deck() {
    Node3D* deck = box({0.0f, 0.0f}, 0.0f, {2.0f * HALF_W, 1.0f, 2.0f * HALF_L}, DECK);
    // The collision stays; the planks of the scenery draw the deck.
    for (const auto& c : deck->children()) {
        if (auto* mesh = dynamic_cast<MeshInstance*>(c.get())) mesh->hide();
    }
}

void LevelPirates::_spawns() {
    // The eight points stand 1 m apart from x = -3.5 to 3.5, midway between the booms at z = -5
    // and z = +5.
    for (int i = 0; i < 8; ++i) spawn_points.push_back({-3.5f + static_cast<float>(i), 0.5f, 0.0f});
}

void LevelPirates::_booms() {
    for (int k = 0; k < 2; ++k) {
        auto* s = make_child<Sweeper>(HazardEnv::from(context()));
        s->set_position({0.0f, 0.0f, -5.0f + 10.0f * static_cast<float>(k)});
        // The two booms turn opposite ways. These speeds equal the values physics_process gives at
        // ramp 0, so nothing jumps when the round starts.
        s->setup(BOOM_ARM, k == 0 ? 1.0f : -1.15f, BOOM_HEIGHT, BOOM, BOOM_PHASE * static_cast<float>(k), true);
        s->knock_force = BOOM_KNOCK;
        // Still until the round runs.
        s->set_stepping(false);
        booms.emplace_back(s);
        sweepers.emplace_back(s);
    }
}

// Halfway through ROUND_TIME, at 30 s, this is 0.5; past 60 s it stays at 1, so an overlong round
// gets no harder.
float LevelPirates::ramp() const { return static_cast<float>(std::clamp(_t / ROUND_TIME, 0.0, 1.0)); }

float LevelPirates::roll_push() const {
    // The push changes sign every 4.5 s while its peak grows from 0.6 to 1.8. At 2.25 s the sine
    // is 1 and the ramp 0.0375, which gives 0.645.
    return static_cast<float>(std::sin(_t * TAU / ROLL_PERIOD) * lerp(0.6, 1.8, ramp()));
}

float LevelPirates::_rand(float a, float b) const {
    Random* rng = context().rng;
    // Without a generator this returns the middle of the range, so _rand(0.8, 1.2) gives 1.
    return rng ? static_cast<float>(rng->randf_range(a, b)) : (a + b) * 0.5f;
}

bool LevelPirates::_is_client() const {
    const Main* m = main();
    return m && m->net_client();
}

void LevelPirates::physics_process(double delta) {
    if (!ArenaParts::run_clock(*this, _t, delta)) return;
    const double k = ramp();
    for (size_t i = 0; i < booms.size(); ++i) {
        Sweeper* s = booms[i].get();
        if (!s) continue;
        if (!s->is_physics_processing()) s->set_stepping(true);
        // Index decides direction: 0 turns positive, 1 negative. At half ramp the speeds are 1.5
        // and -1.475, so the second boom starts faster but ends slower.
        s->speed = static_cast<float>(i == 0 ? lerp(1.0, 2.0, k) : -lerp(1.15, 1.8, k));
    }
    _roll();
    _cannon(delta);
    _barrels(delta);
    std::erase_if(bombs, [](const NodeRef<Bomb>& ref) { return !live(ref); });
}

void LevelPirates::_roll() {
    const float p = roll_push();
    for (Racer* r : main()->racers()) {
        // Racers in the air are skipped, so a jump escapes the push for as long as it lasts.
        if (r && !r->out && r->is_on_floor()) r->ext_vel.x += p;
    }
}

void LevelPirates::_cannon(double delta) {
    if (!ArenaParts::due(_shot_t, delta)) return;
    const double k = ramp();
    // The wait runs from 1.28 to 1.92 s at the start of the round and from 0.48 to 0.72 s at full
    // ramp.
    _shot_t = lerp(1.6, 0.6, k) * _rand(0.8f, 1.2f);
    float x = _rand(-HALF_W, HALF_W);
    float z = _rand(-HALF_L, HALF_L);
    std::vector<Racer*> in_play;
    for (Racer* r : main()->racers()) {
        if (r && !r->out) in_play.push_back(r);
    }
    // The random point drawn above stands unless this roll picks a racer, with a chance growing
    // from 30% to 55%. Without a generator the roll is 0.5, so aiming begins once ramp passes 0.8.
    if (!in_play.empty() && _rand(0.0f, 1.0f) < static_cast<float>(lerp(0.3, 0.55, k))) {
        Random* rng = context().rng;
        const auto n = static_cast<int64_t>(in_play.size());
        const size_t pick = rng ? static_cast<size_t>(std::clamp<int64_t>(rng->randi_range(0, n - 1), 0, n - 1)) : 0;
        const Racer& r = *in_play[pick];
        // Led by its run, so a racer that keeps going meets the ball; the point may lie off the deck.
        const glm::vec3 at = r.global_position() + glm::vec3(r.velocity.x, 0.0f, r.velocity.z) * LEAD;
        x = at.x;
        z = at.z;
    }
    const auto delay = static_cast<float>(lerp(1.5, 1.15, k));
    fire(x, z, delay);
    net_emit({Value("shot"), Value(x), Value(z), Value(delay)});
}

void LevelPirates::_barrels(double delta) {
    // The clock is tested first, so due() isn't called before 15 s and _barrel_t is still 0 when
    // barrels begin. At that moment ramp is 0.25 and the next wait is 2.6 s.
    if (_t < BARREL_AT || !ArenaParts::due(_barrel_t, delta)) return;
    _barrel_t = lerp(3.0, 1.4, ramp());
    const float x = _rand(-(HALF_W - 1.0f), HALF_W - 1.0f);
    const float z = _rand(-(HALF_L - 1.0f), HALF_L - 1.0f);
    drop_barrel(x, z);
    net_emit({Value("barrel"), Value(x), Value(z)});
}

// The gate for local launches and network events alike: a position or delay that is not finite or
// out of range is logged and yields null, so callers must test the result.
Bomb* LevelPirates::_place(float x, float z, float delay) {
    const bool ok = std::isfinite(x) && std::isfinite(z) && std::abs(x) <= NET_REACH && std::abs(z) <= NET_REACH &&
                    std::isfinite(delay) && delay > 0.0f && delay <= NET_DELAY_MAX;
    if (!ok) {
        zlog::warn("level", "pirates: falling object out of range dropped");
        return nullptr;
    }
    auto* b = make_child<Bomb>(HazardEnv::from(context()));
    b->set_position({x, 0.0f, z});
    return b;
}

void LevelPirates::fire(float x, float z, float delay) {
    Bomb* b = _place(x, z, delay);
    if (!b) return;
    b->setup(delay, !_is_client());
    bombs.emplace_back(b);
    if (Main* m = main()) m->services().sound->play("boom", -14.0f, 1.4f);
    // process() takes this down by one unit per second, so the gun is back at rest 0.3 s after a
    // shot.
    _gun_kick = GUN_KICK;
}

void LevelPirates::drop_barrel(float x, float z) {
    Bomb* b = _place(x, z, BARREL_DELAY);
    if (!b) return;
    b->setup(BARREL_DELAY, !_is_client(), false, BARREL);
    bombs.emplace_back(b);
}

void LevelPirates::process(double delta) {
    const double dt = std::isfinite(delta) && delta > 0.0 ? delta : 0.0;
    const Main* m = main();
    // Between snapshots a client runs its own clock for the texts and the rocking.
    if (m && m->net_client() && m->running()) _t = std::min(_t + dt, NET_T_MAX);
    _gun_kick = std::max(0.0f, _gun_kick - static_cast<float>(dt));
    if (Node3D* ship = enemy.get()) {
        ship->set_rotation({0.0f, 0.0f, static_cast<float>(std::sin(_t * 0.9) * 0.06)});
        if (!ship->children().empty()) {
            // This relies on _enemy_ship creating the gun before any other child; a node added
            // ahead of it would kick instead. The height is rebuilt from _gun_rest, so no drift
            // builds up.
            if (auto* gun = dynamic_cast<Node3D*>(ship->children().front().get())) {
                glm::vec3 p = gun->position();
                p.y = _gun_rest + _gun_kick;
                gun->set_position(p);
            }
        }
    }
    if (m && m->net_client()) std::erase_if(bombs, [](const NodeRef<Bomb>& ref) { return !live(ref); });
}

std::string LevelPirates::status_text() const {
    if (_t < FIRST_SHOT) return tr("Ghiulele! Fugi de cercurile rosii!");
    // Shown from 13 to 16.5 s, and tested before the lean, so the barrel warning wins when both
    // apply.
    if (_t >= BARREL_AT - 2.0 && _t < BARREL_AT + 1.5) return tr("Atentie: cad butoaie!");
    const float p = roll_push();
    // The peak of the push is 0.6 + 1.2 * ramp, so this text can't appear before 30 s.
    if (std::abs(p) > 1.2f) {
        std::string text = tr("Corabia se inclina spre %s!");
        const std::string side = tr(p > 0.0f ? "tribord" : "babord");
        // A translation without the mark keeps its own wording.
        if (const size_t at = text.find("%s"); at != std::string::npos) text.replace(at, 2, side);
        return text;
    }
    return {};
}

Value LevelPirates::net_level() const { return Value(Value::Array{Value(_t)}); }

void LevelPirates::net_level_set(const Value& v) {
    static constexpr EventArg LEVEL[] = {{.min = 0.0, .max = NET_T_MAX}};
    // A malformed or out-of-range value leaves the clock as it was.
    if (const auto n = level_events::numbers(v, LEVEL)) _t = (*n)[0];
}

void LevelPirates::net_event(const Value::Array& args) {
    // Where and when are checked again where the object is placed, for the host's own too.
    static const LevelEvents<LevelPirates> EVENTS(
        ID, {{"shot", {ArenaParts::ANY, ArenaParts::ANY, ArenaParts::ANY}, &LevelPirates::_on_shot},
             {"barrel", {ArenaParts::ANY, ArenaParts::ANY}, &LevelPirates::_on_barrel}});
    EVENTS.dispatch(*this, args);
}

void LevelPirates::_on_shot(const EventValues& e) { fire(e.num(0), e.num(1), e.num(2)); }

void LevelPirates::_on_barrel(const EventValues& e) { drop_barrel(e.num(0), e.num(1)); }

glm::vec3 LevelPirates::bot_target(Racer& r, PerchBrain& brain) {
    const float p = roll_push();
    const float sign = p > 0.0f ? 1.0f : (p < 0.0f ? -1.0f : 0.0f);
    // Upwind of the push, so the drift carries the bot toward the middle, not over the edge.
    const float lean = -sign * static_cast<float>(lerp(0.5, 2.0, brain.skill));
    float z = r.global_position().z;
    if (std::abs(z) > 9.0f || _rand(0.0f, 1.0f) < 0.3f) z = _rand(-8.0f, 8.0f);
    const float x = std::clamp(lean + _rand(-1.0f, 1.0f), -3.5f, 3.5f);
    return {x, 0.0f, z};
}

bool LevelPirates::bot_jump(Racer& r) {
    const glm::vec3 pos = r.global_position();
    for (const auto& ref : booms) {
        const Sweeper* s = ref.get();
        if (s && s->threat(pos, 0.3f)) return true;
    }
    return false;
}

glm::vec3 LevelPirates::bot_flee(Racer& r) {
    const glm::vec3 pos = r.global_position();
    glm::vec3 f(0.0f);
    for (const auto& ref : bombs) {
        const Bomb* b = ref.get();
        if (!b || b->is_queued_for_deletion() || b->danger(pos) <= 0.0f) continue;
        const glm::vec3 away(pos.x - b->global_position().x, 0.0f, pos.z - b->global_position().z);
        const float d = glm::length(away);
        // Each threatening bomb adds a push of length 1. A bot standing right on the bomb's centre
        // has no direction to flee, and dividing by a near-zero d would blow up, so it goes toward
        // +x.
        f += d < 0.05f ? glm::vec3(1.0f, 0.0f, 0.0f) : away / d;
    }
    // Near an edge, back toward the middle whatever falls.
    if (std::abs(pos.x) > HALF_W - 1.2f) f.x -= std::copysign(1.5f, pos.x);
    // Takes effect beyond z = 9.8 on either side; 1.5 outweighs the unit push of a single bomb.
    if (std::abs(pos.z) > HALF_L - 1.2f) f.z -= std::copysign(1.5f, pos.z);
    return f;
}
