/*
 * Plays rounds of Main on a small test level and checks building, spawning, the countdown,
 * finishing, lives, elimination, ranking and the network roles. A test fills in a TestSetup and
 * the harness's plan and session, then calls start, which builds the round from them, so those
 * settings have to come first. After that, time moves in harness steps: run_to_running gets past
 * the countdown, and step or run_to_end carries the round on. Outcomes follow from scripted
 * brains, or from positions and hurt calls the test makes itself.
 */
#include "round/controller/round_controller.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/core/random.h"
#include "engine/physics/physics_types.h"
#include "round/controller/racer_checks.h"
#include "round/controller/round_rules.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

using namespace round_test;

namespace {

// Different speeds give a clear finishing order: seat i runs at 1 - 0.04 i.
TestSetup graded_race() {
    TestSetup s;
    s.scripts.clear();
    // Seat 0 runs at 1.0 and seat 7 at 1 - 0.28 = 0.72, so no two seats have the same speed.
    for (int i = 0; i < 8; ++i) s.scripts.push_back(run_forward(1.0f - 0.04f * i));
    return s;
}

// The seats stand still, so such a round ends through the racers a test puts out or through the
// clock.
TestSetup survival(int lives, double round_time) {
    TestSetup s;
    s.mode = LevelMode::SURVIVAL;
    s.lives = lives;
    s.round_time = round_time;
    s.scripts = {stand_still()};
    return s;
}

// The step limit turns a countdown that never ends into a failed assertion instead of a hang.
void run_to_running(RoundHarness& h) {
    ASSERT_TRUE(h.run_until([&] { return h.main->state() == Main::State::RUNNING; }, 400));
}

// Has to be called before start, which spawns one racer per entry of this list.
void seat_count(RoundHarness& h, int n) { h.plan.alive_list.resize(static_cast<size_t>(n)); }

// The numbers the test level's hazards drew while it was built, in tree order.
std::vector<float> hazard_values(TestLevel& level) {
    std::vector<float> out;
    level.for_each_preorder([&out](Node& n) {
        if (auto* h = dynamic_cast<TestHazard*>(&n)) out.push_back(h->value);
    });
    return out;
}

// Where each seat started, across the course.
std::vector<float> spawn_xs(const Main& m) {
    std::vector<float> out;
    for (const Racer* r : m.racers()) out.push_back(r->global_position().x);
    return out;
}
void keep_line(std::string_view line, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); }

// The console lines beginning with `tag`, kept while it lives.
struct Console {
    // The sink keeps the address of `lines`, so a Console has to stay where it was made while it
    // is registered.
    Console() { zlog::set_sink(&keep_line, &lines); }
    ~Console() {
        // Taken off before `lines` is destroyed. Debug is switched off as well, so a test that
        // turned it on does not affect the next one.
        zlog::set_sink(nullptr, nullptr);
        zlog::set_debug(false);
    }
    int count(std::string_view tag) const {
        // rfind with position 0 can match only at the start of the line, so a tag further in is
        // not counted.
        return static_cast<int>(std::count_if(lines.begin(), lines.end(), [tag](const std::string& l) { return l.rfind(tag, 0) == 0; }));
    }
    std::vector<std::string> lines;
};

}  // namespace

TEST(Main, TheLevelIsBuiltFirstAndBeforeAnyBrain) {
    RoundHarness h;
    Main& m = h.start();
    ASSERT_FALSE(h.log.empty());
    EXPECT_EQ(h.log.front(), "build");
    EXPECT_EQ(std::count(h.log.begin(), h.log.end(), "make_brain"), 8);
    // The level is the first child of the round, ahead of the racers.
    EXPECT_EQ(m.level(), m.child(0));
}

