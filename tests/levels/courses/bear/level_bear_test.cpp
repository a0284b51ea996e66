/*
 * Checks the bear course in two ways: the layout that each world builds, and the cycle of song,
 * turn and watch that sends moving racers back. Cycle tests mostly set the level's state fields by
 * hand and call step_cycle directly, so time moves by exactly one DT per call. Network tests take
 * the events and state a host produced, or malformed ones, and feed them to a second level built
 * as a client. Order matters in the catch tests: racers are stilled first, then one is given
 * speed, then the watch is set.
 */
#include "levels/courses/bear/level_bear.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/physics/physics_types.h"
#include "levels/courses/bear/bear_brain.h"
#include "levels/courses/level_round.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace {

using world_round::Role;

// One round on the bear course, by default world 0 as the host. The tests read the events that the
// level sends from `events`, and sounds and toasts from `round`.
struct Bear : world_round::LevelRound<LevelBear> {
    explicit Bear(int w = 0, uint32_t seed = 11, Role role = Role::HOST)
        : LevelRound([] { return make_level_bear(); }, w, seed, role, true) {}
    // Any racer with leftover speed could be caught too and spoil the exact event counts, so tests
    // call this before giving speed to the racers they mean to move.
    void still() {
        for (Racer* r : main().racers()) r->velocity = glm::vec3(0.0f);
    }
    // Puts the bear `since` seconds into a watch of 3 s.
    void watching(double since) {
        // state_t holds the time left, not the time passed: `since` 1.0 leaves 2.0 s and `since`
        // 0.25 leaves 2.75 s. The total must be set along with it, as the two together tell how
        // old the watch is.
        level->state = LevelBear::WATCH;
        level->_watch_total = 3.0;
        level->state_t = 3.0 - since;
        level->_caught_any = false;
    }
    // Casts straight down from y 20 to y -20 and gives the height of the first world surface hit.
    // An empty result means that there is no floor at that spot, so callers dereference it only
    // where they expect ground.
    std::optional<float> ground(float x, float z) {
        const auto hit = round.h.world.ray({x, 20.0f, z}, {x, -20.0f, z}, LAYER_WORLD);
        return hit ? std::optional<float>(hit->point.y) : std::nullopt;
    }
};

constexpr double DT = 1.0 / 60.0;

TEST(LevelBear, WorldZeroLaysTheCheckpointsSpawnsAndWaypointsOfTheCourse) {
    Bear b;
    const LevelBear& l = *b.level;
    EXPECT_EQ(l.mode, LevelMode::RACE);
    EXPECT_EQ(l.record_key, "best_urs");
    EXPECT_EQ(l.kill_y, -4.0f);
    EXPECT_EQ(l.finish_z(), std::optional<float>(-150.0f));
    struct Cp {
        float trigger, spawn_z;
    };
    // The course runs toward negative z, and each spawn after the first lies 2 or 3 m past its
    // trigger: -50 gives -53 and -80 gives -82. The first trigger, 999, lies far behind the start.
    const Cp cps[] = {{999.0f, -3.0f}, {-50.0f, -53.0f}, {-80.0f, -82.0f}, {-118.0f, -120.0f}};
    ASSERT_EQ(l.checkpoints.size(), std::size(cps));
    for (size_t i = 0; i < std::size(cps); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l.checkpoints[i].trigger_z, cps[i].trigger);
        EXPECT_EQ(l.checkpoints[i].spawn, glm::vec3(0.0f, 1.0f, cps[i].spawn_z));
    }
    ASSERT_EQ(l.spawn_points.size(), 8u);
    EXPECT_EQ(l.spawn_points[0], glm::vec3(-5.25f, 0.5f, -1.0f));
    EXPECT_EQ(l.spawn_points[7], glm::vec3(5.25f, 0.5f, -3.5f));
    // The last waypoint, -152, lies 2 m past the finish at -150, so a path followed to its end
    // crosses the line.
    const float zs[] = {-8, -11, -16, -23, -28, -35, -40, -56, -62, -70, -78, -88, -100, -112, -124, -133, -140, -152};
    ASSERT_EQ(l.waypoints.size(), std::size(zs));
    for (size_t i = 0; i < std::size(zs); ++i) EXPECT_NEAR(l.waypoints[i].pos.z, zs[i], 1e-4) << i;
    EXPECT_EQ(l.waypoints[9].w, 0.15f);
    EXPECT_EQ(l.waypoints[16].pos.y, 2.5f);
    // One path per plank lane; only the creek's three waypoints move to the lane.
    ASSERT_EQ(l.paths.size(), 3u);
    const float lanes[] = {-5.0f, 0.0f, 5.0f};
    for (size_t p = 0; p < 3; ++p) {
        for (size_t i = 0; i < std::size(zs); ++i) {
            // Indices 8, 9 and 10 are the waypoints at z -62, -70 and -78. The first path has x -5
            // there and x 0 at the other waypoints.
            EXPECT_EQ(l.paths[p][i].pos.x, (i >= 8 && i <= 10) ? lanes[p] : 0.0f) << p << " " << i;
        }
    }
}

