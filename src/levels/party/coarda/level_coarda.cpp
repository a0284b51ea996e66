/*
 * Runs a skipping-rope round: a rope, later two, turns about an axle along x above a narrow strip,
 * and racers it touches are knocked off their feet. The rope's angle is a pure function of race
 * time, so drawing, sound, bot jumps and hits all read angle_at and stay in step without sharing a
 * running total. physics_process handles the sound, the bots and the hits in that order, while
 * process only poses the ropes. build starts with _world, because the later steps use the variant
 * and colours it chooses.
 */
#include "levels/party/coarda/level_coarda.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <vector>

#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "levels/party/arena_bot/perch_brain.h"
#include "levels/party/arena_shared/arena_parts.h"
#include "round/controller/round_controller.h"
#include "round/level/level_world.h"
#include "round/racer/racer.h"
#include "round/services/sound_sink.h"

namespace {

constexpr double PI = std::numbers::pi;
constexpr std::array<glm::vec4, 4> ROPES = {{
    {1.0f, 0.35f, 0.45f, 1.0f},
    {0.3f, 0.6f, 1.0f, 1.0f},
    {1.0f, 0.8f, 0.2f, 1.0f},
    {0.5f, 0.95f, 0.4f, 1.0f},
}};

constexpr double WORLD0_DOUBLE = 45.0;
constexpr double DOUBLE_MIN = 35.0;
constexpr double DOUBLE_MAX = 55.0;
constexpr double WARN_BEFORE = 5.0;
constexpr double DOUBLE_SHOWN = 1.5;
constexpr float STRIP_H = 1.6f;
constexpr float KERB_Z = 1.65f;
constexpr float KERB_TOP = 0.35f;
constexpr float KERB_DARK = 0.25f;
constexpr float STAND = 1.25f;
constexpr float CROUCHED = 0.8f;
// Reaches 0.6 past the ends of the strip, so a racer on the very edge can still be caught.
constexpr float HIT_REACH = LevelCoarda::HALF_X + 0.6f;
constexpr float KNOCK = 8.5f;
constexpr float ROPE_R = 0.035f;
constexpr float BEND_X = 9.65f;
constexpr float BEND_R = 0.3f;
constexpr float SLOT0 = -7.0f;
constexpr float SLOT_STEP = 1.75f;
constexpr int SLOTS = 9;
constexpr float MARK_STEP = 2.0f;
constexpr float SPAWN_Y = 0.5f;
constexpr float NOBODY = 99.0f;
constexpr float TARGET_Z = 0.3f;
// A bot takes off when the rope is between 0.08 and 0.3 s away from it.
constexpr double JUMP_FROM = 0.08;
constexpr double JUMP_TO = 0.3;
constexpr int GROUND_X = 5;
constexpr int GROUND_Z = 3;
constexpr float GROUND_TILE = 12.0f;

}  // namespace

std::unique_ptr<LevelBase> make_level_coarda() { return std::make_unique<LevelCoarda>(); }

std::unique_ptr<Brain> LevelCoarda::make_brain(Main& main, double skill) {
    return std::make_unique<PerchBrain>(main, *this, skill);
}

void LevelCoarda::build() {
    _world();
    _strip();
    _spawns();
    _ropes();
    _scenery();
}

void LevelCoarda::_world() {
    v = LevelWorld::choose(context());
    // Seeding has to precede the draw of double_at below, so that the moment of the second rope
    // follows from the variant. World 0 takes the fixed 45 s and draws nothing.
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    const ThemeColors& t = Themes::pick(v);
    C_FLOOR = t.floor;
    C_ROPE = ROPES[static_cast<size_t>(Themes::world(v) % 4)];
    double_at = Themes::world(v) == 0 ? WORLD0_DOUBLE : rng.randf_range(DOUBLE_MIN, DOUBLE_MAX);
    LevelWorld::apply(*this, ID, v);
}

