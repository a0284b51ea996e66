// One lap of the workshop: the gate on its plates beside a sweeper lane, the lift beside a belt
// ramp, and the drawbridge beside three pillars.
#include <array>
#include <cmath>

#include "hazards/conveyor.h"
#include "hazards/drawbridge.h"
#include "hazards/hazard_env.h"
#include "hazards/lift.h"
#include "hazards/plate.h"
#include "hazards/plate_door.h"
#include "hazards/sweeper.h"
#include "kit/prop_catalogue.h"
#include "levels/courses/team/level_team.h"
#include "round/level/tilted_box.h"

namespace {

constexpr float PLATE_R = 1.1f;
constexpr glm::vec4 SWEEPER_RED{0.95f, 0.3f, 0.35f, 1.0f};
constexpr glm::vec4 CHASM{0.2f, 0.18f, 0.25f, 1.0f};
// The slab overlaps the floors at both ends by this much.
constexpr float SLOPE_EXTRA = 0.3f;
// Measured from the lap's origin, nearest first. The chasm runs from -70 to -80, so with a radius
// of 0.85 the gaps are 1.35 m from the bank, 1.2 m between pillars and 1.15 m to the far side.
constexpr std::array<float, 3> PILLAR_Z = {-72.2f, -75.1f, -78.0f};

}  // namespace

// The caller gives the wanted walking surface; the slab's centre is worked out from it. A rise of
// 5 over 12.5 tilts it by about 21.8 degrees and makes the face about 13.46 m long before the
// overlap.
void LevelTeam::_slope(float x, float z0, float length, float width, float thick, float top, float rise,
                       glm::vec4 c) {
    const float angle = std::atan2(rise, length);
    const float slab_len = std::sqrt(length * length + rise * rise) + SLOPE_EXTRA;
    // Turning by +angle about x lifts the slab's -z end; `up` is its face normal.
    const glm::vec3 up{0.0f, std::cos(angle), std::sin(angle)};
    const glm::vec3 face_mid{x, top + rise * 0.5f, z0 - length * 0.5f};
    // The centre lies half a thickness below the face along the face's normal, not straight down,
    // so the top surface stays on the requested line whatever the thickness.
    tilted_box(*this, face_mid - up * (thick * 0.5f), {width, thick, slab_len}, {angle, 0.0f, 0.0f}, c, "slope");
}