TEST(Main, ANetworkGameBuildsFromTheLevelSeedAndSpawnsAfterAReseedFromTheClock) {
    // Two hosts of the same round whose clocks give different seeds.
    struct Built {
        std::vector<float> hazards;
        std::vector<float> spawn_x;
    };
    auto host = [](uint64_t clock_base) {
        RoundHarness h;
        h.session.play_host();
        h.plan.seed = 77;
        h.clock = VirtualClock(clock_base);
        Main& m = h.start();
        return Built{hazard_values(h.level()), spawn_xs(m)};
    };
    // The third host repeats the first one's clock, to show that the spawn order follows from the
    // clock and is not merely different on each run.
    const Built a = host(1), b = host(2), again = host(1);
    // A separate generator with the plan's seed replays the same sequence, so the build's draws
    // can be compared exactly.
    Random level_seed(77);
    const auto first = static_cast<float>(level_seed.randf());
    const auto second = static_cast<float>(level_seed.randf());
    const auto third = static_cast<float>(level_seed.randf());
    // Tree order: the first hazard, the one nested in it (drawn last), then the second.
    const std::vector<float> drawn = {first, third, second};
    EXPECT_EQ(a.hazards, drawn) << "the build's draws are the level seed's first";
    EXPECT_EQ(b.hazards, drawn);
    EXPECT_NE(a.spawn_x, b.spawn_x) << "the spawn order comes after the reseed";
    EXPECT_EQ(a.spawn_x, again.spawn_x);
}

TEST(Main, AnOfflineRoundBuildsFromTheClockNotTheLevelSeed) {
    auto offline = [](uint64_t clock_base) {
        RoundHarness h;
        h.plan.seed = 77;
        h.clock = VirtualClock(clock_base);
        h.start();
        return hazard_values(h.level());
    };
    const std::vector<float> a = offline(1);
    EXPECT_NE(a, offline(2));
    EXPECT_EQ(a, offline(1));
    Random level_seed(77);
    // With the level seed in use, the first hazard would hold this first draw, as it does in the
    // network test.
    EXPECT_NE(a.front(), static_cast<float>(level_seed.randf()));
}

TEST(Main, SpawnsOneRacerPerSeatWithBotSkills) {
    RoundHarness h;
    h.plan.bonus = 0.6;
    // Racers follow the order of this list and not the order of the roster, which is why the
    // numbers are not sorted.
    h.plan.alive_list = {3, 1, 7};
    Main& m = h.start();
    ASSERT_EQ(m.racers().size(), 3u);
    EXPECT_EQ(m.racers()[0]->roster_idx, 3);
    EXPECT_EQ(m.racers()[1]->roster_idx, 1);
    EXPECT_EQ(m.racers()[0]->racer_name, "BOT3");
    EXPECT_TRUE(m.racers()[0]->is_bot);
    EXPECT_EQ(m.player(), m.racers()[0]);  // nobody plays here: the first racer is followed
    EXPECT_FALSE(m.spectator());         // offline
    for (double s : h.level().skills) EXPECT_DOUBLE_EQ(s, 0.99);  // 0.5 + 0.6, capped
}

TEST(Main, FewerSpawnPointsThanRacersReusesThem) {
    TestSetup s;
    s.spawn_count = 3;
    RoundHarness h(s);
    Main& m = h.start();
    EXPECT_EQ(m.racers().size(), 8u);
    // Eight racers on three points: the first three use up the points and the other five wrap
    // round.
    EXPECT_EQ(m.spawn_wraps(), 5);
}

TEST(Main, CountdownHoldsRacersUntilTheStart) {
    RoundHarness h;
    Main& m = h.start();
    // Race time counts up from minus the countdown length, so it is negative until the start.
    EXPECT_DOUBLE_EQ(m.race_time(), -3.0);
    const float z0 = m.racers()[0]->global_position().z;
    h.run_until([&] { return m.race_time() >= -0.5; }, 400);
    EXPECT_EQ(m.state(), Main::State::COUNTDOWN);
    EXPECT_FALSE(m.racers()[0]->can_control);
    // The default scripts run forward, so an unchanged z half a second before the start shows that
    // the racers are held.
    EXPECT_NEAR(m.racers()[0]->global_position().z, z0, 0.05f);
    run_to_running(h);
    EXPECT_TRUE(std::all_of(m.racers().begin(), m.racers().end(), [](Racer* r) { return r->can_control; }));
}

