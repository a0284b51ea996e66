/*
 * Runs a PerchBrain one update at a time on a flat floor and checks the stick, the jump wish and
 * the timers it leaves behind. FloorArena is both the level and the arena the brain asks; tests
 * set its answers and read its call counters, which tell a hook that was not asked from one whose
 * answer was ignored. Most tests build a brain of their own and update the round's first racer by
 * hand, without stepping the round, so the racer moves only when a test puts it somewhere.
 * Rig::ready() has to come first where a jump is expected. Tests also write the brain's timers
 * directly, to hold the other rules still while one is tried.
 */
#include "levels/party/arena_bot/perch_brain.h"

#include <limits>
#include <memory>

#include <type_traits>

#include <gtest/gtest.h>

#include "levels/party/arena_bot/perch_arena.h"
#include "levels/party/arena_round.h"
#include "round/brains/player_brain.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;

constexpr double DT = 1.0 / 60.0;

// A flat square floor whose hooks the tests set.
class FloorArena final : public LevelBase, public PerchArena {
public:
    void build() override {
        mode = LevelMode::SURVIVAL;
        round_time = 60.0;
        setup_env();
        // The box is 20 m wide about the origin, so the floor ends at x and z of 10 either way.
        // The gap test relies on that edge.
        box({0.0f, 0.0f}, 0.0f, {20.0f, 1.0f, 20.0f}, glm::vec4(0.8f, 0.7f, 0.5f, 1.0f));
        // Eight places one metre apart, from x -3.5 to 3.5.
        for (int i = 0; i < 8; ++i) spawn_points.push_back({-3.5f + static_cast<float>(i), 0.5f, 0.0f});
        cp(0.0f, {0.0f, 1.0f, 0.0f});
    }
    std::unique_ptr<Brain> make_brain(Main& main, double skill) override {
        // The level hands itself over in its role as PerchArena, which is how the brain reaches
        // the hooks below.
        return std::make_unique<PerchBrain>(main, *this, skill);
    }
    glm::vec3 bot_target(Racer& /*r*/, PerchBrain& /*brain*/) override {
        // The round's own bots come through here too, so a test has to zero the counter or compare
        // with an earlier reading.
        ++targets;
        return goal;
    }
    bool offers_flee() const override { return flee_on; }
    glm::vec3 bot_flee(Racer& /*r*/) override {
        ++flees;
        return flee;
    }
    bool offers_jump() const override { return jump_on; }
    bool bot_jump(Racer& /*r*/) override {
        ++jump_asks;
        return jump_answer;
    }

    // The default goal is the origin, where ready() puts the racer, so a bot stands on its goal
    // until a test moves either.
    glm::vec3 goal{0.0f};
    glm::vec3 flee{0.0f};
    bool flee_on = false;
    bool jump_on = false;
    bool jump_answer = false;
    int targets = 0;
    int flees = 0;
    int jump_asks = 0;
};

// Owns the round and gives short ways to its arena and first racer. The references are good for as
// long as the rig lives.
struct Rig {
    Rig() : a("perch", [] { return std::make_unique<FloorArena>(); }, 5) {}
    FloorArena& arena() { return a.level<FloorArena>(); }
    Racer& racer() { return *a.main().racers().front(); }
    // A racer that may move and stands on the floor at the origin, still.
    Racer& ready() {
        Racer& r = racer();
        r.set_global_position({0.0f, 0.0f, 0.0f});
        r.velocity = glm::vec3(0.0f);
        r.can_control = true;
        // No physics step runs to find the floor, so the flag is set by hand. Without it the brain
        // takes the racer to be in the air and does not jump.
        r.set_mirrored_floor(true);
        r.want_jump = false;
        return r;
    }
    ArenaRound a;
};

TEST(PerchBrain, IsToldApartByItsKindTagAndNeverForThePlayer) {
    Rig rig;
    Racer& r = rig.racer();
    ASSERT_NE(r.brain, nullptr);
    EXPECT_EQ(r.brain->kind(), "perch");
    EXPECT_EQ(PerchBrain::of(r), r.brain);
    // The racer keeps its brain here, so the null result comes from the player flag alone.
    r.is_player = true;
    EXPECT_EQ(PerchBrain::of(r), nullptr);
    r.is_player = false;
    // It leaves kind() as the base class has it, so of() has to tell it from a PerchBrain by the
    // tag and return null.
    class OtherBrain final : public Brain {
    public:
        void update(Racer& /*racer*/, double /*delta*/) override {}
    } other;
    Brain* own = r.brain;
    r.brain = &other;
    EXPECT_EQ(PerchBrain::of(r), nullptr);
    // `other` is destroyed before the rig, so the racer must get its own brain back or it would be
    // left with a dangling pointer.
    r.brain = own;
}