void LevelTeam::_gate(int s, float o, float y0) {
    const LapDraws& d = draws[s];
    const float h = static_cast<float>(s);
    const HazardEnv env = HazardEnv::from(context());
    // The second lap's zone starts 6 m earlier so that it takes in the third plate, at o - 15.
    CoopZone zone{.kind = CoopKind::DOOR, .z0 = o - (s == 0 ? 16.0f : 10.0f), .z1 = o - 40.5f, .y0 = y0};
    std::vector<Plate*> plates;
    const glm::vec3 spots[] = {{-5.6f, y0, o + d.pz}, {5.6f, y0, o + d.pz2}, {-0.5f, y0, o - 15.0f}};
    // The first lap uses the two outer spots, the second adds the middle one.
    for (int i = 0; i < 2 + s; ++i) {
        auto* p = make_child<Plate>(env);
        p->set_position(spots[i]);
        p->setup(PLATE_R);
        plates.push_back(p);
        zone.plates.emplace_back(p);
    }
    // Bots that enter more than 1 m past this z do not offer to help. It follows the first plate
    // alone, though pz2 may differ.
    zone.plate_z = spots[0].z;
    const float gz = o - 32.0f;
    // The two walls leave x from -4.5 to -0.5 open, exactly the door's width of 4. The lintel's
    // underside is at 3.6 - 0.6 = 3 m, the door's height.
    box({-5.75f, gz}, y0 + 3.0f, {2.5f, 3.0f, 0.6f}, colors.gate_wall);
    box({0.5f, gz}, y0 + 3.0f, {2.0f, 3.0f, 0.6f}, colors.gate_wall);
    box({-2.5f, gz}, y0 + 3.6f, {4.4f, 0.6f, 0.7f}, colors.gate_wall);
    auto* door = make_child<PlateDoor>(env);
    door->set_position({-2.5f, y0, gz});
    // The door takes the whole plate list, so it is set up after the loop has filled it.
    door->setup(plates, 4.0f, 3.0f, colors.gate);
    doors.emplace_back(door);
    // The long lane: a wall between it and the gate, a sweeper, then a belt running back.
    box({1.5f, gz}, y0 + 3.0f, {0.5f, 3.0f, 8.0f}, colors.steel);
    auto* sw = make_child<Sweeper>(env);
    sw->set_position({4.25f, y0, o - 29.0f});
    // Hardness scales the sweeper but adds to the belt: in world 0 the second lap has 2.2 * 1.25 =
    // 2.75 and 3.8 + 0.8 = 4.6.
    sw->setup(2.6f, d.sweeper * (1.0f + 0.25f * h), 0.55f, SWEEPER_RED, 0.0f, true);
    sweepers.emplace_back(sw);
    auto* belt = make_child<Conveyor>(env);
    belt->set_position({4.25f, y0, o - 36.5f});
    belt->setup(5.0f, 7.0f, d.gate_belt + 0.8f * h);
    zone.door = door;
    zone.door_z = gz;
    zone.wall_z = gz + 4.0f;
    zone.short_x = -2.5f;
    zone.long_x = 4.3f;
    // The zone is moved away here, so its fields have to be filled before this line.
    coop.push_back(std::move(zone));
    wp(o - 20.0f, 0.5f, 0.0f, y0);
    wp(o - 31.0f, 0.5f, 0.0f, y0);
    wp(o - 41.0f, 3.0f, 0.0f, y0);
    cp(o - 41.0f, {0.0f, y0 + 1.0f, o - 43.0f});
}

void LevelTeam::_lift(int s, float o, float y0, float yt) {
    const LapDraws& d = draws[s];
    const float h = static_cast<float>(s);
    const HazardEnv env = HazardEnv::from(context());
    platform(o - 42.0f, o - 56.0f, WIDTH, y0, colors.floor2);
    // The two cliffs run from o - 56 to o - 70 and from o - 80 to o - 84; the space between them
    // is the chasm that _bridge spans.
    box({0.0f, o - 63.0f}, yt, {14.0f, 6.0f, 14.0f}, colors.cliff);
    box({0.0f, o - 82.0f}, yt, {14.0f, 6.0f, 4.0f}, colors.cliff);
    // The chasm's dark floor is only drawn: a racer who falls goes on to the kill line.
    box({0.0f, o - 75.0f}, y0 - 2.5f, {14.0f, 1.0f, 10.0f}, CHASM, false);
    for (float side : {-1.0f, 1.0f}) box({side * 7.25f, o - 70.0f}, yt + 1.0f, {0.5f, 1.0f, 28.0f}, colors.steel);
    auto* plate = make_child<Plate>(env);
    plate->set_position({-6.1f, y0, o - 45.5f});
    plate->setup(PLATE_R);
    auto* lift = make_child<Lift>(env);
    lift->set_position({-3.4f, y0, o - 53.9f});
    lift->setup(plate, y0 + 0.02f, yt, Lift::SIZE, prop_kit::darkened(YELLOW, 0.1f));
    lifts.emplace_back(lift);
    // The long way: a belt ramp between two rails, filled below.
    const float ramp_z = o - 43.5f;
    // The ramp starts at o - 43.5 and is 12.5 m long, so its top meets the cliff edge at o - 56 at
    // height yt.
    _slope(4.2f, ramp_z, 12.5f, 5.2f, 1.0f, y0, UPPER, colors.floor2);
    for (float x : {1.45f, 6.95f}) _slope(x, ramp_z, 12.5f, 0.4f, 1.0f, y0 + 1.0f, UPPER, colors.steel);
    // The filling stays below the slab. At o - 52, where the second box begins, the ramp's face is
    // 3.4 m up and its underside about 2.3 m, just over the box's 2.2 m.
    box({4.2f, o - 51.0f}, y0 + 1.0f, {5.6f, 1.0f, 4.0f}, colors.cliff);
    box({4.2f, o - 54.0f}, y0 + 2.2f, {5.6f, 2.2f, 4.0f}, colors.cliff);
    auto* belt = make_child<Conveyor>(env);
    // This is the middle of the ramp's face, half its length and half its rise from the foot. The
    // belt's tilt repeats the slope's 5 over 12.5, so a change to the ramp has to be made here
    // too.
    belt->set_position({4.2f, y0 + 2.5f, o - 49.75f});
    belt->set_rotation({std::atan2(UPPER, 12.5f), 0.0f, 0.0f});
    belt->setup(5.0f, 13.3f, d.ramp_belt + 0.6f * h);
    // short_x stays at 0, since the bot steers to the lift's own position instead.
    coop.push_back({.kind = CoopKind::LIFT,
                    .z0 = o - 41.0f,
                    .z1 = o - 56.5f,
                    .y0 = y0,
                    .plate_z = o - 45.5f,
                    .long_x = 4.2f,
                    .plate = plate,
                    .lift = lift,
                    .top_z = o - 60.0f,
                    .ramp_z = ramp_z});
    wp(o - 46.0f, 0.5f, 0.0f, y0);
    wp(o - 55.0f, 0.5f, 0.0f, y0);
    wp(o - 60.0f, 3.0f, 0.0f, yt);
    cp(o - 58.0f, {0.0f, yt + 1.0f, o - 60.0f});
}

