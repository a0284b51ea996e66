/*
 * Builds the wheel of red and black tiles and runs its round. physics_process drives play: it
 * advances the clock, turns the wheel, pushes the racers round with it, drops chips and steps the
 * phase cycle, which comes back through on_call, on_drop and on_back. Those hooks share `target`,
 * the called colour, with the bots, the sign and the status line. Calls, returns and chips are
 * also emitted as events, which net_event replays through the same private helpers, while
 * net_level and net_level_set carry the clock, angle and phase as a snapshot.
 */
#include "levels/party/casino/level_casino.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/static_body.h"
#include "engine/render/environment.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/world_environment.h"
#include "hazards/bomb.h"
#include "hazards/falling_tile.h"
#include "hazards/hazard_env.h"
#include "kit/mesh_cache.h"
#include "kit/props.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

constexpr float TAU = 6.2831853f;
constexpr glm::vec4 C_FLOOR{0.1f, 0.42f, 0.24f, 1.0f};
constexpr glm::vec4 C_RIM{0.42f, 0.24f, 0.12f, 1.0f};
// The scenery places its props on its own floor constant of the same height, so the two must
// change together.
constexpr float FLOOR_TOP = -6.0f;
constexpr float RIM_R = 8.2f;
constexpr float CENTRE_H = 0.6f;
constexpr float TILE_H = 0.5f;
constexpr float BLACK_UP = 0.03f;
// The pedestal in the scenery stands at z -11.55, which is this value less the post's 0.05 offset;
// moving the sign means moving it too.
constexpr float SIGN_Z = -11.5f;

constexpr double MAX_PHASE = 10.0;
// The wheel turns less than 40 rad in a whole round; anything far beyond is hostile.
constexpr double MAX_ANGLE = 1000.0;

}  // namespace

// _floor_and_rim has to come before _centre and _rings, because it creates the `wheel` node that
// both of them dereference without a check.
void LevelCasino::build() {
    apply_row(ID);
    _floor_and_rim();
    _centre();
    _rings();
    _sign();
    ArenaParts::spawn_circle(*this, SPAWN_R, 0.6f, 0.2f);
    _scenery();
    // The per-frame step is the client's alone (net_client switches it on).
    set_processing(false);
}

void LevelCasino::_floor_and_rim() {
    // Not solid: a racer off the wheel falls through to the kill line below.
    box({0.0f, 0.0f}, FLOOR_TOP, {70.0f, 1.0f, 70.0f}, C_FLOOR, false);
    wheel = make_child<Node3D>("wheel");
    disc({0.0f, 0.0f}, -0.6f, RIM_R, 0.6f, C_RIM, false, 32);
}

void LevelCasino::_centre() {
    Node3D* w = wheel.get();
    auto mesh = std::make_unique<MeshInstance>(MeshCache::disc_of(context().meshes, 20), material_for(C_GOLD),
                                               "centre_mesh");
    // The height is centred on y -0.3, so the top of the disc lies at y 0, the level at which
    // chips and bot targets are placed.
    mesh->set_scale({R_IN * 2.0f, CENTRE_H, R_IN * 2.0f});
    const glm::vec3 at{0.0f, -CENTRE_H * 0.5f, 0.0f};
    // It turns with the wheel; being round, its body never needs re-placing.
    if (PhysicsWorld* physics = context().physics) {
        auto* body = w->make_child<StaticBody>(*physics, "centre");
        body->set_collision_layer(LAYER_WORLD);
        body->set_position(at);
        body->add_cylinder(R_IN, CENTRE_H);
        body->add(std::move(mesh));
    } else {
        // With no physics world the mesh hangs straight from the wheel and needs the offset
        // itself; in the other branch it inherits the offset from its body.
        mesh->set_position(at);
        w->add(std::move(mesh));
    }
    Props knob(Props::Options{.single = true});
    knob.cyl({0.0f, 0.0f, 0.0f}, 0.6f, 0.15f, 0.5f, C_GOLD, 16);
    knob.commit(*w);
}