TEST(Main, KnockoutRaceEndsWhenTheFifthRacerFinishes) {
    RoundHarness h(graded_race());
    h.plan.q = 5;
    Main& m = h.start();
    ASSERT_TRUE(h.run_to_end());
    EXPECT_EQ(m.finish_order().size(), 5u);
    // Finishers rank first in their finishing order, then the rest by how far they got.
    const auto rank = m._ranking();
    for (size_t i = 0; i < 5; ++i) EXPECT_EQ(rank[i], m.finish_order()[i]);
    // The course runs toward negative z, so a smaller z is further along and z must not fall from
    // one rank to the next. Writing i + 1 < size keeps the second index in range.
    for (size_t i = 5; i + 1 < rank.size(); ++i)
        EXPECT_LE(rank[i]->global_position().z, rank[i + 1]->global_position().z);
    EXPECT_EQ(m.finish_order()[0]->roster_idx, 0);
}

TEST(Main, RaceWithoutQualifiersEndsFortySecondsAfterTheFirstFinish) {
    TestSetup s;
    // Seat 0 is the one finisher, so the round can end neither by all finishing nor by a number of
    // qualifiers, and the 40 s wait decides.
    s.scripts = {run_forward(), stand_still()};
    RoundHarness h(s);
    seat_count(h, 3);
    Main& m = h.start();
    ASSERT_TRUE(h.run_to_end());
    ASSERT_EQ(m.finish_order().size(), 1u);
    // The end is noticed on a step, so the time may be off by a step or two.
    EXPECT_NEAR(m.race_time() - m.first_finish_t(), 40.0, 2.0 * RoundHarness::STEP);
}

TEST(Main, RaceWithoutQualifiersEndsSevenSecondsAfterThePlayerFinishes) {
    for (bool autotest : {false, true}) {
        SCOPED_TRACE(autotest ? "autotest" : "played");
        TestSetup s;
        s.scripts = {stand_still()};
        RoundHarness h(s);
        seat_count(h, 3);
        h.plan.seats[0].is_player = true;
        h.plan.autotest_on = autotest;
        Main& m = h.start();
        ScriptedBrain runner(run_forward());
        ASSERT_EQ(m.player(), m.racers()[0]);
        // The scripts stand still, so handing the player this brain makes it the one racer that
        // finishes.
        m.player()->brain = &runner;
        ASSERT_TRUE(h.run_to_end());
        const double after = m.race_time() - m.player()->finish_time;
        // Under autotest the player's finish does not shorten the wait, and the usual 40 s after
        // the first finish apply.
        const double want = autotest ? 40.0 : 7.0;
        EXPECT_NEAR(after, want, 2.0 * RoundHarness::STEP);
    }
}

TEST(Main, RaceEndsWhenEveryRacerHasFinished) {
    RoundHarness h;
    seat_count(h, 4);
    Main& m = h.start();
    ASSERT_TRUE(h.run_to_end());
    EXPECT_EQ(m.finish_order().size(), 4u);
    // Under 5 s is shorter than both the 7 s and the 40 s wait, so the round must have ended
    // because nobody was left on the course.
    EXPECT_LT(m.race_time() - m.first_finish_t(), 5.0);
}

TEST(Main, ARaceNobodyFinishesRunsOn) {
    TestSetup s;
    s.scripts = {stand_still()};
    RoundHarness h(s);
    seat_count(h, 2);
    Main& m = h.start();
    // The 40 s wait starts at the first finish, so without one there is nothing to end the race,
    // however many steps are run.
    EXPECT_FALSE(h.run_to_end(60 * 400));
    EXPECT_EQ(m.state(), Main::State::RUNNING);
    EXPECT_TRUE(m.finish_order().empty());
}

TEST(Main, SurvivalWithThreeQualifiersEndsWhenTheSecondOfFiveGoesOut) {
    RoundHarness h(survival(0, 60.0));
    seat_count(h, 5);
    // Five racers and three places: the round goes on with four standing and ends with three.
    h.plan.q = 3;
    Main& m = h.start();
    run_to_running(h);
    EXPECT_TRUE(m.hurt(*m.racers()[4]));
    h.step();
    EXPECT_EQ(m.state(), Main::State::RUNNING);
    EXPECT_TRUE(m.hurt(*m.racers()[2]));
    h.step();
    EXPECT_EQ(m.state(), Main::State::RESULTS);
    // Standing racers first, then the last one out first.
    const auto rank = m._ranking();
    EXPECT_EQ(rank[3], m.racers()[2]);
    EXPECT_EQ(rank[4], m.racers()[4]);
}

