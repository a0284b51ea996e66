/*
 * Runs the hawk through its hunting cycle in a small arena and checks the length of each leg, the
 * shadow, the catch and what the network may write into it. A test builds a Glade, places racers
 * whose own physics is off, and moves from state to state with until(). Since until() returns the
 * steps it used, timing checks can be chained from one state to the next. The hawk does not hunt
 * until set_stepping(true), so the hunting tests call that first.
 */
#include "hazards/hawk.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include <gtest/gtest.h>

#include "engine/render/mesh_instance.h"
#include "hazards/hawk_arena.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;
using State = Hawk::State;

// The least of the forest arena the hawk asks for: a 10 m island, a progress and tree trunks.
class Forest final : public Node3D, public HawkArena {
public:
    float island_r() const override { return 10.0f; }
    double k() const override { return progress; }
    bool under_canopy(glm::vec3 pos) const override {
        for (const glm::vec3 t : trunks) {
            // Measured flat, so height plays no part: a point within 1.9 m of a trunk in x and z
            // is covered at whatever y it has.
            if (glm::length(glm::vec2(pos.x - t.x, pos.z - t.z)) < 1.9f) return true;
        }
        return false;
    }
    double progress = 0.0;
    std::vector<glm::vec3> trunks;
};

// The forest and the hawk hang in the level's tree, and the pointers here only borrow them. They
// are good while the level lives and, for the hawk, until it is freed.
struct Glade {
    Glade() {
        forest = level.stage.tree.root().make_child<Forest>();
        hawk = level.add<Hawk>();
        hawk->setup(&level.main, forest);
        // The controller is never started, so the running state is set by hand. Leaving it matters
        // to the hawk: a switch to RESULTS makes it let go of its catch.
        level.main.set_state(Main::State::RUNNING);
    }
    Racer* still(glm::vec3 pos) {
        Racer* r = level.racer(pos);
        // The racer does not move itself, so a change in its place or velocity comes from the hawk
        // or from the test.
        r->set_physics_processing(false);
        return r;
    }
    // Steps until the hawk is in `s`; the steps taken, or -1.
    int until(State s, int max_steps = 2000) {
        // The state is looked at before each step, so a hawk already in `s` gives 0. The check
        // after the loop catches a state reached by the very last step.
        for (int i = 0; i < max_steps; ++i) {
            if (hawk->state == s) return i;
            level.step();
        }
        return hawk->state == s ? max_steps : -1;
    }
    Level level;
    Forest* forest = nullptr;
    Hawk* hawk = nullptr;
};

TEST(Hawk, WaitsUntilItsLevelLetsItHuntThenMarksAfterThreeSeconds) {
    Glade g;
    Racer* r = g.still({3.0f, 0.0f, 2.0f});
    EXPECT_FALSE(g.hawk->is_stepping());
    // The 10 m island plus 3 m gives x = 13, at the starting angle of 0.
    EXPECT_EQ(g.hawk->body_pos(), glm::vec3(13.0f, 11.0f, 0.0f));
    // Longer than the 3 s wait, so a hawk still circling here shows that the wait does not run
    // before stepping is allowed.
    g.level.seconds(5.0);
    EXPECT_EQ(g.hawk->state, State::CIRCLE);
    g.hawk->set_stepping(true);
    EXPECT_NEAR(g.until(State::MARK), 180, 1) << "3 s";
    EXPECT_EQ(g.hawk->target.get(), r);
    EXPECT_TRUE(g.hawk->shadow_shown());
    EXPECT_NEAR(g.hawk->shadow_pos().x, 3.0f, 1e-4f);
    EXPECT_NEAR(g.hawk->shadow_pos().y, 0.03f, 1e-6f);
    ASSERT_EQ(g.level.stage.sound.plays.size(), 1u);
    EXPECT_EQ(g.level.stage.sound.plays[0].name, "alarm");
    EXPECT_FLOAT_EQ(g.level.stage.sound.plays[0].db, -6.0f);
    EXPECT_FLOAT_EQ(g.level.stage.sound.plays[0].pitch, 0.9f);
}