void LevelCasino::_rings() {
    Node3D* w = wheel.get();
    for (int k = 0; k < static_cast<int>(RINGS.size()); ++k) {
        const Ring& ring = RINGS[k];
        // The width is taken at the ring's outer edge, plus 0.05, so no gap opens there: for the
        // inner ring 6.283 * 4.9 / 10 + 0.05 is about 3.13. Nearer the axis, neighbouring tiles
        // therefore overlap.
        const float width = TAU * (ring.r + ring.depth * 0.5f) / static_cast<float>(ring.n) + 0.05f;
        for (int i = 0; i < ring.n; ++i) {
            const float a = TAU * (static_cast<float>(i) + 0.5f) / static_cast<float>(ring.n);
            // Adding k shifts the colours by one from ring to ring. Both tile counts are even, so
            // red and black still alternate where a ring closes on itself.
            const int col = (i + k) % 2;
            auto* t = w->make_child<FallingTile>(HazardEnv::from(context()));
            // Black tiles sit 0.03 higher, so the overlapping tops of two neighbours do not share
            // a plane. The sin/cos order puts angle 0 on +z, which matches the yaw set below and
            // the direction used by turned().
            t->set_position({std::sin(a) * ring.r, BLACK_UP * static_cast<float>(col), std::cos(a) * ring.r});
            t->set_rotation({0.0f, a, 0.0f});
            t->setup(COLS[col], {width, TILE_H, ring.depth}, false, true, SHAKE);
            t->warn_color = C_WARN;
            // The wheel carries the tiles round: their bodies follow every step.
            t->set_moving(true);
            tiles.push_back({NodeRef<FallingTile>(t), col});
        }
    }
}

void LevelCasino::_sign() {
    // The post stands a little behind the board so that their faces never meet.
    box({0.0f, SIGN_Z - 0.05f}, 7.5f, {0.4f, 9.0f, 0.4f}, C_GOLD, false);
    Node3D* board = box({0.0f, SIGN_Z}, 7.0f + 1.5f, {8.0f, 3.0f, 0.4f}, C_GOLD, false);
    sign_mat = std::make_shared<Material>();
    sign_mat->shading = Material::Shading::UNSHADED;
    sign_mat->albedo = C_GOLD;
    // The board now shares sign_mat, so _sign_color recolours it just by changing the albedo.
    if (auto* mesh = dynamic_cast<MeshInstance*>(board->child(0))) mesh->set_material(sign_mat);
}

double LevelCasino::spin_speed() const {
    return ArenaParts::lerp(SPIN_FROM, SPIN_TO, ArenaParts::ramp(_t, round_time));
}

// A quarter turn takes (0, 0, 1) to (1, 0, 0). _carry uses the derivative of this same turn, so a
// change of direction here has to be made there as well.
glm::vec3 LevelCasino::turned(glm::vec3 p, double a) {
    const float c = static_cast<float>(std::cos(a)), s = static_cast<float>(std::sin(a));
    return {p.x * c + p.z * s, p.y, -p.x * s + p.z * c};
}

void LevelCasino::_set_angle(double a) {
    angle = a;
    if (Node3D* w = wheel.get()) w->set_rotation({0.0f, static_cast<float>(angle), 0.0f});
}

void LevelCasino::physics_process(double delta) {
    const bool running = ArenaParts::run_clock(*this, _t, delta);
    // Pruning comes before the early return, so finished chips leave the list even while the clock
    // is not running.
    _prune_chips();
    if (!running) return;
    _set_angle(angle + spin_speed() * delta);
    _carry();
    const double k = ArenaParts::ramp(_t, round_time);
    _chips(k, delta);
    phase_step(delta, k);
}

void LevelCasino::_carry() {
    const float w = static_cast<float>(spin_speed());
    for (Racer* r : ArenaParts::still_in(*main())) {
        const glm::vec3 p = r->global_position();
        if (!r->is_on_floor() || p.y < CARRY_LOW || p.y > CARRY_HIGH) continue;
        if (std::hypot(p.x, p.z) >= CARRY_R) continue;
        // This is the wheel's surface velocity at p, angular speed times radius: 5 m from the axis
        // at 0.22 rad/s it is 1.1 m/s. It is added, so other pushes already in ext_vel are kept.
        r->ext_vel += glm::vec3(p.z, 0.0f, -p.x) * w;
    }
}