TEST(Main, SurvivalWithLivesRevivesFallersThenEliminatesThem) {
    RoundHarness h(survival(2, 60.0));
    seat_count(h, 3);
    h.plan.q = 1;
    Main& m = h.start();
    run_to_running(h);
    Racer& faller = *m.racers()[0];
    faller.set_position({0.0f, -13.0f, 0.0f});  // below the fall line
    h.step();
    EXPECT_EQ(faller.lives, 1);
    EXPECT_FALSE(faller.out);
    EXPECT_GT(faller.global_position().y, 0.0f);
    EXPECT_GT(faller.protect, 1.2f);
    // The second fall comes one step after the revive, while `protect` is still well above zero,
    // and it costs the last life all the same.
    faller.set_position({0.0f, -13.0f, 0.0f});
    h.step();
    EXPECT_TRUE(faller.out);
    EXPECT_EQ(m.state(), Main::State::RUNNING);  // two left, more than max(q, 1)
    EXPECT_EQ(m.out_order(), std::vector<Racer*>{&faller});
    // Without a collision layer the racer that is out no longer blocks those still playing.
    EXPECT_EQ(faller.collision_layer(), 0u);
    ASSERT_TRUE(h.run_to_end(60 * 70));
    EXPECT_NEAR(m.race_time(), 60.0, 2.0 * RoundHarness::STEP);  // ended by time
}

TEST(Main, SurvivalWithOneRacerEndsOnlyByTimeOrWhenOut) {
    RoundHarness h(survival(0, 10.0));
    seat_count(h, 1);
    Main& m = h.start();
    ASSERT_TRUE(h.run_to_end());
    // A lone racer is already within the limit of max(q, 1) survivors, so that rule must not end
    // the round at the start.
    EXPECT_NEAR(m.race_time(), 10.0, 2.0 * RoundHarness::STEP);
    EXPECT_FALSE(m.racers()[0]->out);
}

TEST(Main, FinalEndsWhenOneIsLeftOrAtTheTimeLimit) {
    {
        TestSetup s = survival(0, 30.0);
        s.mode = LevelMode::FINAL;
        RoundHarness h(s);
        seat_count(h, 3);
        Main& m = h.start();
        run_to_running(h);
        m.hurt(*m.racers()[0]);
        h.step();
        EXPECT_EQ(m.state(), Main::State::RUNNING);
        m.hurt(*m.racers()[1]);
        h.step();
        EXPECT_EQ(m.state(), Main::State::RESULTS);
        // The last one standing takes first place without having finished anything.
        EXPECT_EQ(m._ranking().front(), m.racers()[2]);
    }
    {
        TestSetup s = survival(0, 30.0);
        s.mode = LevelMode::FINAL;
        RoundHarness h(s);
        seat_count(h, 3);
        Main& m = h.start();
        ASSERT_TRUE(h.run_to_end());
        EXPECT_NEAR(m.race_time(), 30.0, 2.0 * RoundHarness::STEP);
    }
}

TEST(Main, RacersALevelPutsOutRankLastInTheOrderTheyWentOut) {
    RoundHarness h(survival(0, 60.0));
    seat_count(h, 4);
    Main& m = h.start();
    run_to_running(h);
    Racer& first_out = *m.racers()[2];
    EXPECT_TRUE(m.hurt(first_out));
    // The level's own rule puts a second racer out and records it, as `before_results` does.
    Racer& second_out = *m.racers()[0];
    // Setting the flag alone leaves no trace of when the racer went out; record_out adds it to the
    // order that the ranking reads. hurt does both.
    second_out.out = true;
    m.record_out(second_out);
    EXPECT_EQ(m.out_order(), (std::vector<Racer*>{&first_out, &second_out}));
    const std::vector<Racer*> rank = m._ranking();
    ASSERT_EQ(rank.size(), 4u);
    EXPECT_EQ(rank[2], &second_out);  // the last out ranks above the first out
    EXPECT_EQ(rank[3], &first_out);
}

