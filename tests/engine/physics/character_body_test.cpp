/*
 * Drives racer capsules over floors, ramps, walls, gates and moving boxes and checks where they
 * end up, what is left of their velocity and which contact flags are set. Most tests go through
 * the fixture's walk or walk_for, which change the velocity passed in, so the same variable has to
 * be handed on from step to step. Others call move_and_slide or test_move themselves to control
 * the velocity, the snap or the time step. Sixty steps make one second, and tables of cases build
 * a new scene for each row.
 */
#include "engine/physics/character_body.h"

#include <vector>

#include "engine/physics/physics_fixture.h"

namespace {

// In metres per second: 0.125 m for each step.
constexpr glm::vec3 FORWARD_RUN{0.0f, 0.0f, -7.5f};

class CharacterBodyTest : public PhysicsFixture {};

TEST_F(CharacterBodyTest, StandingOnFlatFloorForTenSecondsNeitherDriftsNorSinks) {
    floor_at(0.0f);
    CharacterBody* c = character({0.3f, 0.5f, -0.7f});
    glm::vec3 v(0.0f);
    // The first second lets the capsule drop from 0.5 and come to rest; only after that is its
    // place taken as the reference.
    walk_for(*c, v, glm::vec3(0.0f), 1.0f);
    ASSERT_TRUE(c->is_on_floor());
    const glm::vec3 settled = c->position();
    // The capsule's lowest point rests just above the floor, within the kept gap.
    EXPECT_GE(settled.y + STANDING.bottom(), 0.0f);
    EXPECT_LT(settled.y + STANDING.bottom(), CharacterBody::SAFE_MARGIN + 0.005f);
    for (int i = 0; i < 600; ++i) {
        walk(*c, v, glm::vec3(0.0f));
        ASSERT_TRUE(c->is_on_floor()) << "step " << i;
    }
    // Exact equality on purpose: a creep too small to notice in one step would add up over 600.
    EXPECT_EQ(c->position(), settled);
    EXPECT_NEAR(c->floor_normal().y, 1.0f, 1e-4f);
    EXPECT_FLOAT_EQ(v.y, 0.0f);
}

TEST_F(CharacterBodyTest, RunningOnAFlatFloorForTenSecondsKeepsItsHeightInEveryDirection) {
    struct Case {
        const char* name;
        glm::vec3 run;
    };
    const Case cases[] = {
        {"forward", {0.0f, 0.0f, -7.5f}},  {"back", {0.0f, 0.0f, 7.5f}},
        {"left", {-7.5f, 0.0f, 0.0f}},     {"right", {7.5f, 0.0f, 0.0f}},
        {"diagonal", {5.3f, 0.0f, -5.3f}}, {"slow", {0.0f, 0.0f, -1.0f}},
        {"dive speed", {0.0f, 0.0f, -12.0f}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PhysicsScene s;
        s.floor_at(0.0f, 200.0f);
        CharacterBody* c = s.character({0, 0.05f, 0});
        glm::vec3 v(0.0f);
        // Settling first gives the height to compare with, as the start at 0.05 is not yet the
        // resting height.
        for (int i = 0; i < 60; ++i) s.walk(*c, v, glm::vec3(0.0f));
        ASSERT_TRUE(c->is_on_floor());
        const float floor_height = c->position().y;
        float worst = 0.0f;
        for (int i = 0; i < 600; ++i) {
            s.walk(*c, v, k.run);
            ASSERT_TRUE(c->is_on_floor()) << "step " << i;
            worst = std::max(worst, std::abs(c->position().y - floor_height));
        }
        EXPECT_LT(worst, 1e-3f);
        // Ten seconds at the given speed, so 75 m for most cases and 120 m at dive speed, which
        // the floor has to be long enough for. The 0.05 m tolerance leaves no room for steps in
        // which the floor holds the racer back.
        EXPECT_NEAR(glm::length(glm::vec2(c->position().x, c->position().z)), glm::length(k.run) * 10.0f, 0.05f);
    }
}

TEST_F(CharacterBodyTest, RampsUpToTheFloorAngleAreWalkedAndSteeperOnesAreWalls) {
    struct Case {
        float deg;
        bool climbs;
    };
    const Case cases[] = {{10.0f, true}, {30.0f, true}, {45.0f, true}, {60.0f, false}, {75.0f, false}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.deg);
        PhysicsScene s;
        s.floor_at(0.0f);
        s.ramp(k.deg);
        CharacterBody* c = s.character({0, 0.0f, 3.0f});
        glm::vec3 v(0.0f);
        bool seen_floor_on_ramp = false;
        for (int i = 0; i < 120; ++i) {
            s.walk(*c, v, FORWARD_RUN);
            // The height condition keeps the flat floor in front of the ramp from counting as
            // floor on the ramp.
            if (c->position().y > 0.5f && c->is_on_floor()) seen_floor_on_ramp = true;
        }
        const float a = glm::radians(k.deg);
        if (k.climbs) {
            // 12 m of ramp run at 7.5 m/s: most of the rise of that run is made.
            EXPECT_GT(c->position().y, 0.8f * std::min(20.0f * std::sin(a), 12.0f * std::tan(a)));
            EXPECT_TRUE(seen_floor_on_ramp);
        } else {
            EXPECT_LT(c->position().y, 0.6f);
            EXPECT_GT(c->position().z, -1.0f);
            EXPECT_TRUE(c->is_on_wall());
        }
    }
}

TEST_F(CharacterBodyTest, StandingOnAFloorSlopeDoesNotSlideButASteeperOneDoes) {
    struct Case {
        float deg;
        bool slides;
    };
    // Narrows the limit between floor and wall to somewhere from 48 to 58 degrees. The ramp test
    // alone leaves it between 45 and 60.
    const Case cases[] = {{0.0f, false}, {20.0f, false}, {40.0f, false}, {48.0f, false}, {58.0f, true}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.deg);
        PhysicsScene s;
        s.box({0, -0.5f, 0}, {5.0f, 0.5f, 20.0f}, {glm::radians(k.deg), 0, 0});
        CharacterBody* c = s.character({0.5f, 1.5f, 0.0f});
        glm::vec3 v(0.0f);
        for (int i = 0; i < 60; ++i) s.walk(*c, v, glm::vec3(0.0f));
        const glm::vec3 settled = c->position();
        // Five seconds without input. On a floor the racer may move by less than a tenth of a
        // millimetre in all that time; on the steep slope it must slide over half a metre and not
        // count as on the floor.
        for (int i = 0; i < 300; ++i) s.walk(*c, v, glm::vec3(0.0f));
        const float moved = glm::length(c->position() - settled);
        if (k.slides) {
            EXPECT_GT(moved, 0.5f);
            EXPECT_FALSE(c->is_on_floor());
        } else {
            EXPECT_LT(moved, 1e-4f);
            EXPECT_TRUE(c->is_on_floor());
        }
    }
}