void LevelCasino::_chips(double k, double delta) {
    // The time test comes first, so the 6 s in _chip_t only start to count down once the clock
    // reaches 8 s; the first chip therefore comes at about 14 s. Swapping the two tests would
    // bring it forward.
    if (_t < CHIPS_FROM || !ArenaParts::due(_chip_t, delta)) return;
    _chip_t = ArenaParts::lerp(4.0, 1.6, k);
    Random& rng = *context().rng;
    const std::vector<Racer*> in = ArenaParts::still_in(*main());
    glm::vec3 spot;
    // About half the chips aim at a racer still in play; with nobody left, the empty test skips
    // the draw and a spot is picked at random.
    if (!in.empty() && rng.randf() < 0.5) {
        spot = in[rng.below(static_cast<uint32_t>(in.size()))]->global_position();
    } else {
        const float x = static_cast<float>(rng.randf_range(-6.0, 6.0));
        const float z = static_cast<float>(rng.randf_range(-6.0, 6.0));
        spot = {x, 0.0f, z};
    }
    make_chip(spot.x, spot.z, true);
    net_emit({Value("chip"), Value(spot.x), Value(spot.z)});
}

Bomb* LevelCasino::make_chip(float x, float z, bool host) {
    // Each peer draws its own colour: only the spot and the effect need to agree.
    const glm::vec4 colour = CHIP_COLS[context().rng->below(static_cast<uint32_t>(CHIP_COLS.size()))];
    auto* chip = make_child<Bomb>(HazardEnv::from(context()));
    chip->set_position({x, 0.0f, z});
    chip->setup(CHIP_DELAY, host, false, colour);
    _prune_chips();
    chips.emplace_back(chip);
    return chip;
}

void LevelCasino::_prune_chips() {
    // A chip queued for deletion can still be reached through its reference, so both conditions
    // are tested.
    std::erase_if(chips, [](const NodeRef<Bomb>& b) { return !b.get() || b.get()->is_queued_for_deletion(); });
}

void LevelCasino::on_call() {
    // The draw is 0 or 1, the same index that tiles, NAMES and SIGN_CALLED use for a colour.
    const int c = static_cast<int>(context().rng->below(2));
    _call(c);
    net_emit({Value("call"), Value(c)});
}

void LevelCasino::on_drop(double /*k*/) { _drop(); }

void LevelCasino::on_back() {
    _back();
    net_emit({Value("back")});
}

void LevelCasino::_call(int c) {
    target = c;
    _sign_color(SIGN_CALLED[c]);
    _play("alarm", 0.0f, 1.0f);
}

// Needs a call in force: with `target` at -1 no tile would match and the whole wheel would drop.
void LevelCasino::_drop() {
    for (const Tile& tile : tiles) {
        if (tile.col == target) continue;
        if (FallingTile* t = tile.t.get()) t->drop();
    }
    _play("door", -4.0f, 0.8f);
}

void LevelCasino::_back() {
    // -1 stands for no call; bot_target and status_text test for it before they use `target` as a
    // colour.
    target = -1;
    _sign_color(C_GOLD);
}

void LevelCasino::_sign_color(glm::vec4 c) {
    if (sign_mat) sign_mat->albedo = c;
}

void LevelCasino::_play(std::string_view name, float db, float pitch) const {
    Main* m = main();
    if (m && m->services().sound) m->services().sound->play(name, db, pitch);
}

glm::vec3 LevelCasino::bot_target(Racer& r, PerchBrain& brain) {
    Random& rng = *context().rng;
    const glm::vec3 p = r.global_position();
    if (target < 0) {
        // Between calls a bot keeps roughly its own bearing, within 0.4 rad, at radius 3, which
        // lies on the inner ring.
        const double b = std::atan2(p.x, p.z) + rng.randf_range(-0.4, 0.4);
        return {3.0f * static_cast<float>(std::sin(b)), 0.0f, 3.0f * static_cast<float>(std::cos(b))};
    }
    // Some bots run for the centre disc, which is no tile and so does not fall. The chance rises
    // with skill, from 0.18 at skill 0 to 0.28 at skill 1, and the spot is at most 1.13 from the
    // axis, well inside R_IN.
    if (rng.randf() < 0.18 + 0.1 * brain.skill) {
        const float x = static_cast<float>(rng.randf_range(-0.8, 0.8));
        const float z = static_cast<float>(rng.randf_range(-0.8, 0.8));
        return {x, 0.0f, z};
    }
    // Tiles are judged where they will be in 0.6 s; at the full 0.55 rad/s that is 0.33 rad
    // further round.
    const double ahead = spin_speed() * 0.6;
    glm::vec3 best(0.0f);
    double best_score = 0.0;
    bool found = false;
    for (const Tile& tile : tiles) {
        const FallingTile* t = tile.t.get();
        if (tile.col != target || !t || t->state != FallingTile::State::SOLID) continue;
        const glm::vec3 at = turned(t->global_position(), ahead);
        // Up to 1.5 m of random distance keeps bots that stand together from all choosing the same
        // tile. If no solid tile of the called colour is left, the result stays at the origin, on
        // the centre disc.
        const double score = std::hypot(at.x - p.x, at.z - p.z) + rng.randf_range(0.0, 1.5);
        if (!found || score < best_score) {
            best = at;
            best_score = score;
            found = true;
        }
    }
    return best;
}