TEST(Hawk, CirclesThirteenMetresOutElevenUp) {
    Glade g;
    g.hawk->set_stepping(true);
    g.level.seconds(2.5);
    const glm::vec3 b = g.hawk->body_pos();
    // 2.5 s ends before the first mark at 3 s, so the hawk has turned at 0.6 rad/s the whole time,
    // to 1.5 rad.
    EXPECT_NEAR(g.hawk->angle(), 0.6f * 2.5f, 1e-3f);
    EXPECT_NEAR(glm::length(glm::vec2(b.x, b.z)), 13.0f, 0.3f);
    EXPECT_NEAR(b.y, 11.0f, 1e-3f);
}

TEST(Hawk, WithNobodyToHuntItWaitsASecondAndTriesAgain) {
    Glade g;
    Racer* out = g.still({2.0f, 0.0f, 0.0f});
    out->out = true;
    Racer* held = g.still({-2.0f, 0.0f, 0.0f});
    held->carried = true;
    g.hawk->set_stepping(true);
    // The first wait ends at 3 s with one racer out and the other carried, so the timer restarts
    // at 1 s. The remaining 0.05 s brings it to about 0.95.
    g.level.seconds(3.05);
    EXPECT_EQ(g.hawk->state, State::CIRCLE);
    EXPECT_NEAR(g.hawk->timer(), 1.0f - 0.05f, 0.02f);
}

TEST(Hawk, HuntGoesMarkLockDiveCarryRiseAtItsTimes) {
    Glade g;
    Racer* r = g.still({4.0f, 0.0f, -3.0f});
    g.hawk->set_stepping(true);
    ASSERT_GE(g.until(State::MARK), 0);
    // Each entry names the state to come and the steps spent in the one before it: 102 steps to
    // LOCK is the time spent marking. Counting starts afresh at each state, so the one step of
    // tolerance does not add up over the hunt.
    const std::array<std::pair<State, int>, 4> legs = {{
        {State::LOCK, 102},  // 1.7 s
        {State::DIVE, 27},   // 0.45 s
        {State::CARRY, 21},  // 0.35 s
        {State::RISE, 96},   // 1.6 s
    }};
    for (const auto& [next, steps] : legs) {
        SCOPED_TRACE(static_cast<int>(next));
        EXPECT_NEAR(g.until(next), steps, 1);
    }
    EXPECT_FALSE(r->carried);
    EXPECT_NEAR(g.until(State::CIRCLE), 72, 1) << "1.2 s";
    EXPECT_GE(g.hawk->timer(), 4.0f - 0.02f) << "circles 4 to 5.5 s at the start of the round";
    EXPECT_LE(g.hawk->timer(), 5.5f);
}

TEST(Hawk, PauseBetweenHuntsShrinksWithTheRound) {
    Glade g;
    // At progress 1 the pause falls between 2 and 3 s, against 4 to 5.5 s at progress 0.
    g.forest->progress = 1.0;
    g.still({4.0f, 0.0f, -3.0f});
    g.hawk->set_stepping(true);
    ASSERT_GE(g.until(State::RISE), 0);
    ASSERT_GE(g.until(State::CIRCLE), 0);
    EXPECT_GE(g.hawk->timer(), 2.0f - 0.02f);
    EXPECT_LE(g.hawk->timer(), 3.0f);
}

TEST(Hawk, CarriesTheCatchOutOverTheWaterAndDropsIt) {
    Glade g;
    Racer* r = g.still({6.0f, 0.0f, 0.0f});
    g.hawk->set_stepping(true);
    ASSERT_GE(g.until(State::CARRY), 0);
    EXPECT_TRUE(r->carried);
    EXPECT_EQ(g.hawk->victim.get(), r);
    EXPECT_GT(r->stun, 0.0f) << "knocked with nothing, which stuns it";
    EXPECT_EQ(g.level.stage.sound.count("hit"), 1);
    // 48 steps is half of the 96 the carry lasts, so the racer is checked in flight and not at
    // either end.
    g.level.step(48);
    EXPECT_NEAR(g.hawk->body_pos().y - r->global_position().y, 1.3f, 1e-3f) << "hangs under the bird";
    ASSERT_GE(g.until(State::RISE), 0);
    EXPECT_FALSE(r->carried);
    EXPECT_NEAR(r->global_position().x, 16.0f, 0.05f) << "R + 6 from the centre";
    // The racer hangs 1.3 m under the bird, so a drop from 5.7 m means the bird flies at about 7 m
    // by then.
    EXPECT_NEAR(r->global_position().y, 5.7f, 0.05f);
    EXPECT_NEAR(r->velocity.x, 2.0f, 1e-4f);
    EXPECT_TRUE(g.hawk->victim.is_empty());
}

