/*
 * Checks the escape level as built for a world, its rules on the host, and what a client makes of
 * the host's messages. Most tests place racers or write the rooms' fields, call step_rules by hand
 * and then read doors, toasts, sounds and sent events. Time and movement come from the test
 * itself, through the race time and the positions it sets. For the network tests a second level in
 * the client role is fed the host's array or events.
 */
#include "levels/courses/escape/level_escape.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_instance.h"
#include "hazards/falling_tile.h"
#include "hazards/plate.h"
#include "levels/courses/level_round.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace {

using world_round::Role;
using R = EscapeRooms;

constexpr double DT = 1.0 / 60.0;

// A round of the escape level whose seed and role can be chosen, so that a host and a client can
// stand side by side in one test.
struct Escape : world_round::LevelRound<LevelEscape> {
    explicit Escape(int w = 0, uint32_t seed = 11, Role role = Role::HOST)
        : LevelRound([] { return make_level_escape(); }, w, seed, role, true) {}
    // Every racer far back in room 0 but racer i at p.
    void place(size_t i, glm::vec3 p) {
        // Each call sends the other racers back, including one placed earlier. Tests that need two
        // racers in position move the second with set_global_position.
        for (size_t k = 0; k < main().racers().size(); ++k) racer(k).set_global_position({0.0f, 0.0f, -2.0f});
        racer(i).set_global_position(p);
    }
    // Looks through the toasts shown so far for one that equals the whole text.
    bool toasted(const std::string& text) const {
        const auto& t = round.texts.toasts;
        return std::find(t.begin(), t.end(), text) != t.end();
    }
};

TEST(LevelEscape, WorldZeroLaysTheCheckpointsSpawnsAndWaypointsOfTheRooms) {
    Escape e;
    const LevelEscape& l = *e.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.record_key, "best_evadare");
    EXPECT_EQ(l.kill_y, -4.0f);
    EXPECT_EQ(l.finish_z(), std::optional<float>(-116.0f));
    // The course runs towards negative z, so 999 lies behind all the spawn points, while the other
    // triggers lie just past the doors.
    const float triggers[] = {999.0f, -20.0f, -40.0f, -60.0f, -81.0f};
    const glm::vec3 spawns[] = {{0, 1, -2}, {0, 1, -21}, {0, 1, -41}, {0, 1, -61}, {0, 1, -81.5f}};
    ASSERT_EQ(l.checkpoints.size(), 5u);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_EQ(l.checkpoints[i].trigger_z, triggers[i]);
        EXPECT_EQ(l.checkpoints[i].spawn, spawns[i]);
    }
    ASSERT_EQ(l.spawn_points.size(), 8u);
    EXPECT_EQ(l.spawn_points[0], glm::vec3(-4.5f, 0.5f, -1.0f));
    EXPECT_EQ(l.spawn_points[7], glm::vec3(4.5f, 0.5f, -3.5f));
    // Stops stand on both sides of a door, such as -16 and -21 for the door at -18. From index 12
    // on they lie on the raised end, at y 2.5.
    const float zs[] = {-6, -16, -21, -36, -41, -56, -61, -66, -78, -82, -102, -105, -112, -120};
    const float ws[] = {2, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 0.6f, 2, 0.6f, 2, 2, 2, 2, 2};
    ASSERT_EQ(l.waypoints.size(), std::size(zs));
    for (size_t i = 0; i < std::size(zs); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.waypoints[i].pos, glm::vec3(0.0f, i >= 12 ? 2.5f : 0.0f, zs[i]));
        EXPECT_EQ(l.waypoints[i].w, ws[i]);
    }
}

