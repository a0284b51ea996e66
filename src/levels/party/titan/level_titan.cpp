/*
 * Runs an arena where acid rises in waves over a floor with nine mounds, while a heartbeat throws
 * grounded racers about. The acid's height is a pure function of the clock _t, so the network
 * state carries only that clock and each peer works out the slab and the fall line from it. The
 * physics step advances the clock, fires beats and sets the acid; the frame step runs a client's
 * clock between snapshots and animates walls and slab. Bots and the status text look ahead through
 * the same height function.
 */
#include "levels/party/titan/level_titan.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/random.h"
#include "engine/render/mesh_instance.h"
#include "kit/props.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "round/controller/round_controller.h"
#include "round/level/level_events.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr float TAU = 2.0f * std::numbers::pi_v<float>;

constexpr float OUTER_D = 6.6f;
constexpr float OUTER_R = 1.9f;
constexpr float INNER_D = 2.7f;
constexpr float INNER_R = 1.0f;
constexpr float LOW_TOP = 1.0f;
constexpr float CENTRE_TOP = 1.95f;
constexpr float CENTRE_R = 1.6f;
constexpr float MOUND_FOOT = 0.5f;
constexpr int FLOOR_SIDES = 28;
constexpr int WALL_N = 12;
constexpr float WALL_D = 15.0f;
constexpr float WALL_R = 4.0f;
constexpr float ACID_R = 13.0f;
constexpr float ACID_H = 0.2f;
constexpr float ACID_ALPHA = 0.75f;
constexpr float SPAWN_R = 5.0f;
constexpr float SPAWN_Y = 0.6f;

// The base climbs from -0.9 to 1.15 over the round and a wave adds up to 0.95, so crests grow from
// about 0.05 to at most 2.1. The fall line lies KILL_BELOW under these heights.
constexpr double ACID_FROM = -0.9;
constexpr double ACID_TO = 1.15;
constexpr double SURGE = 0.95;
constexpr double PEAK_STEP = 0.25;
constexpr double BEAT_FROM = 1.9;
constexpr double BEAT_TO = 1.1;
constexpr float PUSH_UP = 5.0f;
constexpr float PUSH_OUT = 1.6f;
constexpr float PUSH_MIDDLE = 0.3f;
constexpr glm::vec3 SQUASH{1.2f, 0.8f, 1.2f};
constexpr float PULSE_FADE = 3.0f;
constexpr float PULSE_GROW = 0.08f;
constexpr float BOB = 0.04f;

constexpr float DANGER_MARGIN = 0.25f;
constexpr float ON_MOUND = 0.3f;
constexpr float STEPPING = 1.5f;
constexpr float STEP_FAR = 3.5f;

// Beyond any round; larger clocks from the network are garbage.
constexpr double NET_T_MAX = 3600.0;

float flat_dist(glm::vec3 a, glm::vec3 b) { return glm::length(glm::vec2(a.x - b.x, a.z - b.z)); }

}  // namespace

std::unique_ptr<LevelBase> make_level_titan() { return std::make_unique<LevelTitan>(); }

std::unique_ptr<Brain> LevelTitan::make_brain(Main& main, double skill) {
    return std::make_unique<PerchBrain>(main, *this, skill);
}

// _acid() must come before set_acid(), which moves the slab through the reference stored there. At
// time 0 the wave adds nothing, so the acid starts at -0.9.
void LevelTitan::build() {
    apply_row(ID);
    _flesh();
    disc({0.0f, 0.0f}, 0.0f, R, 1.0f, C_FLESH, true, FLOOR_SIDES);
    _mounds();
    _walls();
    _acid();
    set_acid(acid_at(0.0));
    _spawns();
    _scenery();
}

void LevelTitan::_flesh() {
    // Wet flesh: smoother and shinier than the level's plain surfaces, with a soft rim light.
    for (const glm::vec4& c : {C_FLESH, C_FLESH2, C_CENTRE}) {
        const MaterialPtr m = material_for(c);
        m->roughness = 0.5f;
        m->specular = 0.35f;
        m->rim = true;
        m->rim_amount = 0.4f;
        m->rim_tint = 0.5f;
    }
}

