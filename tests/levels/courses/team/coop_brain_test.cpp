/*
 * Puts co-op brains at the gate, lift and bridge of the workshop's first lap and checks the
 * choices they make. Coop builds a running round and parks its racers; bot() gives one a brain
 * with a set altruism, and a test then either forces role decisions one by one with decide_again()
 * or lets the whole round run with steps(). Plate claims are kept by the level, so brains affect
 * each other through them, even a brain that no racer owns. The logging test builds its own
 * harness, because its environment has to be in the services before Main is made.
 */
#include "levels/courses/team/coop_brain.h"

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "hazards/drawbridge.h"
#include "hazards/lift.h"
#include "hazards/plate.h"
#include "hazards/plate_door.h"
#include "levels/courses/team/level_team.h"
#include "levels/courses/level_round.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace {

// The loops below add DT for each harness step, so their times are step counts in seconds, and the
// checks leave a step or two of slack.
constexpr double DT = 1.0 / 60.0;

// A running round of the workshop in world 0 whose racers stand still until a test gives one a
// co-op brain of its own.
struct Coop : world_round::LevelRound<LevelTeam> {
    explicit Coop(uint32_t seed = 21) : LevelRound([] { return make_level_team(); }, 0, seed) {
        round.h.run_until([&] { return main().state() == Main::State::RUNNING; }, 400);
        for (Racer* r : main().racers()) {
            r->brain = nullptr;
            r->move_input = glm::vec2(0.0f);
            // The parking spot lies outside the zones, the first of which starts at z = -16, so a
            // parked racer presses no plate by accident.
            r->respawn_at({0.0f, 0.5f, 3.0f});
        }
    }
    CoopBrain& bot(size_t i, double altruism, glm::vec3 at) {
        Racer& r = racer(i);
        auto made = std::make_unique<CoopBrain>(main(), *level, 0.5);
        made->altruism = altruism;
        // Taken before the move below empties the pointer; it stays valid only as long as the
        // racer keeps this brain.
        CoopBrain& b = *made;
        r.own_brain(std::move(made));
        r.respawn_at(at);
        // Has to follow the respawn, so that the brain starts afresh from the new spot.
        b.reset_waypoint(r);
        return b;
    }
    // Leaves and enters the zone again from the same spot: one more role decision.
    void decide_again(size_t i, glm::vec3 at) {
        Racer& r = racer(i);
        r.respawn_at(at);
        // Drops the zone and any plate claim, so the update below sees the racer come into the
        // zone anew.
        r.brain->reset_waypoint(r);
        // Called directly instead of through a harness step, so hundreds of decisions can be drawn
        // while hazards and other racers stand still.
        r.brain->update(r, DT);
    }
    void steps(int n) {
        for (int k = 0; k < n; ++k) round.h.step();
    }
    const CoopZone& zone(size_t i) const { return level->coop[i]; }
};

// One metre inside the gate's zone, which starts at z = -16, and 6 m before its plates at z = -23,
// so both are still ahead of the bot.
const glm::vec3 GATE_ENTRY{0.0f, 0.5f, -17.0f};

TEST(CoopBrain, AltruismZeroNeverHelpsAndOneHelpsWithChance085ForItsHelpTime) {
    Coop c;
    CoopBrain& never = c.bot(0, 0.0, GATE_ENTRY);
    for (int k = 0; k < 200; ++k) {
        c.decide_again(0, GATE_ENTRY);
        EXPECT_EQ(never._role, CoopBrain::GO);
    }
    CoopBrain& always = c.bot(1, 1.0, GATE_ENTRY);
    int helped = 0;
    constexpr int TRIALS = 600;
    for (int k = 0; k < TRIALS; ++k) {
        c.decide_again(1, GATE_ENTRY);
        if (always._role != CoopBrain::HELP) continue;
        ++helped;
        // At altruism 1 the longest help is 8 s x 1.6 = 12.8 s and the shortest is half of that;
        // the DT allows for a step already counted off by the deciding update.
        EXPECT_GE(always._help_t, 6.4 - DT);
        EXPECT_LE(always._help_t, 12.8);
        EXPECT_EQ(c.level->claimer(*always._plate.get()), &always);
    }
    // Passes with 480 to 540 helpers in 600 trials. The spread of such a share is about 0.015, so
    // 0.05 is more than three times that.
    EXPECT_NEAR(static_cast<double>(helped) / TRIALS, 0.85, 0.05);
}

