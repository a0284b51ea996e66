/*
 * Checks the train hazard by placing it in a small test level, setting its clock or stepping the
 * level, and reading back where its head is and what it did to nearby racers. Positions follow
 * from the clock alone: the time within the period times the speed, measured from the entry point.
 * Tests that need an exact position therefore call set_clock, while hit tests call level.step so
 * that contacts can happen. Racers have their own physics switched off, so a change in their
 * velocity comes from the train.
 */
#include "hazards/train.h"

#include <array>
#include <cmath>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

const std::array<glm::vec4, 3> COLORS = {glm::vec4(1, 0, 0, 1), glm::vec4(0, 1, 0, 1), glm::vec4(0, 0, 1, 1)};

// Builds the three-car train on a 14 m track that the worked numbers in the tests assume. At the
// default 9 m/s and 5 s period it is present for about 3.78 s, then absent until the clock reaches
// 5 s.
Train* train(Level& level, float speed = 9.0f, float period = 5.0f, float phase = 0.0f, float dir = 1.0f,
             glm::vec3 at = glm::vec3(0.0f)) {
    Train* t = level.add<Train>(at);
    t->setup(3, speed, 14.0f, period, phase, dir, COLORS);
    return t;
}

TEST(Train, EnginePositionRunsAcrossAndIsAbsentForTheRestOfThePeriod) {
    // Three cars: length 9 m, run 14 + 18 + 2 = 34 m, 3.78 s at 9 m/s of every 5 s.
    struct Case {
        const char* what;
        float dir, phase;
        double t;
        float head;
    };
    // The head starts at half the run before the middle, -17, so two seconds give -17 + 2 * 9 = 1.
    // Phase is in seconds and adds to the time: phase 1 at t 1 and phase -1 at t 3 both land on
    // that same 1. A direction of -1 mirrors the sign.
    const Case cases[] = {
        {"entering fully off the track", 1.0f, 0.0f, 0.0, -17.0f},
        {"two seconds in", 1.0f, 0.0f, 2.0, 1.0f},
        {"the other way", -1.0f, 0.0f, 2.0, -1.0f},
        {"at the end of its run", 1.0f, 0.0f, 34.0 / 9.0, 17.0f},
        {"gone for the rest of the period", 1.0f, 0.0f, 4.0, Train::ABSENT},
        {"back at the start of the next period", 1.0f, 0.0f, 5.0, -17.0f},
        {"a phase moves it along", 1.0f, 1.0f, 1.0, 1.0f},
        {"a negative phase still cycles forward", 1.0f, -1.0f, 3.0, 1.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        Train* t = train(level, 9.0f, 5.0f, c.phase, c.dir);
        EXPECT_NEAR(t->head_at(c.t), c.head, 1e-3f);
    }
}

TEST(Train, ItsNodeIsShownAtTheHeadAndHiddenAtZeroWhileAbsent) {
    Level level;
    Train* t = train(level);
    t->set_clock(2.0);
    EXPECT_TRUE(t->train.get()->is_visible());
    EXPECT_NEAR(t->train.get()->position().x, 1.0f, 1e-4f);
    t->set_clock(4.5);
    EXPECT_FALSE(t->train.get()->is_visible());
    EXPECT_FLOAT_EQ(t->train.get()->position().x, 0.0f);
    // The clock stands at 4.5 here, so half a second ahead is exactly 5.0, the start of the next
    // period.
    EXPECT_FLOAT_EQ(t->head_x(0.5), -17.0f) << "head_x is measured from the current clock";
}

// The full run would take 34 / 5 = 6.8 s, longer than the 5 s period, so the train restarts before
// it has finished and there is no gap in which it is away.
TEST(Train, ARunLongerThanThePeriodIsNeverAbsent) {
    Level level;
    Train* t = train(level, 5.0f, 5.0f);  // 25 m per period, run 34 m
    for (int i = 0; i < 700; ++i) {
        ASSERT_TRUE(t->is_present()) << "step " << i;
        level.step();
    }
    EXPECT_NEAR(t->head_at(5.0), -17.0f, 1e-3f) << "jumps back to its entry point";
}

// The train runs toward -x, so the head reaches the racers at x 0 after 17 / 9 = 1.89 s and the
// tail leaves them after 26 / 9 = 2.89 s. Three seconds of steps cover the whole pass.
TEST(Train, FlattensARacerItMeetsOnlyOnceAndNeverAStunnedOne) {
    Level level;
    Train* t = train(level, 9.0f, 5.0f, 0.0f, -1.0f);
    Racer* r = level.racer({0.0f, 0.0f, 0.0f});
    r->set_physics_processing(false);
    Racer* stunned = level.racer({0.0f, 0.0f, 0.3f});
    stunned->set_physics_processing(false);
    int hits = 0;
    for (int i = 0; i < static_cast<int>(3.0 / DT); ++i) {
        // Both stuns are written before every step: one racer must still be stunned at the moment
        // of contact, while the other must be protected by being flat and not by a leftover stun.
        stunned->stun = 0.4f;
        r->stun = 0.0f;  // its stun runs out, yet a flat racer is not hit again
        level.step();
        if (r->velocity != glm::vec3(0.0f)) {
            ++hits;
            EXPECT_FLOAT_EQ(r->velocity.x, -10.0f);
            EXPECT_FLOAT_EQ(r->velocity.y, 5.0f);
            EXPECT_LE(std::abs(r->velocity.z), 2.0f);
            EXPECT_EQ(r->fx, Racer::FX_FLAT);
            EXPECT_GT(t->head_x(0.0), -1.3f - 0.5f) << "only once the engine's nose reaches it";
            // Clearing the velocity lets a second hit show up as a new non-zero value; left alone,
            // the first hit would be counted again on every later step.
            r->velocity = glm::vec3(0.0f);
        }
    }
    EXPECT_EQ(hits, 1);
    EXPECT_EQ(stunned->velocity, glm::vec3(0.0f));
    EXPECT_EQ(stunned->fx, Racer::FX_NONE);
}

// The racer stands at x 0, just where the hidden node rests, so a train that still tested for
// contact while absent would hit it. The 30 steps must end before the clock reaches 5 s, when the
// train returns.
TEST(Train, AnAbsentTrainHitsNobody) {
    Level level;
    Train* t = train(level);
    t->set_clock(4.0);  // absent, its node waiting at x 0
    Racer* r = level.racer({0.0f, 0.0f, 0.0f});
    r->set_physics_processing(false);
    level.step(30);
    EXPECT_FALSE(t->is_present());
    EXPECT_EQ(r->velocity, glm::vec3(0.0f));
}

TEST(Train, DangerCoversTheTrainWidenedAndIsFalseWhileAbsent) {
    Level level;
    Train* t = train(level, 9.0f, 5.0f, 0.0f, 1.0f, {20.0f, 0.0f, -30.0f});
    t->set_clock(2.0);  // head at +1, tail at -8
    struct Case {
        float lx, t0, t1;
        bool expected;
    };
    // With the head at 1 and the tail at -8, the margin lies between 1.3 and 1.5 m: 2.3 and -9.3
    // are inside, 2.5 and -9.5 are not. The times count from the current clock: within 0.6 s the
    // head gets to 1 + 5.4 = 6.4 and so covers 6, while 2.0 to 2.9 s ahead is clock 4.0 to 4.9,
    // when the train is absent.
    const Case cases[] = {
        {2.3f, 0.0f, 0.0f, true},   {2.5f, 0.0f, 0.0f, false}, {-9.3f, 0.0f, 0.0f, true},
        {-9.5f, 0.0f, 0.0f, false}, {6.0f, 0.0f, 0.6f, true},  {0.0f, 2.0f, 2.9f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lx);
        // danger takes a world x, so the train's own x of 20 is added to the local one.
        EXPECT_EQ(t->danger(20.0f + c.lx, c.t0, c.t1), c.expected);
    }
}

TEST(Train, CarsTakeTheColoursInTurnAndNoColoursAreRefused) {
    Level level;
    Train* t = level.add<Train>();
    t->setup(4, 9.0f, 14.0f, 5.0f, 0.0f, 1.0f, COLORS);
    const Node3D* holder = t->train.get();
    ASSERT_EQ(holder->child_count(), 4u + 2u) << "four cars, the wheels, the area";
    const auto* fourth = dynamic_cast<const MeshInstance*>(holder->child(3));
    ASSERT_NE(fourth, nullptr);
    // Three colours for four cars: the fourth wraps round to the first.
    EXPECT_EQ(fourth->material()->albedo, COLORS[0]);
    EXPECT_EQ(holder->child(5), static_cast<Node*>(t->area.get()));
    EXPECT_NEAR(t->area.get()->position().x, -(12.0f * 0.5f - 1.3f), 1e-4f) << "covers the train from the nose back";

    Train* bare = level.add<Train>();
    bare->setup(2, 9.0f, 14.0f, 5.0f, 0.0f, 1.0f, {});
    EXPECT_FALSE(bare->colors.empty());
    Train* bad = level.add<Train>();
    // Unusable settings fall back instead of spreading: zero cars become 1, a NaN speed becomes 9
    // and a zero period becomes 5. A NaN or zero let through would make the head position
    // non-finite.
    bad->setup(0, NAN, -3.0f, 0.0f, 0.0f, 1.0f, COLORS);
    EXPECT_EQ(bad->cars, 1);
    EXPECT_FLOAT_EQ(bad->speed, 9.0f);
    EXPECT_FLOAT_EQ(bad->period, 5.0f);
    level.step(10);
    EXPECT_TRUE(std::isfinite(bad->head_x(0.0)));
}

TEST(Train, NetSetPlacesTheTrainAndAClientNeverHits) {
    Level level;
    Train* host = train(level);
    Train* client = train(level);
    client->net_client();
    level.step(100);
    client->net_set(host->net_get());
    EXPECT_NEAR(client->train.get()->position().x, host->train.get()->position().x, 1e-4f);
    // Both trains stand on the same track, so the host is stopped to leave the client as the one
    // train that could touch the racer, which is put right at its head.
    host->set_stepping(false);
    client->set_clock(2.0);
    Racer* r = level.racer({1.0f, 0.0f, 0.0f});
    r->set_physics_processing(false);
    level.step(20);
    EXPECT_EQ(r->velocity, glm::vec3(0.0f));
}

}  // namespace