TEST(PerchBrain, WalksAtFullStrengthFarSlowerNearAndStopsOnTheGoal) {
    Rig rig;
    Racer& r = rig.ready();
    struct Row {
        double skill;
        float d, strength;
    };
    // Full strength is 0.85 + 0.15 x skill: 0.97 at 0.8, 0.9985 at 0.99 and 0.955 at 0.7. The rows
    // at 1.8 m and 1.0 m expect 0.55 of that, and the one at 0.5 m a stop. No skill here is below
    // 0.7, so no drift is mixed in.
    const Row rows[] = {{0.8, 5.0f, 0.97f}, {0.8, 1.8f, 0.55f * 0.97f}, {0.8, 0.5f, 0.0f},
                        {0.99, 3.0f, 0.9985f}, {0.7, 1.0f, 0.55f * 0.955f}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.d);
        // A new brain asks for its target on the first update, so each row's goal takes effect at
        // once.
        PerchBrain brain(rig.a.main(), rig.arena(), row.skill);
        rig.arena().goal = {row.d, 0.0f, 0.0f};
        brain.update(r, DT);
        EXPECT_NEAR(glm::length(r.move_input), row.strength, 1e-4);
        if (row.strength > 0.0f) {
            EXPECT_GT(r.move_input.x, 0.0f);
        }
    }
    // Below skill 0.7 the bot drifts sideways even on its goal.
    rig.arena().goal = glm::vec3(0.0f);
    PerchBrain clumsy(rig.a.main(), rig.arena(), 0.2);
    float drift = 0.0f;
    for (int i = 0; i < 20; ++i) {
        clumsy.update(r, DT);
        EXPECT_EQ(r.move_input.y, 0.0f);
        // The limit is 0.2 x (1 - skill) x strength. At skill 0.2 the strength is 0.85 + 0.03 =
        // 0.88, which gives 0.1408.
        EXPECT_LE(std::abs(r.move_input.x), 0.2f * 0.8f * 0.88f + 1e-5f);
        drift = std::max(drift, std::abs(r.move_input.x));
    }
    EXPECT_GT(drift, 0.0f);
}

TEST(PerchBrain, AsksForATargetFirstThenWhenItsTimerRunsOutAndAfterARevive) {
    Rig rig;
    Racer& r = rig.ready();
    PerchBrain brain(rig.a.main(), rig.arena(), 1.0);
    // Drops the requests made while the round was set up.
    rig.arena().targets = 0;
    brain.update(r, DT);
    EXPECT_EQ(rig.arena().targets, 1);
    EXPECT_GE(brain._t, 0.4);
    EXPECT_LT(brain._t, 1.0);
    // One update fewer than the timer holds must stay quiet, and two more must pass zero however
    // the sums round. With 0.71 s that is 42 steps: 41 leave about 0.027 s, and two more take off
    // 0.033 s.
    const int steps = static_cast<int>(brain._t / DT);
    for (int i = 0; i < steps - 1; ++i) brain.update(r, DT);
    EXPECT_EQ(rig.arena().targets, 1);
    brain.update(r, DT);
    brain.update(r, DT);
    EXPECT_EQ(rig.arena().targets, 2);
    // The timer was drawn afresh just now and has at least 0.4 s left, so the third request can
    // come only from the reset.
    brain.reset_waypoint(r);
    brain.update(r, DT);
    EXPECT_EQ(rig.arena().targets, 3);
}

