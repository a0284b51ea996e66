/*
 * Checks the state and arithmetic of the escape rooms on plain EscapeRooms objects, without a
 * level, racers or physics. The tests write the puzzle fields directly, then call the methods that
 * change or judge them. The switch and code puzzles keep their progress between calls, so there
 * the order of calls is part of what is tested.
 */
#include "levels/courses/escape/escape_rooms.h"

#include <vector>

#include <gtest/gtest.h>

#include "round/brains/brain.h"

namespace {

using Lights = std::array<bool, 3>;

// The smallest brain that can be created; claims need just its address to tell holders apart.
struct Idle final : Brain {
    void update(Racer&, double) override {}
};

TEST(EscapeRooms, RoomsEndAtEachDoorAndTheBridgeEndsAtMinus99Point6) {
    struct Row {
        float z;
        int room;
    };
    // A z exactly on a border belongs to the room beyond it: -17.9 is room 0 and -18.0 is room 1.
    const Row rows[] = {{0.0f, 0},   {-17.9f, 0}, {-18.0f, 1}, {-37.9f, 1}, {-38.0f, 2}, {-58.0f, 3},
                        {-79.9f, 3}, {-80.0f, 4}, {-99.5f, 4}, {-99.6f, 5}, {-116.0f, 5}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.z);
        EXPECT_EQ(EscapeRooms::room_of(r.z), r.room);
    }
}

// A centre is x = (column - 1) * 2.6 and z = -84 - (row + 0.5) * 2.6, so row 5 gives -84 - 14.3 =
// -98.3.
TEST(EscapeRooms, BridgeCellsLieOnAPitchOf2Point6FromMinus84) {
    EXPECT_EQ(EscapeRooms::bridge_pos(0, 0), glm::vec3(-2.6f, 0.0f, -85.3f));
    EXPECT_EQ(EscapeRooms::bridge_pos(0, 1), glm::vec3(0.0f, 0.0f, -85.3f));
    EXPECT_NEAR(EscapeRooms::bridge_pos(5, 2).x, 2.6f, 1e-5);
    EXPECT_NEAR(EscapeRooms::bridge_pos(5, 2).z, -98.3f, 1e-4);
    EXPECT_NEAR(EscapeRooms::bridge_pos(3, 1).z, -93.1f, 1e-4);
}

TEST(EscapeRooms, TheSwitchPlanFromAllOffNamesTheSwitchesOfEachPattern) {
    struct Row {
        Lights target;
        std::vector<int> plan;
    };
    const Row rows[] = {
        {{true, false, true}, {0, 2}}, {{false, true, false}, {0, 1, 2}}, {{true, true, false}, {0}},
        {{false, true, true}, {2}},    {{true, false, false}, {1, 2}},    {{false, false, true}, {0, 1}},
    };
    for (const Row& r : rows) {
        EscapeRooms rooms;
        rooms.sw_target = r.target;
        EXPECT_EQ(rooms.switch_plan(), r.plan);
        // Toggles cancel in pairs and their order does not matter, so a plan names a switch at
        // most once.
        for (int i : r.plan) rooms.toggle(i);
        EXPECT_TRUE(rooms.lights_match());
        EXPECT_TRUE(rooms.switch_plan().empty());
    }
}

// Switch 0 flips lights 0 and 1, switch 1 flips all three, and switch 2 flips lights 1 and 2.
TEST(EscapeRooms, SwitchOneAloneLightsAllThreeAndEndSwitchesTwo) {
    EscapeRooms rooms;
    rooms.toggle(1);
    EXPECT_EQ(rooms.sw_state, (Lights{true, true, true}));
    rooms.toggle(0);
    EXPECT_EQ(rooms.sw_state, (Lights{false, false, true}));
    rooms.toggle(2);
    EXPECT_EQ(rooms.sw_state, (Lights{false, true, false}));
    rooms.sw_target = {false, true, false};
    EXPECT_TRUE(rooms.lights_match());
}

TEST(EscapeRooms, AWrongColourGoesBackToOneWhenItIsTheFirstColourElseToZero) {
    using P = EscapeRooms::Press;
    struct Row {
        const char* what;
        std::array<int, 3> code;
        std::vector<int> presses;
        std::vector<P> results;
        std::vector<int> progress;
    };
    // In the green row, red is due third but green comes. Green is wrong there, yet it also begins
    // the code, so progress falls from 2 to 1 and blue is due next.
    const Row rows[] = {
        {"red yellow red", {0, 1, 0}, {0, 1, 0}, {P::RIGHT, P::RIGHT, P::SOLVED}, {1, 2, 3}},
        {"red red, then yellow red", {0, 1, 0}, {0, 0, 1, 0}, {P::RIGHT, P::WRONG, P::RIGHT, P::SOLVED}, {1, 1, 2, 3}},
        {"green blue green",
         {2, 3, 1},
         {2, 3, 2, 3, 1},
         {P::RIGHT, P::RIGHT, P::WRONG, P::RIGHT, P::SOLVED},
         {1, 2, 1, 2, 3}},
        {"a colour not first", {2, 3, 1}, {2, 0}, {P::RIGHT, P::WRONG}, {1, 0}},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(r.what);
        EscapeRooms rooms;
        rooms.code = r.code;
        for (size_t i = 0; i < r.presses.size(); ++i) {
            EXPECT_EQ(rooms.code_press(r.presses[i]), r.results[i]) << i;
            EXPECT_EQ(rooms.code_in, r.progress[i]) << i;
        }
    }
}

TEST(EscapeRooms, TheCrateCountsAsPlacedWithinHalfAMetreLess5Centimetres) {
    EscapeRooms rooms;
    rooms.crate_target = {3.0f, 0.0f, -69.0f};
    // The limit is 0.45 m: 0.44 passes here and 0.46 fails below.
    rooms.crate = {3.44f, 0.0f, -69.0f};
    EXPECT_TRUE(rooms.crate_done());
    rooms.crate = {3.0f, 0.0f, -69.46f};
    EXPECT_FALSE(rooms.crate_done());
}

TEST(EscapeRooms, ClaimsAreFreedOnlyForTheirHolder) {
    EscapeRooms rooms;
    const Idle a, b;
    const Brain* ba = &a;
    const Brain* bb = &b;
    rooms.claims["code"] = ba;
    rooms.claims[EscapeRooms::plate_claim(1)] = ba;
    rooms.claims["crate"] = bb;
    rooms.free_claims(ba);
    // Stops the test here if the map is empty, because begin() could not be read then.
    ASSERT_EQ(rooms.claims.size(), 1u);
    EXPECT_EQ(rooms.claims.begin()->second, bb);
}

}  // namespace