void LevelCoarda::_strip() {
    // The ground far below is only seen: whoever drops off the strip is under the fall line first.
    const glm::vec4 dark = Themes::pick(v).floor2;
    std::vector<MergedBox> ground;
    for (int i = 0; i < GROUND_X; ++i) {
        for (int j = 0; j < GROUND_Z; ++j) {
            // The 2 here and the 1 for z are the middle indices of 5 and 3 tiles and centre the
            // ground on the origin; they must follow any change of GROUND_X or GROUND_Z.
            const float x = GROUND_TILE * (static_cast<float>(i) - 2.0f);
            const float z = GROUND_TILE * (static_cast<float>(j) - 1.0f);
            const float k = (i + j) % 2 == 0 ? 0.2f : 0.32f;
            ground.push_back({{x, -GROUND_BELOW - 0.5f, z}, {GROUND_TILE, 1.0f, GROUND_TILE}, prop_kit::darkened(dark, k)});
        }
    }
    merged_boxes(ground);
    box({0.0f, 0.0f}, 0.0f, {2.0f * HALF_X, STRIP_H, 2.0f * HALF_Z}, C_FLOOR);
    const glm::vec4 kerb = prop_kit::darkened(C_FLOOR, KERB_DARK);
    for (const float side : {-1.0f, 1.0f}) box({0.0f, side * KERB_Z}, KERB_TOP, {2.0f * HALF_X, 0.35f, 0.3f}, kerb);
}

void LevelCoarda::_spawns() {
    // Eight places, 2 m apart, from x -7 to 7. bot_target sends bots to the same x positions.
    for (int i = 0; i < 8; ++i) spawn_points.push_back({SLOT0 + MARK_STEP * static_cast<float>(i), SPAWN_Y, 0.0f});
    // By convention an arena holds one checkpoint; nothing reads it.
    cp(0.0f, {0.0f, 1.0f, 0.0f});
}

Node3D* LevelCoarda::_rope(std::string_view name) {
    auto* holder = make_child<Node3D>(std::string(name));
    holder->set_position({0.0f, HUB_Y, 0.0f});
    // Drawn at the bottom of its circle; the holder turns it about the axle.
    Props p(Props::Options{.single = true});
    p.segment({-ROPE_X, -RR, 0.0f}, {ROPE_X, -RR, 0.0f}, ROPE_R, C_ROPE);
    for (const float s : {-1.0f, 1.0f}) {
        p.segment({s * ROPE_X, -RR, 0.0f}, {s * BEND_X, -BEND_R, 0.0f}, ROPE_R, C_ROPE);
        p.segment({s * BEND_X, -BEND_R, 0.0f}, {s * HAND_X, 0.0f, 0.0f}, ROPE_R, C_ROPE);
    }
    p.commit(*holder);
    return holder;
}

void LevelCoarda::_ropes() {
    rope_a = _rope("rope_a");
    Node3D* b = _rope("rope_b");
    b->hide();
    rope_b = b;
    // Poses both ropes at once from the race clock, so they are not left at the bottom position
    // they were drawn in.
    process(0.0);
}

// Integral of speed_at, starting from PI, where the rope is at the top. The speed climbs evenly
// from W0 to W1 over RAMP and then holds; both formulas give PI + 0.5 * (W0 + W1) * RAMP at the
// join, so the rope does not jump. A negative or non-finite time counts as 0. Any change to
// speed_at has to be made here too.
double LevelCoarda::angle_at(double t) {
    const double s = std::isfinite(t) ? std::max(0.0, t) : 0.0;
    if (s < RAMP) return PI + W0 * s + 0.5 * (W1 - W0) / RAMP * s * s;
    return PI + 0.5 * (W0 + W1) * RAMP + W1 * (s - RAMP);
}

double LevelCoarda::speed_at(double t) { return W0 + (W1 - W0) * std::clamp(t / RAMP, 0.0, 1.0); }

// Returns the height in x and the z position in y. Angle 0 is the lowest point, HUB_Y - RR, and a
// quarter turn later the rope is at hub height and z = RR.
glm::vec2 LevelCoarda::span_at(double a) {
    return {HUB_Y - RR * static_cast<float>(std::cos(a)), RR * static_cast<float>(std::sin(a))};
}