// Sums one unit vector away from each chip that endangers the racer. The result is zero when none
// does, and is not normalised, so two chips on the same side pull twice as hard.
glm::vec3 LevelCasino::bot_flee(Racer& r) {
    const glm::vec3 p = r.global_position();
    glm::vec3 sum(0.0f);
    for (const NodeRef<Bomb>& ref : chips) {
        const Bomb* chip = ref.get();
        if (!chip || chip->danger(p) <= 0.0f) continue;
        const glm::vec3 o = chip->global_position();
        const glm::vec3 away{p.x - o.x, 0.0f, p.z - o.z};
        const float d = glm::length(away);
        // Directly under a chip there is no direction to divide out, so +x is taken instead.
        sum += d < 0.05f ? glm::vec3(1.0f, 0.0f, 0.0f) : away / d;
    }
    return sum;
}

std::string LevelCasino::status_text() const {
    if (target >= 0 && phase == Phase::CALL) {
        return strf(tr("Stai pe: %s!  %d").c_str(), std::string(NAMES[target]).c_str(), call_seconds());
    }
    if (_t < 2.0) return tr("Ruleta se invarte...");
    return {};
}

Value LevelCasino::net_level() const {
    // The order of these four numbers is a contract with LEVEL and the indices in net_level_set.
    return Value(Value::Array{Value(_t), Value(angle), Value(_phase_t), Value(phase == Phase::CALL ? 1.0 : 0.0)});
}

void LevelCasino::net_level_set(const Value& v) {
    static constexpr EventArg LEVEL[] = {ArenaParts::CLOCK,
                                         {.min = -MAX_ANGLE, .max = MAX_ANGLE},
                                         {.min = -MAX_PHASE, .max = MAX_PHASE},
                                         ArenaParts::ANY};
    const auto n = level_events::numbers(v, LEVEL);
    // A snapshot that fails the bounds is dropped whole, leaving clock, angle and phase as they
    // were.
    if (!n) return;
    _t = (*n)[0];
    _set_angle((*n)[1]);
    phase_mirror((*n)[2], (*n)[3] > 0.5);
}

void LevelCasino::net_event(const Value::Array& args) {
    static const LevelEvents<LevelCasino> EVENTS(
        ID, {{"call", {{.min = 0.0, .max = 1.0, .whole = true}}, &LevelCasino::_on_call},
             {"back", {}, &LevelCasino::_on_back},
             {"chip", {ArenaParts::COORD, ArenaParts::COORD}, &LevelCasino::_on_chip}});
    EVENTS.dispatch(*this, args);
}

// Goes to _call and not on_call, which would draw a fresh colour and emit the event again.
void LevelCasino::_on_call(const EventValues& e) { _call(e.whole(0)); }

void LevelCasino::_on_back(const EventValues& /*e*/) { _back(); }

void LevelCasino::_on_chip(const EventValues& e) { make_chip(e.num(0), e.num(1), false); }

void LevelCasino::net_client() {
    LevelBase::net_client();
    set_processing(true);
}

void LevelCasino::process(double delta) {
    if (!std::isfinite(delta) || delta <= 0.0) return;
    // Only fills in between snapshots: net_level_set overwrites both the angle and _phase_t, so
    // small errors do not pile up.
    if (ArenaParts::running(*this)) _set_angle(angle + spin_speed() * delta);
    _phase_t -= delta;
}

std::unique_ptr<Brain> LevelCasino::make_brain(Main& m, double skill) {
    return std::make_unique<PerchBrain>(m, *this, skill);
}

std::unique_ptr<LevelBase> make_level_casino() { return std::make_unique<LevelCasino>(); }
