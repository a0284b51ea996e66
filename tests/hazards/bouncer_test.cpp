/*
 * Checks a pad that throws racers upward, its squash animation, its sound and its behaviour on a
 * network client. A level step lets the pad find a racer on it, and the result is read from the
 * racer's velocity, the pad's squash and the recorded sounds. With the racer's physics step off,
 * the velocity stays just as the pad set it; one test leaves it on to see real flights. On a
 * client the squash comes from net_set and fades with frames.
 */
#include "hazards/bouncer.h"

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::Level;

// The level is a member, so it exists before the constructor's body adds the pad to it. The pad
// belongs to that level, and the pointer is good for as long as the scene lives.
struct PadScene {
    explicit PadScene(glm::vec3 push = glm::vec3(0.0f)) {
        pad = level.add<Bouncer>();
        pad->setup({2.6f, 2.6f}, 17.0f, {1, 0.35f, 0.5f, 1}, push);
    }
    Level level;
    Bouncer* pad = nullptr;
};

TEST(Bouncer, ThrowsALandingRacerUpAndStretchesIt) {
    PadScene s;
    Racer* r = s.level.racer({0.0f, 0.0f, 0.0f}, true);
    r->set_physics_processing(false);
    r->velocity = {1.0f, -3.0f, 0.0f};
    s.level.step();
    EXPECT_FLOAT_EQ(r->velocity.y, 17.0f);
    EXPECT_FLOAT_EQ(r->velocity.x, 1.0f);
    EXPECT_FLOAT_EQ(r->stun, 0.0f) << "no knock";
    EXPECT_EQ(r->pose.scale, glm::vec3(0.75f, 1.35f, 0.75f));
    EXPECT_FLOAT_EQ(s.pad->squash(), 1.0f);
    EXPECT_EQ(s.level.stage.sound.count("boing"), 1);
}

TEST(Bouncer, PushIsAddedToTheRacersOwnHorizontalVelocity) {
    PadScene s({3.0f, 5.0f, -2.0f});
    Racer* r = s.level.racer({0.0f, 0.0f, 0.0f});
    r->set_physics_processing(false);
    r->velocity = {2.0f, 0.0f, 1.0f};
    s.level.step();
    // The upward speed replaces the racer's own and ignores the push's y of 5, while the flat
    // parts add up: 2 + 3 = 5 and 1 - 2 = -1.
    EXPECT_EQ(r->velocity, glm::vec3(5.0f, 17.0f, -1.0f));
}

TEST(Bouncer, RisingRacerAndOutRacerAreNotThrown) {
    struct Case {
        const char* what;
        float vy;
        bool out;
        bool thrown;
    };
    // The limit lies at 0.5 m/s upward, with 0.5 itself still thrown, so slight upward motion at
    // rest does not stop a bounce while a racer coming up through the pad is left alone.
    const Case cases[] = {
        {"landing", -2.0f, false, true},
        {"resting at 0.5 m/s up", 0.5f, false, true},
        {"rising through", 0.6f, false, false},
        {"out of the round", -2.0f, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PadScene s;
        Racer* r = s.level.racer({0.0f, 0.0f, 0.0f});
        r->set_physics_processing(false);
        r->velocity = {0.0f, c.vy, 0.0f};
        r->out = c.out;
        s.level.step();
        EXPECT_EQ(r->velocity.y == 17.0f, c.thrown);
    }
}

TEST(Bouncer, RealRacerBouncesEachTimeItLands) {
    PadScene s;
    Racer* r = s.level.racer({0.0f, 0.0f, 0.0f});
    int bounces = 0;
    float last = 0.0f;
    for (int i = 0; i < 180; ++i) {
        s.level.step();
        // A bounce sets the squash to 1 and it then decays, so a rise between two steps marks a
        // new throw. Counting steps with a squash above zero would count one bounce many times.
        if (s.pad->squash() > last) ++bounces;
        last = s.pad->squash();
    }
    // Each flight at 17 m/s under 32 m/s² lasts about 1.06 s.
    EXPECT_GE(bounces, 2);
    EXPECT_LE(bounces, 3);
    EXPECT_GT(r->global_position().y, -0.5f);
}

TEST(Bouncer, OthersAreHeardOnlyNearTheLocalPlayer) {
    struct Case {
        const char* what;
        float player_x;
        int boings;
    };
    const Case cases[] = {{"player 5 m away", 5.0f, 1}, {"player 30 m away", 30.0f, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PadScene s;
        Racer* player = s.level.racer({c.player_x, 0.0f, 0.0f}, true);
        player->set_physics_processing(false);
        Racer* other = s.level.racer({0.0f, 0.0f, 0.0f});
        other->set_physics_processing(false);
        s.level.step();
        // Must stop the test on a mismatch, since plays.back() on an empty list is undefined.
        ASSERT_EQ(s.level.stage.sound.count("boing"), c.boings);
        if (c.boings) {
            EXPECT_FLOAT_EQ(s.level.stage.sound.plays.back().db, -14.0f);
            EXPECT_FLOAT_EQ(s.level.stage.sound.plays.back().pitch, 1.1f);
        }
    }
}

TEST(Bouncer, ClientStartsTheSquashFromTheSnapshotAndDecaysItPerFrame) {
    PadScene s;
    s.pad->net_client();
    // A middling value does not start the animation, while 0.95 is taken as a fresh bounce and
    // starts it at the full 1. From there it loses 4 a second, so 0.1 s leaves 0.6, and the pad's
    // width is 1 + 0.2 x 0.6 = 1.12.
    s.pad->net_set(0.5f);
    EXPECT_FLOAT_EQ(s.pad->squash(), 0.0f);
    s.pad->net_set(0.95f);
    EXPECT_FLOAT_EQ(s.pad->squash(), 1.0f);
    s.level.frame(0.1);
    EXPECT_NEAR(s.pad->squash(), 0.6f, 1e-5f);
    EXPECT_NEAR(s.pad->pad.get()->scale().x, 1.12f, 1e-5f);
    EXPECT_FLOAT_EQ(s.pad->pad.get()->position().y, 0.02f) << "not lowered on clients";
    Racer* r = s.level.racer({0.0f, 0.0f, 0.0f});
    r->set_physics_processing(false);
    // The racer stands on the pad but is not thrown: a client's pad shows the bounce and leaves
    // velocities alone.
    s.level.step();
    EXPECT_FLOAT_EQ(r->velocity.y, 0.0f);
}

}  // namespace

namespace {

TEST(Bouncer, NestedUnderLevelNodesItStillFindsTheRoundsPlayer) {
    Level level;
    auto* part = level.stage.tree.root().make_child<Node3D>("level");
    part->set_position({20.0f, 0.0f, 0.0f});
    auto* section = part->make_child<Node3D>("section");
    // The two offsets add up to (20, 0, 5) in the world, where the other racer stands, with the
    // player 5 m away along x.
    section->set_position({0.0f, 0.0f, 5.0f});
    auto* pad = section->make_child<Bouncer>(level.env());
    pad->setup({2.6f, 2.6f}, 17.0f);
    Racer* player = level.racer({25.0f, 0.0f, 5.0f}, true);
    player->set_physics_processing(false);
    Racer* other = level.racer({20.0f, 0.0f, 5.0f});
    other->set_physics_processing(false);
    level.step();
    EXPECT_FLOAT_EQ(other->velocity.y, 17.0f);
    ASSERT_EQ(level.stage.sound.count("boing"), 1) << "heard through the round controller it was given";
    EXPECT_FLOAT_EQ(level.stage.sound.plays.back().db, -14.0f);
}

}  // namespace