bool LevelCoarda::hits(glm::vec3 feet, bool crouching, double a) {
    const glm::vec2 rope = span_at(a);
    const float top = feet.y + (crouching ? CROUCHED : STAND);
    // Distance from the rope to the nearest height of the body, zero when the rope is level with
    // it. With feet at 0.5 and a rope at 0.1 it is 0.4; crouching lowers the top from 1.75 to 1.3
    // and lets a high rope pass. The x position is left to the caller.
    const float dy = rope.x - std::clamp(rope.x, feet.y, top);
    const float dz = feet.z - rope.y;
    return dz * dz + dy * dy < HIT_R * HIT_R;
}

double LevelCoarda::_race_time() const {
    const Main* m = main();
    return m ? m->race_time() : 0.0;
}

void LevelCoarda::_play(std::string_view name, float db, float pitch) const {
    if (const Main* m = main(); m && m->services().sound) m->services().sound->play(name, db, pitch);
}

void LevelCoarda::physics_process(double /*delta*/) {
    if (!ArenaParts::running(*this)) return;
    const double t = _race_time();
    const double a = angle_at(t);
    _tock(a);
    _bot_jumps(t, a);
    _hit_racers(t, a);
}

void LevelCoarda::_tock(double a) {
    // Counts half turns, so the number changes each time the rope passes the top or the bottom.
    // The second rope is half a turn away and crosses at the same moments.
    const auto cross = static_cast<long>(std::floor(a / PI));
    if (cross == _last_cross) return;
    _last_cross = cross;
    // Higher as the rope passes the top, lower as it sweeps the ground.
    _play("tock", -10.0f, 1.0f + 0.1f * static_cast<float>(cross % 2));
}

void LevelCoarda::_bot_jumps(double t, double a) {
    const double w = speed_at(t);
    const bool two = two_ropes(t);
    // Angle between two passes at the same spot: a full turn with one rope, half a turn with two.
    const double step = two ? PI : 2.0 * PI;
    const double hard = (w - W0) / (W1 - W0);
    Random* shared = context().rng;
    for (Racer* r : main()->racers()) {
        if (r->out || r->is_player || !r->is_on_floor()) continue;
        const PerchBrain* brain = PerchBrain::of(*r);
        if (!brain) continue;
        // The angle in the lower half of the circle at which the rope reaches the racer's z, the
        // inverse of z = RR sin a. The clamp keeps a racer standing beyond RR inside the domain of
        // asin.
        const double az = std::asin(std::clamp(r->global_position().z / RR, -1.0f, 1.0f));
        double ahead = std::fmod(az - a, step);
        // fmod keeps the sign of its first argument, so a negative rest is moved up by one step.
        // With az 0, a 6.1 and one rope, -6.1 becomes 0.183 rad still to go; at 2 rad/s that is
        // 0.09 s, just inside the jump window.
        if (ahead < 0.0) ahead += step;
        const double dt = ahead / w;
        if (dt < JUMP_FROM || dt > JUMP_TO) continue;
        // Stays the same during one approach, so each bot draws once per pass. A draw on every
        // physics step would give it many chances and make misses very rare.
        const auto pass = static_cast<long>(std::floor((a - az) / step));
        auto it = _bot_cross.find(r);
        if (it == _bot_cross.end() || it->second.first != pass) {
            // Chance of jumping in time: 0.93 to 0.995 by skill, less up to 0.07 for speed and
            // 0.04 for the second rope. A bot of skill 1 at full speed with two ropes gets 0.885.
            // Without a shared generator u is 0, so it jumps.
            const double p = std::lerp(0.93, 0.995, brain->skill) - 0.07 * hard - (two ? 0.04 : 0.0);
            const double u = shared ? shared->randf() : 0.0;
            it = _bot_cross.insert_or_assign(r, std::pair<long, bool>{pass, u < p}).first;
        }
        if (it->second.second) r->want_jump = true;
    }
}

