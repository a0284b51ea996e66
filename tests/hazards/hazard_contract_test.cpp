#include <array>
#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/physics/area.h"
#include "hazards/boost_pad.h"
#include "hazards/bouncer.h"
#include "hazards/conveyor.h"
#include "hazards/drawbridge.h"
#include "hazards/falling_tile.h"
#include "hazards/geyser.h"
#include "hazards/glass_row.h"
#include "hazards/hazard_test_level.h"
#include "hazards/lift.h"
#include "hazards/low_gate.h"
#include "hazards/pendulum.h"
#include "hazards/pickup.h"
#include "hazards/plate.h"
#include "hazards/plate_door.h"
#include "hazards/pusher.h"
#include "hazards/sweeper.h"

namespace {

using hazard_test::Level;

const std::array<float, 1> ONE_X = {0.0f}, ONE_PERIOD = {4.0f}, ONE_PHASE = {0.0f};
const std::array<float, 2> TWO_PANES = {-1.4f, 1.4f};
constexpr glm::vec4 GREY{0.5f, 0.5f, 0.5f, 1.0f};

struct Build {
    std::string name;
    std::function<void(Level&)> make;
};

// Every kind whose build must leave the seeded global generator alone: only the gum
// and the door wall draw while a level builds, so the rest of the level's draws stay put.
std::vector<Build> drawless_builds() {
    return {
        {"sweeper", [](Level& l) { l.add<Sweeper>()->setup(7.5f, 1.3f, 0.65f, GREY, 0.4f); }},
        {"pendulum", [](Level& l) { l.add<Pendulum>()->setup(1.05f, 2.0f, 0.3f, GREY); }},
        {"blade", [](Level& l) {
             auto* p = l.add<Pendulum>();
             p->blade = true;
             p->setup(1.05f, 2.0f, 0.3f, GREY);
         }},
        {"pusher", [](Level& l) { l.add<Pusher>()->setup(5.0f, 1.6f, 0.2f, GREY); }},
        {"falling tile", [](Level& l) { l.add<FallingTile>()->setup(GREY); }},
        {"conveyor", [](Level& l) { l.add<Conveyor>()->setup(5.0f, 16.0f, 3.0f); }},
        {"bouncer", [](Level& l) { l.add<Bouncer>()->setup({2.6f, 2.6f}, 17.0f); }},
        {"geyser", [](Level& l) { l.add<Geyser>()->setup(ONE_X, ONE_PERIOD, ONE_PHASE); }},
        {"boost pad", [](Level& l) { l.add<BoostPad>()->setup(); }},
        {"low gate", [](Level& l) { l.add<LowGate>()->setup(8.0f, 0.3f); }},
        {"pickup", [](Level& l) { l.add<Pickup>()->setup(&l.main); }},
        {"glass row", [](Level& l) { l.add<GlassRow>()->setup(TWO_PANES, 1, &l.main); }},
        {"plate", [](Level& l) { l.add<Plate>()->setup(); }},
        {"plate door", [](Level& l) { l.add<PlateDoor>()->setup({}, 4.0f, 3.0f, GREY); }},
        {"lift", [](Level& l) { l.add<Lift>()->setup(nullptr, 0.0f, 5.0f, Lift::SIZE, GREY); }},
        {"drawbridge", [](Level& l) { l.add<DrawBridge>()->setup(nullptr, 9.0f, 3.0f, GREY, GREY); }},
    };
}

TEST(HazardContract, BuildingTakesNoDrawsFromTheGlobalGenerator) {
    for (const Build& b : drawless_builds()) {
        SCOPED_TRACE(b.name);
        Level level;
        level.stage.rng.set_seed(4242);
        const auto before = level.stage.rng.state();
        b.make(level);
        EXPECT_EQ(level.stage.rng.state(), before);
    }
}

struct Thrower {
    std::string name;
    std::function<void(Level&)> make;  // a hazard that covers a racer at the origin in the first step
};

TEST(HazardContract, ThrowingKindsLeaveAStunnedRacerAlone) {
    const std::vector<Thrower> kinds = {
        {"pusher", [](Level& l) { l.add<Pusher>()->setup(5.0f, 0.0f, 0.0f, GREY); }},
        {"erupting geyser", [](Level& l) {
             auto* g = l.add<Geyser>();
             g->setup(ONE_X, ONE_PERIOD, ONE_PHASE);
             g->net_set(3.0f);
         }},
        {"sweeper", [](Level& l) { l.add<Sweeper>({-3.0f, 0.0f, 0.0f})->setup(7.5f, 0.01f, 0.65f, GREY, 0.0f, false); }},
        {"hammer", [](Level& l) { l.add<Pendulum>()->setup(1.05f, 0.0f, 0.0f, GREY); }},
    };
    for (const Thrower& k : kinds) {
        for (bool stunned : {false, true}) {
            SCOPED_TRACE(k.name + (stunned ? ", stunned" : ", not stunned"));
            Level level;
            k.make(level);
            Racer* r = level.racer({0.0f, 0.0f, 0.0f});
            r->set_physics_processing(false);
            r->stun = stunned ? 0.3f : 0.0f;
            level.step();
            if (stunned) {
                EXPECT_EQ(r->velocity, glm::vec3(0.0f));
            } else {
                EXPECT_GT(r->velocity.y, 1.0f) << "the unstunned racer is thrown, so the scene reaches it";
            }
        }
    }
}

}  // namespace
