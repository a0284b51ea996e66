/*
 * Calls a bot's brain directly and checks the stick, the claims and the plan it leaves behind.
 * Racers are put by hand into the room a test needs, and neither physics nor level rules run
 * between updates, so they stay where they were put. The brains of one round share the level's
 * rooms, where a claim settles which bot does a job. A positive stick y points towards negative z,
 * the way the course runs.
 */
#include "levels/courses/escape/escape_brain.h"

#include <cmath>
#include <memory>

#include <gtest/gtest.h>

#include "engine/core/random.h"
#include "hazards/falling_tile.h"
#include "hazards/plate.h"
#include "levels/courses/escape/level_escape.h"
#include "levels/courses/level_round.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace {

using R = EscapeRooms;

constexpr double DT = 1.0 / 60.0;

struct Bots : world_round::LevelRound<LevelEscape> {
    explicit Bots(int w = 0) : LevelRound([] { return make_level_escape(); }, w, 11) {}
    std::unique_ptr<EscapeBrain> brain(double skill = 0.8) {
        // Passing the level's own rooms to the brains lets one bot see the claims of another.
        return std::make_unique<EscapeBrain>(main(), level->rooms, skill);
    }
    // Every racer but those placed after this stands far back in room 0.
    void clear() {
        for (Racer* r : main().racers()) {
            r->set_global_position({0.0f, 0.0f, -1.0f});
            r->can_control = true;
            // With no physics step to find the ground, the floor flag is set by hand; the stairs
            // test clears it to put a racer in the air.
            r->set_mirrored_floor(true);
        }
    }
    // The stick as a flat direction.
    static glm::vec2 dir(const Racer& r) { return glm::normalize(glm::vec2(r.move_input.x, -r.move_input.y)); }
};

TEST(EscapeBrain, ThreeBotsTakeTheThreePlatesAndAFourthWaitsBeforeTheDoor) {
    Bots b;
    b.clear();
    std::vector<std::unique_ptr<EscapeBrain>> brains;
    for (size_t i = 0; i < 4; ++i) {
        brains.push_back(b.brain());
        b.racer(i).set_global_position({-3.0f + 2.0f * static_cast<float>(i), 0.0f, -4.0f});
        // Bot i updates before bot i + 1 exists, so its claim is already in the rooms when the
        // next one chooses.
        brains[i]->update(b.racer(i), DT);
    }
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(brains[i]->_plate, static_cast<int>(i));
        EXPECT_EQ(b.level->rooms.claims.at(R::plate_claim(i)), brains[i].get());
    }
    EXPECT_EQ(brains[3]->_plate, -1);
    // From (3, -4) to the waiting spot (0, -16) the way is (-3, -12), about (-0.24, -0.97) as a
    // unit vector.
    const glm::vec2 to = glm::normalize(glm::vec2(0.0f - 3.0f, -16.0f + 4.0f));
    // The dot product of two unit vectors is 1 when they agree; 1e-3 allows about 2.6 degrees.
    EXPECT_NEAR(glm::dot(Bots::dir(b.racer(3)), to), 1.0f, 1e-3);
    // A respawn frees the plate for the next bot.
    brains[1]->reset_waypoint(b.racer(1));
    EXPECT_FALSE(b.level->rooms.claims.contains(R::plate_claim(1)));
    brains[3]->update(b.racer(3), DT);
    EXPECT_EQ(brains[3]->_plate, 1);
}

TEST(EscapeBrain, TheCodeTakerStepsBackFromTheWantedPlateBeforeSteppingOnItAgain) {
    Bots b;
    b.clear();
    R& rooms = b.level->rooms;
    for (auto& d : rooms.doors) d.open = false;
    rooms.doors[0].open = rooms.doors[1].open = true;
    auto brain = b.brain();
    Racer& r = b.racer(0);
    const int wanted = rooms.code[0];
    r.set_global_position({R::CODE_X[static_cast<size_t>(wanted)], 0.0f, R::CODE_Z});
    // Marks the wanted plate as the one this racer pressed last, so standing on it cannot count as
    // a new press.
    rooms._code_last[&r] = wanted;
    brain->update(r, DT);
    EXPECT_EQ(rooms.claims.at("code"), brain.get());
    // No colour is chosen while the bot steps back; the direction below is +z, away from the
    // plates.
    EXPECT_EQ(brain->_code_target, -1);
    EXPECT_NEAR(glm::dot(Bots::dir(r), glm::vec2(0.0f, 1.0f)), 1.0f, 1e-3);
    EXPECT_FALSE(r.want_jump);
    // A second bot waits 5 m before the plates.
    auto other = b.brain();
    Racer& o = b.racer(1);
    o.set_global_position({0.0f, 0.0f, -39.0f});
    other->update(o, DT);
    EXPECT_GT(o.move_input.y, 0.0f);
    EXPECT_NE(rooms.claims.at("code"), other.get());
}

TEST(EscapeBrain, AWrongCodeColourIsChosenByChanceOfOneMinusSkillTimesAQuarter) {
    struct Row {
        double skill, expected;
    };
    // The chance is (1 - skill) / 4: 0.01 / 4 = 0.0025 and 0.5 / 4 = 0.125.
    for (const Row& row : {Row{0.99, 0.0025}, Row{0.5, 0.125}}) {
        SCOPED_TRACE(row.skill);
        Bots b;
        b.clear();
        R& rooms = b.level->rooms;
        rooms.doors[0].open = rooms.doors[1].open = true;
        Racer& r = b.racer(0);
        r.set_global_position({0.0f, 0.0f, -43.0f});
        constexpr int TRIES = 20000;
        int wrong = 0;
        auto brain = b.brain(row.skill);
        for (int i = 0; i < TRIES; ++i) {
            // Clearing the target forces a fresh draw in each pass. The code makes no progress
            // meanwhile, so code[0] stays the wanted colour.
            brain->_code_target = -1;
            brain->update(r, DT);
            wrong += brain->_code_target != rooms.code[0] ? 1 : 0;
        }
        // For skill 0.99 about 50 wrong choices are expected and 32 either way are allowed, over
        // four standard deviations, so chance alone rarely fails the test.
        EXPECT_NEAR(static_cast<double>(wrong) / TRIES, row.expected, row.expected * 0.25 + 0.001);
    }
}