void LevelCoarda::_hit_racers(double t, double a) {
    const std::array<double, 2> angles = {a, a + PI};
    const size_t n = two_ropes(t) ? 2 : 1;
    const Racer* player = main()->player();
    for (Racer* r : main()->racers()) {
        if (r->out || r->protect > 0.0f) continue;
        const glm::vec3 p = r->global_position();
        if (std::abs(p.x) > HIT_REACH) continue;
        for (size_t i = 0; i < n; ++i) {
            if (!hits(p, r->crouching, angles[i])) continue;
            // Thrown along the rope's travel at the point where it caught the racer.
            const float s = std::cos(angles[i]) >= 0.0 ? 1.0f : -1.0f;
            r->knock({0.0f, KNOCK, KNOCK * s});
            r->say("hit");
            _play("boing", r == player && r->is_player ? -4.0f : -12.0f, 0.9f);
            // One knock per step is enough, even if both ropes touch the racer.
            break;
        }
    }
}

// The last pass a bot drew for and whether it jumps; empty until its first draw.
std::optional<std::pair<long, bool>> LevelCoarda::bot_decision(const Racer& r) const {
    const auto it = _bot_cross.find(&r);
    if (it == _bot_cross.end()) return std::nullopt;
    return it->second;
}

void LevelCoarda::process(double /*delta*/) {
    const double t = _race_time();
    const double a = angle_at(t);
    // The holder's turn about x by −a puts the span at z = RR sin a.
    if (Node3D* ra = rope_a.get()) ra->set_rotation({static_cast<float>(-a), 0.0f, 0.0f});
    if (Node3D* rb = rope_b.get()) {
        rb->set_rotation({static_cast<float>(-(a + PI)), 0.0f, 0.0f});
        rb->set_visible(two_ropes(t));
    }
}

int LevelCoarda::alive_count() const {
    const Main* m = main();
    return m ? static_cast<int>(ArenaParts::still_in(*m).size()) : 0;
}

// Picks, from nine slots between x -7 and 7, the one whose nearest racer in play is farthest away.
// With a single racer at -7 that is the slot at 7.
std::optional<glm::vec3> LevelCoarda::revive_point(const Racer& /*r*/) {
    const Main* m = main();
    float best_near = -1.0f;
    float best_x = SLOT0;
    for (int k = 0; k < SLOTS; ++k) {
        const float x = SLOT0 + SLOT_STEP * static_cast<float>(k);
        float near = NOBODY;
        if (m) {
            for (const Racer* o : ArenaParts::still_in(*m)) near = std::min(near, std::abs(o->global_position().x - x));
        }
        // The strict comparison lets the lowest x win a tie; with nobody in play all slots score
        // 99 and the first is taken.
        if (near > best_near) {
            best_near = near;
            best_x = x;
        }
    }
    return glm::vec3(best_x, SPAWN_Y, 0.0f);
}

glm::vec3 LevelCoarda::bot_target(Racer& r, PerchBrain& /*brain*/) {
    // A negative roster index counts as 0, which keeps the remainder below from going negative and
    // off the strip.
    const int i = std::max(0, r.roster_idx);
    Random* shared = context().rng;
    const double z = shared ? shared->randf_range(-TARGET_Z, TARGET_Z) : 0.0;
    return {SLOT0 + MARK_STEP * static_cast<float>(i % 8), 0.0f, static_cast<float>(z)};
}

std::string LevelCoarda::status_text() const {
    const double t = _race_time();
    if (t <= 0.0 && !ArenaParts::running(*this)) return tr("Stati pe fasie. Sari cand coarda trece pe jos!");
    // Tested before the warning, since the warning's condition remains true after double_at. In
    // world 0 the warning starts at 40 s.
    if (two_ropes(t)) return tr("DOUA CORZI! Sari de doua ori mai des!");
    if (t >= double_at - WARN_BEFORE) return tr("Atentie: vine a doua coarda!");
    return tr("Sari peste coarda! (tot mai repede)");
}

std::string LevelCoarda::center_text() const {
    const double t = _race_time();
    return t >= double_at && t < double_at + DOUBLE_SHOWN ? tr("DUBLU!") : std::string();
}
