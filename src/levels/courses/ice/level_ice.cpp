/*
 * Lays the course along -z out of boxes and hazards, then runs its icicles. build() places the
 * start, two laps at offsets 0 and -LAP and the finish; _hall() records each hall in `halls` on
 * the way and the scenery reads that list, so _story() has to come last. During play
 * physics_process() counts _ice_t down, and _drop() picks a spot, passes it to _icicle() and emits
 * the same numbers. A received event ends in _icicle() too, so one range check covers both paths.
 * Slipperiness comes from ICE_ZONES, not from the boxes, so the two must agree.
 */
#include "levels/courses/ice/level_ice.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "hazards/bomb.h"
#include "hazards/gum.h"
#include "hazards/hazard_env.h"
#include "hazards/pickup.h"
#include "hazards/sweeper.h"
#include "levels/course_bot/bot_brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_events.h"
#include "round/racer/racer.h"

namespace {

constexpr glm::vec4 GROUND{0.08f, 0.1f, 0.22f, 1.0f};
constexpr float HALL_FLOOR = 1.0f;
constexpr float WALL_THICK = 0.8f;
constexpr float WALL_TOP = 3.0f;
constexpr float WALL_X = 7.4f;
constexpr float PILLAR = 1.3f;
constexpr float BAR_HEIGHT = 0.6f;
// Feet above or below the floors' band stand on no ice.
constexpr float ICE_ABOVE = 1.5f;
constexpr float ICE_BELOW = -1.0f;
// Pillar rows (lap z) and their places across.
constexpr std::array<float, 4> PILLAR_Z = {-20.0f, -28.0f, -36.0f, -44.0f};
constexpr std::array<float, 3> PILLAR_X_FULL = {-5.2f, 0.0f, 5.2f};
constexpr std::array<float, 2> PILLAR_X_SHIFTED = {-2.6f, 2.6f};
// Gum on a 4 x 3 grid where row plus column is even.
constexpr std::array<float, 4> GUM_Z = {-86.0f, -91.0f, -96.0f, -101.0f};
constexpr std::array<float, 3> GUM_X = {-4.6f, 0.0f, 4.6f};
// The long bar's arm is the long one past this lap z.
constexpr float LONG_BAR_PAST = -40.0f;
// Random icicles keep 0.8 m off the walls: 14 * 0.5 - 0.8 = 6.2 to either side.
constexpr float ICICLE_X = LevelIce::WIDTH * 0.5f - 0.8f;
constexpr float ICICLE_IN = 1.0f;
constexpr float AIM_AHEAD = 3.0f;
constexpr float FIRST_ZONE_CHANCE = 0.42f;

}  // namespace

std::unique_ptr<LevelBase> make_level_ice() { return std::make_unique<LevelIce>(); }

LevelIce::LevelIce() : LevelBase("level_ice") {}
LevelIce::~LevelIce() = default;

std::unique_ptr<Brain> LevelIce::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

void LevelIce::build() {
    apply_row(ID);
    // Reaches from z 30 to -280, past both ends of the course.
    box({0.0f, -125.0f}, -14.0f, {100.0f, 1.0f, 310.0f}, GROUND, false);
    _start();
    _lap(0.0f, 0);
    _lap(-LAP, 1);
    _finish();
    _story();
}

float LevelIce::bar_arm(float lap_z) { return lap_z < LONG_BAR_PAST ? LONG_ARM : SHORT_ARM; }

// Height is tested first: at z -30 a racer at y 0.5 gets 0.14, while one at y 2 gets full
// friction.
float LevelIce::friction_at(glm::vec3 pos) const {
    if (pos.y > ICE_ABOVE || pos.y < ICE_BELOW) return 1.0f;
    for (const auto& zone : ICE_ZONES) {
        if (pos.z < zone[0] && pos.z > zone[1]) return ICE;
    }
    return 1.0f;
}

void LevelIce::_hall(float z0, float z1, glm::vec4 colour) {
    const float zc = (z0 + z1) * 0.5f;
    const float len = z0 - z1;
    box({0.0f, zc}, 0.0f, {WIDTH, HALL_FLOOR, len}, colour);
    // The inner faces lie at 7.4 - 0.4 = 7.0, exactly the floor's edge, so WIDTH, WALL_X and
    // WALL_THICK must change together.
    for (float side : SIDES_BOTH) box({side * WALL_X, zc}, WALL_TOP, {WALL_THICK, WALL_TOP, len}, C_STONE2);
    // Iciness is read off the colour, so an icy hall has to be laid with C_ICE itself.
    halls.push_back({z0, z1, colour == C_ICE});
}