TEST(LevelBear, WorldZeroBuildsFixedBalesPlanksHivesAndFences) {
    Bear b;
    const LevelBear& l = *b.level;
    EXPECT_EQ(l._cross, 0);
    const glm::vec2 bales[] = {{-5, -14}, {0.5f, -14}, {5.5f, -14}, {-3, -26}, {3, -26}, {-5, -38}, {0.5f, -38}, {5.5f, -38}};
    ASSERT_EQ(l.bales.size(), std::size(bales));
    for (size_t i = 0; i < std::size(bales); ++i) EXPECT_EQ(l.bales[i].xz, bales[i]) << i;
    EXPECT_EQ(l.hives.size(), 6u);
    ASSERT_EQ(l.boards.size(), 6u);
    EXPECT_EQ(l.boards[3].xz, glm::vec2(-5.5f, -111.0f));
    // Planks level with the floor, water between them, the finish platform raised.
    EXPECT_NEAR(*b.ground(0.0f, -70.0f), 0.0f, 1e-3);
    EXPECT_NEAR(*b.ground(5.0f, -70.0f), 0.0f, 1e-3);
    // x 2.5 is halfway between the planks at 0 and 5, so the ray must find nothing to stand on.
    EXPECT_FALSE(b.ground(2.5f, -70.0f).has_value());
    EXPECT_NEAR(*b.ground(0.0f, -150.0f), 2.5f, 1e-3);
    // The bale is centred on x -3, so this ray at x -4 meets its top 1 m off centre.
    EXPECT_NEAR(*b.ground(-4.0f, -26.0f), 1.1f, 1e-3);
}

TEST(LevelBear, HivesLeaveTheFenceBoardsAndSpawnsClearInEveryWorldTheSameWayOnEveryPeer) {
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        // Both sides get the same world and seed and differ only in role, since a client must
        // build the same obstacles as its host.
        Bear host(w, 5, Role::HOST);
        Bear client(w, 5, Role::CLIENT);
        const LevelBear& l = *host.level;
        for (const LevelBear::Block& h : l.hives) {
            for (const LevelBear::Block& f : l.boards) {
                // A hive at least 2.4 m to the side of a board may have any z. A nearer one must
                // keep 1.55 m away along z.
                const bool in_x = std::abs(h.xz.x - f.xz.x) < 0.8f + 1.6f;
                EXPECT_FALSE(in_x && std::abs(h.xz.y - f.xz.y) < 0.8f + 0.25f + 0.5f);
            }
            for (const Checkpoint& c : l.checkpoints) {
                EXPECT_FALSE(std::abs(h.xz.x - c.spawn.x) < 0.8f + 3.4f && std::abs(h.xz.y - c.spawn.z) < 0.8f + 1.4f);
            }
        }
        // Neighbours with equal z stand in one row. The difference is signed, so this demands
        // order from left to right as well as a spacing of 2.2 m.
        for (size_t i = 1; i < l.bales.size(); ++i) {
            if (l.bales[i].xz.y == l.bales[i - 1].xz.y) {
                EXPECT_GE(l.bales[i].xz.x - l.bales[i - 1].xz.x, 2.2f);
            }
        }
        ASSERT_EQ(l.hives.size(), client.level->hives.size());
        for (size_t i = 0; i < l.hives.size(); ++i) EXPECT_EQ(l.hives[i].xz, client.level->hives[i].xz);
        ASSERT_EQ(l.bales.size(), client.level->bales.size());
        for (size_t i = 0; i < l.bales.size(); ++i) EXPECT_EQ(l.bales[i].xz, client.level->bales[i].xz);
        EXPECT_EQ(l.net_node_count(), client.level->net_node_count());
    }
    // World 0: the fourth hive stood in the right board of the second fence row.
    Bear b;
    // The distance of 1.56 m is just over the 1.55 m that the loop above demands.
    EXPECT_NEAR(b.level->hives[3].xz.y, -111.0f + 1.56f, 1e-3);
}

