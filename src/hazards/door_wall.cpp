/*
 * Builds a wall of five doors and settles what happens when racers run into them. `setup` draws
 * which doors are real and then builds the frame and the doors. From then on `physics_process`
 * takes each door in turn: a closed one goes through `_touch`, which opens a real door or bounces
 * racers off a fake one, and an open one just swings. Local touches and `net_set` both open a door
 * through `_open`, so collision, swing and sound start together.
 */
#include "hazards/door_wall.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <span>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/area.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "kit/props.h"
#include "round/brains/brain.h"
#include "round/racer/racer.h"

namespace {

constexpr float POST_DEPTH = 0.8f;
constexpr float LINTEL_H = 1.2f;
// Five doors and six posts: 5 * 2.6 + 6 * 0.5 = 16 m.
constexpr float WALL_W = DoorWall::DOORS * DoorWall::DOOR_W + (DoorWall::DOORS + 1) * DoorWall::POST_W;
constexpr float DOOR_DEPTH = 0.5f;
constexpr glm::vec3 PANEL_SIZE{2.5f, 3.55f, 0.5f};
constexpr float DIAMOND_EDGE = 0.5f;
constexpr float DIAMOND_Y = 2.16f;
// Deeper than the 0.5 m door body, so the sensor reaches 0.3 m past each face and still overlaps a
// racer whom the closed door holds back.
constexpr glm::vec3 SENSOR_SIZE{2.5f, DoorWall::H, 1.1f};
constexpr float QUARTER_TURN = 0.5f * std::numbers::pi_v<float>;
constexpr float OTHERS_DOOR_DB = -10.0f;

// Centre x of door i (posts between and at both ends).
constexpr float door_centre(int i) {
    // With a 16 m wall, door 0 is at -8 + 0.5 + 1.3 = -6.2, and each further door is 3.1 m on,
    // which puts door 2 at 0 and door 4 at 6.2.
    return -0.5f * WALL_W + DoorWall::POST_W + DoorWall::DOOR_W * 0.5f +
           static_cast<float>(i) * (DoorWall::DOOR_W + DoorWall::POST_W);
}

constexpr float post_centre(int i) {
    return -0.5f * WALL_W + DoorWall::POST_W * 0.5f + static_cast<float>(i) * (DoorWall::DOOR_W + DoorWall::POST_W);
}

glm::mat4 at(glm::vec3 p) { return glm::translate(glm::mat4(1.0f), p); }

}  // namespace

Material* DoorWall::Door::mat() const {
    MeshInstance* m = panel.get();
    return m ? &m->own_material() : nullptr;
}

void DoorWall::setup(int num_real) {
    const int n = std::clamp(num_real, 1, DOORS);
    if (n != num_real) zlog::warn("hazard", strf("door wall: %d real doors asked, %d built", num_real, n));
    std::array<int, DOORS> order{0, 1, 2, 3, 4};
    // The first n entries of the shuffled order become the real doors, so no door is picked twice.
    // For example 3, 0, 4, 1, 2 with n = 2 makes doors 3 and 0 real. Without a random source doors
    // 0 to n - 1 are real.
    if (env().rng) env().rng->shuffle(std::span<int>(order));
    for (int i = 0; i < DOORS; ++i) {
        Door& d = doors[static_cast<size_t>(i)];
        // Resets the whole door, so the real flags must be dealt out after this loop.
        d = Door{};
        d.x = door_centre(i);
    }
    for (int k = 0; k < n; ++k) doors[static_cast<size_t>(order[static_cast<size_t>(k)])].real = true;
    _build_frame();
    for (int i = 0; i < DOORS; ++i) _build_door(i);
}