TEST(Main, HurtWithoutLivesEliminatesAtOnce) {
    RoundHarness h(survival(0, 60.0));
    seat_count(h, 2);
    Main& m = h.start();
    run_to_running(h);
    Racer& r = *m.racers()[1];
    const int falls = r.falls;
    EXPECT_TRUE(m.hurt(r));
    EXPECT_TRUE(r.out);
    // Going out counts as a fall too, even though the racer was not below the course.
    EXPECT_EQ(r.falls, falls + 1);
    EXPECT_FALSE(r.is_visible());
    EXPECT_FALSE(r.is_physics_processing());
    EXPECT_EQ(r.collision_layer(), 0u);
    EXPECT_GE(r.out_time, 0.0f);
    EXPECT_EQ(m._alive(), std::vector<Racer*>{m.racers()[0]});
}

TEST(Main, DiagnosticsTellRespawnsAndEliminationsOnlyWhenAskedFor) {
    for (const bool debug : {false, true}) {
        SCOPED_TRACE(debug);
        Console console;
        zlog::set_debug(debug);
        {
            TestSetup s;
            s.scripts = {stand_still()};
            RoundHarness h(s);
            seat_count(h, 1);
            Main& m = h.start();
            run_to_running(h);
            // -20 is below the fall line, so the next step respawns the racer and gives the one
            // CADE line.
            m.racers()[0]->set_position({0.0f, -20.0f, -50.0f});
            h.step();
        }
        {
            RoundHarness h(survival(0, 60.0));
            seat_count(h, 2);
            Main& m = h.start();
            run_to_running(h);
            EXPECT_TRUE(m.hurt(*m.racers()[1]));
        }
        EXPECT_EQ(console.count("CADE "), debug ? 1 : 0);
        EXPECT_EQ(console.count("ELIM "), debug ? 1 : 0);
        for (const std::string& l : console.lines) {
            if (l.rfind("CADE ", 0) == 0) {
                // The line carries the place where the racer fell and not the one it respawned at.
                EXPECT_NE(l.find(" pos=(0.0, -20.0, -50.0)"), std::string::npos) << l;
            }
            if (l.rfind("ELIM ", 0) == 0) {
                EXPECT_NE(l.find(" t="), std::string::npos) << l;
            }
        }
    }
}

TEST(Main, HurtWithTwoLivesRevivesOnceThenEliminates) {
    TestSetup s = survival(2, 60.0);
    s.revive_at = glm::vec3(2.0f, 0.0f, -10.0f);
    RoundHarness h(s);
    seat_count(h, 2);
    Main& m = h.start();
    run_to_running(h);
    Racer& r = *m.racers()[0];
    // hurt returns whether the racer went out, so losing one of two lives gives false.
    EXPECT_FALSE(m.hurt(r));
    EXPECT_EQ(r.lives, 1);
    EXPECT_FALSE(r.out);
    EXPECT_FLOAT_EQ(r.protect, 2.0f);
    const glm::vec3 p = r.global_position();
    EXPECT_NEAR(p.x, 2.0f, 1e-4f);
    // The racer is put 0.6 m above the revive point, whose y is 0.
    EXPECT_NEAR(p.y, 0.6f, 1e-4f);
    // A revive resets the brain, so it does not carry on from what it was doing before.
    EXPECT_EQ(static_cast<ScriptedBrain*>(r.brain)->resets, 1);
    EXPECT_TRUE(m.hurt(r));
    EXPECT_TRUE(r.out);
}