TEST(LevelBear, TwoBuildsOfOneWorldAreTheSameAndWorldsDiffer) {
    // The first two share world 4 but not the seed, which shows that the layout follows the world
    // alone. The third is another world.
    Bear a(4, 1), c(4, 2), d(7, 1);
    EXPECT_EQ(a.level->_cross, c.level->_cross);
    ASSERT_EQ(a.level->hives.size(), c.level->hives.size());
    for (size_t i = 0; i < a.level->hives.size(); ++i) EXPECT_EQ(a.level->hives[i].xz, c.level->hives[i].xz);
    EXPECT_EQ(a.level->net_node_count(), c.level->net_node_count());
    // World 17 takes the same fur as world 7, and a negative world must still give a colour.
    EXPECT_EQ(LevelBear::fur_of(17)[0], LevelBear::fur_of(7)[0]);
    EXPECT_EQ(LevelBear::fur_of(-3)[2], glm::vec4(0.6f, 0.35f, 0.95f, 1.0f));
    EXPECT_NE(a.level->goal, d.level->goal);
}

TEST(LevelBear, TheFirstSongLastsFourAndAHalfSecondsFromTheStartOfTheRace) {
    Bear b;
    LevelBear& l = *b.level;
    // Five seconds of steps before the race runs must not use up any of the first song.
    for (int i = 0; i < 300; ++i) l.step_cycle(DT, false);
    EXPECT_EQ(l.state, LevelBear::SING);
    EXPECT_DOUBLE_EQ(l.state_t, 4.5);
    // 4.5 s is 270 steps, so after 269 about one step is left. Two more steps follow rather than
    // one, because rounding may leave a sliver of time after the 270th.
    for (int i = 0; i < 269; ++i) l.step_cycle(DT, true);
    EXPECT_EQ(l.state, LevelBear::SING);
    l.step_cycle(DT, true);
    l.step_cycle(DT, true);
    EXPECT_EQ(l.state, LevelBear::TURN);
    EXPECT_EQ(l.signal_state(), SignalState::WARN);
    // 37 steps are about 0.62 s, by which time the turn must have given way to the watch.
    for (int i = 0; i < 37; ++i) l.step_cycle(DT, true);
    EXPECT_EQ(l.state, LevelBear::WATCH);
    EXPECT_GE(l._watch_total, 2.0);
    EXPECT_LE(l._watch_total, 3.4);
    EXPECT_EQ(l.center_text(), "STAI!");
}

TEST(LevelBear, ASongOfFourSecondsPlaysItsEightNotesEveryHalfSecond) {
    Bear b;
    LevelBear& l = *b.level;
    l._sing_len = 4.0;
    // One extra DT makes the first step land on 4.0 s left, the moment of the first note. Later
    // notes are 0.5 s or 30 steps apart, which gives steps 1, 31, 61 and so on up to 211.
    l.state_t = 4.0 + DT;
    l._note = 0;
    std::vector<int> at_step;
    for (int i = 1; i <= 240; ++i) {
        const int before = b.round.sounds.count("chime");
        l.step_cycle(DT, true);
        if (b.round.sounds.count("chime") > before) at_step.push_back(i);
    }
    const std::vector<int> expected = {1, 31, 61, 91, 121, 151, 181, 211};
    EXPECT_EQ(at_step, expected);
    // 1.122 is about two semitones above the base pitch, and 0.891 about two below it.
    EXPECT_EQ(b.round.sounds.played[2].pitch, 1.122f);
    EXPECT_EQ(b.round.sounds.played[7].pitch, 0.891f);
    EXPECT_EQ(b.round.sounds.played[0].db, -2.0f);
}