TEST(LevelEscape, EachWorldSetsItsFlagsStairsShelfAndCrate) {
    struct Row {
        int w;
        bool simon, switches;
        float side, step3, crate_z, target_z;
    };
    // In these rows odd worlds have the stairs at positive x and even ones at negative x, with the
    // crate on the stairs' side and its mark opposite. From world 5 on the third step is 0.2 m
    // higher, and the crate must also travel 6 m in z, from -66 to -72.
    const Row rows[] = {
        {0, false, false, -1, 3.3f, -69, -69}, {1, true, false, 1, 3.3f, -69, -69},
        {2, false, true, -1, 3.3f, -69, -69},  {4, false, false, -1, 3.3f, -69, -69},
        {5, true, true, 1, 3.5f, -66, -72},    {6, false, false, -1, 3.5f, -66, -72},
        {8, false, true, -1, 3.5f, -66, -72},  {9, true, false, 1, 3.5f, -66, -72},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.w);
        Escape e(r.w);
        const R& rooms = e.level->rooms;
        EXPECT_EQ(rooms.simon, r.simon);
        EXPECT_EQ(rooms.switches, r.switches);
        EXPECT_EQ(rooms.steps[0].pos, glm::vec3(4.0f * r.side, 0.0f, -23.5f));
        EXPECT_EQ(rooms.steps[2].pos, glm::vec3(4.0f * r.side, 0.0f, -29.5f));
        EXPECT_FLOAT_EQ(rooms.steps[2].top, r.step3);
        // The shelf hangs 1.1 m above the third step, at 4.4 or 4.6 m, so it moves with the
        // stairs' height and side.
        EXPECT_EQ(rooms.shelf, glm::vec3(4.0f * r.side, r.step3 + 1.1f, -33.0f));
        EXPECT_EQ(rooms.crate, glm::vec3(3.0f * r.side, 0.0f, r.crate_z));
        EXPECT_EQ(rooms.crate_target, glm::vec3(-3.0f * r.side, 0.0f, r.target_z));
        EXPECT_EQ(rooms.sw_plates.size(), r.switches ? 3u : 0u);
        // Door 1 has either the switches or the key as its puzzle; with switches the key is hidden
        // from the start.
        EXPECT_EQ(rooms.key_shown, !r.switches);
    }
}

TEST(LevelEscape, EveryWorldDrawsTheSamePathPlatesPatternAndCodeOnEveryPeer) {
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        // The seeds differ on purpose: equal layouts then show that the draws depend on the world
        // and not on the round's seed. Clients rely on this, as they build the same puzzles for
        // themselves.
        Escape host(w, 3, Role::HOST), client(w, 4, Role::CLIENT);
        const R& a = host.level->rooms;
        const R& b = client.level->rooms;
        EXPECT_EQ(a.bridge_safe, b.bridge_safe);
        EXPECT_EQ(a.code, b.code);
        EXPECT_EQ(a.sw_target, b.sw_target);
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_EQ(a.plates[i].get()->global_position(), b.plates[i].get()->global_position());
        }
        // Neighbouring colours differ, so the code never asks for the same plate twice running;
        // the first and third may be equal.
        EXPECT_NE(a.code[0], a.code[1]);
        EXPECT_NE(a.code[1], a.code[2]);
        // The path shifts by one column at most, so the next safe tile touches the last one by a
        // side or a corner.
        for (int r = 1; r < R::BR_ROWS; ++r) EXPECT_LE(std::abs(a.bridge_safe[r] - a.bridge_safe[r - 1]), 1);
        EXPECT_GE(a.plates[0].get()->global_position().x, -4.8f);
        EXPECT_LT(a.plates[0].get()->global_position().x, -3.6f);
        EXPECT_GE(a.plates[2].get()->global_position().x, 3.6f);
        EXPECT_LT(a.plates[2].get()->global_position().x, 4.8f);
        EXPECT_EQ(a.plates[1].get()->global_position().z, -11.0f);
        for (int r = 0; r < R::BR_ROWS; ++r) {
            for (int c = 0; c < R::BR_COLS; ++c) {
                // A safe cell has no falling tile and holds null in bridge_tiles, so code that
                // walks the array must check for it.
                EXPECT_EQ(a.bridge_tiles[r][c].get() == nullptr, c == a.bridge_safe[r]);
            }
        }
    }
}

