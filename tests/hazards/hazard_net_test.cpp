/*
 * Sends non-finite, huge and negative numbers to synced hazards through their one-number network
 * interface, and checks that what they report stays finite and in range. Each pair of kind and
 * number gets its own level, where the hazard is made a client, read, written and read again. It
 * is then stepped and drawn, so a bad value that does harm only in a later update is caught too.
 * The helpers that turn a received float into an int or a clock are tested on their own at the
 * end.
 */
#include <array>
#include <cmath>
#include <functional>
#include <limits>
#include <optional>
#include <string>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "hazards/bouncer.h"
#include "hazards/door_wall.h"
#include "hazards/drawbridge.h"
#include "hazards/falling_tile.h"
#include "hazards/geyser.h"
#include "hazards/glass_row.h"
#include "hazards/gum.h"
#include "hazards/hazard_test_level.h"
#include "hazards/laser_gate.h"
#include "hazards/lift.h"
#include "hazards/mover.h"
#include "hazards/pendulum.h"
#include "hazards/pickup.h"
#include "hazards/plate.h"
#include "hazards/plate_door.h"
#include "hazards/pusher.h"
#include "hazards/sweeper.h"
#include "hazards/train.h"

namespace {

using hazard_test::Level;

constexpr float INF = std::numeric_limits<float>::infinity();
constexpr float NAN_F = std::numeric_limits<float>::quiet_NaN();
// 2147483648 is one more than a 32-bit int can hold, so casting it unchecked would be undefined in
// C++. -1 is an ordinary number that lies below the low end of each row but the sweeper's.
constexpr std::array<float, 9> BAD = {NAN_F, INF, -INF, 3.4e38f, -3.4e38f, 1e30f, -1e30f, -1.0f, 2147483648.0f};

// One row per synced kind: how to make it, and what must hold after any number.
struct Kind {
    std::string name;
    // Returns the hazard as its NetSynced base, so the test works through the shared interface and
    // needs to know nothing about the type.
    std::function<NetSynced*(Level&)> make;
    // Both ends are allowed. For the gum they are both 0: it reports 0 whatever it was sent.
    float lo, hi;  // range of net_get afterwards
};

const std::array<float, 1> ONE_X = {0.0f}, ONE_PERIOD = {4.0f}, ONE_PHASE = {0.0f};
const std::array<float, 2> TWO_PANES = {-1.4f, 1.4f};
constexpr glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1.0f};
const std::array<glm::vec4, 1> ONE_COLOUR = {GREY};