void LevelTeam::_bridge(int s, float o, float yt) {
    const LapDraws& d = draws[s];
    const float h = static_cast<float>(s);
    const HazardEnv env = HazardEnv::from(context());
    auto* plate = make_child<Plate>(env);
    plate->set_position({-6.0f, yt, o - 65.5f});
    plate->setup(PLATE_R);
    auto* bridge = make_child<DrawBridge>(env);
    // The bridge is placed at the near cliff's edge; its 10.4 m compare with a chasm 10 m wide.
    bridge->set_position({-3.0f, yt, o - 70.0f});
    bridge->setup(plate, 10.4f, 3.2f, colors.wood, colors.steel);
    bridges.emplace_back(bridge);
    // The second lap's pillars are 0.1 m smaller in radius: 0.75 in world 0, and as little as 0.6
    // elsewhere.
    const float r = d.pillar_r - 0.1f * h;
    std::vector<CoopPillar> pillars;
    for (size_t k = 0; k < PILLAR_Z.size(); ++k) {
        // The bot's record and the solid disc share the same centre and radius, so its hops match
        // what stands there. pillar_dx has three entries, so PILLAR_Z cannot grow without it.
        pillars.push_back({4.3f + d.pillar_dx[k], o + PILLAR_Z[k], r});
        disc({pillars.back().x, pillars.back().z}, yt, r, 8.0f, colors.steel, true, 12);
    }
    // bank_z is 1 m before the real edge at o - 70, which leaves a bot room to wait or line up;
    // far_z is the far cliff's edge itself, where hopping ends.
    coop.push_back({.kind = CoopKind::BRIDGE,
                    .z0 = o - 60.0f,
                    .z1 = o - 80.5f,
                    .y0 = yt,
                    .plate_z = o - 65.5f,
                    .long_x = 4.3f,
                    .short_x = -3.0f,
                    .plate = plate,
                    .bridge = bridge,
                    .bank_z = o - 69.0f,
                    .far_z = o - 80.0f,
                    .pillars = std::move(pillars)});
    wp(o - 66.0f, 0.5f, 0.0f, yt);
    // Over the chasm only the pillars stand in every world: the middle one carries the waypoint.
    wp(o - 75.0f, 0.3f, 4.3f, yt);
    wp(o - 82.0f, 3.0f, 0.0f, yt);
    cp(o - 82.0f, {0.0f, yt + 1.0f, o - 84.0f});
}
