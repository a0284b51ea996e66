/*
 * Runs racers under a round controller that is never started and checks pushes, the distances at
 * which others are heard, and the level's influence on movement. A test places racers by seat
 * number, sets a request or a rule, steps the stage and then reads stun, velocity, cooldown or the
 * recorded sounds. The controller is needed because a racer reaches the other racers and the level
 * through it. Team rules come from the level itself and apply only when a test turns them on.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>

#include "round/controller/round_controller.h"
#include "round/controller/round_services.h"
#include "round/controller/team_rules.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/racer_test_fixture.h"

namespace {

using racer_test::Stage;

// A level with nothing in it but the rules a test sets.
class RulesLevel final : public LevelBase, public TeamRules {
public:
    void build() override {}
    // A null result means a level without teams, so the seat and urge rules below stay out of play
    // by default.
    TeamRules* team_rules() override { return teams ? this : nullptr; }
    [[nodiscard]] bool is_teammate(const Racer& a, const Racer& b) const override {
        // Seats of equal parity are mates: 0 and 2 play together, 1 is against both.
        return a.roster_idx % 2 == b.roster_idx % 2;
    }
    [[nodiscard]] std::optional<double> push_urge(const Racer& /*a*/, const Racer& b) const override {
        if (b.roster_idx == urge_for) return 1.0;
        return 0.0;
    }
    bool teams = false;
    // No racer here has seat -1, so nobody is urged until a test picks a seat.
    int urge_for = -1;
};

// A round controller that is never started: only its racer list, player and level are used.
class Round {
public:
    Round() : main(RoundServices{}) {
        main.use_level(&level);
        level.mode = LevelMode::SURVIVAL;
    }
    // Links racer and controller both ways: the racer needs main to find the others, and main
    // needs the racer in its list. Control is given directly, so a test may act from the first
    // step.
    Racer* add(glm::vec3 pos, int seat, bool player = false) {
        Racer* r = stage.add_racer(pos, player);
        r->main = &main;
        r->roster_idx = seat;
        r->can_control = true;
        main.add_racer(*r);
        return r;
    }
    // Members are destroyed in reverse order, so main goes first, while the level it points to and
    // the racers on the stage still exist.
    Stage stage;
    RulesLevel level;
    Main main;
};

TEST(RacerPush, KnocksEveryRacerInTheCone) {
    Round round;
    Racer* pusher = round.add({0, 0, 0}, 0, true);
    // Yaw 0 faces negative z.
    Racer* ahead = round.add({0.0f, 0.0f, -1.0f}, 1);
    Racer* ahead_left = round.add({-0.8f, 0.0f, -0.9f}, 2);
    Racer* behind = round.add({0.0f, 0.0f, 1.0f}, 3);
    Racer* too_far = round.add({0.0f, 0.0f, -1.7f}, 4);
    Racer* too_high = round.add({0.0f, 3.0f, -1.0f}, 5);
    // Well within reach and almost straight ahead, so only the finished flag can spare this racer.
    Racer* finished = round.add({0.3f, 0.0f, -1.0f}, 6);
    finished->finished = true;
    // Ten steps let everybody come to rest on the floor; the sounds made meanwhile are dropped so
    // that only the push is counted.
    round.stage.step(10);
    round.stage.sound.clear();
    pusher->want_push = true;
    round.stage.step();
    EXPECT_GT(ahead->stun, 0.0f);
    EXPECT_GT(ahead_left->stun, 0.0f);
    EXPECT_FLOAT_EQ(behind->stun, 0.0f);
    EXPECT_FLOAT_EQ(too_far->stun, 0.0f);
    EXPECT_FLOAT_EQ(too_high->stun, 0.0f);
    EXPECT_FLOAT_EQ(finished->stun, 0.0f);
    EXPECT_GE(round.stage.sound.count("bonk"), 1);
    // The dive sound marks a push that hit nobody, so a single hit must keep it silent.
    EXPECT_EQ(round.stage.sound.count("dive"), 0);
}

TEST(RacerPush, ImpulseMixesDirectionAndFacing) {
    Round round;
    Racer* pusher = round.add({0, 0, 0}, 0, true);
    Racer* target = round.add({0.0f, 0.0f, -1.0f}, 1);
    round.stage.step(10);
    pusher->want_push = true;
    round.stage.step();
    // Straight ahead: 7.5 m/s along −z, 4.5 m/s up, then one step of the target's own move.
    EXPECT_LT(target->velocity.z, -6.5f);
    EXPECT_NEAR(target->velocity.x, 0.0f, 0.05f);
    // One step of gravity takes 32 / 60, about 0.53, off the 4.5 and leaves about 3.97, hence the
    // looser bound.
    EXPECT_GT(target->velocity.y, 3.5f);
}

TEST(RacerPush, MissPlaysDive) {
    Round round;
    Racer* pusher = round.add({0, 0, 0}, 0, true);
    round.stage.step(10);
    round.stage.sound.clear();
    pusher->want_push = true;
    round.stage.step();
    EXPECT_EQ(round.stage.sound.count("dive"), 1);
    EXPECT_EQ(round.stage.sound.count("bonk"), 0);
}