void LevelTitan::_mounds() {
    // Each mound is both a colliding disc and an entry in spots, which the bots read. The height
    // of top + 0.5 sinks the foot half a metre under the floor's surface: the centre is 2.45 high
    // for a top at 1.95.
    auto mound = [this](glm::vec3 top, float r, glm::vec4 c) {
        disc({top.x, top.z}, top.y, r, top.y + MOUND_FOOT, c, true, 20);
        spots.push_back({top, r});
    };
    for (int i = 0; i < 4; ++i) {
        // The extra 0.785 is an eighth of a turn, which sets the outer mounds on the diagonals
        // between the inner ones.
        const float a = TAU * static_cast<float>(i) / 4.0f + 0.785f;
        mound({std::sin(a) * OUTER_D, LOW_TOP, std::cos(a) * OUTER_D}, OUTER_R, C_FLESH2);
    }
    for (int i = 0; i < 4; ++i) {
        const float a = TAU * static_cast<float>(i) / 4.0f;
        // The inner mounds reach in to 2.7 - 1.0 = 1.7 m and the centre out to 1.6, so a racer
        // crosses a 0.1 m gap between them.
        mound({std::sin(a) * INNER_D, LOW_TOP, std::cos(a) * INNER_D}, INNER_R, C_FLESH2);
    }
    mound({0.0f, CENTRE_TOP, 0.0f}, CENTRE_R, C_CENTRE);
}

void LevelTitan::_walls() {
    auto* holder = make_child<Node3D>("walls");
    Props p(Props::Options{.single = true});
    for (int i = 0; i < WALL_N; ++i) {
        const float a = TAU * static_cast<float>(i) / static_cast<float>(WALL_N);
        const glm::vec3 c{std::sin(a) * WALL_D, 1.0f, std::cos(a) * WALL_D};
        p.sphere(c, WALL_R, i % 2 == 0 ? C_FLESH : C_FLESH2, 14, 9);
        // Three veins over the side that faces the floor.
        const glm::vec3 in = -glm::normalize(glm::vec3(c.x, 0.0f, c.z));
        // `in` turned a quarter turn on the ground plane, so s spreads the three veins sideways.
        // Scaling unit directions by WALL_R + 0.02 puts the vein ends just outside the sphere.
        const glm::vec3 side{in.z, 0.0f, -in.x};
        for (int k = 0; k < 3; ++k) {
            const float s = static_cast<float>(k - 1) * 0.45f;
            const glm::vec3 from = c + glm::normalize(in + side * s + glm::vec3(0.0f, -0.6f, 0.0f)) * (WALL_R + 0.02f);
            const glm::vec3 mid = c + glm::normalize(in + side * (s * 1.4f) + glm::vec3(0.0f, 0.1f, 0.0f)) * (WALL_R + 0.02f);
            const glm::vec3 to = c + glm::normalize(in * 0.7f + side * (s * 1.8f + 0.2f) + glm::vec3(0.0f, 0.8f, 0.0f)) *
                                         (WALL_R + 0.02f);
            p.segment(from, mid, 0.12f, C_VEIN);
            p.segment(mid, to, 0.09f, C_VEIN);
        }
    }
    if (MeshInstance* m = p.commit(*holder)) {
        Material& own = m->own_material();
        own.roughness = 0.9f;
        own.specular = 0.1f;
    }
    walls.emplace_back(holder);
}

void LevelTitan::_acid() {
    auto* holder = make_child<Node3D>("acid");
    Props p(Props::Options{.single = true});
    // The slab's top lies on the holder's origin.
    p.cyl({0.0f, -ACID_H, 0.0f}, ACID_R, ACID_R, ACID_H, C_ACID, FLOOR_SIDES);
    if (MeshInstance* m = p.commit(*holder, true)) {
        Material& own = m->own_material();
        own.albedo.a = ACID_ALPHA;
        own.transparent = true;
        own.casts_shadow = false;
    }
    acid = NodeRef<Node3D>(holder);
}

void LevelTitan::_spawns() {
    for (int i = 0; i < 8; ++i) {
        // The offset of 0.4 is about half the spacing of the eight points, so each one falls
        // between the bearings of the mounds and about 2.7 m from the nearest mound's axis.
        const float b = TAU * static_cast<float>(i) / 8.0f + 0.4f;
        spawn_points.push_back({std::sin(b) * SPAWN_R, SPAWN_Y, std::cos(b) * SPAWN_R});
    }
    // By convention an arena holds one checkpoint; nothing reads it.
    cp(0.0f, {0.0f, 3.0f, 0.0f});
}

// The sine starts at its lowest point, so each wave crests half a WAVE in and adds nothing in its
// first and last quarter. Cubing sharpens the crest: w = 0.5 adds only 0.125 * 0.95 = 0.12. Past
// ROUND_TIME the base stays at 1.15 but the waves go on.
float LevelTitan::acid_at(double t) {
    const double k = std::clamp(t / ROUND_TIME, 0.0, 1.0);
    const double base = ArenaParts::lerp(ACID_FROM, ACID_TO, k);
    const double w = std::sin(2.0 * PI * t / WAVE - PI / 2.0);
    const double surge = std::pow(std::max(0.0, w), 3.0);
    return static_cast<float>(base + SURGE * surge);
}