TEST_F(CharacterBodyTest, RunningOffALedgeClearsTheFloorFlagAndFalls) {
    box({0, -0.5f, 5.0f}, {3.0f, 0.5f, 5.0f});  // ends at z = 0
    // Far enough down that the racer is still falling when the checks after the extra half second
    // are made.
    floor_at(-30.0f);
    CharacterBody* c = character({0, 0.0f, 3.0f});
    glm::vec3 v(0.0f);
    walk_for(*c, v, glm::vec3(0.0f), 0.2f);
    ASSERT_TRUE(c->is_on_floor());
    int left_at = -1;
    // Stops at the first step off the floor. The edge is 3 m away, 0.4 s or about 24 steps at this
    // speed, so 60 are enough. The flag must clear near the edge, between z = 0.1 and -1.
    for (int i = 0; i < 60 && left_at < 0; ++i) {
        walk(*c, v, FORWARD_RUN);
        if (!c->is_on_floor()) left_at = i;
    }
    ASSERT_GE(left_at, 0);
    EXPECT_LT(c->position().z, 0.1f);
    EXPECT_GT(c->position().z, -1.0f);
    walk_for(*c, v, FORWARD_RUN, 0.5f);
    EXPECT_FALSE(c->is_on_floor());
    EXPECT_LT(c->position().y, -2.0f);
    EXPECT_LT(v.y, -10.0f);
}

