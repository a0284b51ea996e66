/*
 * Lays out a two-lap course running towards negative z, then drops books on it during the round.
 * build places the sections in running order, and _hall records each hall in a list that the
 * scenery pass reads back by index, so the halls must be laid before _story. While Main reports
 * running, physics_process counts _drop_t down and _drop picks a spot, spawns a Bomb through _book
 * and emits the same four numbers. On the receiving side net_event passes them through _on_book
 * into the same _book, which checks the ranges for both routes.
 */
#include "levels/courses/library/level_library.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/render/material.h"
#include "engine/render/mesh_instance.h"
#include "hazards/bomb.h"
#include "hazards/hazard_env.h"
#include "hazards/pickup.h"
#include "hazards/pusher.h"
#include "hazards/sweeper.h"
#include "kit/props.h"
#include "levels/course_bot/bot_brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_events.h"
#include "round/racer/racer.h"

namespace {

constexpr glm::vec4 GROUND{0.16f, 0.1f, 0.07f, 1.0f};
constexpr glm::vec4 RAMP{0.2f, 0.38f, 0.28f, 1.0f};
constexpr glm::vec4 PLATFORM{0.4f, 0.1f, 0.1f, 1.0f};
constexpr float HALL_FLOOR = 1.0f;
constexpr float BRIDGE_W = 7.0f;
// Offsets from the lap origin, not world z. With the second lap's origin at -84 these pushers
// stand at -134, -141 and -148.
constexpr std::array<float, 3> PUSHER_Z = {-50.0f, -57.0f, -64.0f};
constexpr std::array<float, 2> PAGES_Z0 = {-79.0f, -88.0f};
constexpr std::array<float, 3> PAGES_Z1 = {-77.0f, -83.5f, -90.0f};
constexpr float AIM_CHANCE = 0.35f;
constexpr float AIM_AHEAD = 3.0f;
// Bounds the random spot only; an aimed book takes the racer's own x, which may lie further out.
constexpr float DROP_X = 5.5f;
constexpr float DROP_IN = 1.5f;
// Where a book may come down: the reading halls' floors, 14 m wide, and an aimed book's 3 m lead.
constexpr float BOOK_X_MAX = 7.0f;

}  // namespace

std::unique_ptr<LevelBase> make_level_library() { return std::make_unique<LevelLibrary>(); }

LevelLibrary::LevelLibrary() : LevelBase("level_library") {}
LevelLibrary::~LevelLibrary() = default;

std::unique_ptr<Brain> LevelLibrary::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

void LevelLibrary::build() {
    apply_row(ID);
    box({0.0f, -100.0f}, -14.0f, {80.0f, 1.0f, 260.0f}, GROUND, false);
    _start();
    _lap(0.0f, 0);
    // The second lap begins where the first ends: its reading hall starts at -84 - 12 = -96, the
    // far edge of the first open-book hall. Changing a section's length therefore means changing
    // LAP, DROP_Z and the finish positions with it.
    _lap(-LAP, 1);
    _finish();
    _story();
}

// Creates the shared prop batch on first use. _story commits it after the last art method has
// added to it, so props added later would miss that commit.
Props& LevelLibrary::_artp() {
    if (!_art) _art = std::make_unique<Props>(props());
    return *_art;
}

// Needs z0 > z1, since the length is z0 - z1. The shelves stand outside the given width: for a 14
// m hall their inner faces are at x = 7 and their centres at 7.6.
void LevelLibrary::_hall(float z0, float z1, float width) {
    const float zc = (z0 + z1) * 0.5f;
    const float len = z0 - z1;
    box({0.0f, zc}, 0.0f, {width, HALL_FLOOR, len}, C_FLOOR);
    for (float side : SIDES_BOTH) {
        box({side * (width * 0.5f + SHELF_THICK * 0.5f), zc}, SHELF_H, {SHELF_THICK, SHELF_H, len}, C_SHELF);
    }
    halls.push_back({z0, z1, width});
}

