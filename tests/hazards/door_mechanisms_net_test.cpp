/*
 * Feeds bad network numbers to six mechanisms through their common NetSynced interface. KINDS
 * holds a factory for each, with the values that net_get must report after numbers far above and
 * below the range. Both tests build a fresh level for each pair of kind and number, switch the
 * mechanism to client mode, call net_set and read net_get back. The level is then stepped, so that
 * a bad state would also meet the code that moves the mechanism.
 */
#include <array>
#include <cmath>
#include <functional>
#include <limits>

#include <gtest/gtest.h>

#include "hazards/door_wall.h"
#include "hazards/drawbridge.h"
#include "hazards/glass_row.h"
#include "hazards/hazard_test_level.h"
#include "hazards/lift.h"
#include "hazards/plate.h"
#include "hazards/plate_door.h"

namespace {

using hazard_test::Level;

constexpr glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1.0f};
constexpr std::array<float, 2> PANES = {-1.4f, 1.4f};

// Each kind built on a small level, with what a huge and a negative number must clamp to.
struct Kind {
    const char* name;
    std::function<NetSynced*(Level&)> make;
    // What net_get returns after a number far above the range; it depends on the arguments given
    // to setup, as with the lift, whose 5.0 is its upper height.
    float huge;
    float negative;
};

const Kind KINDS[] = {
    {"door wall",
     [](Level& l) -> NetSynced* {
         auto* h = l.add<DoorWall>();
         h->setup(1);
         return h;
     },
     31.0f, 0.0f},
    {"glass row",
     [](Level& l) -> NetSynced* {
         auto* h = l.add<GlassRow>();
         h->setup(PANES, 0, &l.main);
         return h;
     },
     3.0f + 768.0f, 0.0f},
    {"plate",
     [](Level& l) -> NetSynced* {
         auto* h = l.add<Plate>();
         h->setup();
         return h;
     },
     1.0f, 0.0f},
    {"plate door",
     [](Level& l) -> NetSynced* {
         auto* h = l.add<PlateDoor>();
         h->setup({}, 4.0f, 3.0f, GREY);
         return h;
     },
     3.1f, 0.0f},
    {"lift",
     [](Level& l) -> NetSynced* {
         auto* h = l.add<Lift>();
         h->setup(nullptr, 0.0f, 5.0f, Lift::SIZE, GREY);
         return h;
     },
     5.0f, 0.0f},
    {"drawbridge",
     [](Level& l) -> NetSynced* {
         auto* h = l.add<DrawBridge>();
         h->setup(nullptr, 9.0f, 3.0f, GREY, GREY);
         return h;
     },
     DrawBridge::UP, 0.0f},
};

TEST(DoorMechanismsNet, NonFiniteNumbersChangeNothing) {
    // The two NaNs differ in their sign bit alone, and neither is caught by a range check, because
    // comparisons with NaN are false.
    constexpr float BAD[] = {std::numeric_limits<float>::quiet_NaN(), -std::numeric_limits<float>::quiet_NaN(),
                             std::numeric_limits<float>::infinity(), -std::numeric_limits<float>::infinity()};
    for (const Kind& k : KINDS) {
        for (float v : BAD) {
            SCOPED_TRACE(testing::Message() << k.name << " with " << v);
            Level level;
            NetSynced* h = k.make(level);
            h->net_client();
            const float before = h->net_get();
            h->net_set(v);
            // This also fails if before was NaN, since NaN does not equal itself.
            EXPECT_FLOAT_EQ(h->net_get(), before);
            level.step(2);
            EXPECT_TRUE(std::isfinite(h->net_get()));
        }
    }
}

TEST(DoorMechanismsNet, HugeAndNegativeNumbersAreClamped) {
    struct Feed {
        float v;
        bool huge;
    };
    // 3e9 is finite but too big for a 32-bit int. Converting such a float to int is undefined in
    // C++, so a mechanism that stores whole numbers has to clamp first and convert afterwards.
    constexpr Feed FEEDS[] = {{1e30f, true},   {std::numeric_limits<float>::max(), true},  {3e9f, true}, {-1.0f, false},
                              {-1e30f, false}, {-std::numeric_limits<float>::max(), false}};
    for (const Kind& k : KINDS) {
        for (const Feed& f : FEEDS) {
            SCOPED_TRACE(testing::Message() << k.name << " with " << f.v);
            Level level;
            NetSynced* h = k.make(level);
            h->net_client();
            // Gives the mechanisms a common start at the low end before the negative number
            // arrives, whatever state setup left them in.
            if (!f.huge) h->net_set(0.0f);
            h->net_set(f.v);
            // Read before any step, so net_get must report the clamped value straight after
            // net_set.
            EXPECT_FLOAT_EQ(h->net_get(), f.huge ? k.huge : k.negative);
            level.step(2);
        }
    }
}

}  // namespace