TEST(Hawk, TakesTheFirstRacerInTheShadowInControllerOrder) {
    Glade g;
    Racer* marked = g.still({5.0f, 0.0f, 5.0f});
    g.hawk->set_stepping(true);
    ASSERT_GE(g.until(State::DIVE), 0);
    // The other two join only once the dive has begun, so the shadow stays on the racer that was
    // marked.
    Racer* earlier = g.still({5.6f, 0.0f, 5.0f});
    Racer* finished = g.still({4.6f, 0.0f, 5.0f});
    finished->finished = true;
    // Rebuilt to put the list in the order finished, earlier, marked. The finished racer is first
    // but is passed over. The next one is taken from 0.6 m away although the marked racer stands
    // at the centre, so order decides and not distance.
    g.level.main.clear_racers();
    for (Racer* r : {finished, earlier, marked}) g.level.main.add_racer(*r);
    ASSERT_GE(g.until(State::CARRY), 0);
    EXPECT_EQ(g.hawk->victim.get(), earlier);
    EXPECT_FALSE(marked->carried);
    EXPECT_FALSE(finished->carried);
}

TEST(Hawk, MissesWhoeverIsUnderATreeHighUpOrGone) {
    struct Case {
        const char* what;
        glm::vec3 move;  // where the marked racer is at the strike
        bool canopy;
    };
    // Each case breaks one condition for a catch and leaves the others met, so a failure points at
    // the check that went wrong.
    const Case cases[] = {
        {"under a tree's crown", {0.0f, 0.0f, 0.0f}, true},
        {"2 m above the shadow", {0.0f, 2.05f, 0.0f}, false},
        {"out of the shadow", {1.3f, 0.0f, 0.0f}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Glade g;
        Racer* r = g.still({-4.0f, 0.0f, 3.0f});
        // From (-4, 3) to this trunk is 0.5 m in x and 1 m in z, about 1.12 m, which is inside the
        // 1.9 m of cover.
        if (c.canopy) g.forest->trunks.push_back({-4.5f, 0.0f, 4.0f});
        g.hawk->set_stepping(true);
        ASSERT_GE(g.until(State::DIVE), 0);
        // Moved after the dive has begun, when the shadow no longer follows the racer.
        r->set_global_position(r->global_position() + c.move);
        // The limit of 30 steps proves the miss by itself: the dive takes 21 steps and a carry
        // would add 96 before the rise.
        ASSERT_GE(g.until(State::RISE, 30), 0);
        EXPECT_FALSE(r->carried);
        EXPECT_EQ(g.level.stage.sound.count("dive"), 1);
        EXPECT_FALSE(g.hawk->shadow_shown());
    }
}

TEST(Hawk, ALostTargetSendsItBackUp) {
    Glade g;
    Racer* r = g.still({2.0f, 0.0f, 2.0f});
    g.hawk->set_stepping(true);
    ASSERT_GE(g.until(State::MARK), 0);
    // 20 steps is well inside the 102 of the mark, so the target is lost while it is still being
    // followed.
    g.level.step(20);
    r->out = true;
    g.level.step();
    EXPECT_EQ(g.hawk->state, State::RISE);
    EXPECT_TRUE(g.hawk->target.is_empty());
    EXPECT_FALSE(g.hawk->shadow_shown());
}

TEST(Hawk, LetsItsCatchGoWhenTheRoundEnds) {
    Glade g;
    Racer* r = g.still({6.0f, 0.0f, 0.0f});
    g.hawk->set_stepping(true);
    ASSERT_GE(g.until(State::CARRY), 0);
    g.level.step(10);
    ASSERT_TRUE(r->carried);
    g.level.main.set_state(Main::State::RESULTS);
    g.level.step();
    EXPECT_FALSE(r->carried);
    EXPECT_TRUE(g.hawk->victim.is_empty());
    EXPECT_NE(g.hawk->state, State::CARRY);
}

TEST(Hawk, LetsItsCatchGoWhenItIsRemoved) {
    Glade g;
    Racer* r = g.still({6.0f, 0.0f, 0.0f});
    g.hawk->set_stepping(true);
    ASSERT_GE(g.until(State::CARRY), 0);
    // The hawk may be gone after the next step, so only the racer is read from here on.
    g.hawk->queue_free();
    g.level.step();
    EXPECT_FALSE(r->carried);
}

TEST(Hawk, NetApplyPlacesItAndRefusesShortOrBadArrays) {
    Glade g;
    // The fifth number picks the state: 2 gives LOCK here, and the 99 further down is pulled back
    // to RISE.
    const std::array<float, 8> a = {1.0f, 7.0f, -2.0f, 0.5f, 2.0f, 1.0f, 3.0f, 4.0f};
    EXPECT_TRUE(g.hawk->net_apply(a));
    EXPECT_EQ(g.hawk->net_state(), a);
    EXPECT_EQ(g.hawk->state, State::LOCK);
    EXPECT_TRUE(g.hawk->shadow_shown());
    EXPECT_NEAR(g.hawk->shadow_pos().y, 0.03f, 1e-6f);
    const std::array<float, 7> short_one = {0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(g.hawk->net_apply(short_one));
    std::array<float, 8> bad = a;
    bad[2] = std::numeric_limits<float>::quiet_NaN();
    EXPECT_FALSE(g.hawk->net_apply(bad));
    // A refused array must leave the last good one whole, with none of its numbers taken over.
    EXPECT_EQ(g.hawk->net_state(), a);
    // Huge but finite numbers are accepted and clamped, unlike NaN, which refuses the whole array.
    const std::array<float, 8> wild = {3e38f, -3e38f, 0.0f, 100.0f, 99.0f, 0.0f, 1e20f, 0.0f};
    EXPECT_TRUE(g.hawk->net_apply(wild));
    EXPECT_EQ(g.hawk->state, State::RISE) << "clamped into the states";
    EXPECT_FALSE(g.hawk->shadow_shown());
    for (float v : g.hawk->net_state()) EXPECT_TRUE(std::isfinite(v));
}

TEST(Hawk, WingsFlapAndTheShadowPulsesBeforeTheDive) {
    Glade g;
    for (int i = 0; i < 40; ++i) g.level.frame();
    // 40 frames at 60 Hz are 666.7 ms, and times 0.012 that is 8 rad. Its sine is about 0.99, so
    // the wings stand near 0.59 and -0.59 rad, mirrored.
    const float f = std::sin(40.0f * 1000.0f / 60.0f * 0.012f);
    EXPECT_NEAR(g.hawk->wings[0].get()->rotation().z, f * 0.6f, 1e-3f);
    EXPECT_NEAR(g.hawk->wings[1].get()->rotation().z, -f * 0.6f, 1e-3f);
    const std::array<float, 8> lock = {0.0f, 6.0f, 0.0f, 0.0f, 2.0f, 1.0f, 0.0f, 0.0f};
    ASSERT_TRUE(g.hawk->net_apply(lock));
    g.level.frame();
    const auto* s = g.hawk->shadow.get();
    // Only the range is checked, as the exact alpha depends on where in the pulse this frame
    // falls.
    EXPECT_GE(s->material()->albedo.a, 0.35f);
    EXPECT_LE(s->material()->albedo.a, 0.6f);
    EXPECT_TRUE(s->material()->transparent);
}

TEST(Hawk, WingsStandStillInATreeThatDrawsNothing) {
    for (const bool draws_nothing : {false, true}) {
        Glade g;
        g.level.stage.tree.set_draws_nothing(draws_nothing);
        for (int i = 0; i < 40; ++i) g.level.frame();
        // Both kinds of tree are run, because wings that never moved at all would pass in the one
        // that draws nothing.
        EXPECT_EQ(g.hawk->wings[0].get()->rotation().z == 0.0f, draws_nothing) << draws_nothing;
        EXPECT_EQ(g.hawk->state, State::CIRCLE) << "frames alone do not hunt";
    }
}

}  // namespace