TEST_F(CharacterBodyTest, RunningDownAGentleSlopeKeepsTheFloorThroughTheSnap) {
    for (float deg : {5.0f, 15.0f, 25.0f}) {
        SCOPED_TRACE(deg);
        PhysicsScene s;
        s.ramp(-deg, 0.0f, 20.0f);
        const float a = glm::radians(-deg);
        // The downhill direction of the ramp's surface: for 15 degrees it is (0, -0.26, -0.97).
        // The racer starts 1 m along it and slightly above.
        const glm::vec3 along(0.0f, std::sin(a), -std::cos(a));
        CharacterBody* c = s.character(along * 1.0f + glm::vec3(0, 0.05f, 0));
        glm::vec3 v(0.0f);
        for (int i = 0; i < 20; ++i) s.walk(*c, v, glm::vec3(0.0f));
        ASSERT_TRUE(c->is_on_floor());
        for (int i = 0; i < 240; ++i) {
            s.walk(*c, v, FORWARD_RUN);
            // Checked at each step, because a racer that skips down a slope in small hops would
            // still end at the right height.
            ASSERT_TRUE(c->is_on_floor()) << "step " << i;
        }
        // Four seconds cover 30 m along z, so at 15 degrees at least 0.9 * 29 * 0.268 = 7.0 m of
        // height must be lost.
        EXPECT_LT(c->position().y, -0.9f * 29.0f * std::tan(glm::radians(deg)));
    }
}

TEST_F(CharacterBodyTest, AWallStopsMotionIntoItAndSlidesMotionAlongIt) {
    struct Case {
        glm::vec3 run;
        float expect_x;
    };
    // After one second the racer must have gone as far sideways as its run says, 5 m for an x
    // speed of 5: the wall takes the part of the motion into it and leaves the rest whole.
    const Case cases[] = {{{0, 0, -7.5f}, 0.0f}, {{5.0f, 0, -5.0f}, 5.0f}, {{-3.0f, 0, -7.0f}, -3.0f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.expect_x);
        PhysicsScene s;
        s.floor_at(0.0f);
        s.box({0, 2.0f, -3.0f}, {50, 2.0f, 1.0f});  // face at z = -2
        CharacterBody* c = s.character({0, 0.0f, -1.0f});
        glm::vec3 v(0.0f);
        for (int i = 0; i < 60; ++i) s.walk(*c, v, k.run);
        // The capsule's centre must stop one radius short of the face, at z = -1.6. It may sink in
        // by 1 mm at most and stay up to 5 cm away.
        EXPECT_GE(c->position().z, -2.0f + STANDING.radius - 1e-3f);
        EXPECT_LT(c->position().z, -2.0f + STANDING.radius + 0.05f);
        EXPECT_NEAR(c->position().x, k.expect_x, 0.15f);
        EXPECT_NEAR(v.z, 0.0f, 1e-3f);
        EXPECT_TRUE(c->is_on_floor());
        EXPECT_TRUE(c->is_on_wall());
    }
}

TEST_F(CharacterBodyTest, LongThinWallsHoldAlongTheirWholeLength) {
    // Side walls of long walkways, met at a slant anywhere along them.
    struct Case {
        glm::vec3 half;     // of the wall; its inner face is at x = 6
        float start_share;  // where along it the run starts, as a share of its half length
    };
    const Case cases[] = {
        {{0.25f, 0.5f, 30}, 0.0f},  {{0.25f, 0.5f, 60}, 0.3f},  {{0.25f, 0.5f, 120}, 0.0f},
        {{0.25f, 0.5f, 120}, 0.6f}, {{0.1f, 0.5f, 60}, -0.4f},  {{0.5f, 0.5f, 120}, 0.3f},
        {{1.0f, 1.0f, 120}, 0.6f},  {{0.25f, 3.0f, 120}, 0.3f}, {{0.25f, 0.5f, 15}, 0.0f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << k.half.x << " " << k.half.y << " " << k.half.z << " @" << k.start_share);
        PhysicsScene s;
        // Shifts the wall instead of the racer, so that contact takes place near the origin in
        // each case. A share of 0.6 on a half length of 120 puts the centre at z = -72, and the
        // run starts 72 m from it.
        const float zc = -k.start_share * k.half.z;  // the run starts at z = 0
        s.box({0, -0.5f, zc}, {6.0f, 0.5f, k.half.z});
        s.box({6.0f + k.half.x, k.half.y, zc}, k.half);
        CharacterBody* c = s.character({0, 0.05f, 0});
        glm::vec3 v(0.0f);
        s.walk_for(*c, v, glm::vec3(0.0f), 0.2f);
        float deepest = 0.0f;
        int off_floor = 0;
        // The wall is met after about 5.6 m, or 45 steps, and the rest of the run slides along it.
        // The second condition ends the run 1 m before the wall does, so that it is not judged
        // past the end.
        for (int i = 0; i < 150 && c->position().z > zc - k.half.z + 1.0f; ++i) {
            s.walk(*c, v, {7.5f, 0.0f, -4.0f});
            // How far the capsule's side has gone past the wall's inner face; negative while it is
            // still on its way.
            deepest = std::max(deepest, c->position().x + STANDING.radius - 6.0f);
            if (!c->is_on_floor()) ++off_floor;
        }
        EXPECT_LT(deepest, 1e-3f);
        EXPECT_EQ(off_floor, 0);
        EXPECT_TRUE(c->is_on_wall());
    }
}

