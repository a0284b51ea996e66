/*
 * Builds the two-lap workshop course along negative z and keeps the record of which bot holds
 * which plate. build settles the world, its draws and its colours first, because the start, laps
 * and finish laid after it read them. Each lap appends its zones to coop; the bots made here steer
 * by those zones, and status_text looks up the player's zone to choose a hint. Claims hold bare
 * addresses and own nothing, so a brain has to release its plate before it goes.
 */
#include "levels/courses/team/level_team.h"

#include "engine/core/log.h"
#include "hazards/drawbridge.h"
#include "hazards/lift.h"
#include "hazards/plate_door.h"
#include "kit/prop_catalogue.h"
#include "kit/themes.h"
#include "levels/courses/team/coop_brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_world.h"
#include "round/racer/racer.h"

namespace {

constexpr uint64_t SEED_BASE = 7723;
constexpr uint64_t SEED_STEP = 7919;
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};

glm::vec4 blend(glm::vec4 a, glm::vec4 b, float t) { return glm::vec4(glm::vec3(a) + (glm::vec3(b) - glm::vec3(a)) * t, 1.0f); }

}  // namespace

std::unique_ptr<LevelBase> make_level_team() { return std::make_unique<LevelTeam>(); }

std::unique_ptr<Brain> LevelTeam::make_brain(Main& main, double skill) {
    return std::make_unique<CoopBrain>(main, *this, skill);
}

LevelTeam::Colors LevelTeam::colors_of(int w) {
    // World 0 has a fixed palette of its own. A field added to Colors needs a value in both
    // branches, or it stays white in one of them.
    if (Themes::world(w) == 0) {
        return {.floor = {0.55f, 0.62f, 0.78f, 1.0f},
                .floor2 = {0.5f, 0.57f, 0.72f, 1.0f},
                .gate_wall = {0.95f, 0.62f, 0.25f, 1.0f},
                .gate = {0.85f, 0.25f, 0.3f, 1.0f},
                .cliff = {0.45f, 0.5f, 0.66f, 1.0f},
                .wood = {0.7f, 0.5f, 0.3f, 1.0f},
                .steel = STEEL};
    }
    const ThemeColors& t = Themes::pick(w);
    return {.floor = t.floor,
            .floor2 = t.floor2,
            .gate_wall = prop_kit::lightened(t.wall, 0.15f),
            .gate = t.accent,
            .cliff = prop_kit::darkened(t.wall, 0.15f),
            .wood = t.wood,
            .steel = blend(STEEL, t.wall, 0.3f)};
}

// The steps sit at the lift cliffs, 56 m into each lap: -56 and -84 - 56 = -140. They are plain
// numbers, so they must follow any change to LAP or to the cliff in _lift.
float LevelTeam::_floor_y(float z) {
    if (z > -56.0f) return 0.0f;
    if (z > -140.0f) return UPPER;
    return 2.0f * UPPER;
}

const Brain* LevelTeam::claimer(const Plate& p) const {
    const auto it = claims.find(&p);
    return it == claims.end() ? nullptr : it->second;
}

void LevelTeam::claim(const Plate& p, const Brain& b) { claims[&p] = &b; }

void LevelTeam::release(const Plate& p, const Brain& b) {
    // A holder that claim has replaced may still release later; the comparison then leaves the new
    // holder's entry alone.
    const auto it = claims.find(&p);
    if (it != claims.end() && it->second == &b) claims.erase(it);
}

// Zones leave gaps: z = -58 lies between the first lift zone, ending at -56.5, and the bridge
// zone, starting at -60, and gives null. The pointer leads into coop and is good only until that
// vector grows.
const CoopZone* LevelTeam::zone_at(float z) const {
    for (const CoopZone& zone : coop) {
        if (zone.holds(z)) return &zone;
    }
    return nullptr;
}