TEST(PerchBrain, FleesAtFullStrengthOnlyFromAVectorLongerThanOneCentimetre) {
    Rig rig;
    Racer& r = rig.ready();
    rig.arena().flee_on = true;
    rig.arena().goal = {0.3f, 0.0f, 0.0f};  // on the goal: no walk
    PerchBrain brain(rig.a.main(), rig.arena(), 0.8);
    // Notice, danger and target timer are pinned far from running out, and the target is set by
    // hand. The flee vector is then all that changes between updates.
    brain._flee_notice = 100.0;
    brain._sees_danger = true;
    brain._t = 100.0;
    brain.target = rig.arena().goal;
    rig.arena().flee = {0.01f, 0.0f, 0.0f};
    brain.update(r, DT);
    EXPECT_EQ(r.move_input, glm::vec2(0.0f));
    rig.arena().flee = {0.0f, 0.0f, 0.02f};
    brain.update(r, DT);
    // The vector is 2 cm long, yet the stick is at the full 0.97: the vector gives the direction,
    // not the strength.
    EXPECT_NEAR(glm::length(r.move_input), 0.97f, 1e-4);
    EXPECT_LT(r.move_input.y, 0.0f);  // toward +z
    // Not heeding danger, the hook is not asked.
    brain._sees_danger = false;
    const int asked = rig.arena().flees;
    brain.update(r, DT);
    EXPECT_EQ(rig.arena().flees, asked);
}

TEST(PerchBrain, AFleeVectorThatIsNotANumberCountsAsNoThreat) {
    Rig rig;
    Racer& r = rig.ready();
    rig.arena().flee_on = true;
    rig.arena().goal = {0.3f, 0.0f, 0.0f};
    PerchBrain brain(rig.a.main(), rig.arena(), 0.8);
    brain._flee_notice = 100.0;
    brain._sees_danger = true;
    brain._t = 100.0;
    brain.target = rig.arena().goal;
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // A test for length above 1 cm would let the infinite vectors through, and normalising them
    // gives values that are not numbers, which would end up in the stick.
    for (const glm::vec3 f : {glm::vec3(nan, 0.0f, 0.0f), glm::vec3(inf, 0.0f, 1.0f), glm::vec3(0.0f, 0.0f, -inf)}) {
        SCOPED_TRACE(f.x);
        rig.arena().flee = f;
        brain.update(r, DT);
        EXPECT_EQ(r.move_input, glm::vec2(0.0f));
    }
}

// The arena is handed over when the bot is made: a level with nothing to tell it cannot make one.
TEST(PerchBrain, IsMadeOnlyWithAnArenaToAsk) {
    // The doubled parentheses keep the preprocessor from splitting the macro's argument at the
    // commas of the template list. The checks themselves are settled at compile time.
    EXPECT_FALSE((std::is_constructible_v<PerchBrain, Main&, double>));
    EXPECT_FALSE((std::is_constructible_v<PerchBrain, Main&, LevelBase&, double>));
    EXPECT_TRUE((std::is_constructible_v<PerchBrain, Main&, PerchArena&, double>));
}

TEST(PerchBrain, TheLevelsJumpIsAskedOncePerHalfSecondAndAFailedRollFallsThrough) {
    Rig rig;
    Racer& r = rig.ready();
    rig.arena().jump_on = true;
    rig.arena().jump_answer = true;
    rig.arena().goal = glm::vec3(0.0f);
    PerchBrain brain(rig.a.main(), rig.arena(), 0.0);  // jumps on the word half the time
    int jumps = 0;
    for (int trial = 0; trial < 200; ++trial) {
        // Both timers are cleared so that each trial is a fresh roll, with neither the pause nor
        // the cooldown in its way.
        brain._decided = 0.0;
        brain._jump_cd = 0.0;
        r.want_jump = false;
        const int asked = rig.arena().jump_asks;
        brain.update(r, DT);
        EXPECT_EQ(rig.arena().jump_asks, asked + 1);
        // The pause starts whether or not the roll succeeds; otherwise a bot would roll again on
        // the next step and soon jump regardless of its odds.
        EXPECT_EQ(brain._decided, 0.5);
        jumps += r.want_jump ? 1 : 0;
        // Within the pause the hook is not asked.
        brain._jump_cd = 0.0;
        // 20 updates are a third of a second, inside the half-second pause. The cooldown was
        // cleared first, so it cannot be what keeps the hook from being asked.
        for (int i = 0; i < 20; ++i) brain.update(r, DT);
        EXPECT_EQ(rig.arena().jump_asks, asked + 1);
    }
    // The share over 200 even rolls has a standard deviation of about 0.035, so 0.1 allows almost
    // three of them.
    EXPECT_NEAR(jumps / 200.0, 0.5, 0.1);
    // A failed roll still lets the climb rule jump in the same step.
    rig.arena().goal = {1.0f, 2.0f, 0.0f};
    // Set by hand along with the timer, because the brain would otherwise keep its old target
    // until the timer ran out.
    brain.target = rig.arena().goal;
    brain._t = 100.0;
    int climbs = 0;
    for (int trial = 0; trial < 50; ++trial) {
        brain._decided = 0.0;
        brain._jump_cd = 0.0;
        r.want_jump = false;
        brain.update(r, DT);
        climbs += r.want_jump ? 1 : 0;
    }
    // About half of these trials fail the level's roll, so 50 out of 50 needs the climb rule to
    // step in.
    EXPECT_EQ(climbs, 50);
}