std::vector<Kind> kinds() {
    // Clocks and angles from the network are held to ten million.
    constexpr float CLOCK_MAX = 1.0e7f;
    // Used with both signs, as an angle may be negative while a clock may not. Ten million is
    // exact in a float, so a value clamped to it still compares equal to the bound.
    constexpr float ANGLE_MAX = 1.0e7f;
    // A new synced kind needs a row here with the range its number can have after clamping. That
    // range must follow from the values given to setup, such as 0 to 5 for the lift.
    return {
        {"sweeper", [](Level& l) { auto* h = l.add<Sweeper>(); h->setup(7.5f, 1.3f, 0.65f, {1, 1, 1, 1}, 0.0f); return static_cast<NetSynced*>(h); }, -ANGLE_MAX, ANGLE_MAX},
        {"pendulum", [](Level& l) { auto* h = l.add<Pendulum>(); h->setup(1.05f, 2.0f, 0.0f, {1, 1, 1, 1}); return static_cast<NetSynced*>(h); }, 0.0f, CLOCK_MAX},
        {"pusher", [](Level& l) { auto* h = l.add<Pusher>(); h->setup(5.0f, 1.6f, 0.0f, {1, 1, 1, 1}); return static_cast<NetSynced*>(h); }, 0.0f, CLOCK_MAX},
        {"falling tile", [](Level& l) { auto* h = l.add<FallingTile>(); h->setup({1, 1, 1, 1}); return static_cast<NetSynced*>(h); }, 0.0f, 3.0f},
        {"gum", [](Level& l) { auto* h = l.add<Gum>(); h->setup({3, 3}); return static_cast<NetSynced*>(h); }, 0.0f, 0.0f},
        {"bouncer", [](Level& l) { auto* h = l.add<Bouncer>(); h->setup({2.6f, 2.6f}, 17.0f); return static_cast<NetSynced*>(h); }, 0.0f, 1.0f},
        {"geyser", [](Level& l) { auto* h = l.add<Geyser>(); h->setup(ONE_X, ONE_PERIOD, ONE_PHASE); return static_cast<NetSynced*>(h); }, 0.0f, CLOCK_MAX},
        {"pickup", [](Level& l) { auto* h = l.add<Pickup>(); h->setup(&l.main); return static_cast<NetSynced*>(h); }, 0.0f, 1.0f},
        {"door wall", [](Level& l) { auto* h = l.add<DoorWall>(); h->setup(1); return static_cast<NetSynced*>(h); }, 0.0f, 31.0f},
        {"glass row", [](Level& l) { auto* h = l.add<GlassRow>(); h->setup(TWO_PANES, 0, &l.main); return static_cast<NetSynced*>(h); }, 0.0f, 771.0f},
        {"plate", [](Level& l) { auto* h = l.add<Plate>(); h->setup(); return static_cast<NetSynced*>(h); }, 0.0f, 1.0f},
        {"plate door", [](Level& l) { auto* h = l.add<PlateDoor>(); h->setup({}, 4.0f, 3.0f, GREY); return static_cast<NetSynced*>(h); }, 0.0f, 3.1f},
        {"lift", [](Level& l) { auto* h = l.add<Lift>(); h->setup(nullptr, 0.0f, 5.0f, Lift::SIZE, GREY); return static_cast<NetSynced*>(h); }, 0.0f, 5.0f},
        {"drawbridge", [](Level& l) { auto* h = l.add<DrawBridge>(); h->setup(nullptr, 9.0f, 3.0f, GREY, GREY); return static_cast<NetSynced*>(h); }, 0.0f, DrawBridge::UP},
        {"mover", [](Level& l) { auto* h = l.add<Mover>(); h->setup_slide({3, 1, 0}, 1.0f, 0.0f, Mover::SIZE, GREY); return static_cast<NetSynced*>(h); }, 0.0f, CLOCK_MAX},
        {"train", [](Level& l) { auto* h = l.add<Train>(); h->setup(3, 9.0f, 14.0f, 5.0f, 0.0f, 1.0f, ONE_COLOUR); return static_cast<NetSynced*>(h); }, 0.0f, CLOCK_MAX},
        {"laser gate", [](Level& l) { auto* h = l.add<LaserGate>(); h->setup(12.0f, 2.4f, 0.5f, 0.0f, GREY); return static_cast<NetSynced*>(h); }, 0.0f, CLOCK_MAX},
    };
}

TEST(HazardNet, BadNumbersChangeNothingOrClampAndNeverBreakAKind) {
    for (const Kind& kind : kinds()) {
        for (float v : BAD) {
            SCOPED_TRACE(kind.name + " given " + std::to_string(v));
            Level level;
            NetSynced* h = kind.make(level);
            // Made a client before the first reading, so both readings are taken in the mode in
            // which a hazard receives numbers.
            h->net_client();
            const float before = h->net_get();
            h->net_set(v);
            const float after = h->net_get();
            // Only NaN and the infinities must leave the number as it was. A finite one such as
            // 1e30 may change it, as long as the result is in range.
            if (!std::isfinite(v)) {
                EXPECT_EQ(after, before) << "non-finite numbers are ignored";
            }
            EXPECT_TRUE(std::isfinite(after));
            EXPECT_GE(after, kind.lo);
            EXPECT_LE(after, kind.hi);
            // Lets the hazard use the number in physics and in drawing. Afterwards only finiteness
            // is checked, since an update may move the value on.
            level.step(3);
            level.frame();
            EXPECT_TRUE(std::isfinite(h->net_get()));
        }
    }
}

TEST(HazardNet, NetNumbersAreCheckedBeforeConversion) {
    struct Case {
        float v;
        std::optional<int> expected;
    };
    // The number is held to 0..3 before it is cut to an int, so 2.99 gives 2 and 3.4e38 gives 3
    // without an overflowing cast. NaN and infinity give no value, which lets the caller keep what
    // it had.
    const Case cases[] = {{-1.0f, 0},       {0.9f, 0},          {1.0f, 1},         {2.99f, 2},
                          {3.4e38f, 3},     {-3.4e38f, 0},      {INF, std::nullopt}, {NAN_F, std::nullopt}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.v);
        EXPECT_EQ(hazard_parts::net_int(c.v, 0, 3), c.expected);
    }
    EXPECT_EQ(hazard_parts::net_clock(-5.0f), 0.0);
    EXPECT_EQ(hazard_parts::net_clock(3.4e38f), 1.0e7);
    // Minus infinity is refused although -5 is raised to 0: clamping is for finite numbers only.
    EXPECT_FALSE(hazard_parts::net_clock(-INF).has_value());
}

}  // namespace