// Highest acid from now to `ahead` seconds on, sampled every quarter second: 3.0 gives the present
// and twelve more samples. The 1e-9 keeps the last sample when rounding leaves `ahead` a hair
// short.
float LevelTitan::_peak(double ahead) const {
    float top = acid_at(_t);
    for (int i = 1; PEAK_STEP * i <= ahead + 1e-9; ++i) top = std::max(top, acid_at(_t + PEAK_STEP * i));
    return top;
}

// Moves the acid's logical height, the fall line and the slab together, so set the height through
// here and not through acid_y alone.
void LevelTitan::set_acid(float y) {
    acid_y = y;
    kill_y = y - KILL_BELOW;
    if (Node3D* a = acid.get()) {
        const glm::vec3 p = a->position();
        a->set_position({p.x, y, p.z});
    }
}

void LevelTitan::physics_process(double delta) {
    if (ArenaParts::run_clock(*this, _t, delta)) _beat(delta);
    // Runs whether or not the clock moved, and after it, so the fall line matches the current _t.
    set_acid(acid_at(_t));
}

// The gap to the next beat goes from 1.9 s towards 1.1 s as the ramp k grows. Clients get the
// event for the pulse and the sound only; the push itself is made here.
void LevelTitan::_beat(double delta) {
    if (!ArenaParts::due(_beat_t, delta)) return;
    const double k = ArenaParts::ramp(_t, ROUND_TIME);
    _beat_t = ArenaParts::lerp(BEAT_FROM, BEAT_TO, k);
    _pulse = 1.0f;
    _play_beat();
    net_emit({Value("beat")});
    _push(k);
}

void LevelTitan::_push(double k) {
    Random* rng = context().rng;
    // Without a generator the draw gives the middle of the range, so the sideways jitter becomes
    // 0.
    auto draw = [rng](double a, double b) { return rng ? rng->randf_range(a, b) : (a + b) * 0.5; };
    const auto grow = static_cast<float>(ArenaParts::lerp(1.0, 1.8, k));
    for (Racer* r : ArenaParts::still_in(*main())) {
        if (!r->is_on_floor()) continue;
        const glm::vec3 at = r->global_position();
        const glm::vec3 p(at.x, 0.0f, at.z);
        glm::vec3 out;
        // Near the middle there is no usable outward direction, and normalising a zero vector
        // would give NaN, so a random bearing is used.
        if (glm::length(p) > PUSH_MIDDLE) {
            out = glm::normalize(p);
        } else {
            const auto b = static_cast<float>(draw(0.0, 2.0 * PI));
            out = {std::sin(b), 0.0f, std::cos(b)};
        }
        // Set, not added, so every push lifts equally whatever the racer's vertical speed was. The
        // growth below affects only the sideways part: outwards 1.6 at first and 1.6 * 1.8 = 2.88
        // at k = 1.
        r->velocity.y = PUSH_UP;
        const auto jx = static_cast<float>(draw(-1.0, 1.0));
        const auto jz = static_cast<float>(draw(-1.0, 1.0));
        // No knock: nobody is stunned, and protection does not hold it off.
        r->velocity += (out * PUSH_OUT + glm::vec3(jx, 0.0f, jz)) * grow;
        r->pose.scale = SQUASH;
    }
}

void LevelTitan::_play_beat() const {
    if (const Main* m = main(); m && m->services().sound) m->services().sound->play("bonk", -8.0f, 0.45f);
}

void LevelTitan::process(double delta) {
    // A negative or non-finite frame time counts as 0, so it cannot spoil the clock, the pulse or
    // the bob.
    const double dt = std::isfinite(delta) && delta > 0.0 ? delta : 0.0;
    const Main* m = main();
    if (m && m->net_client()) {
        // Between snapshots a client runs its own clock, so the acid and the fall line move smoothly.
        if (m->running()) _t = std::min(_t + dt, NET_T_MAX);
        set_acid(acid_at(_t));
    }
    // A full pulse fades in a third of a second.
    _pulse = std::max(0.0f, _pulse - PULSE_FADE * static_cast<float>(dt));
    for (const auto& ref : walls) {
        // The holder scales about its own origin, not about each sphere, so a full pulse swells
        // the ring and also moves it outwards, 15 m becoming 16.2.
        if (Node3D* w = ref.get()) w->set_scale(glm::vec3(1.0f + PULSE_GROW * _pulse));
    }
    if (Node3D* a = acid.get()) {
        // The frame clock: the acid bobs in the countdown too, and on every peer its own way.
        _bob_t = std::fmod(_bob_t + dt, 3600.0);
        // 1000 * 0.003 makes 3 radians a second. The 4 cm bob goes only into the slab's position;
        // acid_y and the fall line do not bob.
        const float bob = static_cast<float>(std::sin(_bob_t * 1000.0 * 0.003)) * BOB;
        a->set_position({0.0f, acid_y + bob, 0.0f});
    }
}