TEST(LevelBear, TheWatchCatchesMovingRacersOnlyAfterTheGraceAndNotTheImmuneOrFinished) {
    struct Row {
        const char* what;
        double since;
        glm::vec3 vel;
        bool finished;
        bool caught;
    };
    // The first two rows pin the limit from both sides: exactly 1.6 m/s is still allowed. The
    // third shows that vertical speed counts too, so a falling racer is not still.
    const Row rows[] = {
        {"at 1.6 m/s", 1.0, {1.6f, 0.0f, 0.0f}, false, false},
        {"at 1.61 m/s", 1.0, {0.0f, 0.0f, -1.61f}, false, true},
        {"falling at 2.6 m/s", 1.0, {0.0f, -2.6f, 0.0f}, false, true},
        {"in the grace", 0.25, {0.0f, 0.0f, -9.0f}, false, false},
        {"finished", 1.0, {0.0f, 0.0f, -9.0f}, true, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        Bear b;
        b.still();
        Racer& r = *b.main().racers()[2];
        r.velocity = row.vel;
        r.finished = row.finished;
        b.watching(row.since);
        b.level->step_cycle(DT, true);
        EXPECT_EQ(b.level->_immune.contains(&r), row.caught);
        EXPECT_EQ(b.events.size(), row.caught ? 1u : 0u);
    }
}

TEST(LevelBear, ACaughtRacerGoesBackToItsFlagAndIsImmuneForOneAndAHalfSeconds) {
    Bear b;
    b.still();
    Racer& r = *b.main().racers()[1];
    // Checkpoint 2 has its spawn at z -82, so a racer caught at z -100 must land within 1 m of
    // that along z and 3 m of the middle.
    r.checkpoint_idx = 2;
    r.set_position({0.0f, 0.5f, -100.0f});
    r.velocity = {0.0f, 0.0f, -5.0f};
    b.watching(1.0);
    b.level->step_cycle(DT, true);
    const glm::vec3 p = r.global_position();
    EXPECT_NEAR(p.z, -82.0f, 1.0f + 1e-3);
    EXPECT_LE(std::abs(p.x), 3.0f + 1e-3);
    // 80 steps are 1.33 s, still inside the immunity, and the 12 below bring it to 1.53 s, just
    // past it. All of this fits in the 2 s left of the watch. The speed is set again before each
    // step so that the racer keeps counting as moving.
    for (int i = 0; i < 80; ++i) {
        r.velocity = {0.0f, -6.0f, 0.0f};
        b.level->step_cycle(DT, true);
    }
    EXPECT_EQ(b.events.size(), 1u);
    for (int i = 0; i < 12; ++i) {
        r.velocity = {0.0f, -6.0f, 0.0f};
        b.level->step_cycle(DT, true);
    }
    EXPECT_EQ(b.events.size(), 2u);
}

TEST(LevelBear, ThreeCatchesInOneWatchGrowlOnceOnTheHostAndOnEveryClient) {
    Bear host;
    host.still();
    for (size_t i : {1u, 3u, 5u}) host.main().racers()[i]->velocity = {0.0f, 0.0f, -5.0f};
    host.watching(1.0);
    host.level->step_cycle(DT, true);
    EXPECT_EQ(host.round.sounds.count("growl"), 1);
    ASSERT_EQ(host.events.size(), 3u);
    EXPECT_EQ(host.round.sounds.count("uhoh"), 0);  // the host follows seat 0, not caught
    // The client whose racer is seat 3 shows its toast once; every client growls once.
    Bear client(0, 11, Role::CLIENT);
    // The host's own events are replayed unchanged, so this also checks that both ends agree on
    // their form.
    for (const Value::Array& e : host.events) client.level->net_event(e);
    EXPECT_EQ(client.round.sounds.count("growl"), 1);
    EXPECT_EQ(client.round.sounds.count("uhoh"), 1);
    ASSERT_EQ(client.round.texts.toasts.size(), 1u);
    EXPECT_EQ(client.round.texts.toasts[0], "Te-a vazut ursul! Inapoi la steag");
    // The second value of an event is the racer's seat. Index 1 is the second catch, seat 3.
    EXPECT_EQ(host.events[1][1].as_int(), std::optional<int64_t>(3));
}

TEST(LevelBear, ClientsDropHostileCaughtEventsAndStates) {
    Bear client(0, 11, Role::CLIENT);
    const double nan = std::nan("");
    // The first two events are too short. Each of the others spoils a single value: a seat out of
    // range, of the wrong type, fractional or not a number, then the last value, then the kind.
    const Value::Array bad[] = {
        {Value("caught")},
        {Value("caught"), Value(3)},
        {Value("caught"), Value(99), Value(1)},
        {Value("caught"), Value(-1), Value(1)},
        {Value("caught"), Value("3"), Value(1)},
        {Value("caught"), Value(2.5), Value(1)},
        {Value("caught"), Value(nan), Value(1)},
        {Value("caught"), Value(3), Value(7)},
        {Value(5), Value(3), Value(1)},
    };
    for (const Value::Array& e : bad) client.level->net_event(e);
    EXPECT_TRUE(client.round.sounds.played.empty());
    EXPECT_TRUE(client.round.texts.toasts.empty());
    LevelBear& l = *client.level;
    // Kept so that the checks below can prove that no bad snapshot was applied even in part. The
    // values are a state number, the time left and the song length.
    const int s0 = l.state;
    const double t0 = l.state_t;
    const Value states[] = {
        Value(Value::Array{Value(2), Value(1.0)}),
        Value(Value::Array{Value(9), Value(1.0), Value(2.0)}),
        Value(Value::Array{Value(1), Value(nan), Value(2.0)}),
        Value(Value::Array{Value(1), Value(1.0), Value(1e30)}),
        Value(Value::Array{Value("x"), Value(1.0), Value(2.0)}),
        Value(3.0),
    };
    for (const Value& v : states) l.net_level_set(v);
    EXPECT_EQ(l.state, s0);
    EXPECT_EQ(l.state_t, t0);
}

TEST(LevelBear, TheStateRoundTripsToAClientWhichPlaysTheSong) {
    Bear host;
    Bear client(0, 11, Role::CLIENT);
    host.level->state = LevelBear::WATCH;
    host.level->state_t = 1.25;
    host.level->_sing_len = 3.0;
    client.level->net_level_set(host.level->net_level());
    EXPECT_EQ(client.level->state, LevelBear::WATCH);
    EXPECT_DOUBLE_EQ(client.level->state_t, 1.25);
    EXPECT_EQ(client.level->signal_state(), SignalState::STOP);
    // A new song of 4 s, followed by snapshots every second step.
    for (int i = 0; i <= 240; i += 2) {
        // The client is not stepped here, so the notes must come from the snapshots alone. Each
        // advances the song by two steps, yet all eight notes must sound, each once.
        client.level->net_level_set(Value(Value::Array{Value(0), Value(4.0 - i * DT), Value(4.0)}));
    }
    EXPECT_EQ(client.round.sounds.count("chime"), 8);
    EXPECT_EQ(client.level->_note, 8);
}

TEST(LevelBear, ABotMadeWhileTheBearWatchesStopsAtOnce) {
    Bear b;
    b.watching(1.0);
    // The brain is made after the watch has begun, so it has not seen the state change and must
    // read the current state on its first update.
    BearBrain brain(b.main(), 0.9);
    Racer& r = *b.main().racers()[0];
    r.can_control = true;
    brain.update(r, DT);
    EXPECT_EQ(r.move_input, glm::vec2(0.0f));
    EXPECT_FALSE(r.want_jump);
    b.level->state = LevelBear::SING;
    brain.update(r, DT);
    // When the song returns, the bot first waits out `_go_in`. The 30 updates below, half a
    // second, must be enough for it to run again.
    EXPECT_GT(brain._go_in, 0.0);
    for (int i = 0; i < 30; ++i) brain.update(r, DT);
    EXPECT_GT(glm::length(r.move_input), 0.5f);
}

}  // namespace