// Seat 1 is both added first and nearer. When only seat 3 is urged, the bot must hold back and not
// search on for a better target.
TEST(RacerPush, BotPushLooksOnlyAtTheFirstRacerInItsCone) {
    struct Case {
        const char* name;
        int urge_for;
        bool pushes;
    };
    const Case cases[] = {{"first is urged", 1, true}, {"only the second is urged", 3, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Round round;
        round.level.teams = true;
        round.level.urge_for = c.urge_for;
        Racer* bot = round.add({0, 0, 0}, 0);
        bot->is_bot = true;
        round.add({0.1f, 0.0f, -1.0f}, 1);
        round.add({-0.1f, 0.0f, -1.1f}, 3);
        round.stage.step();
        // The cooldown starts with the push, so a value above zero shows that the bot pushed.
        EXPECT_EQ(bot->push_cd > 0.0f, c.pushes);
    }
}

TEST(RacerPush, BotPushSkipsTeamMates) {
    Round round;
    round.level.teams = true;
    round.level.urge_for = 2;
    Racer* bot = round.add({0, 0, 0}, 0);
    bot->is_bot = true;
    round.add({0.0f, 0.0f, -1.0f}, 2);  // same team: urged but skipped
    // A full second of steps gives the bot many chances to decide, so one refused step is not
    // mistaken for the rule.
    round.stage.step(60);
    EXPECT_FLOAT_EQ(bot->push_cd, 0.0f);
}

// Short cues fade out of range sooner than voices: at 5 m both are heard, at 11 m only the voice,
// at 13 m neither.
TEST(RacerPush, OthersAreHeardOnlyNearThePlayer) {
    struct Case {
        float distance;
        bool cue;
        bool voice;
    };
    const Case cases[] = {{5.0f, true, true}, {11.0f, false, true}, {13.0f, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.distance);
        Round round;
        round.add({0, 0, 0}, 0, true);
        Racer* other = round.add({c.distance, 0.0f, 0.0f}, 1);
        other->cue("hit");
        other->say("hit");
        EXPECT_EQ(round.stage.sound.count("hit"), c.cue ? 1 : 0);
        EXPECT_EQ(round.stage.sound.voices.size(), c.voice ? 1u : 0u);
        if (c.cue) {
            EXPECT_FLOAT_EQ(round.stage.sound.plays[0].db, -12.0f);
            EXPECT_GE(round.stage.sound.plays[0].pitch, 0.9f);
            EXPECT_LE(round.stage.sound.plays[0].pitch, 1.2f);
        }
        if (c.voice) {
            EXPECT_FLOAT_EQ(round.stage.sound.voices[0].db, -9.0f);
            EXPECT_FALSE(round.stage.sound.voices[0].important);
        }
    }
}

TEST(RacerPush, OtherRacersVoiceWaitsTwoAndAHalfSeconds) {
    Round round;
    round.add({0, 0, 0}, 0, true);
    Racer* other = round.add({3.0f, 0.0f, 0.0f}, 1);
    other->say("hit");
    round.stage.clock.advance(2.0);
    // Only 2.0 s have passed, so this one is dropped. The further 0.6 s below bring the total to
    // 2.6 s, just over the wait.
    other->say("hit");
    EXPECT_EQ(round.stage.sound.voices.size(), 1u);
    round.stage.clock.advance(0.6);
    other->say("hit");
    EXPECT_EQ(round.stage.sound.voices.size(), 2u);
}

TEST(RacerPush, FarVoiceDoesNotMoveTheThrottle) {
    Round round;
    round.add({0, 0, 0}, 0, true);
    Racer* other = round.add({20.0f, 0.0f, 0.0f}, 1);
    other->say("hit");
    other->set_position({2.0f, 0.0f, 0.0f});
    // The clock has not moved since the first call. Had the unheard voice at 20 m started the
    // wait, this one would be dropped too.
    other->say("hit");
    EXPECT_EQ(round.stage.sound.voices.size(), 1u);
}

TEST(RacerPush, LevelFrictionSlowsFloorAcceleration) {
    class IcyLevel final : public LevelBase {
    public:
        void build() override {}
        [[nodiscard]] float friction_at(glm::vec3 /*pos*/) const override { return 0.1f; }
    };
    Stage stage;
    IcyLevel level;
    Main main{RoundServices{}};
    main.use_level(&level);
    Racer* r = stage.add_racer({0, 0, 0});
    r->main = &main;
    main.add_racer(*r);
    stage.settle(*r);
    r->move_input = {1.0f, 0.0f};
    // Six steps are 0.1 s, too short to reach running speed, so the speed still shows the
    // acceleration: 4.5 × 0.1 = 0.45 m/s.
    stage.step(6);
    // 4.5 m/s² on ice against 45 m/s² on a plain floor.
    EXPECT_NEAR(racer_test::flat_speed(*r), 4.5f * 0.1f, 0.05f);
}

TEST(RacerPush, GravityScaleOfTheLevelApplies) {
    Round round;
    round.level.gravity_scale = 0.5f;
    // High in the air, so the floor cannot interfere: half of 32 m/s² over one step of 1/60 s
    // gives about -0.27 m/s.
    Racer* r = round.add({0.0f, 50.0f, 0.0f}, 0);
    round.stage.step();
    EXPECT_NEAR(r->velocity.y, -16.0f / 60.0f, 1e-4f);
}

}  // namespace