TEST(CoopBrain, ASecondHelperTakesTheOtherGatePlateAndAThirdRuns) {
    Coop c;
    const CoopZone& gate = c.zone(0);
    std::vector<CoopBrain*> bots;
    for (size_t i = 0; i < 2; ++i) {
        CoopBrain& b = c.bot(i, 1.0, GATE_ENTRY);
        // At a chance of 0.85 a try, 50 refusals in a row are practically impossible. The loop
        // stops at the first HELP, so the claim is still held when the next bot decides.
        for (int k = 0; k < 50 && b._role != CoopBrain::HELP; ++k) c.decide_again(i, GATE_ENTRY);
        ASSERT_EQ(b._role, CoopBrain::HELP);
        bots.push_back(&b);
    }
    EXPECT_EQ(bots[0]->_plate.get(), gate.plates[0].get());
    EXPECT_EQ(bots[1]->_plate.get(), gate.plates[1].get());
    CoopBrain& third = c.bot(2, 1.0, GATE_ENTRY);
    for (int k = 0; k < 50; ++k) {
        c.decide_again(2, GATE_ENTRY);
        // Both gate plates are claimed by now, so even full altruism finds nothing to take.
        EXPECT_EQ(third._role, CoopBrain::GO);
        EXPECT_TRUE(third._plate.is_empty());
    }
}

TEST(CoopBrain, ABotEnteringMoreThanAMetrePastThePlatesNeverHelps) {
    Coop c;
    // In world 0 this is z = -23 - 1.2 = -24.2, still well inside the zone, which ends at -40.5.
    const glm::vec3 past{0.0f, 0.5f, c.zone(0).plate_z - 1.2f};
    CoopBrain& b = c.bot(0, 1.0, past);
    for (int k = 0; k < 100; ++k) {
        c.decide_again(0, past);
        // Shows that the bot did enter the zone, so GO below is a decision and not just the state
        // of a brain outside it.
        ASSERT_EQ(b._zone, 0);
        EXPECT_EQ(b._role, CoopBrain::GO);
    }
}

TEST(CoopBrain, AHelperThatRespawnsOrGoesFreesItsPlateForTheNextBot) {
    Coop c;
    CoopBrain& a = c.bot(0, 1.0, GATE_ENTRY);
    for (int k = 0; k < 50 && a._role != CoopBrain::HELP; ++k) c.decide_again(0, GATE_ENTRY);
    ASSERT_EQ(a._role, CoopBrain::HELP);
    // Kept apart from the brain, so the checks after the reset don't depend on what _plate holds
    // then.
    const Plate* plate = a._plate.get();
    a.reset_waypoint(c.racer(0));
    EXPECT_EQ(c.level->claimer(*plate), nullptr);
    EXPECT_EQ(a._zone, -1);
    CoopBrain& b = c.bot(1, 1.0, GATE_ENTRY);
    for (int k = 0; k < 50 && b._role != CoopBrain::HELP; ++k) c.decide_again(1, GATE_ENTRY);
    EXPECT_EQ(b._plate.get(), plate);
    // A brain that goes while it helps leaves no claim behind it.
    c.racer(1).own_brain(nullptr);
    // The brain behind b has been given up, so b must not be used here; the level alone is asked.
    EXPECT_EQ(c.level->claimer(*plate), nullptr);
}

TEST(CoopBrain, AHelperStandsOnItsPlateWithoutJumpingUntilItsTimeRunsOut) {
    Coop c;
    CoopBrain& a = c.bot(0, 1.0, GATE_ENTRY);
    for (int k = 0; k < 50 && a._role != CoopBrain::HELP; ++k) c.decide_again(0, GATE_ENTRY);
    ASSERT_EQ(a._role, CoopBrain::HELP);
    // The time runs from the decision, not from the arrival: the walk of about 8.2 m from the
    // entry to the plate at (-5.6, -23) comes out of it.
    const double help = a._help_t;
    const glm::vec3 plate = a._plate.get()->global_position();
    double stood = 0.0;
    // The 20 s cap lies above the longest help of 12.8 s, so a helper that gets stuck fails the
    // test instead of hanging it.
    while (a._role == CoopBrain::HELP && stood < 20.0) {
        c.steps(1);
        stood += DT;
        EXPECT_FALSE(c.racer(0).want_jump);
    }
    EXPECT_NEAR(stood, help, 2 * DT);
    const glm::vec3 at = c.racer(0).global_position();
    EXPECT_LT(std::hypot(at.x - plate.x, at.z - plate.z), 0.6f);
    EXPECT_EQ(c.level->claimer(*a._plate.get()), nullptr);
}