Value LevelTitan::net_level() const { return Value(Value::Array{Value(_t)}); }

// A value that does not parse as one number within the range leaves the clock as it was. The acid
// is not moved here; it follows at the next process() or physics step.
void LevelTitan::net_level_set(const Value& v) {
    static constexpr EventArg LEVEL[] = {{.min = 0.0, .max = NET_T_MAX}};
    if (const auto n = level_events::numbers(v, LEVEL)) _t = (*n)[0];
}

void LevelTitan::net_event(const Value::Array& args) {
    static const LevelEvents<LevelTitan> EVENTS(ID, {{"beat", {}, &LevelTitan::_on_beat}});
    EVENTS.dispatch(*this, args);
}

// The client's half of a beat: pulse and sound, no change to velocities.
void LevelTitan::_on_beat(const EventValues& /*e*/) {
    _pulse = 1.0f;
    _play_beat();
}

std::string LevelTitan::status_text() const {
    if (_t < 3.0) return tr("Ai grija la valul de acid!");
    const float line = acid_y - KILL_BELOW;
    // Warns while the fall line is still under the floor (height 0) but will rise above it within
    // three seconds. Once it is above, the next message takes over.
    if (_peak(3.0) - KILL_BELOW > 0.0f && line < 0.0f) return tr("Vine valul de acid! Urca pe o movila!");
    if (line > 0.0f) return tr("Acid pe jos! Stai sus!");
    return {};
}

// The mound under or just beside the feet, or null. Feet may be up to 0.3 m below the top, and
// there is no upper limit, so a racer in mid-jump still counts. The mounds do not overlap, so at
// most one matches.
const LevelTitan::Spot* LevelTitan::_here(glm::vec3 p) const {
    const Spot* found = nullptr;
    for (const Spot& s : spots) {
        if (flat_dist(s.pos, p) < s.r && s.pos.y - p.y < ON_MOUND) found = &s;
    }
    return found;
}

// `danger` is the height a mound's top must exceed to stay above the coming fall line. A higher
// skill looks further ahead, from 2 towards 4.5 seconds, and so leaves the floor sooner. The
// choices run in order: no threat, already high enough, nearest mound that is, and a stepping
// stone on the way if needed.
glm::vec3 LevelTitan::bot_target(Racer& r, PerchBrain& brain) {
    Random* rng = context().rng;
    auto draw = [rng](double a, double b) { return static_cast<float>(rng ? rng->randf_range(a, b) : (a + b) * 0.5); };
    const glm::vec3 p = r.global_position();
    const float danger = _peak(ArenaParts::lerp(2.0, 4.5, brain.skill)) - KILL_BELOW + DANGER_MARGIN;
    const Spot* here = _here(p);
    // Below 0 the floor itself stays clear for the whole look-ahead: a bot on a mound shifts about
    // on it, one on the floor wanders 2 to 6 m from the middle.
    if (danger < 0.0f) {
        if (here) {
            const float x = draw(-0.6, 0.6);
            const float z = draw(-0.6, 0.6);
            return here->pos + glm::vec3(x, 0.0f, z);
        }
        const float b = draw(0.0, 2.0 * PI);
        const float d = draw(2.0, 6.0);
        return {std::sin(b) * d, 0.0f, std::cos(b) * d};
    }
    if (here && here->pos.y > danger) {
        const float x = draw(-0.4, 0.4);
        const float z = draw(-0.4, 0.4);
        // The offset scales with the radius, so even at a corner (0.57 r) the target stays on the
        // mound.
        return here->pos + glm::vec3(x, 0.0f, z) * here->r;
    }
    const Spot* best = nullptr;
    for (const Spot& s : spots) {
        if (s.pos.y > danger && (!best || flat_dist(s.pos, p) < flat_dist(best->pos, p))) best = &s;
    }
    // No mound is high enough, so the bot goes for the highest one.
    if (!best) return {0.0f, CENTRE_TOP, 0.0f};
    // The centre is too high to be the first step from the floor, so a bot further out than 3.5 m
    // heads for the nearest inner mound. Once it stands there `here` is set, this branch is
    // skipped and the next target is the centre.
    if (best->pos.y > STEPPING && !here && glm::length(glm::vec2(p.x, p.z)) > STEP_FAR) {
        const Spot* stone = nullptr;
        for (const Spot& s : spots) {
            if (s.pos.y < STEPPING && s.r < STEPPING && (!stone || flat_dist(s.pos, p) < flat_dist(stone->pos, p))) {
                stone = &s;
            }
        }
        if (stone) return stone->pos;
    }
    return best->pos;
}
