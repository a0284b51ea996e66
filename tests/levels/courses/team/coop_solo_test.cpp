// One co-op bot alone in each co-op zone, in every world: it gets past by the long way (or by
// helping itself) before the mechanism's own cycle would have let it through.
#include <array>
#include <cstdio>
#include <memory>
#include <string>

#include <gtest/gtest.h>

#include "hazards/drawbridge.h"
#include "hazards/lift.h"
#include "hazards/plate_door.h"
#include "levels/courses/team/coop_brain.h"
#include "levels/courses/team/level_team.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace {

constexpr double STEP = 1.0 / 60.0;
// Each lone bot starts 3 m before its zone, holding the checkpoint it would hold there.
struct Start {
    glm::vec3 at;
    int checkpoint;
};
constexpr std::array<Start, 6> STARTS = {{
    {{0.0f, 0.5f, -13.0f}, 0},
    {{0.0f, 0.5f, -38.0f}, 0},
    {{0.0f, 5.5f, -58.5f}, 2},
    {{0.0f, 5.5f, -91.0f}, 4},
    {{0.0f, 5.5f, -122.0f}, 4},
    {{0.0f, 10.5f, -142.5f}, 6},
}};
// The gate and the bridge open by themselves in the last 3.5 and 4.5 s of every 22 s of their
// clocks, the lift rides by itself after 18 s idle; all clocks run from the build, 3 s before
// the start. A lone bot must be through before any of that.
constexpr double BOUND = 14.0;
// A bot that helps stands on its plate for at most 8 s x (0.6 + 1) each time it enters the zone;
// one knocked off the course comes back and may help again.
constexpr double LONGEST_HELP = 12.8;
constexpr double HELPER_WINDOW = 45.0;

struct Solo {
    double time = -1.0;
    double helped = 0.0;  // when its help ended
    int falls = 0;
    bool mechanism_moved = false;
};

struct Case {
    int world;
    double altruism;
};

class CoopSolo : public ::testing::TestWithParam<Case> {};

bool mechanism_moved(const CoopZone& z) {
    if (const PlateDoor* d = z.door.get()) return d->is_open();
    if (const Lift* l = z.lift.get()) return l->h > 0.3f;
    if (const DrawBridge* b = z.bridge.get()) return b->is_down();
    return false;
}

TEST_P(CoopSolo, EachBotAloneInAZoneGetsPastItBeforeTheMechanismsOwnCycle) {
    const Case c = GetParam();
    world_round::Round round(LevelTeam::ID, [] { return make_level_team(); }, c.world, 40u + static_cast<uint32_t>(c.world));
    Main& m = *round.h.main;
    ASSERT_TRUE(round.h.run_until([&] { return m.state() == Main::State::RUNNING; }, 400));
    auto* level = dynamic_cast<LevelTeam*>(m.level());
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->coop.size(), STARTS.size());
    std::array<Solo, 6> solo{};
    std::array<CoopBrain*, 6> brains{};
    for (size_t i = 0; i < m.racers().size(); ++i) {
        Racer& r = *m.racers()[i];
        if (i >= STARTS.size()) {
            r.brain = nullptr;
            r.move_input = glm::vec2(0.0f);
            continue;
        }
        auto brain = std::make_unique<CoopBrain>(m, *level, 0.5);
        brain->altruism = c.altruism;
        brains[i] = brain.get();
        r.own_brain(std::move(brain));
        r.respawn_at(STARTS[i].at);
        r.checkpoint_idx = STARTS[i].checkpoint;
        r.brain->reset_waypoint(r);
        solo[i].falls = r.falls;
    }
    const double window = c.altruism > 0.0 ? HELPER_WINDOW : BOUND;
    const double t0 = m.race_time();
    for (int step = 0; step < static_cast<int>(window / STEP) + 60; ++step) {
        round.h.step();
        for (size_t i = 0; i < STARTS.size(); ++i) {
            Racer& r = *m.racers()[i];
            const CoopZone& z = level->coop[i];
            if (solo[i].time >= 0.0) continue;
            if (brains[i]->_role == CoopBrain::HELP) {
                EXPECT_LE(brains[i]->_help_t, LONGEST_HELP);
                solo[i].helped = m.race_time() - t0;
            }
            solo[i].mechanism_moved = solo[i].mechanism_moved || mechanism_moved(z);
            const float exit_y = z.y0 + (z.kind == CoopKind::LIFT ? LevelTeam::UPPER : 0.0f);
            const glm::vec3 p = r.global_position();
            if (p.z < z.z1 && p.y > exit_y - 0.3f && r.is_on_floor()) {
                solo[i].time = m.race_time() - t0;
                solo[i].falls = r.falls - solo[i].falls;
                // Out of the way of the next zone's bot.
                r.brain = nullptr;
                r.move_input = glm::vec2(0.0f);
                r.respawn_at({-6.0f + static_cast<float>(i), 0.5f, 2.0f});
            }
        }
    }
    std::string line = "solo world " + std::to_string(c.world) + " altruism " + std::to_string(c.altruism) + ":";
    for (size_t i = 0; i < STARTS.size(); ++i) {
        SCOPED_TRACE(i);
        char part[64];
        std::snprintf(part, sizeof part, " %s%d %.1fs (helped %.1fs) falls %d",
                      std::string(level->coop[i].kind_name()).c_str(), static_cast<int>(i / 3) + 1, solo[i].time,
                      solo[i].helped, solo[i].falls);
        line += part;
        EXPECT_GE(solo[i].time, 0.0);
        // Once it stops helping, a lone bot is through as fast as one that never helps.
        EXPECT_LT(solo[i].time - solo[i].helped, BOUND);
        // With nobody willing to help, only the long way is left.
        if (c.altruism == 0.0) {
            EXPECT_EQ(solo[i].helped, 0.0);
            EXPECT_FALSE(solo[i].mechanism_moved);
        }
    }
    std::printf("%s\n", line.c_str());
}

std::vector<Case> cases() {
    std::vector<Case> out;
    for (int w = 0; w < 10; ++w) {
        for (double a : {0.0, 1.0}) out.push_back({w, a});
    }
    return out;
}

std::string case_name(const ::testing::TestParamInfo<Case>& info) {
    return "w" + std::to_string(info.param.world) + (info.param.altruism > 0.0 ? "_helper" : "_runner");
}

INSTANTIATE_TEST_SUITE_P(Worlds, CoopSolo, ::testing::ValuesIn(cases()), case_name);

}  // namespace