void LevelLibrary::_start() {
    _hall(4.0f, -12.0f, 12.0f);
    for (int i = 0; i < 8; ++i) {
        // Two rows of four: i = 5 gives column 1 and row 1, so x = -1.5 and z = -3.5.
        spawn_points.push_back(
            {-4.5f + 3.0f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    cp(999.0f, {0.0f, 1.0f, -4.0f});
    box({0.0f, 4.25f}, 3.0f, {12.5f, 3.0f, 0.5f}, C_SHELF);
    wp(-10.0f, 3.0f);
}

void LevelLibrary::_lap(float o, int h) {
    // The reading hall; in the first lap the start checkpoint serves it.
    _hall(o - 12.0f, o - 44.0f, 14.0f);
    if (h == 1) cp(o - 12.5f, {0.0f, 1.0f, o - 14.0f});
    _pickup({-4.0f, 0.0f, o - 28.0f});
    _pickup({4.0f, 0.0f, o - 28.0f});
    for (float z : {-16.0f, -24.0f, -32.0f, -40.0f}) wp(o + z, 4.0f);
    // The shelf bridge: bare planks over the void.
    platform(o - 44.0f, o - 70.0f, BRIDGE_W, 0.0f, C_SHELF, false);
    cp(o - 45.0f, {0.0f, 1.0f, o - 46.0f});
    _pushers(o, h);
    for (float z : {-48.0f, -60.0f, -69.0f}) wp(o + z, 1.4f);
    // The open-book hall.
    _hall(o - 70.0f, o - 96.0f, 12.0f);
    cp(o - 71.0f, {0.0f, 1.0f, o - 72.0f});
    _pages(o, h);
    for (float z : {-74.0f, -83.0f, -92.0f}) wp(o + z, 4.0f);
}

void LevelLibrary::_pickup(glm::vec3 pos) {
    auto* p = make_child<Pickup>(HazardEnv::from(context()));
    p->set_position(pos);
    p->setup(main());
}

void LevelLibrary::_pushers(float o, int h) {
    const MaterialPtr gold = material_for(C_GOLD);
    for (size_t k = 0; k < PUSHER_Z.size(); ++k) {
        auto* p = make_child<Pusher>(HazardEnv::from(context()));
        p->set_position({0.0f, 0.0f, o + PUSHER_Z[k]});
        // The colour index peaks at 2 + 1 = 3, within the five BOOKS. A fifth entry in PUSHER_Z
        // would reach index 5 on the second lap and overrun the array.
        p->setup(3.6f, 1.6f + 0.5f * static_cast<float>(h), 2.0f * static_cast<float>(k),
                 BOOKS[k + static_cast<size_t>(h)]);
        // The block's white stripe turns gold, like a book's band.
        if (Node3D* block = p->block.get()) {
            for (const auto& child : block->children()) {
                auto* m = dynamic_cast<MeshInstance*>(child.get());
                // The stripe is recognised by an albedo of exactly white, so a stripe of any other
                // shade would keep its own material.
                if (m && m->material() && m->material()->albedo == glm::vec4(1.0f)) m->set_material(gold);
            }
        }
        pendulums.emplace_back(p);
    }
}

// The first lap gets two sweepers and the second three, 25% faster. Neighbours turn opposite ways:
// the second lap's speeds are 1.875, -2.125 and 1.875.
void LevelLibrary::_pages(float o, int h) {
    const std::span<const float> zs = h == 0 ? std::span<const float>(PAGES_Z0) : std::span<const float>(PAGES_Z1);
    const MaterialPtr gold = material_for(C_GOLD);
    for (size_t k = 0; k < zs.size(); ++k) {
        const float speed = (k % 2 == 0 ? 1.5f : -1.7f) * (1.0f + 0.25f * static_cast<float>(h));
        auto* s = make_child<Sweeper>(HazardEnv::from(context()));
        s->set_position({0.0f, 0.0f, o + zs[k]});
        s->setup(5.4f, speed, 0.55f, C_PAPER, 1.2f * static_cast<float>(k), true);
        // The post is the one part standing on the sweeper itself.
        for (const auto& child : s->children()) {
            if (auto* m = dynamic_cast<MeshInstance*>(child.get())) m->set_material(gold);
        }
        sweepers.emplace_back(s);
    }
}

void LevelLibrary::_finish() {
    ramp(-180.0f, 8.0f, 10.0f, 0.0f, 3.0f, RAMP);
    // Starts where the 8 m ramp ends, at -180 - 8 = -188, and at the ramp's top height of 3.
    platform(-188.0f, -214.0f, 12.0f, 3.0f, PLATFORM, true);
    cp(-188.5f, {0.0f, 4.0f, -190.0f});
    box({0.0f, -214.5f}, 6.0f, {12.5f, 3.0f, 1.0f}, C_SHELF);
    finish_arch(FINISH_Z, 12.0f, 3.0f);
    wp(-183.0f, 3.0f, 0.0f, 1.0f);
    wp(-194.0f, 3.0f, 0.0f, 3.0f);
    wp(-211.0f, 3.0f, 0.0f, 3.0f);
}

void LevelLibrary::net_client() {
    LevelBase::net_client();
    _client = true;
}

void LevelLibrary::physics_process(double delta) {
    Main* m = main();
    if (!m || !m->running()) return;
    _drop_t -= static_cast<float>(delta);
    if (_drop_t > 0.0f) return;
    _drop();
}

// Rearms the timer first, then chooses one of the two zones and a random point inside it. An aimed
// book replaces that point only if the chosen racer is in the chosen zone, so fewer than 35% of
// books are really aimed.
void LevelLibrary::_drop() {
    Random& rng = *context().rng;
    _drop_t = static_cast<float>(rng.randf_range(0.25, 0.5));
    const std::array<float, 2>& zone = DROP_Z[rng.below(2)];
    float x = static_cast<float>(rng.randf_range(-DROP_X, DROP_X));
    float z = static_cast<float>(rng.randf_range(zone[1] + DROP_IN, zone[0] - DROP_IN));
    const std::vector<Racer*>& racers = main()->racers();
    // The empty check must come before the pick below, which indexes the list by a number drawn
    // under its size.
    if (rng.randf() < AIM_CHANCE && !racers.empty()) {
        const Racer* r = racers[rng.below(static_cast<uint32_t>(racers.size()))];
        const glm::vec3 at = r ? r->global_position() : glm::vec3(0.0f);
        if (r && at.z < zone[0] && at.z > zone[1]) {
            x = at.x;
            // Leads the racer along the course. From z = -41.5 the book lands at -44.5, past the
            // zone's end at -42 but within the 3 m that _book allows there.
            z = at.z - AIM_AHEAD;
        }
    }
    const int colour = static_cast<int>(rng.below(static_cast<uint32_t>(BOOKS.size())));
    const float delay = static_cast<float>(rng.randf_range(1.1, 1.5));
    _book(x, z, delay, colour);
    net_emit({Value("book"), Value(x), Value(z), Value(delay), Value(colour)});
}

// Rejects non-finite numbers explicitly and checks the colour before it is used as an index, so a
// bad event logs a warning and spawns nothing.
void LevelLibrary::_book(float x, float z, float delay, int colour) {
    const auto in_zone = [z](const std::array<float, 2>& d) { return z <= d[0] && z >= d[1] - AIM_AHEAD; };
    const bool ok = std::isfinite(x) && std::abs(x) <= BOOK_X_MAX && std::isfinite(z) &&
                    std::any_of(DROP_Z.begin(), DROP_Z.end(), in_zone) && std::isfinite(delay) && delay >= 0.0f &&
                    delay <= BOOK_DELAY_MAX && colour >= 0 && static_cast<size_t>(colour) < BOOKS.size();
    if (!ok) {
        zlog::warn("level", "book: values out of range dropped");
        return;
    }
    auto* b = make_child<Bomb>(HazardEnv::from(context()));
    b->set_position({x, 0.0f, z});
    // On a client the book is a picture: only the host flattens.
    b->setup(delay, !_client, false, BOOKS[static_cast<size_t>(colour)]);
}

// The table is built once, on the first call. Its four entries must keep the order of the net_emit
// call in _drop: x, z, delay, colour. The z entry sets no limits because the valid range is two
// separate stretches, which _book tests itself.
void LevelLibrary::net_event(const Value::Array& args) {
    static const LevelEvents<LevelLibrary> EVENTS(
        ID, {{"book",
              {{.min = -BOOK_X_MAX, .max = BOOK_X_MAX},
               {},
               {.min = 0.0, .max = BOOK_DELAY_MAX},
               {.min = 0.0, .max = BOOKS.size() - 1.0, .whole = true}},
              &LevelLibrary::_on_book}});
    EVENTS.dispatch(*this, args);
}

void LevelLibrary::_on_book(const EventValues& e) { _book(e.num(0), e.num(1), e.num(2), e.whole(3)); }
