/*
 * Checks the sliding block against its own formula, origin + sin(time * speed + phase) * 5, to
 * place racers where the block will be and to predict its throws and danger zone. The block's
 * place follows from its clock, which is why net_get and net_set can bring a client's block to the
 * host's position with one number.
 */
#include "hazards/pusher.h"

#include <cmath>
#include <numbers>

#include <gtest/gtest.h>

#include "engine/physics/area.h"

#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

constexpr float PI = std::numbers::pi_v<float>;

TEST(Pusher, ThrowsAwayFromItsCentreWhenSlowAndAlongItsMotionWhenFast) {
    struct Case {
        const char* what;
        float speed;
        float dx;  // racer from the block's centre
        float expected_vx;
    };
    // Speed here is the rate of the sine, so the peak block speed is 5 times it: 0.16 gives 0.8
    // m/s, which still counts as slow, and 1.6 gives 8 m/s. A racer exactly at the centre of a
    // slow block has no side and goes toward +x.
    const Case cases[] = {
        {"slow, racer on the right", 0.0f, 0.5f, 9.0f},
        {"slow, racer on the left", 0.0f, -0.5f, -9.0f},
        {"slow, racer at the centre", 0.0f, 0.0f, 9.0f},
        {"creeping toward +x (0.8 m/s), racer on the left", 0.16f, -0.5f, -9.0f},
        {"creeping toward -x (0.8 m/s), racer on the right", -0.16f, 0.5f, 9.0f},
        {"fast toward +x, racer on the left", 1.6f, -0.5f, 9.0f},
        {"fast toward -x, racer on the right", -1.6f, 0.5f, -9.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        Pusher* p = level.add<Pusher>({1.0f, 0.0f, -4.0f});
        p->setup(5.0f, c.speed, 0.3f, {0, 0, 1, 1});
        // One step is run below, so the block is met at time DT, not at 0; the racer's offset is
        // measured from that later position.
        const float bx = 1.0f + std::sin(static_cast<float>(DT) * c.speed + 0.3f) * 5.0f;
        Racer* r = level.racer({bx + c.dx, 0.0f, -4.0f});
        r->set_physics_processing(false);
        level.step();
        EXPECT_FLOAT_EQ(r->velocity.x, c.expected_vx);
        EXPECT_FLOAT_EQ(r->velocity.y, 6.0f);
        EXPECT_FLOAT_EQ(r->velocity.z, 3.5f) << "back along the course";
    }
}

TEST(Pusher, BlockFollowsTheClock) {
    Level level;
    Pusher* p = level.add<Pusher>();
    p->setup(5.0f, 1.6f, 0.0f, {0, 0, 1, 1});
    level.step(30);
    EXPECT_NEAR(p->block.get()->position().x, std::sin(0.5f * 1.6f) * 5.0f, 1e-4f);
    ASSERT_EQ(p->block.get()->child_count(), 3u);
    EXPECT_EQ(p->block.get()->child(2), static_cast<Node*>(p->area.get()));
}

TEST(Pusher, DangerReachesHalfTheBlockPlusAMargin) {
    Level level;
    Pusher* p = level.add<Pusher>({3.0f, 0.0f, 0.0f});
    p->setup(5.0f, 0.0f, 0.0f, {0, 0, 1, 1});  // standing at its origin
    // With the block at rest at x = 3, its reach ends somewhere between 2.1 and 2.3 m on either
    // side.
    EXPECT_TRUE(p->danger(3.0f + 2.1f, 0.0f, 0.5f));
    EXPECT_FALSE(p->danger(3.0f + 2.3f, 0.0f, 0.5f));
    EXPECT_FALSE(p->danger(3.0f - 2.3f, 0.0f, 0.5f));
    Pusher* moving = level.add<Pusher>({3.0f, 0.0f, 0.0f});
    moving->setup(5.0f, 1.6f, 0.0f, {0, 0, 1, 1});
    // After 0.2 s the block is at 3 + sin(0.32) * 5, about 4.6, still 3.4 m short of x = 8. A
    // quarter turn takes PI / 3.2, about 0.98 s.
    EXPECT_FALSE(moving->danger(8.0f, 0.0f, 0.2f));
    EXPECT_TRUE(moving->danger(8.0f, 0.0f, PI / 3.2f + 0.05f)) << "the block reaches +5 at a quarter turn";
}

TEST(Pusher, NetSetPlacesTheBlockAndAClientNeverThrows) {
    Level level;
    Pusher* host = level.add<Pusher>();
    host->setup(5.0f, 1.6f, 0.2f, {0, 0, 1, 1});
    Pusher* client = level.add<Pusher>();
    client->setup(5.0f, 1.6f, 0.2f, {0, 0, 1, 1});
    client->net_client();
    level.step(200);
    client->net_set(host->net_get());
    EXPECT_EQ(client->block.get()->position(), host->block.get()->position());
    // Both blocks now stand in the same place, so the host is stopped; a velocity on the racer
    // could then come only from the client.
    host->set_stepping(false);
    const float x = client->block.get()->position().x;
    Racer* r = level.racer({x, 0.0f, 0.0f});
    r->set_physics_processing(false);
    level.step(20);
    EXPECT_EQ(r->velocity, glm::vec3(0.0f));
}

}  // namespace