TEST(LevelEscape, ADoorOpensBy35SecondsAfterTheFirstRacerEnteredItsRoomEvenHalfSolved) {
    Escape e;
    e.main().set_race_time(2.0);
    // Two of three colours are in; this progress must not hold the timer back.
    e.level->rooms.code_in = 2;
    e.place(0, {0.0f, 0.0f, -40.0f});
    e.level->step_rules(DT);
    EXPECT_DOUBLE_EQ(e.level->rooms.doors[2].t, 2.0);
    // A door that nobody has reached yet has -1 as its start time, and here room 1 was jumped
    // over.
    EXPECT_DOUBLE_EQ(e.level->rooms.doors[1].t, -1.0);
    e.main().set_race_time(37.0);
    e.level->step_rules(DT);
    // Exactly 35 s after 2.0 the door is still shut; it needs more than 35, as at 37.01.
    EXPECT_FALSE(e.level->rooms.doors[2].open);
    e.main().set_race_time(37.01);
    e.level->step_rules(DT);
    EXPECT_TRUE(e.level->rooms.doors[2].open);
    EXPECT_TRUE(e.toasted("Usa s-a deschis singura"));
    ASSERT_FALSE(e.events.empty());
    EXPECT_EQ(e.events.back(), (Value::Array{Value("open"), Value(2)}));
    // Door 0, entered at the same time, opened with it.
    EXPECT_EQ(e.round.sounds.count("door"), 2);
    // The door sinks 3.2 m at 4 m/s.
    for (int i = 0; i < 47; ++i) e.level->animate_doors(DT);
    // 47 steps sink it 47 * 4 / 60 = 3.13 m; the 48th reaches the full 3.2.
    EXPECT_LT(e.level->rooms.doors[2].down, 3.2f);
    e.level->animate_doors(DT);
    EXPECT_FLOAT_EQ(e.level->rooms.doors[2].down, 3.2f);
    EXPECT_FLOAT_EQ(e.level->rooms.doors[2].node.get()->position().y, -3.2f);
}