TEST(Main, SeparationPushesCloseRacersApart) {
    // `want` is the speed along x that b gains and a loses; the push is equal and opposite. Pairs
    // on the same spot get none, since no direction lies between them. One finished racer is still
    // pushed, two are not.
    struct Case {
        const char* name;
        glm::vec3 b;
        float want;
        bool b_out = false;
        bool b_finished = false;
        bool a_finished = false;
    };
    const Case cases[] = {
        {"half a metre apart", {0.5f, 0.0f, 0.0f}, 3.5f},
        {"1.3 m higher", {0.5f, 1.3f, 0.0f}, 0.0f},
        {"1.2 m higher", {0.5f, 1.2f, 0.0f}, 3.5f},
        {"same spot", {0.0f, 0.0f, 0.0f}, 0.0f},
        {"far apart", {0.9f, 0.0f, 0.0f}, 0.0f},
        {"the other is out", {0.5f, 0.0f, 0.0f}, 0.0f, true},
        {"the other has finished", {0.5f, 0.0f, 0.0f}, 3.5f, false, true},
        {"both have finished", {0.5f, 0.0f, 0.0f}, 0.0f, false, true, true},
    };
    RoundHarness h;
    seat_count(h, 2);
    Main& m = h.start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Racer& a = *m.racers()[0];
        Racer& b = *m.racers()[1];
        a.set_position({0.0f, 5.0f, 0.0f});
        b.set_position(glm::vec3(0.0f, 5.0f, 0.0f) + c.b);
        // The harness is shared by the cases, so positions, speeds and flags are set afresh each
        // time. separate is then called directly, without a step that could change the velocity as
        // well.
        a.velocity = b.velocity = glm::vec3(0.0f);
        b.out = c.b_out;
        b.finished = c.b_finished;
        a.finished = c.a_finished;
        RacerChecks::separate(m.racers());
        EXPECT_NEAR(a.velocity.x, -c.want, 1e-4f);
        EXPECT_NEAR(b.velocity.x, c.want, 1e-4f);
    }
}

TEST(Main, FallingRacerRespawnsAtItsCheckpointOnFloor) {
    for (float width : {12.0f, 2.0f}) {
        SCOPED_TRACE(width);
        TestSetup s;
        s.width = width;  // a narrow course leaves no room for the full sideways spread
        s.scripts = {stand_still()};
        RoundHarness h(s);
        seat_count(h, 1);
        Main& m = h.start();
        run_to_running(h);
        Racer& r = *m.racers()[0];
        // The respawn spot varies from one fall to the next, so many falls are tried against the
        // same bounds.
        for (int i = 0; i < 40; ++i) {
            r.checkpoint_idx = 1;
            r.set_position({0.0f, -20.0f, -50.0f});
            const int falls = r.falls;
            h.step();
            const glm::vec3 p = r.global_position();
            ASSERT_EQ(r.falls, falls + 1);
            EXPECT_EQ(r.checkpoint_idx, 1);
            // On the 12 m course the bound is min(4, 6) = 4 m to the side; on the 2 m course it is
            // min(4, 1) = 1 m, the edge of the floor.
            EXPECT_LE(std::abs(p.x), std::min(4.0f, width * 0.5f) + 0.01f);
            EXPECT_NEAR(p.z, -42.0f, 1.01f);
            // The ray goes from 2 m above the racer to 20 m below it and has to meet the world, so
            // no respawn hangs over a gap.
            EXPECT_TRUE(h.world.ray(p + glm::vec3(0, 2, 0), p - glm::vec3(0, 20, 0), LAYER_WORLD).has_value());
        }
        EXPECT_EQ(h.level().respawns, 40);
        EXPECT_EQ(static_cast<ScriptedBrain*>(r.brain)->resets, 40);
    }
}

TEST(Main, CheckpointsAreTakenOnePerStepAndOnlyOnTheFloor) {
    RoundHarness h;
    seat_count(h, 1);
    Main& m = h.start();
    run_to_running(h);
    Racer& r = *m.racers()[0];
    r.set_physics_processing(false);  // the test sets where it is and whether it stands
    // z = -85 is past two checkpoints at once, so the index shows whether a step takes one of them
    // or both.
    r.set_position({0.0f, 2.0f, -85.0f});
    r.set_mirrored_floor(false);
    h.step();
    EXPECT_EQ(r.checkpoint_idx, 0);
    r.set_mirrored_floor(true);
    h.step();
    EXPECT_EQ(r.checkpoint_idx, 1);
    h.step();
    EXPECT_EQ(r.checkpoint_idx, 2);
    h.step();
    EXPECT_EQ(r.checkpoint_idx, 2);
}

TEST(Main, FinishCountsOnlyAboveTwoMetres) {
    RoundHarness h;
    seat_count(h, 2);
    Main& m = h.start();
    run_to_running(h);
    Racer& r = *m.racers()[0];
    r.set_physics_processing(false);
    // Exactly 2 m is not above the limit, so being past the line at this height does not count
    // yet.
    r.set_position({0.0f, 2.0f, -101.0f});
    h.step();
    EXPECT_FALSE(r.finished);
    r.set_position({0.0f, 2.2f, -101.0f});
    h.step();
    EXPECT_TRUE(r.finished);
    EXPECT_EQ(m.finish_order(), std::vector<Racer*>{&r});
    EXPECT_NEAR(m.first_finish_t(), r.finish_time, 1e-5);
}