TEST_F(CharacterBodyTest, ACeilingStopsAJump) {
    floor_at(0.0f);
    box({0, 2.5f, 0}, {5.0f, 0.5f, 5.0f});  // lower face at 2.0
    CharacterBody* c = character({0, 0.0f, 0});
    glm::vec3 v(0.0f);
    walk_for(*c, v, glm::vec3(0.0f), 0.2f);
    // Set once the racer stands, so that the jump starts from the floor with its full speed.
    v.y = 11.0f;
    float top = 0.0f;
    bool hit_ceiling = false;
    for (int i = 0; i < 40; ++i) {
        walk(*c, v, glm::vec3(0.0f));
        top = std::max(top, c->position().y);
        if (c->is_on_ceiling()) {
            hit_ceiling = true;
            // The upward speed has to be gone in the step that reports the ceiling; otherwise the
            // racer would hang there until gravity had used it up.
            EXPECT_LE(v.y, 0.0f);
        }
    }
    EXPECT_TRUE(hit_ceiling);
    EXPECT_LE(top + STANDING.top(), 2.0f + 1e-3f);
    // Without this lower bound a jump too weak to reach the ceiling would pass the check above.
    EXPECT_GT(top + STANDING.top(), 1.95f);
}

TEST_F(CharacterBodyTest, TheCrouchedCapsulePassesALowGateThatStopsTheStandingOne) {
    for (bool crouched : {false, true}) {
        SCOPED_TRACE(crouched);
        PhysicsScene s;
        s.floor_at(0.0f);
        s.box({0, 0.95f + 1.0f, -3.0f}, {5.0f, 1.0f, 0.5f});  // opening 0.95 m high under z in [-3.5, -2.5]
        CharacterBody* c = s.character({0, 0.0f, 0.0f});
        c->set_crouched(crouched);
        glm::vec3 v(0.0f);
        for (int i = 0; i < 90; ++i) s.walk(*c, v, {0.0f, 0.0f, -5.0f});
        if (crouched) {
            // A second and a half at 5 m/s is 7.5 m, well past the gate's far side at z = -3.5.
            EXPECT_LT(c->position().z, -5.0f);
        } else {
            // The head's rounded top meets the gate's lower edge a little inside the radius.
            EXPECT_GT(c->position().z, -2.5f + 0.3f);
            EXPECT_TRUE(c->is_on_wall());
        }
        // Rules out that either capsule got its result by climbing.
        EXPECT_LT(c->position().y, 0.05f);
    }
}

TEST_F(CharacterBodyTest, TestMoveReportsHeadRoomWithoutMoving) {
    floor_at(0.0f);
    box({0, 1.95f, -3.0f}, {2.0f, 1.0f, 1.0f});  // lower face at 0.95 over z in [-4, -2]
    CharacterBody* c = character({0, CharacterBody::SAFE_MARGIN, -3.0f});
    c->set_crouched(true);
    const glm::vec3 before = c->position();
    // True means that something is in the way. The same upward move is free at z = 3, where only
    // the floor is near, and a zero move is not blocked by the floor under the feet.
    EXPECT_TRUE(c->test_move({0, 0.46f, 0}));
    EXPECT_EQ(c->position(), before);
    c->set_position({0, CharacterBody::SAFE_MARGIN, 3.0f});
    c->update_transform();
    EXPECT_FALSE(c->test_move({0, 0.46f, 0}));
    EXPECT_FALSE(c->test_move({0, 0.0f, 0}));
}

