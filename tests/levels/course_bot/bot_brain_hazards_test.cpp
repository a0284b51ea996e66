// The course bot against sweeper bars, rolling logs and low gates.
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "hazards/low_gate.h"
#include "hazards/threat_source.h"
#include "levels/course_bot/bot_brain.h"
#include "round/course_test_level.h"
#include "round/level/level_hooks.h"

namespace {

using course_test::LaidLevel;
using course_test::Stage;

// Puts eight waypoints on the centre line, from z -10 to z -80.
void straight(LaidLevel& l) {
    for (int i = 1; i <= 8; ++i) l.wp(-10.0f * static_cast<float>(i), 2.0f);
}

// A bar that always or never threatens.
class FixedThreat final : public Node3D, public ThreatSource {
public:
    explicit FixedThreat(bool on) : Node3D("bar"), on(on) {}
    // Ignores the position, so the answer never depends on where the racer stands. The counters
    // are mutable because the query is const.
    bool threat(glm::vec3 /*pos*/, float lookahead) const override {
        ++asked;
        last_lookahead = lookahead;
        return on;
    }
    bool on;
    mutable int asked = 0;
    mutable float last_lookahead = 0.0f;
};

// A straight course that answers the log queries with fixed values.
class LogLevel final : public LevelBase, public LogHooks {
public:
    LogLevel() : LevelBase("log_test") {}
    void build() override { straight_wps(); }
    // The level answers the log queries itself; the bot reaches them through this hook.
    LogHooks* log_hooks() override { return this; }
    bool log_jump(glm::vec3 /*pos*/, float lookahead) const override {
        ++jump_asks;
        last_lookahead = lookahead;
        return small;
    }
    // An empty value means no big log ahead, otherwise it is the log's x. It starts empty, so the
    // small-log case is not mixed up with dodges.
    std::optional<float> big_log_ahead(glm::vec3 /*pos*/) const override {
        ++big_asks;
        return big;
    }
    bool small = false;
    std::optional<float> big;
    mutable int jump_asks = 0;
    mutable int big_asks = 0;
    mutable float last_lookahead = 0.0f;

private:
    void straight_wps() {
        for (int i = 1; i <= 8; ++i) wp(-10.0f * static_cast<float>(i), 2.0f);
    }
};

using LogStage = course_test::BuiltStage<LogLevel>;

// Lets the racer land before any bot sees it, since the bot's jumps depend on floor contact, and
// then hands over control.
template <class S>
Racer* settled(S& s, glm::vec3 pos) {
    Racer* r = s.h.racer(pos);
    s.h.step(40);
    r->can_control = true;
    return r;
}

// Removes the racer between tries so that racers do not pile up on the shared stage. The frame has
// to end after queue_free for the removal to take place.
template <class S>
void drop(S& s, Racer* r) {
    r->queue_free();
    s.h.stage.tree.end_frame();
    s.h.main.clear_racers();
}

TEST(BotBrainHazards, JumpsASweeperBarWithItsChanceThenLeavesItAlone) {
    for (double skill : {0.0, 0.99}) {
        SCOPED_TRACE(skill);
        FixedThreat* bar = nullptr;
        // The lambda fills in the outer pointer while the stage is being laid, so bar may be used
        // only after this statement.
        Stage s([&bar](LaidLevel& l) {
            straight(l);
            bar = l.make_child<FixedThreat>(true);
            l.sweepers.emplace_back(bar);
        });
        int jumps = 0;
        constexpr int TRIES = 400;
        // Each try needs a new bot, because a bot that has decided about the bar does not ask
        // again for a while.
        for (int i = 0; i < TRIES; ++i) {
            Racer* r = settled(s, {0.0f, 0.5f, 0.0f});
            BotBrain bot(s.h.main, skill);
            bar->asked = 0;
            bot.update(*r, racer_test::DT);
            EXPECT_EQ(bar->asked, 1);
            EXPECT_FLOAT_EQ(bar->last_lookahead, 0.22f);
            // Read after the first update only, so the 30 updates below cannot add a jump to the
            // count.
            jumps += r->want_jump ? 1 : 0;
            // Within the 0.6 s decision time the bar is not asked again.
            for (int k = 0; k < 30; ++k) bot.update(*r, racer_test::DT);
            EXPECT_EQ(bar->asked, 1);
            drop(s, r);
        }
        // The chance is 0.45 at skill 0 and 0.9153 at 0.99, so the two skills are well apart
        // compared with the tolerance.
        EXPECT_NEAR(static_cast<double>(jumps) / TRIES, BotOdds::for_skill(skill).sweeper, 0.07);
    }
}

TEST(BotBrainHazards, ABarIsNotAskedAboutInTheAir) {
    FixedThreat* bar = nullptr;
    Stage s([&bar](LaidLevel& l) {
        straight(l);
        bar = l.make_child<FixedThreat>(true);
        l.sweepers.emplace_back(bar);
    });
    Racer* r = settled(s, {0.0f, 0.5f, 0.0f});
    // Marks the racer as airborne without moving it. No physics step runs in the loop below, so
    // the flag stays as set.
    r->set_mirrored_floor(false);
    BotBrain bot(s.h.main, 0.99);
    for (int i = 0; i < 60; ++i) bot.update(*r, racer_test::DT);
    EXPECT_EQ(bar->asked, 0);
    EXPECT_FALSE(r->want_jump);
}

TEST(BotBrainHazards, DodgesABigLogToTheOtherSide) {
    struct Row {
        float log_x;
        float lo, hi;  // where the lane ends up after a dodge
    };
    // A log at x 2 must push the lane to the left, between -1 and -0.6; one at x -3 pushes it to
    // the right, between 0.6 and 1.
    for (const Row& row : {Row{2.0f, -1.0f, -0.6f}, Row{-3.0f, 0.6f, 1.0f}}) {
        SCOPED_TRACE(row.log_x);
        LogStage s;
        s.level->big = row.log_x;
        int dodged = 0;
        constexpr int TRIES = 300;
        for (int i = 0; i < TRIES; ++i) {
            Racer* r = settled(s, {0.0f, 0.5f, 0.0f});
            BotBrain bot(s.h.main, 0.0);
            // Starting from exactly 0 makes any other value a sign of a dodge, as both expected
            // ranges leave 0 out.
            bot.lane = 0.0f;
            s.level->big_asks = 0;
            bot.update(*r, racer_test::DT);
            if (bot.lane != 0.0f) {
                ++dodged;
                EXPECT_GE(bot.lane, row.lo);
                EXPECT_LE(bot.lane, row.hi);
            }
            // The 0.6 s dodge cooldown: the next 0.5 s ask nothing.
            for (int k = 0; k < 30; ++k) bot.update(*r, racer_test::DT);
            // One question over 31 updates: the first update asked it, whether or not the bot then
            // dodged.
            EXPECT_EQ(s.level->big_asks, 1);
            drop(s, r);
        }
        EXPECT_NEAR(static_cast<double>(dodged) / TRIES, BotOdds::for_skill(0.0).dodge, 0.08);
    }
}

TEST(BotBrainHazards, JumpsASmallLogWithItsChanceOnlyOnTheFloor) {
    LogStage s;
    s.level->small = true;
    int jumps = 0;
    constexpr int TRIES = 300;
    for (int i = 0; i < TRIES; ++i) {
        Racer* r = settled(s, {0.0f, 0.5f, 0.0f});
        BotBrain bot(s.h.main, 0.0);
        bot.update(*r, racer_test::DT);
        EXPECT_FLOAT_EQ(s.level->last_lookahead, 0.25f);
        jumps += r->want_jump ? 1 : 0;
        drop(s, r);
    }
    EXPECT_NEAR(static_cast<double>(jumps) / TRIES, BotOdds::for_skill(0.0).small_log, 0.08);

    Racer* r = settled(s, {0.0f, 0.5f, 0.0f});
    BotBrain bot(s.h.main, 0.99);
    struct Row {
        bool floor;
        float stun;
    };
    // Two reasons not to ask at all: first in the air, then on the floor but stunned. Even the
    // highest skill used here must leave the log query alone in both.
    for (const Row& row : {Row{false, 0.0f}, Row{true, 0.5f}}) {
        SCOPED_TRACE(row.floor);
        s.level->jump_asks = 0;
        r->set_mirrored_floor(row.floor);
        r->stun = row.stun;
        for (int k = 0; k < 60; ++k) {
            r->velocity = {0.0f, 0.0f, -5.0f};  // not stuck
            // Cleared before each update, so a jump seen afterwards was asked for by that update.
            r->want_jump = false;
            bot.update(*r, racer_test::DT);
            EXPECT_FALSE(r->want_jump);
        }
        EXPECT_EQ(s.level->jump_asks, 0);
    }
}

TEST(BotBrainHazards, CrouchesOnlyWithinItsLookAheadBeforeALowGate) {
    struct Row {
        double skill;
        float gap;  // metres from the racer to the gate
        bool crouch;
    };
    // The look-ahead is 1.6 m at skill 0, which takes in a gate at 1.2 m but not at 2.2 m. At 0.99
    // it is 3.184 m, which takes in 3.0 m but not 3.6 m.
    const Row rows[] = {
        {0.0, 1.2f, true}, {0.0, 2.2f, false}, {0.99, 2.2f, true}, {0.99, 3.0f, true}, {0.99, 3.6f, false},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << row.skill << " " << row.gap);
        Stage s([&row](LaidLevel& l) {
            straight(l);
            auto* gate = l.make_child<LowGate>(HazardEnv::from(l.context()));
            gate->set_position({0.0f, 0.0f, -10.0f});
            gate->setup(6.0f, 0.0f);
            gate->update_transform();
        });
        // The gate is at z -10 and forward is -z, so a gap of 1.2 m puts the racer at z -8.8.
        Racer* r = settled(s, {0.0f, 0.5f, -10.0f + row.gap});
        BotBrain bot(s.h.main, row.skill);
        bot.update(*r, racer_test::DT);
        EXPECT_EQ(r->want_crouch, row.crouch);
    }
}

}  // namespace