TEST(Main, SameLevelSeedGivesTheSameSyncedNodesOnEveryPeer) {
    auto state_for = [](uint32_t seed, bool client) {
        RoundHarness h;
        if (client) {
            h.session.play_client(2);
        } else {
            h.session.play_host();
        }
        h.plan.seed = seed;
        Main& m = h.start();
        EXPECT_EQ(m.net_client(), client);
        // The lambda returns a copy, so the state outlives the harness it came from.
        return m.level()->net_state();
    };
    const auto host = state_for(77, false);
    EXPECT_EQ(host.size(), 3u);
    EXPECT_EQ(state_for(77, true), host);
    EXPECT_NE(state_for(78, false), host);
}

TEST(Main, ClientRacersOnlyMirror) {
    RoundHarness h;
    h.session.play_client(2);
    h.plan.autotest_on = false;
    Main& m = h.start();
    // A client simulates nothing itself: its racers have no brain, no collision and no physics,
    // and the level's physics is off too.
    for (Racer* r : m.racers()) {
        EXPECT_EQ(r->brain, nullptr);
        EXPECT_EQ(r->collision_layer(), 0u);
        EXPECT_FALSE(r->is_physics_processing());
    }
    EXPECT_FALSE(m.level()->is_physics_processing());
    EXPECT_TRUE(m.spectator());  // no seat of this peer
}

TEST(Main, MusicFollowsLevelAndShow) {
    struct Case {
        const char* id;
        std::optional<LevelMode> mode;
        bool cup, party;
        const char* want;
    };
    // The rows show what takes precedence: the bear level's own music beats party, party beats the
    // mode, and a cup without party leaves the mode to decide. Survival and final share one track.
    const Case cases[] = {
        {"bear", LevelMode::RACE, true, true, "music_bear"},
        {"race", LevelMode::RACE, true, true, "music_party"},
        {"race", LevelMode::RACE, true, false, "music_race"},
        {"wave", LevelMode::SURVIVAL, false, false, "music_survival"},
        {"final", LevelMode::FINAL, false, false, "music_survival"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(RoundRules::music_for(c.id, c.mode, c.cup, c.party), c.want);
    }
}

TEST(Main, UnknownLevelIdLeavesAnEmptyRound) {
    RoundHarness h;
    h.plan.level = "nowhere";
    h.plan.autotest_on = false;
    Main& m = h.start();
    EXPECT_EQ(m.level(), nullptr);
    EXPECT_TRUE(m.racers().empty());
    // With somebody at the screen the round goes back to the menu once and the program keeps
    // running.
    EXPECT_EQ(h.plan.menus, 1);
    // A step without level or racers has to pass quietly and leave the state alone.
    h.step();
    EXPECT_EQ(m.state(), Main::State::COUNTDOWN);
    EXPECT_FALSE(h.tree.is_quitting());
}

TEST(Main, UnknownLevelIdEndsAnUnattendedRun) {
    RoundHarness h;
    h.plan.level = "nowhere";
    h.plan.autotest_on = true;
    Main& m = h.start();
    EXPECT_EQ(m.level(), nullptr);
    EXPECT_EQ(h.plan.menus, 0) << "the menu would start the same test again";
    EXPECT_TRUE(h.tree.is_quitting());
    // The status differs from 0, so whoever started the unattended run can tell that it failed.
    EXPECT_EQ(h.tree.exit_status(), 2);
}

TEST(Main, EmptyRosterAsksThePlanForSeatsFirst) {
    RoundHarness h;
    h.plan.seats.clear();
    h.plan.alive_list = {0, 5};  // stale seats of no roster are skipped, not read
    Main& m = h.start();
    // The plan is asked for a roster exactly once, even though it gives none and the round stays
    // without racers.
    EXPECT_EQ(h.plan.new_rosters, 1);
    EXPECT_TRUE(m.racers().empty());
}