std::string LevelTeam::status_text() const {
    const Main* m = main();
    const Racer* p = m ? m->player() : nullptr;
    if (!p || !p->is_player) return {};
    const glm::vec3 pos = p->global_position();
    const CoopZone* zone = zone_at(pos.z);
    if (!zone) return {};
    switch (zone->kind) {
        case CoopKind::DOOR: {
            const PlateDoor* door = zone->door.get();
            if (!door || door->is_open()) return {};
            // The number shown is this gate's plate count: two in the first lap, three in the
            // second.
            return strf(tr("Poarta: e nevoie de %d pe placi deodata!").c_str(), static_cast<int>(zone->plates.size()));
        }
        case CoopKind::LIFT: {
            const Lift* lift = zone->lift.get();
            // Height ends the hint on the ramp as well as on the lift: in the second lap y0 is 5,
            // so it stops at y = 6.
            if (!lift || lift->at_top() || pos.y >= zone->y0 + 1.0f) return {};
            return tr("Liftul urca cat sta cineva pe buton");
        }
        case CoopKind::BRIDGE: {
            const DrawBridge* bridge = zone->bridge.get();
            if (!bridge || bridge->is_down()) return {};
            return tr("Podul coboara cat sta cineva pe placa");
        }
    }
    return {};
}

void LevelTeam::build() {
    _world();
    _start();
    _lap(0);
    _lap(1);
    _finish();
    _story();
}

void LevelTeam::_world() {
    v = LevelWorld::choose(context());
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    colors = colors_of(v);
    LevelWorld::apply(*this, ID, v);
    wall_color = colors.steel;
    // The level's own draws, in lap order: gate plates, belts and sweeper, pillars.
    for (int s = 0; s < 2; ++s) {
        LapDraws& d = draws[s];
        if (Themes::world(v) == 0) {
            // World 0 uses no random draws here, and its pillar_dx stays at zero.
            d = {.pz = -23.0f, .pz2 = -23.0f, .sweeper = 2.2f, .gate_belt = 3.8f, .ramp_belt = 3.4f, .pillar_r = 0.85f};
            continue;
        }
        // Each lap takes nine draws in this order; adding or moving one changes the values after
        // it, the second lap's included.
        d.pz = static_cast<float>(rng.randf_range(-25.0, -21.0));
        d.pz2 = static_cast<float>(rng.randf_range(-25.0, -21.0));
        d.sweeper = static_cast<float>(rng.randf_range(1.6, 2.8));
        d.gate_belt = static_cast<float>(rng.randf_range(3.0, 4.5));
        d.ramp_belt = static_cast<float>(rng.randf_range(2.8, 4.2));
        d.pillar_r = static_cast<float>(rng.randf_range(0.7, 1.0));
        for (float& dx : d.pillar_dx) dx = static_cast<float>(rng.randf_range(-0.3, 0.3));
    }
}

void LevelTeam::_start() {
    // Reaching to -42, this is also the first lap's gate floor, which is why _lap lays one only
    // for the second.
    platform(6.0f, -42.0f, WIDTH, 0.0f, colors.floor);
    box({0.0f, 6.25f}, 2.0f, {14.5f, 2.0f, 0.5f}, colors.steel);
    cp(999.0f, {0.0f, 1.0f, -3.0f});
    for (int i = 0; i < 8; ++i) {
        // Two rows of four: i = 5 gives x = -1.5 and z = -3.5, still behind the line at -5.
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    box({0.0f, -5.0f}, 0.02f, {14.0f, 0.04f, 0.6f}, WHITE, false);
    wp(-10.0f, 4.0f);
}

void LevelTeam::_lap(int s) {
    const float o = -LAP * static_cast<float>(s);
    const float y0 = UPPER * static_cast<float>(s);
    const float yt = y0 + UPPER;
    if (s == 1) {
        platform(o, o - 42.0f, WIDTH, y0, colors.floor);
        cp(o - 1.0f, {0.0f, y0 + 1.0f, o - 3.0f});
    }
    // Zones, waypoints and checkpoints are appended as they are built, so these calls must stay in
    // course order.
    _gate(s, o, y0);
    _lift(s, o, y0, yt);
    _bridge(s, o, yt);
}

void LevelTeam::_finish() {
    platform(-168.0f, -192.0f, WIDTH, FINISH_TOP, colors.floor);
    // The last waypoint, at -186, lies past FINISH_Z at -184, so it leads a bot over the line.
    for (float z : {-172.0f, -180.0f, -186.0f}) wp(z, 4.0f, 0.0f, FINISH_TOP);
    finish_arch(FINISH_Z, WIDTH, FINISH_TOP);
    box({0.0f, -192.25f}, FINISH_TOP + 2.0f, {14.5f, 2.0f, 0.5f}, colors.steel);
}