TEST(CoopBrain, AtAShutGateWithNobodyOnThePlatesABotWaitsItsPatienceThenGoesRoundTheLaneWall) {
    for (uint32_t seed : {3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        Coop c(seed);
        const CoopZone& gate = c.zone(0);
        // On the short way, 5 m before the door and already 4 m past the plates.
        CoopBrain& b = c.bot(0, 0.0, {-2.5f, 0.5f, gate.door_z + 5.0f});
        // The first step brings the bot into the zone and sets its patience, from which that step
        // may already be taken; hence 1.0 - DT below.
        c.steps(1);
        const double patience = b._wait_t;
        EXPECT_GE(patience, 1.0 - DT);
        EXPECT_LT(patience, 2.5);
        double waited = 0.0;
        while (b._wait_t > 0.0 && waited < 5.0) {
            c.steps(1);
            waited += DT;
        }
        EXPECT_LE(waited, patience + 2 * DT);
        // Then the long lane: past the gate's line beside the wall, the gate still shut.
        bool through = false;
        for (int k = 0; k < 8 * 60 && !through; ++k) {
            c.steps(1);
            const glm::vec3 p = c.racer(0).global_position();
            // The lane wall stands at about x = 1.5, so x beyond 1.75 past the gate's line means
            // the long lane and not the doorway at x = -2.5.
            through = p.z < gate.door_z - 1.0f && p.x > 1.75f;
        }
        EXPECT_TRUE(through);
        // The gate opens by itself 18.5 s into its clock. With 3 s before the start, at most 2.5 s
        // of patience and 8 s of running, about 13.5 s have gone.
        EXPECT_FALSE(gate.door.get()->is_open());
    }
}

TEST(CoopBrain, OnALoweredLiftThatSomebodyWorksABotStandsStillThenWalksOffAtTheTop) {
    Coop c;
    const CoopZone& z = c.zone(1);
    Lift& lift = *z.lift.get();
    // The surface of the platform while it is down, not the height it rises to.
    const glm::vec3 top = lift.global_position();
    CoopBrain& b = c.bot(0, 0.0, top + glm::vec3(0.0f, 0.6f, 0.0f));
    // No racer owns this brain; it exists to hold the claim. It is declared after c so that it
    // goes while the level still stands.
    CoopBrain other(c.main(), *c.level, 0.5);
    c.level->claim(*z.plate.get(), other);
    // Four seconds is longer than the longest patience of 2.5 s, so it is the claim that keeps the
    // bot standing.
    for (int k = 0; k < 4 * 60; ++k) {
        c.steps(1);
        ASSERT_EQ(b._zone, 1);
        EXPECT_EQ(c.racer(0).move_input, glm::vec2(0.0f));
        EXPECT_FALSE(c.racer(0).want_jump);
    }
    // Somebody steps onto the plate; at the top the bot walks off toward the cliff.
    c.racer(1).respawn_at(z.plate.get()->global_position() + glm::vec3(0.0f, 0.5f, 0.0f));
    ASSERT_TRUE(c.round.h.run_until([&] { return lift.at_top(); }, 5 * 60));
    c.steps(1);
    // A positive y input is forward along the course, toward smaller z.
    EXPECT_GT(c.racer(0).move_input.y, 0.5f);
    ASSERT_TRUE(c.round.h.run_until([&] { return c.racer(0).global_position().z < z.z1; }, 3 * 60));
    EXPECT_GT(c.racer(0).global_position().y, 4.5f);
}

// The lift rides by itself only after 18 s idle at the bottom; a bot on it while nobody presses
// or claims its plate waits no longer than its patience, then takes the ramp.
TEST(CoopBrain, OnALoweredLiftThatNobodyPressesTheWaitEndsWithThePatience) {
    for (uint32_t seed : {6u, 7u, 8u}) {
        SCOPED_TRACE(seed);
        Coop c(seed);
        const CoopZone& z = c.zone(1);
        const Lift& lift = *z.lift.get();
        const glm::vec3 top = lift.global_position();
        CoopBrain& b = c.bot(0, 0.0, top + glm::vec3(0.0f, 0.6f, 0.0f));
        c.steps(1);
        const double patience = b._wait_t;
        double still = 0.0;
        // Counts the steps until the bot first gives a move input, with 10 s as the cap.
        for (; still < 10.0 && c.racer(0).move_input == glm::vec2(0.0f); still += DT) c.steps(1);
        EXPECT_LT(still, patience + 2 * DT);
        EXPECT_LT(still, 2.5);
        EXPECT_EQ(b._wait_t, 0.0);
        c.steps(60);
        const glm::vec3 p = c.racer(0).global_position();
        // After one more second the bot is off the platform in z, while the lift has hardly risen.
        EXPECT_GT(std::abs(p.z - top.z), 1.6f);
        EXPECT_LT(lift.h, 0.3f);
        // Up the ramp beside it, the lift still down.
        ASSERT_TRUE(c.round.h.run_until([&] { return c.racer(0).global_position().z < z.z1; }, 12 * 60));
        // The lift is at x = -3.4 and the ramp at x = 4.2, so being on the upper floor at this x
        // means that the ramp was taken.
        EXPECT_GT(c.racer(0).global_position().x, 1.6f);
        EXPECT_GT(c.racer(0).global_position().y, 4.5f);
    }
}

TEST(CoopBrain, AtARaisedBridgeWhosePlateIsTakenABotWaitsItsPatienceOnTheBankThenHops) {
    Coop c;
    const CoopZone& z = c.zone(2);
    CoopBrain other(c.main(), *c.level, 0.5);
    c.level->claim(*z.plate.get(), other);
    CoopBrain& b = c.bot(0, 0.0, {0.0f, 5.5f, -61.0f});
    // Read after the bot is placed, so the comparison at the end counts only falls during the
    // crossing.
    const int falls = c.racer(0).falls;
    c.steps(1);
    const double patience = b._wait_t;
    double waited = 0.0;
    while (b._wait_t > 0.0 && waited < 5.0) {
        c.steps(1);
        waited += DT;
    }
    EXPECT_LE(waited, patience + 2 * DT);
    const glm::vec3 bank = c.racer(0).global_position();
    // The bot spends its wait walking up to the short way at x = -3 and stops before the edge at z
    // = -69.
    EXPECT_NEAR(bank.x, z.short_x, 1.5f);
    EXPECT_GT(bank.z, z.bank_z);
    ASSERT_TRUE(c.round.h.run_until([&] { return c.racer(0).global_position().z < z.z1; }, 10 * 60));
    EXPECT_GT(c.racer(0).global_position().y, 4.5f);
    EXPECT_EQ(c.racer(0).falls, falls);
    EXPECT_FALSE(z.bridge.get()->is_down());
}

// The sink gets a view, so the line is copied into a string of the vector passed as user.
void keep_line(std::string_view line, void* user) { static_cast<std::vector<std::string>*>(user)->emplace_back(line); }

TEST(CoopBrain, WithZiboCoopSetASlowBotInAZoneTellsItsStateEveryTwoSeconds) {
    for (bool set : {true, false}) {
        SCOPED_TRACE(set);
        round_test::RoundHarness h;
        h.levels.add(LevelTeam::ID, [] { return make_level_team(); });
        h.plan.level = std::string(LevelTeam::ID);
        h.session.play_host();
        Os os({}, set ? std::map<std::string, std::string>{{"ZIBO_COOP", "1"}} : std::map<std::string, std::string>{});
        RoundServices s = h.services();
        s.os = &os;
        auto made = std::make_unique<Main>(s);
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
        h.run_until([&] { return h.main->state() == Main::State::RUNNING; }, 400);
        auto* level = dynamic_cast<LevelTeam*>(h.main->level());
        for (Racer* r : h.main->racers()) r->brain = nullptr;
        Racer& r = *h.main->racers()[0];
        auto brain = std::make_unique<CoopBrain>(*h.main, *level, 0.5);
        CoopBrain& b = *brain;
        b.altruism = 0.0;
        r.own_brain(std::move(brain));
        r.respawn_at({-3.4f, 0.6f, -53.9f});
        b.reset_waypoint(r);
        // Its plate taken by another bot, it stands on the lift for the whole test.
        CoopBrain other(*h.main, *level, 0.5);
        level->claim(*level->coop[1].plate.get(), other);
        std::vector<std::string> lines;
        // Set only once the round runs, and taken away before lines goes out of scope.
        zlog::set_sink(&keep_line, &lines);
        // 150 steps are 2.5 s: room for a line at once and one at 2 s, but not for a third at 4 s.
        for (int k = 0; k < 60 * 5 / 2; ++k) h.step();
        zlog::set_sink(nullptr, nullptr);
        std::vector<std::string> coop;
        for (const std::string& l : lines) {
            // rfind with position 0 can match only at the start, so this keeps lines that begin
            // with the prefix.
            if (l.rfind("COOP ", 0) == 0) coop.push_back(l);
        }
        if (!set) {
            EXPECT_TRUE(coop.empty());
            continue;
        }
        level->release(*level->coop[1].plate.get(), other);
        // Standing on the lift at once, and again 2 s later.
        ASSERT_EQ(coop.size(), 2u);
        EXPECT_EQ(coop[0].rfind("COOP " + r.racer_name + " lift go pos=(", 0), 0u) << coop[0];
        EXPECT_NE(coop[0].find(" mv=("), std::string::npos);
        EXPECT_NE(coop[0].find(" wait="), std::string::npos);
    }
}

}  // namespace