void DoorWall::_build_frame() {
    Props p(Props::Options{.single = true});
    for (int i = 0; i <= DOORS; ++i) p.box({post_centre(i), H * 0.5f, 0.0f}, {POST_W, H, POST_DEPTH}, glm::vec4(1.0f));
    p.box({0.0f, H + LINTEL_H * 0.5f, 0.0f}, {WALL_W, LINTEL_H, POST_DEPTH}, glm::vec4(1.0f));
    frame = hazard_parts::commit_part(p, *this, FRAME_COLOR);
    if (!env().physics) return;
    auto* body = make_child<StaticBody>(*env().physics, "frame_body");
    for (int i = 0; i <= DOORS; ++i) {
        body->add_box(glm::vec3(POST_W, H, POST_DEPTH) * 0.5f, at({post_centre(i), H * 0.5f, 0.0f}));
    }
    body->add_box(glm::vec3(WALL_W, LINTEL_H, POST_DEPTH) * 0.5f, at({0.0f, H + LINTEL_H * 0.5f, 0.0f}));
}

void DoorWall::_build_door(int i) {
    Door& d = doors[static_cast<size_t>(i)];
    // Each door draws its colour by itself, whether real or fake, so the colour gives nothing away
    // and neighbours may match.
    const uint32_t pick = env().rng ? env().rng->next_u32() % DOOR_COLORS.size() : 0u;
    d.color = DOOR_COLORS[pick];
    if (env().physics) {
        auto* body = make_child<StaticBody>(*env().physics, "door_body");
        body->add_box(glm::vec3(DOOR_W, H, DOOR_DEPTH) * 0.5f, at({d.x, H * 0.5f, 0.0f}));
        d.shape = body;
    }
    // The hinge sits at the foot of the far face, so the panel falls away from the racers.
    auto* hinge = make_child<Node3D>("hinge");
    hinge->set_position({d.x, 0.0f, -DOOR_DEPTH * 0.5f});
    d.pivot = hinge;
    Props panel(Props::Options{.single = true});
    panel.box(glm::vec3(0.0f), PANEL_SIZE, glm::vec4(1.0f));
    if (MeshInstance* m = hazard_parts::commit_part(panel, *hinge, d.color)) {
        // Undoes the hinge's offset: the closed panel is centred on the wall's own line, while its
        // rotation still turns about the foot of the far face.
        m->set_position({0.0f, PANEL_SIZE.y * 0.5f, DOOR_DEPTH * 0.5f});
        d.panel = m;
    }
    // The near face of the panel lies DOOR_DEPTH in front of the hinge. Half the diamond's 0.06
    // thickness is added, so its back rests on that face. As a child of the hinge it falls with
    // the panel.
    const float face = DOOR_DEPTH + 0.03f;
    hazard_parts::shared_cube(env(), *hinge, {0.0f, DIAMOND_Y, face}, {DIAMOND_EDGE, DIAMOND_EDGE, 0.06f},
                              glm::vec4(1.0f), {0.0f, 0.0f, 0.25f * std::numbers::pi_v<float>});
    d.area = add_area_box(*this, SENSOR_SIZE * 0.5f, {d.x, H * 0.5f, 0.0f}, "door_area");
    // The counter is an element of the fixed `doors` array, so it keeps its address for as long as
    // the wall lives.
    if (Area* a = d.area.get()) hazard_parts::count_racers(*a, d.racers_in);
}

Material* DoorWall::frame_mat() const {
    MeshInstance* m = frame.get();
    return m ? &m->own_material() : nullptr;
}

int DoorWall::real_count() const {
    return static_cast<int>(std::count_if(doors.begin(), doors.end(), [](const Door& d) { return d.real; }));
}

// The one range check behind the `DoorRow` queries; null here becomes their 0 or false.
const DoorWall::Door* DoorWall::_door(int i) const {
    return i >= 0 && i < DOORS ? &doors[static_cast<size_t>(i)] : nullptr;
}

float DoorWall::door_x(int i) const {
    const Door* d = _door(i);
    return d ? global_position().x + d->x : 0.0f;
}

bool DoorWall::is_open(int i) const {
    const Door* d = _door(i);
    return d && d->open;
}