TEST(PerchBrain, NeverJumpsInTheAirWithoutControlOrWithinTheCooldown) {
    Rig rig;
    Racer& r = rig.ready();
    rig.arena().goal = {1.0f, 2.0f, 0.0f};  // a climb, were it allowed
    PerchBrain brain(rig.a.main(), rig.arena(), 0.8);
    struct Row {
        bool control, floor;
        double cd;
    };
    // Each row closes exactly one of the three conditions and leaves the other two open.
    for (const Row& row : {Row{false, true, 0.0}, Row{true, false, 0.0}, Row{true, true, 0.2}}) {
        SCOPED_TRACE(row.cd);
        r.can_control = row.control;
        r.set_mirrored_floor(row.floor);
        // The update takes DT off the cooldown, so the extra step leaves exactly the row's value:
        // 0 in the first two rows and 0.2 in the third.
        brain._jump_cd = row.cd + DT;
        r.want_jump = false;
        brain.update(r, DT);
        EXPECT_FALSE(r.want_jump);
    }
    r.can_control = true;
    r.set_mirrored_floor(true);
    brain._jump_cd = 0.0;
    // The same goal with all three conditions open does give a jump, so the refusals above were
    // not for want of a reason.
    brain.update(r, DT);
    EXPECT_TRUE(r.want_jump);
    EXPECT_EQ(brain._jump_cd, 0.4);
}

TEST(PerchBrain, AStillBotFarFromItsGoalJumpsAfterALittleOverSevenTenthsOfASecond) {
    Rig rig;
    Racer& r = rig.ready();
    rig.arena().goal = {3.0f, 0.0f, 0.0f};
    PerchBrain brain(rig.a.main(), rig.arena(), 0.99);
    int steps = 0;
    // The racer stays where it is because nothing moves it between updates. The cap of 200 ends
    // the loop if no jump ever comes.
    while (!r.want_jump && steps < 200) {
        brain.update(r, DT);
        ++steps;
    }
    // 0.7 s is passed on the 42nd or 43rd step, as the sum of the steps rounds.
    EXPECT_GE(steps, 42);
    EXPECT_LE(steps, 43);
    // The jump starts the count again, so the next one needs another full wait.
    EXPECT_EQ(brain._stuck_t, 0.0);
}

TEST(PerchBrain, JumpsAGapAheadWhenRunningAtItsGoal) {
    Rig rig;
    Racer& r = rig.ready();
    // The brain has to find out from the physics world where the floor ends, and no round step
    // runs here to bring that world up to date.
    rig.a.h.world.sync();
    rig.arena().goal = {20.0f, 0.0f, 0.0f};
    PerchBrain brain(rig.a.main(), rig.arena(), 0.99);
    int jumps = 0;
    for (int trial = 0; trial < 50; ++trial) {
        brain._jump_cd = 0.0;
        r.want_jump = false;
        // The goal is level with the racer, so the climb rule has no part in these jumps.
        r.set_global_position({9.5f, 0.0f, 0.0f});  // 1.2 m ahead is past the edge at 10
        r.velocity = {4.0f, 0.0f, 0.0f};
        brain.update(r, DT);
        jumps += r.want_jump ? 1 : 0;
    }
    // The jump is a matter of skill and chance, so a few misses in 50 are allowed.
    EXPECT_GE(jumps, 45);
    // On the floor in the middle nothing is ahead to jump.
    brain._jump_cd = 0.0;
    r.want_jump = false;
    r.set_global_position({0.0f, 0.0f, 0.0f});
    // The speed is still 4 m/s towards the same goal. Only the place differs, and 1.2 m ahead of
    // the middle there is floor.
    brain.update(r, DT);
    EXPECT_FALSE(r.want_jump);
}

}  // namespace