TEST_F(CharacterBodyTest, ABodyTeleportedIntoTheCharacterPushesItOut) {
    struct Case {
        const char* name;
        glm::vec3 box_center;
        glm::vec3 half;
        glm::vec3 expect_dir;  // where the character must end up pushed
    };
    // Each box overlaps the capsule by roughly 0.2 m. The first one's near face is at x = 0.9 -
    // 0.7 = 0.2, while the capsule's side is at 0.4.
    const Case cases[] = {
        {"from the side", {0.9f, 0.8f, 0.0f}, {0.7f, 0.5f, 0.5f}, {-1, 0, 0}},
        {"from the front", {0.0f, 0.8f, -1.0f}, {0.5f, 0.5f, 0.8f}, {0, 0, 1}},
        {"rising floor", {0.0f, -0.3f, 0.0f}, {2.0f, 0.5f, 2.0f}, {0, 1, 0}},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        PhysicsScene s;
        s.floor_at(0.0f);
        CharacterBody* c = s.character({0, CharacterBody::SAFE_MARGIN, 0});
        auto* b = s.tree.root().make_child<StaticBody>(s.world, "mover");
        b->add_box(k.half);
        b->set_moving(true);
        b->set_position(k.box_center);  // teleported into the capsule
        s.world.sync();
        // The velocity holds one step of gravity and nothing sideways, so a sideways shift can
        // only come from being pushed out.
        glm::vec3 v(0.0f, -GRAVITY * DT, 0.0f);
        c->move_and_slide(v, DT, glm::vec3(0, -0.3f, 0));
        const glm::vec3 moved = c->position() - glm::vec3(0, CharacterBody::SAFE_MARGIN, 0);
        EXPECT_GT(glm::dot(moved, k.expect_dir), 0.05f);
        // Out of the box: a tiny move away no longer starts inside it.
        EXPECT_FALSE(c->test_move(k.expect_dir * 0.005f));
    }
}

TEST_F(CharacterBodyTest, APlatformMovedUnderAStandingCharacterCarriesItOnlyWithTheCallersCarry) {
    floor_at(-20.0f);
    StaticBody* deck = box({0, -0.5f, 0}, {4.0f, 0.5f, 4.0f});
    deck->set_moving(true);
    CharacterBody* c = character({0, 0.05f, 0});
    glm::vec3 v(0.0f);
    walk_for(*c, v, glm::vec3(0.0f), 0.2f);
    ASSERT_TRUE(c->is_on_floor());
    const float x0 = c->position().x;
    for (int i = 0; i < 30; ++i) {
        // The deck moves 0.05 m a step, 1.5 m in each loop. In the first loop the racer must keep
        // its place in the world while the deck slides away under it, still counting as on the
        // floor.
        deck->set_position(deck->position() + glm::vec3(0.05f, 0, 0));
        walk(*c, v, glm::vec3(0.0f));
        ASSERT_TRUE(c->is_on_floor());
    }
    EXPECT_NEAR(c->position().x, x0, 1e-4f);
    for (int i = 0; i < 30; ++i) {
        deck->set_position(deck->position() + glm::vec3(0.05f, 0, 0));
        // The last argument is the carry: 3 m/s for half a second gives the 1.5 m expected below,
        // the deck's own speed.
        walk(*c, v, glm::vec3(0.0f), glm::vec3(3.0f, 0, 0));
    }
    EXPECT_NEAR(c->position().x, x0 + 1.5f, 1e-3f);
    EXPECT_NEAR(v.x, 0.0f, 1e-5f);  // the carry never enters the velocity
}

TEST_F(CharacterBodyTest, RacersDoNotBlockEachOther) {
    floor_at(0.0f);
    CharacterBody* a = character({0, 0.05f, 0}, "a");
    CharacterBody* b = character({0, 0.05f, -2.0f}, "b");
    glm::vec3 va(0.0f), vb(0.0f);
    for (int i = 0; i < 60; ++i) {
        walk(*a, va, FORWARD_RUN);
        walk(*b, vb, glm::vec3(0.0f));
    }
    // The straight path leads through the second racer at z = -2. Getting past -6 shows that a was
    // not stopped, and the next check that b was not pushed.
    EXPECT_LT(a->position().z, -6.0f);
    EXPECT_NEAR(b->position().z, -2.0f, 1e-4f);
}