bool DoorWall::is_real(int i) const {
    const Door* d = _door(i);
    return d && d->real;
}

float DoorWall::net_get() const {
    unsigned bits = 0;
    // Doors 0 and 3 open give 1 + 8 = 9. Five bits reach at most 31, which a float holds exactly.
    for (int i = 0; i < DOORS; ++i) bits |= doors[static_cast<size_t>(i)].open ? (1u << i) : 0u;
    return static_cast<float>(bits);
}

void DoorWall::net_set(float v) {
    const auto bits = hazard_parts::net_int(v, 0, (1 << DOORS) - 1);
    if (!bits) return;
    for (int i = 0; i < DOORS; ++i) {
        Door& d = doors[static_cast<size_t>(i)];
        // Doors already open are skipped, so a repeated snapshot neither restarts the swing nor
        // replays the sound. The bits don't say who opened the door, hence the quieter volume.
        if ((*bits & (1 << i)) && !d.open) _open(d, OTHERS_DOOR_DB);
    }
}

void DoorWall::_open(Door& d, float volume_db) {
    // `open` ends the touch tests for this door at once, while the panel takes OPEN_TIME to fall
    // and the collision change is deferred out of the current step.
    d.open = true;
    d.t = 0.0f;
    if (StaticBody* b = d.shape.get()) b->set_collision_enabled_deferred(false);
    play("door", volume_db, 1.0f);
}

void DoorWall::_swing(Door& d, float delta) {
    // Once the fall is complete the hinge is left alone. Half way, at t = 0.175 s, the angle is
    // -45 degrees; the min keeps the last, overshooting step at a quarter turn.
    if (d.t >= OPEN_TIME) return;
    d.t += delta;
    if (Node3D* hinge = d.pivot.get())
        hinge->set_rotation({-std::min(1.0f, d.t / OPEN_TIME) * QUARTER_TURN, 0.0f, 0.0f});
}

void DoorWall::physics_process(double delta) {
    const float dt = static_cast<float>(delta);
    for (int i = 0; i < DOORS; ++i) {
        Door& d = doors[static_cast<size_t>(i)];
        if (d.open) {
            _swing(d, dt);
            continue;
        }
        // Runs before the touch test, so a new bounce in the same step can turn the panel red
        // again. The colour put back is `d.color`, not whatever the material held before the
        // flash.
        if (d.flash > 0.0f) {
            d.flash -= dt;
            if (d.flash <= 0.0f) {
                if (Material* m = d.mat()) m->albedo = d.color;
            }
        }
        _touch(i);
    }
}

void DoorWall::_touch(int i) {
    Door& d = doors[static_cast<size_t>(i)];
    // The running count spares the overlap query for doors nobody is near.
    if (d.racers_in == 0) return;
    Area* a = d.area.get();
    if (!a) return;
    for (Node* body : a->overlapping_bodies()) {
        Racer* r = racer_of(body);
        if (!r) continue;
        // The first racer found opens a real door and sets its volume; the rest need no handling.
        // A fake door goes on to test each racer in its sensor.
        if (d.real) {
            _open(d, r->is_player ? 0.0f : OTHERS_DOOR_DB);
            return;
        }
        // A racer still stunned is passed over, otherwise it could be thrown again on each step it
        // spends in the sensor.
        if (r->stun <= 0.0f) _bounce(i, *r);
    }
}

void DoorWall::_bounce(int i, Racer& r) {
    Door& d = doors[static_cast<size_t>(i)];
    r.knock(BOUNCE);
    d.flash = FLASH_TIME;
    if (Material* m = d.mat()) m->albedo = FLASH_COLOR;
    if (r.is_player) play("bonk", 0.0f, 1.0f);
    // Racers without a brain, or whose brain takes no interest in doors, are just bounced. Only
    // the brain of the racer that hit is told, with the row and door index.
    if (!r.brain) return;
    if (DoorAware* aware = r.brain->door_aware()) aware->on_fake_door(*this, i);
}