TEST(EscapeBrain, ABotOnTheFirstBridgeRowAimsAtTheSecondAndAvoidsTilesSeenFalling) {
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        Bots b(w);
        b.clear();
        R& rooms = b.level->rooms;
        for (auto& d : rooms.doors) d.open = true;
        auto brain = b.brain();
        Racer& r = b.racer(0);
        const int c0 = rooms.bridge_safe[0], c1 = rooms.bridge_safe[1];
        const glm::vec3 row0 = R::bridge_pos(0, c0);
        r.set_global_position(row0);
        brain->_known[0] = c0;
        // With the other columns of row 1 marked as fallen, c1 is the one choice left.
        for (int c = 0; c < R::BR_COLS; ++c) rooms.bridge_bad[1][static_cast<size_t>(c)] = c != c1;
        brain->update(r, DT);
        ASSERT_TRUE(brain->_known.contains(1));
        EXPECT_EQ(brain->_known.at(1), c1);
        // The same column: on to the next tile; another: first to the corner the two tiles share.
        const float s = c1 > c0 ? 1.0f : -1.0f;
        // Row 0 is centred on z -85.3 and ends at -86.6. For another column the aim is 0.65 m
        // inside the shared corner on both axes, at z -85.95, which makes an exact diagonal from
        // the centre.
        const glm::vec3 aim = c1 == c0 ? R::bridge_pos(1, c1) - glm::vec3(0.0f, 0.0f, 0.4f)
                                       : glm::vec3(row0.x + s * (1.3f - 0.65f), 0.0f, -84.0f - 2.6f + 0.65f);
        const glm::vec2 to = glm::normalize(glm::vec2(aim.x - row0.x, aim.z - row0.z));
        EXPECT_NEAR(glm::dot(Bots::dir(r), to), 1.0f, 1e-3);
        EXPECT_FALSE(r.want_jump);
        EXPECT_FALSE(r.want_dive);
    }
}

TEST(EscapeBrain, BeforeTheBridgeOneBotFiresTheHintAndOthersWaitThreeAndAHalfSeconds) {
    Bots b;
    b.clear();
    R& rooms = b.level->rooms;
    for (auto& d : rooms.doors) d.open = true;
    auto first = b.brain(), second = b.brain();
    Racer& a = b.racer(0);
    Racer& c = b.racer(1);
    a.set_global_position({2.0f, 0.0f, -81.0f});
    c.set_global_position({-2.0f, 0.0f, -81.0f});
    first->update(a, DT);
    EXPECT_EQ(rooms.claims.at("hint"), first.get());
    second->update(c, DT);
    // Waiting, it walks to the line 1.2 m before the bridge.
    EXPECT_NEAR(glm::dot(Bots::dir(c), glm::vec2(0.0f, -1.0f)), 1.0f, 1e-3);
    // 3.5 s take about 210 updates; the cap of 400 ends the loop if the wait never grows.
    for (int i = 0; i < 400 && second->_bridge_wait < EscapeBrain::BRIDGE_PATIENCE; ++i) second->update(c, DT);
    EXPECT_NEAR(second->_bridge_wait, 3.5, DT);
    // Then it crosses, lined up with its first tile before it steps on.
    second->update(c, DT);
    const glm::vec3 tile = R::bridge_pos(0, second->_known.at(0));
    // Seen from x -2, the left column at -2.6 is a hair under 0.6 m away and counts as lined up.
    // The columns at 0 and 2.6 need a sidestep first, to a point 0.6 m before the bridge edge at
    // -84. Moving the racer can change the branch.
    const glm::vec3 aim =
        std::abs(tile.x + 2.0f) > 0.6f ? glm::vec3(tile.x, 0.0f, -83.4f) : tile - glm::vec3(0.0f, 0.0f, 0.4f);
    const glm::vec2 to = glm::normalize(glm::vec2(aim.x + 2.0f, aim.z + 81.0f));
    EXPECT_NEAR(glm::dot(Bots::dir(c), to), 1.0f, 1e-3);
}

TEST(EscapeBrain, OnTheKeyRoomsStairsTheCountOfStopsStaysWhileInTheAir) {
    Bots b;
    b.clear();
    R& rooms = b.level->rooms;
    rooms.doors[0].open = true;
    auto brain = b.brain();
    Racer& r = b.racer(0);
    r.set_global_position(rooms.steps[1].pos + glm::vec3(0.0f, rooms.steps[1].top, 0.0f));
    brain->update(r, DT);
    EXPECT_EQ(brain->_step, 2);
    r.set_mirrored_floor(false);
    // One metre short of the third step and 0.8 m above the second: a racer in mid-jump, at
    // neither stop.
    r.set_global_position(rooms.steps[2].pos + glm::vec3(0.0f, rooms.steps[1].top + 0.8f, 1.0f));
    brain->update(r, DT);
    EXPECT_EQ(brain->_step, 2);
    // Still heading for the third step, not back to the first.
    EXPECT_GT(Bots::dir(r).y * (rooms.steps[2].pos.z - r.global_position().z), 0.0f);
}

}  // namespace
