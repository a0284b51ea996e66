/*
 * Checks platforms that slide along a sine or spin, and how they carry racers. A mover's pose
 * follows from its clock, so tests either set the clock or step the level and work out the
 * expected pose from the number of steps. What a racer receives lands in ext_vel, which is
 * compared with the platform's own motion. Some tests use racers held still to read that value
 * exactly; others let a racer ride freely and watch whether it keeps its place. On a client the
 * clock moves through net_set() alone.
 */
#include "hazards/mover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "engine/render/mesh_instance.h"
#include "hazards/hazard_test_level.h"

namespace {

using hazard_test::DT;
using hazard_test::Level;

constexpr glm::vec4 COLOR{0.4f, 0.7f, 0.9f, 1.0f};
// Raised above the stage floor, so only the platform carries.
constexpr glm::vec3 HIGH{0.0f, 4.0f, -10.0f};

// A racer that does not move by itself, standing (or not) at `pos`.
Racer* still_racer(Level& level, glm::vec3 pos, bool on_floor) {
    // With its physics off the racer doesn't find the floor by moving, so the floor state is
    // handed to it.
    Racer* r = level.racer(pos);
    r->set_physics_processing(false);
    r->set_mirrored_floor(on_floor);
    return r;
}

TEST(Mover, SlidePosesAtHomePlusAxisTimesTheSine) {
    Level level;
    Mover* m = level.add<Mover>({2.0f, 1.0f, -3.0f});
    m->setup_slide({4.0f, 0.0f, 0.0f}, 1.5f, 0.3f, {3.0f, 0.6f, 3.0f}, COLOR);
    // The pose is home + axis * sin(clock * speed + phase). At clock 0 that is 2 + 4 * sin(0.3) =
    // 3.18; at clock 2 the angle is 3.3 and x is about 1.37.
    EXPECT_NEAR(m->position().x, 2.0f + 4.0f * std::sin(0.3f), 1e-5f) << "pose of clock 0 at once";
    m->set_clock(2.0);
    EXPECT_NEAR(m->position().x, 2.0f + 4.0f * std::sin(2.0f * 1.5f + 0.3f), 1e-5f);
    EXPECT_FLOAT_EQ(m->position().y, 1.0f);
    EXPECT_FLOAT_EQ(m->position().z, -3.0f);
    EXPECT_EQ(m->home(), glm::vec3(2.0f, 1.0f, -3.0f));
}

TEST(Mover, SlideHandsItsHorizontalVelocityOnlyToRacersOnTheFloor) {
    struct Case {
        const char* what;
        glm::vec3 axis;
        bool on_floor;
        bool carried;
    };
    const Case cases[] = {
        {"standing on a sideways slide", {3.0f, 0.0f, 0.0f}, true, true},
        {"jumping above it", {3.0f, 0.0f, 0.0f}, false, false},
        {"standing on a rising and falling slide", {2.0f, 1.5f, 1.0f}, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        Mover* m = level.add<Mover>(HIGH);
        m->setup_slide(c.axis, 2.0f, 0.0f, {3.0f, 0.6f, 3.0f}, COLOR);
        // The racer is added only after these steps, so that it is placed over where the platform
        // has got to and not over its home.
        level.step(3);
        Racer* r = still_racer(level, m->position() + glm::vec3(0.5f, 0.1f, 0.0f), c.on_floor);
        level.step(2);
        // Five steps have run, so the last one took the clock from 4 * DT to 5 * DT. The expected
        // velocity is the distance covered in that step divided by DT, not the sine's derivative
        // at one moment.
        const float s1 = std::sin(5.0f * static_cast<float>(DT) * 2.0f);
        const float s0 = std::sin(4.0f * static_cast<float>(DT) * 2.0f);
        const glm::vec3 expected = c.axis * (s1 - s0) / static_cast<float>(DT);
        EXPECT_NEAR(m->vel.x, expected.x, 1e-3f);
        EXPECT_NEAR(m->vel.y, expected.y, 1e-3f);
        if (c.carried) {
            EXPECT_NEAR(r->ext_vel.x, expected.x, 1e-3f);
            EXPECT_NEAR(r->ext_vel.z, expected.z, 1e-3f);
            EXPECT_FLOAT_EQ(r->ext_vel.y, 0.0f) << "the vertical part is never handed on";
        } else {
            EXPECT_EQ(r->ext_vel, glm::vec3(0.0f));
        }
    }
}

TEST(Mover, SpinCarriesAlongTheDiscsSurface) {
    struct Case {
        const char* what;
        float speed;
        glm::vec3 rel;
        glm::vec3 expected;
    };
    // The surface velocity is the turn rate about +y crossed with the offset: (speed * z, 0,
    // -speed * x). For x = 2 and speed 1.2 that gives -2.4 along z; the height of the offset plays
    // no part.
    const Case cases[] = {
        {"east of the centre", 1.2f, {2.0f, 0.1f, 0.0f}, {0.0f, 0.0f, -2.4f}},
        {"south of the centre", 1.2f, {0.0f, 0.1f, 1.5f}, {1.8f, 0.0f, 0.0f}},
        {"turning the other way", -1.2f, {2.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 2.4f}},
        {"at the very centre", 1.2f, {0.0f, 0.1f, 0.0f}, {0.0f, 0.0f, 0.0f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Level level;
        Mover* m = level.add<Mover>(HIGH);
        m->setup_spin(4.0f, 0.6f, c.speed, COLOR);
        level.step();
        Racer* r = still_racer(level, HIGH + c.rel, true);
        level.step(2);
        EXPECT_NEAR(r->ext_vel.x, c.expected.x, 1e-4f);
        EXPECT_NEAR(r->ext_vel.y, c.expected.y, 1e-4f);
        EXPECT_NEAR(r->ext_vel.z, c.expected.z, 1e-4f);
        // One step before the racer came and two after make three steps of turning.
        EXPECT_NEAR(m->rotation().y, 3.0f * static_cast<float>(DT) * c.speed, 1e-4f);
    }
}

TEST(Mover, ARacerRidesASlideThatMovesItAlong) {
    Level level;
    Mover* m = level.add<Mover>(HIGH);
    m->setup_slide({3.0f, 0.0f, 0.0f}, 1.0f, 0.0f, {4.0f, 0.6f, 4.0f}, COLOR);
    Racer* r = level.racer(HIGH + glm::vec3(0.0f, 0.2f, 0.0f));
    level.stage.settle(*r);
    // Taken after settling, so the landing doesn't count as drift.
    const float dx_racer0 = r->global_position().x - m->position().x;
    level.seconds(1.2);
    ASSERT_TRUE(r->is_on_floor());
    // The slide reaches 3 * sin(1.2) = 2.80 m after 1.2 s, which shows that the platform really
    // travelled while the racer kept its place.
    EXPECT_GT(m->position().x, 2.5f);
    EXPECT_NEAR(r->global_position().x - m->position().x, dx_racer0, 0.15f) << "keeps its place on the platform";
}

TEST(Mover, ARacerOnARisingAndSinkingPlatformNeitherSinksNorIsLaunched) {
    // The platform's acceleration peaks at 2 * speed * speed: 2 m/s² at the lower speed and 12.5
    // m/s² at the higher, where a racer is much more easily left behind at the top.
    for (const float speed : {1.0f, 2.5f}) {
        SCOPED_TRACE(speed);
        Level level;
        Mover* m = level.add<Mover>(HIGH);
        m->setup_slide({0.0f, 2.0f, 0.0f}, speed, 0.0f, {4.0f, 0.6f, 4.0f}, COLOR);
        Racer* r = level.racer(HIGH + glm::vec3(0.5f, 0.2f, 0.0f));
        level.stage.settle(*r);
        const float rest = r->global_position().y - m->position().y;
        // Both start beyond the limits checked below, so the loop has to replace them with
        // measured gaps for the test to pass.
        float lowest = 1.0f, highest = -1.0f;
        int airborne = 0;
        // Two full periods of the sine, so the ride passes both turning points twice.
        const int steps = static_cast<int>(2.0f * 6.2832f / speed / static_cast<float>(DT));
        for (int i = 0; i < steps; ++i) {
            level.step();
            const float gap = r->global_position().y - m->position().y - rest;
            lowest = std::min(lowest, gap);
            highest = std::max(highest, gap);
            airborne += r->is_on_floor() ? 0 : 1;
        }
        EXPECT_GT(lowest, -0.05f) << "never sinks into the platform";
        EXPECT_LT(highest, 0.12f) << "never thrown off the top";
        EXPECT_LE(airborne, 2) << "stays on its floor through the ride";
        EXPECT_NEAR(r->global_position().x, HIGH.x + 0.5f, 0.05f);
    }
}

TEST(Mover, BuildsBoxDiscOrGearWithASensorAboveTheTop) {
    Level level;
    Mover* box = level.add<Mover>(HIGH);
    box->setup_slide({1.0f, 0.0f, 0.0f}, 1.0f, 0.0f, {3.0f, 0.6f, 2.0f}, COLOR);
    // The order of the children is fixed too: mesh first, then sensor. The assertion stops the
    // test before child() is asked for one that isn't there.
    ASSERT_EQ(box->child_count(), 2u);
    EXPECT_EQ(box->child(0), static_cast<Node*>(box->mesh.get()));
    EXPECT_EQ(box->child(1), static_cast<Node*>(box->sensor.get()));
    EXPECT_FLOAT_EQ(box->sensor.get()->position().y, 0.4f);
    const Aabb b = box->mesh.get()->world_bounds();
    EXPECT_NEAR(b.max.y, HIGH.y, 1e-4f) << "top face at the node";
    EXPECT_NEAR(b.min.y, HIGH.y - 0.6f, 1e-4f);
    EXPECT_NEAR(b.max.z - b.min.z, 2.0f, 1e-4f);

    Mover* disc = level.add<Mover>(HIGH);
    // The last argument asks for a disc; its radius is half the x size, 5 / 2 = 2.5.
    disc->setup_slide({1.0f, 0.0f, 0.0f}, 1.0f, 0.0f, {5.0f, 0.5f, 5.0f}, COLOR, true);
    EXPECT_FLOAT_EQ(disc->radius(), 2.5f);
    EXPECT_EQ(disc->mesh.get()->child_count(), 0u);

    Mover* gear = level.add<Mover>(HIGH);
    gear->setup_spin(3.0f, 0.6f, 0.8f, COLOR, 10);
    ASSERT_EQ(gear->mesh.get()->child_count(), 1u) << "teeth and spokes hang on the mesh";
    const auto* teeth = dynamic_cast<MeshInstance*>(gear->mesh.get()->child(0));
    ASSERT_NE(teeth, nullptr);
    const Aabb g = teeth->world_bounds();
    EXPECT_NEAR(g.max.z - HIGH.z, 3.0f + 0.2f + 0.25f, 1e-3f) << "the first tooth faces +z out of the rim";
    EXPECT_FLOAT_EQ(teeth->material()->albedo.r, COLOR.r * 0.75f);
}

TEST(Mover, NetSetPosesItAndAClientOnlyFollowsTheNumber) {
    Level level;
    Mover* host = level.add<Mover>(HIGH);
    host->setup_slide({3.0f, 0.0f, 1.0f}, 1.3f, 0.2f, Mover::SIZE, COLOR);
    Mover* client = level.add<Mover>(HIGH);
    client->setup_slide({3.0f, 0.0f, 1.0f}, 1.3f, 0.2f, Mover::SIZE, COLOR);
    client->net_client();
    level.step(100);
    EXPECT_EQ(client->clock, 0.0);
    client->net_set(host->net_get());
    EXPECT_NEAR(client->position().x, host->position().x, 1e-4f);
    EXPECT_NEAR(client->position().z, host->position().z, 1e-4f);
    Racer* r = still_racer(level, client->position() + glm::vec3(0.0f, 0.1f, 0.0f), true);
    // Both movers share one home, so the host's sensor could reach this racer as well. With the
    // host stopped, a push could come only from the client, and none may come.
    host->set_stepping(false);
    level.step(3);
    EXPECT_EQ(r->ext_vel, glm::vec3(0.0f));
}

TEST(Mover, BadSetupValuesAreReplaced) {
    constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();
    Level level;
    Mover* m = level.add<Mover>(HIGH);
    // One bad component replaces the whole vector: the NaN in x gives the default axis, and the
    // negative x size gives the default size although y and z are usable.
    m->setup_slide({NAN_F, 0.0f, 0.0f}, NAN_F, 0.0f, {-1.0f, 0.6f, 3.0f}, COLOR);
    EXPECT_EQ(m->axis, glm::vec3(1.0f, 0.0f, 0.0f));
    EXPECT_FLOAT_EQ(m->speed, 1.0f);
    EXPECT_EQ(m->size, Mover::SIZE);
    Mover* g = level.add<Mover>(HIGH);
    // The tooth count is limited to 64 at most, so a huge number can't build a huge mesh.
    g->setup_spin(0.0f, 0.6f, 1.0f, COLOR, 100000);
    EXPECT_FLOAT_EQ(g->radius(), 3.0f);
    EXPECT_LE(g->teeth, 64);
    level.step(5);
    EXPECT_TRUE(std::isfinite(m->position().x));
}

}  // namespace