TEST(LevelEscape, ACrateGoesAlongTheLargerAxisAwayFromItsPusherAndStaysInItsRoom) {
    struct Row {
        const char* what;
        glm::vec3 crate, pusher;
        glm::vec2 stick;
        glm::vec3 after;
    };
    // One step of pushing at 2.4 m/s moves the crate 0.04 m.
    const float step = 2.4f / 60.0f;
    // The axis comes from where the pusher stands. In the first row the crate lies (1, -0.5) from
    // the pusher, so x wins and it moves to +x; in the second it lies (0.5, -1) away, so it moves
    // to -z. The stick must then point that way firmly enough, and the last two rows show that a
    // wall or door stops the crate.
    const Row rows[] = {
        {"diagonal, more across", {0, 0, -69}, {-1.0f, 0, -68.5f}, {0.9f, 0.4f}, {step, 0, -69}},
        {"diagonal, more along", {0, 0, -69}, {-0.5f, 0, -68.0f}, {0.4f, 0.9f}, {0, 0, -69 - step}},
        {"weak stick", {0, 0, -69}, {-1.2f, 0, -69}, {0.25f, 0.0f}, {0, 0, -69}},
        {"stick away", {0, 0, -69}, {-1.2f, 0, -69}, {-1.0f, 0.0f}, {0, 0, -69}},
        {"out of reach", {0, 0, -69}, {-1.6f, 0, -69}, {1.0f, 0.0f}, {0, 0, -69}},
        {"at the side wall", {5.1f, 0, -69}, {3.9f, 0, -69}, {1.0f, 0.0f}, {5.1f, 0, -69}},
        {"at door 3", {0, 0, -78.7f}, {0, 0, -77.5f}, {0.0f, 1.0f}, {0, 0, -78.7f}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        Escape e;
        e.level->rooms.crate = r.crate;
        e.place(0, r.pusher);
        e.racer(0).set_mirrored_floor(true);
        e.racer(0).move_input = r.stick;
        e.level->step_rules(1.0 / 60.0);
        EXPECT_NEAR(e.level->rooms.crate.x, r.after.x, 1e-4);
        EXPECT_NEAR(e.level->rooms.crate.z, r.after.z, 1e-4);
    }
}

TEST(LevelEscape, TheCrateOnItsMarkOpensDoorThree) {
    Escape e;
    const glm::vec3 t = e.level->rooms.crate_target;
    // 0.44 m off is just within the limit of 0.45, so the crate counts as placed and is then
    // snapped exactly onto the mark.
    e.level->rooms.crate = t + glm::vec3(0.44f, 0.0f, 0.0f);
    e.level->step_rules(DT);
    EXPECT_TRUE(e.level->rooms.doors[3].open);
    EXPECT_EQ(e.level->rooms.crate, t);
    EXPECT_TRUE(e.toasted("Lada e pe placa: usa e deschisa!"));
}

TEST(LevelEscape, TheKeyIsTakenDroppedWhenItsCarrierIsStunnedAndUnlocksDoorOne) {
    Escape e;
    R& rooms = e.level->rooms;
    // World 0 uses the key for door 1. Half a metre from the shelf is close enough to take it.
    e.place(2, rooms.shelf + glm::vec3(0.5f, 0.0f, 0.0f));
    e.level->step_rules(DT);
    ASSERT_EQ(rooms.key_carrier.get(), &e.racer(2));
    e.racer(2).set_global_position({1.0f, 0.0f, -40.0f});
    e.racer(2).stun = 0.5f;
    e.level->step_rules(DT);
    EXPECT_EQ(rooms.key_carrier.get(), nullptr);
    // The carrier was stunned at z -40, beyond door 1, which is still shut. The key keeps the
    // carrier's x, but its z is held at -37, on the near side of the door at -38, where racers can
    // still reach it.
    EXPECT_EQ(rooms.key_pos, glm::vec3(1.0f, 0.1f, -37.0f));
    // The dropper waits 0.8 s; another racer takes it at once.
    e.racer(2).stun = 0.0f;
    e.racer(2).set_global_position(rooms.key_pos);
    e.level->step_rules(DT);
    EXPECT_EQ(rooms.key_carrier.get(), nullptr);
    e.racer(5).set_global_position(rooms.key_pos + glm::vec3(0.0f, 0.0f, -1.0f));
    e.level->step_rules(DT);
    ASSERT_EQ(rooms.key_carrier.get(), &e.racer(5));
    // Carrying the key near the door is enough: 1.9 m to the side and 0.5 m before it still
    // unlocks.
    e.racer(5).set_global_position({1.9f, 0.0f, -37.5f});
    e.level->step_rules(DT);
    EXPECT_TRUE(rooms.doors[1].open);
    EXPECT_FALSE(rooms.key_shown);
    EXPECT_TRUE(e.toasted(e.racer(5).racer_name + " a descuiat usa cu cheia!"));
}

TEST(LevelEscape, ThreePressedPlatesOpenDoorZeroAndSwitchPressesToggleTheLights) {
    Escape e;
    for (auto& p : e.level->rooms.plates) p.get()->pressed = true;
    e.level->step_rules(DT);
    EXPECT_TRUE(e.level->rooms.doors[0].open);
    EXPECT_TRUE(e.toasted("Trei pe placi: usa e deschisa!"));
    Escape s(2);
    R& rooms = s.level->rooms;
    rooms.sw_target = {false, true, false};
    Plate& middle = *rooms.sw_plates[1].get();
    middle.pressed = true;
    s.level->step_rules(DT);
    // The plate is still held in this second step. A switch acts on the moment of pressing, so the
    // lights flip once and one sound is heard.
    s.level->step_rules(DT);
    EXPECT_EQ(rooms.sw_state, (std::array<bool, 3>{true, true, true}));
    EXPECT_EQ(s.round.sounds.count("tock"), 1);
    middle.pressed = false;
    // A step with the plate released must pass before the next press can count as new.
    s.level->step_rules(DT);
    // From all three lit, switch 0 leaves just light 2 and switch 2 then leaves just light 1,
    // which is the target.
    for (int i : {0, 2}) {
        rooms.sw_plates[static_cast<size_t>(i)].get()->pressed = true;
        s.level->step_rules(DT);
        rooms.sw_plates[static_cast<size_t>(i)].get()->pressed = false;
        s.level->step_rules(DT);
    }
    EXPECT_TRUE(rooms.doors[1].open);
    EXPECT_TRUE(s.toasted("Luminile sunt ca modelul: usa e deschisa!"));
}

TEST(LevelEscape, TheHintPlateLightsThePathForThreeSecondsAndWaitsSeven) {
    Escape e;
    R& rooms = e.level->rooms;
    // The plate stays pressed for the whole ten seconds, so a repeat depends on the wait alone and
    // not on a new press.
    rooms.hint_plate.get()->pressed = true;
    int fired = 0;
    for (int i = 0; i < 60 * 10; ++i) {
        e.level->physics_process(DT);
        e.level->step_rules(DT);
        if (i == 60 * 3 + 1) {
            // The time left ends at exactly 0 and does not drop below it.
            EXPECT_EQ(rooms.hint_t, 0.0);
        }
        fired = e.round.sounds.count("chime");
    }
    // One hint at the start and one after the wait fit into ten seconds; a third would mean the
    // wait is too short.
    EXPECT_EQ(fired, 2);
    EXPECT_EQ(std::count(e.events.begin(), e.events.end(), Value::Array{Value("hint")}), 2);
}

TEST(LevelEscape, TheLevelArrayHoldsFifteenNumbersThatAClientShows) {
    // World 5 has the switch puzzle, so the lights in the array mean something on both sides.
    Escape host(5), client(5, 11, Role::CLIENT);
    R& h = host.level->rooms;
    h.doors[0].open = true;
    h.doors[3].open = true;
    h.code_in = 2;
    h.crate = {1.5f, 0.0f, -70.0f};
    h.hint_t = 2.0;
    h.sw_state = {true, false, true};
    const Value v = host.level->net_level();
    // as_floats gives null for a value of another kind, so this must hold before the size is read.
    ASSERT_NE(v.as_floats(), nullptr);
    EXPECT_EQ(v.as_floats()->size(), 15u);
    client.level->net_level_set(v);
    const R& c = client.level->rooms;
    EXPECT_TRUE(c.doors[0].open);
    EXPECT_FALSE(c.doors[1].open);
    EXPECT_TRUE(c.doors[3].open);
    EXPECT_EQ(c.code_in, 2);
    EXPECT_EQ(c.crate, h.crate);
    EXPECT_DOUBLE_EQ(c.hint_t, 2.0);
    EXPECT_EQ(c.sw_state, h.sw_state);
    // Short arrays are ignored; a group that is present is read alone.
    client.level->net_level_set(Value(Value::Floats{1, 1, 1, -1, 0, 0, 0}));
    EXPECT_FALSE(c.doors[1].open);
    // Eleven numbers reach the code progress at index 7 but do not complete the crate's group, so
    // code_in changes and the crate keeps its place.
    client.level->net_level_set(Value(Value::Floats{0, 0, 0, -1, 0, 0, 0, 1, 0, 0, -60}));
    EXPECT_EQ(c.code_in, 1);
    EXPECT_EQ(c.crate, h.crate);
}

TEST(LevelEscape, ALateLevelArrayNeverClosesADoorOnAClient) {
    Escape client(0, 11, Role::CLIENT);
    // The event opens door 1 before an array that still shows it shut arrives. A door's 0 in an
    // array must therefore be ignored once the door is open.
    client.level->net_event({Value("open"), Value(1)});
    // Doors 0 to 2 come first in the array and door 3 stands at index 8, so this one opens doors
    // 0, 2 and 3.
    client.level->net_level_set(Value(Value::Floats{1, 0, 1, -1, 0, 0, 0, 0, 1, 0, -69, 0, 0, 0, 0}));
    client.level->net_level_set(Value(Value::Floats{0, 0, 0, -1, 0, 0, 0, 0, 0, 0, -69, 0, 0, 0, 0}));
    for (int d = 0; d < 4; ++d) EXPECT_TRUE(client.level->rooms.doors[static_cast<size_t>(d)].open) << d;
    // The one sound belongs to the event; doors opened through the array stay silent, so a client
    // catching up does not hear them together.
    EXPECT_EQ(client.round.sounds.count("door"), 1);
}

TEST(LevelEscape, AfterDoorOneOpensByItsTimerTheKeyIsHiddenOnTheHostAsOnClients) {
    Escape host, client(0, 11, Role::CLIENT);
    R& h = host.level->rooms;
    host.place(3, h.shelf);
    host.level->step_rules(DT);
    ASSERT_EQ(h.key_carrier.get(), &host.racer(3));
    host.racer(3).set_global_position({3.0f, 0.0f, -30.0f});
    host.main().set_race_time(1.0);
    host.level->step_rules(DT);
    // 35.1 s after the time set above, just past the limit, while the carrier is still in the room
    // with the key.
    host.main().set_race_time(36.1);
    host.level->step_rules(DT);
    ASSERT_TRUE(h.doors[1].open);
    EXPECT_EQ(h.key_carrier.get(), nullptr);
    EXPECT_FALSE(h.key_shown);
    // The client gets the events first and the array after them, and must end with the same key
    // state as the host.
    for (const Value::Array& ev : host.events) client.level->net_event(ev);
    client.level->net_level_set(host.level->net_level());
    EXPECT_EQ(client.level->rooms.key_shown, h.key_shown);
    EXPECT_EQ(client.level->rooms.key_carrier.get(), nullptr);
    host.level->show(DT);
    client.level->show(DT);
    // Compares the nodes as drawn after show, since equal flags alone would not prove that both
    // sides look the same.
    EXPECT_EQ(host.level->key_node.get()->is_visible(), client.level->key_node.get()->is_visible());
}

// The unshaded meshes of a colour (the code squares and the crate mark are drawn so).
int unshaded_of(const Node& level, glm::vec4 c) {
    int n = 0;
    // The walk needs a node that is not const; the callback only reads.
    const_cast<Node&>(level).for_each_preorder([&](Node& node) {
        const auto* m = dynamic_cast<MeshInstance*>(&node);
        // Returning here skips one node, and the walk goes on with the rest.
        if (!m || !m->material() || m->material()->shading != Material::Shading::UNSHADED) return;
        // Alpha is left out, so a see-through mesh of the same colour counts too.
        if (glm::vec3(m->material()->albedo) == glm::vec3(c)) ++n;
    });
    return n;
}

TEST(LevelEscape, CodeSquaresAndTheCrateMarkAreBuiltWithoutScenery) {
    for (bool off : {false, true}) {
        SCOPED_TRACE(off);
        // The generator and the physics world are declared before the level, so they outlive it;
        // its context holds pointers to them.
        Random g(5);
        PhysicsWorld physics;
        LevelEscape level;
        LevelContext ctx;
        ctx.rng = &g;
        ctx.physics = &physics;
        ctx.world = 4;
        // The squares and the mark tell players how to solve the rooms, so they must remain when
        // scenery is off.
        ctx.decor_off = off;
        level.set_context(ctx);
        level.build();
        const R& rooms = level.rooms;
        int squares = 0;
        for (int i = 0; i < 4; ++i) {
            const int shown = static_cast<int>(std::count(rooms.code.begin(), rooms.code.end(), i));
            // Each colour's plate cap is lit only while pressed; the squares are the unshaded ones.
            squares += unshaded_of(level, R::CODE_COLS[static_cast<size_t>(i)]) >= shown ? shown : 0;
        }
        EXPECT_EQ(squares, 3);
        EXPECT_GE(unshaded_of(level, R::C_GOLD), 3);
    }
}

}  // namespace