TEST_F(CharacterBodyTest, TheSameInputsGiveTheSameResults) {
    auto run = [] {
        PhysicsScene s;
        std::vector<glm::vec3> trace;
        s.floor_at(0.0f, 30.0f);
        for (int i = 0; i < 12; ++i) {
            s.box({std::sin(i * 1.7f) * 6.0f, 0.3f, -3.0f - i * 2.0f}, {0.8f, 0.6f, 0.5f}, {0.2f * i, 0.5f * i, 0});
        }
        CharacterBody* c = s.character(glm::vec3(0.0f));
        glm::vec3 v(0.0f);
        // Its own step: the jumps set the speed after gravity, which the walker cannot.
        for (int i = 0; i < 300; ++i) {
            s.world.sync();
            // Read before the move, since move_and_slide sets the flag anew; it tells whether the
            // racer stood on the floor at the end of the last step.
            const bool was = c->is_on_floor();
            v.x = std::sin(i * 0.05f) * 6.0f;
            v.z = -6.0f;
            v.y -= GRAVITY * DT;
            if (i % 50 == 10) v.y = 11.0f;
            // The snap holds the racer down on slopes and edges. It is left out when the racer was
            // in the air or is rising, as it would pull a jump straight back to the floor.
            v = c->move_and_slide(v, DT, was && v.y <= 0.0f ? glm::vec3(0, -0.3f, 0) : glm::vec3(0.0f));
            trace.push_back(c->position());
        }
        return trace;
    };
    // Compares the positions of all 300 steps exactly, so a difference in the last bit of one of
    // them fails the test.
    EXPECT_EQ(run(), run());
}

TEST_F(CharacterBodyTest, BadInputsMoveNothing) {
    floor_at(0.0f);
    CharacterBody* c = character({0, 0.05f, 0});
    const float nan = std::nanf("");
    const glm::vec3 before = c->position();
    glm::vec3 out = c->move_and_slide({nan, 0, 0}, DT);
    EXPECT_TRUE(std::isfinite(out.x));
    out = c->move_and_slide({1, 0, 0}, nan);
    // NaN is unequal to itself, so this comparison fails if a coordinate has become NaN.
    EXPECT_TRUE(glm::all(glm::equal(c->position(), c->position())));
    EXPECT_NEAR(glm::length(c->position() - before), 0.0f, 0.06f);
    EXPECT_FALSE(c->test_move({nan, 1, 0}));
}

TEST_F(CharacterBodyTest, HugeFiniteMotionsLeaveThePositionFinite) {
    // Finite inputs whose product or length overflows a float.
    struct Case {
        glm::vec3 velocity;
        float delta;
    };
    // Each overflows at a different point. 1e20 is fine as a velocity, but its square is not;
    // (3e38, 3e38) has a length of 4.2e38, beyond the largest float; 1e30 times 1e10 overflows as
    // soon as the motion is computed.
    const Case cases[] = {{{1e20f, 0, 0}, DT}, {{3e38f, 3e38f, 0}, DT}, {{1e30f, 0, 0}, 1e10f}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.velocity.x);
        PhysicsScene scene;
        scene.floor_at(0.0f);
        CharacterBody* c = scene.character({0, 0.05f, 0});
        scene.world.sync();
        const glm::vec3 out = c->move_and_slide(k.velocity, k.delta, glm::vec3(0, -0.3f, 0));
        const glm::vec3 p = c->position();
        EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
        EXPECT_TRUE(std::isfinite(out.x) && std::isfinite(out.y) && std::isfinite(out.z));
        EXPECT_LE(glm::length(p), 2.0e3f) << "one step never carries a racer across the world";
    }
}

TEST_F(CharacterBodyTest, StandingUpInPlaceGrowsTheBroadphaseBox) {
    // Both capsules centred at the same height: standing up leaves the centre where it was,
    // and only the shape says the box must grow.
    PhysicsScene scene;
    scene.floor_at(0.0f);
    auto* c = scene.tree.root().make_child<CharacterBody>(scene.world, CapsuleSpec{0.4f, 1.2f, 1.0f},
                                                          CapsuleSpec{0.4f, 0.1f, 1.0f}, "racer");
    c->set_crouched(true);
    c->set_position({0, 0.5f, 0});
    c->update_transform();
    scene.world.sync();
    // A ray at the standing head's height, 0.5 + 1.0 + 0.75, misses the crouched capsule.
    const glm::vec3 from(-2, 2.2f, 0), to(2, 2.2f, 0);
    EXPECT_FALSE(scene.world.ray(from, to, LAYER_RACERS));
    // Nothing but this call comes between the two rays, no set_position and no update_transform.
    // The change of shape and the sync alone must make the ray find the racer.
    c->set_crouched(false);
    scene.world.sync();
    const auto hit = scene.world.ray(from, to, LAYER_RACERS);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit->node, c);
}

}  // namespace