void LevelIce::_start() {
    _hall(4.0f, -14.0f, C_STONE);
    box({0.0f, 4.25f}, 3.0f, {14.5f, 3.0f, 0.5f}, C_STONE2);
    // The z of 999 lies far behind the spawn points, unlike the later checkpoints, whose z is just
    // inside their section.
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    for (int i = 0; i < 8; ++i) {
        // Two rows of four: i = 5 gives column 1, row 1, so x -1.5 and z -3.5.
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    box({0.0f, -6.0f}, 0.04f, {14.0f, 0.04f, 0.6f}, glm::vec4(1.0f), false);
    wp(-10.0f, 4.0f);
}

// The four sections are 36, 30, 24 and 22 m long, together LAP, so the second lap starts at -126
// where the first bridge ends. A changed length must also go into LAP, ICE_ZONES and ICICLE_Z.
void LevelIce::_lap(float o, int h) {
    const float hf = static_cast<float>(h);
    // The pillar hall on ice; in the first lap the start checkpoint serves it.
    _hall(o - 14.0f, o - 50.0f, C_ICE);
    if (h == 1) cp(o - 14.5f, {0.0f, 1.0f, o - 16.0f});
    for (size_t row = 0; row < PILLAR_Z.size(); ++row) {
        const bool full = row % 2 == 0;
        // A span lets rows of three and of two pillars share one loop.
        const std::span<const float> xs = full ? std::span<const float>(PILLAR_X_FULL) : std::span<const float>(PILLAR_X_SHIFTED);
        for (float x : xs) box({x, o + PILLAR_Z[row]}, WALL_TOP, {PILLAR, WALL_TOP, PILLAR}, C_PILLAR);
    }
    if (h == 1) _bar(o, -24.0f, -1.5f);
    _bar(o, -47.5f, h == 0 ? 1.45f : 1.9f);
    wp(o - 16.0f, 4.0f);
    // Bots weave through the gaps: x 2.6 is midway between the pillars at 0 and 5.2, and x 0 is
    // midway between those at -2.6 and 2.6.
    wp(o - 20.0f, 1.0f, 2.6f);
    wp(o - 28.0f, 1.0f, 0.0f);
    wp(o - 36.0f, 1.0f, -2.6f);
    wp(o - 44.0f, 1.0f, 0.0f);
    wp(o - 47.5f, 1.0f, 2.6f);
    wp(o - 50.0f, 3.0f);
    // The icicle hall.
    _hall(o - 50.0f, o - 80.0f, C_STONE);
    cp(o - 51.0f, {0.0f, 1.0f, o - 53.0f});
    _pickup({-3.5f, 0.0f, o - 51.5f});
    _pickup({3.5f, 0.0f, o - 51.5f});
    for (float z : {-56.0f, -66.0f, -76.0f}) wp(o + z, 4.0f);
    // The gum hall: a checkerboard that leaves a weaving way through.
    _hall(o - 80.0f, o - 104.0f, C_STONE2);
    cp(o - 81.0f, {0.0f, 1.0f, o - 82.0f});
    // The second lap's 4.2 by 4.8 still fits the grid's spacing of 4.6 by 5, so neighbouring
    // patches don't overlap.
    const glm::vec2 gum_size{3.6f + 0.6f * hf, 4.2f + 0.6f * hf};
    for (size_t row = 0; row < GUM_Z.size(); ++row) {
        for (size_t col = 0; col < GUM_X.size(); ++col) {
            if ((row + col) % 2 != 0) continue;
            auto* g = make_child<Gum>(HazardEnv::from(context()));
            g->set_position({GUM_X[col], 0.0f, o + GUM_Z[row]});
            g->setup(gum_size);
        }
    }
    // Sits over the last gum patch (x 0, z -101), so fetching it means stepping into gum.
    if (h == 0) _pickup({0.0f, 0.0f, o - 101.5f});
    for (float z : {-84.0f, -92.0f, -100.0f}) wp(o + z, 4.0f);
    // The ice bridge, without railings, narrower in the second lap.
    platform(o - 104.0f, o - 126.0f, 5.0f - 0.8f * hf, 0.0f, C_ICE, false);
    cp(o - 105.0f, {0.0f, 1.0f, o - 106.0f});
    const float lane = 1.0f - 0.3f * hf;
    for (float z : {-108.0f, -116.0f, -124.0f}) wp(o + z, lane);
}

void LevelIce::_bar(float o, float z, float speed) {
    auto* s = make_child<Sweeper>(HazardEnv::from(context()));
    s->set_position({0.0f, 0.0f, o + z});
    // The arm is chosen by the z within the lap. With `o` added, the second lap's bar at -24 would
    // count as -136 and get the long arm.
    s->setup(bar_arm(z), speed, BAR_HEIGHT, C_BAR, 0.0f, true);
    sweepers.emplace_back(s);
}

void LevelIce::_pickup(glm::vec3 pos) {
    auto* p = make_child<Pickup>(HazardEnv::from(context()));
    p->set_position(pos);
    p->setup(main());
}

void LevelIce::_finish() {
    ramp(-238.0f, 8.0f, 8.0f, 0.0f, 3.0f, C_STONE);
    platform(-246.0f, -264.0f, 10.0f, 3.0f, C_STONE, true);
    cp(-246.5f, {0.0f, 4.0f, -249.0f});
    box({0.0f, -264.5f}, 6.0f, {10.5f, 3.0f, 1.0f}, C_STONE2);
    // The heights follow the ramp, which climbs from 0 at -238 to 3 at -246.
    wp(-240.0f, 3.0f, 0.0f, 0.5f);
    wp(-245.0f, 3.0f, 0.0f, 2.5f);
    wp(-252.0f, 3.0f, 0.0f, 3.0f);
    // Lies 4 m past FINISH_Z (-258), so bots run through the line instead of stopping at it.
    wp(-262.0f, 3.0f, 0.0f, 3.0f);
}

void LevelIce::net_client() {
    LevelBase::net_client();
    _client = true;
}

void LevelIce::physics_process(double delta) {
    Main* m = main();
    if (!m || !m->running()) return;
    // Counts only while the round runs. _drop() sets a fresh interval without carrying the
    // overshoot over, so a long tick still drops a single icicle.
    _ice_t -= static_cast<float>(delta);
    if (_ice_t > 0.0f) return;
    _drop();
}

void LevelIce::_drop() {
    Random& rng = *context().rng;
    _ice_t = static_cast<float>(rng.randf_range(0.12, 0.25));
    const size_t zi = rng.randf() < FIRST_ZONE_CHANCE ? 0 : 1;
    const std::array<float, 2>& zone = ICICLE_Z[zi];
    const float zf = static_cast<float>(zi);
    float x = static_cast<float>(rng.randf_range(-ICICLE_X, ICICLE_X));
    float z = static_cast<float>(rng.randf_range(zone[1] + ICICLE_IN, zone[0] - ICICLE_IN));
    const std::vector<Racer*>& racers = main()->racers();
    // The aimed share is 30% in the first lap's hall and 40% in the second's. The racer is drawn
    // from the whole field, and one outside the chosen hall leaves the random spot in place.
    if (rng.randf() < 0.3f + 0.1f * zf && !racers.empty()) {
        const Racer* r = racers[rng.below(static_cast<uint32_t>(racers.size()))];
        const glm::vec3 at = r ? r->global_position() : glm::vec3(0.0f);
        if (r && at.z < zone[0] && at.z > zone[1]) {
            x = at.x;
            // Racers run towards -z, so this lands ahead of them. From z -77 it gives -80, past
            // the zone's end at -78, which is why _icicle() allows the same lead.
            z = at.z - AIM_AHEAD;
        }
    }
    // Gives 1.1 to 1.5 s in the first lap and 0.95 to 1.35 s in the second, inside the limits
    // _icicle() checks.
    const float delay = static_cast<float>(rng.randf_range(1.1, 1.5)) - 0.15f * zf;
    _icicle(x, z, delay);
    net_emit({Value("ice"), Value(x), Value(z), Value(delay)});
}

void LevelIce::_icicle(float x, float z, float delay) {
    // What the host can produce: the halls' floors, an aimed icicle's 3 m lead, its delays.
    const auto in_zone = [z](const std::array<float, 2>& d) { return z < d[0] && z > d[1] - AIM_AHEAD; };
    const bool ok = std::isfinite(x) && std::abs(x) <= WIDTH * 0.5f && std::isfinite(z) &&
                    std::any_of(ICICLE_Z.begin(), ICICLE_Z.end(), in_zone) && std::isfinite(delay) &&
                    delay >= ICICLE_DELAY_MIN && delay <= ICICLE_DELAY_MAX;
    if (!ok) {
        zlog::warn("level", "ice: values out of range dropped");
        return;
    }
    auto* b = make_child<Bomb>(HazardEnv::from(context()));
    b->set_position({x, 0.0f, z});
    // On a client the icicle is a picture: the freeze reaches it in the racers' state.
    b->setup(delay, !_client, true);
}

void LevelIce::net_event(const Value::Array& args) {
    // Built once and shared by all instances, so it holds a member pointer and the level is passed
    // to dispatch(). The z has no range here because its valid values form two separate stretches;
    // _icicle() checks them.
    static const LevelEvents<LevelIce> EVENTS(
        ID, {{"ice",
              {{.min = -WIDTH * 0.5, .max = WIDTH * 0.5},
               {},
               {.min = ICICLE_DELAY_MIN, .max = ICICLE_DELAY_MAX}},
              &LevelIce::_on_ice}});
    EVENTS.dispatch(*this, args);
}

void LevelIce::_on_ice(const EventValues& e) { _icicle(e.num(0), e.num(1), e.num(2)); }
