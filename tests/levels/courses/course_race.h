#pragma once

// One course round on the virtual clock: the level under its id in a world (0 unless asked), eight
// course bots, the race extras, the host's role, and five places that qualify.
#include <cstdint>
#include <functional>
#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "levels/courses/world_round.h"
#include "levels/race_extras/race_extras.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace course_test {

struct CourseRace {
    using Factory = std::function<std::unique_ptr<LevelBase>()>;

    CourseRace(std::string_view id, Factory make, uint32_t seed, int world = 0) : plan(h.plan, world) {
        h.levels.add(id, std::move(make));
        h.plan.level = std::string(id);
        h.plan.seed = seed;
        h.plan.q = 5;
        h.clock = VirtualClock(seed);
        h.session.play_host();
        RoundServices s = h.services();
        s.plan = &plan;
        s.extras = &extras;
        auto made = std::make_unique<Main>(s);
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
    }

    void to_running() {
        h.run_until([&] { return h.main->state() == Main::State::RUNNING; }, 400);
    }

    // A racer with no brain, so only the course moves it.
    Racer& idle(size_t i) {
        Racer& r = *h.main->racers()[i];
        r.brain = nullptr;
        r.move_input = glm::vec2(0.0f);
        return r;
    }

    // Every racer without a brain, so no bot runs into the one a test watches.
    void all_idle() {
        for (size_t i = 0; i < h.main->racers().size(); ++i) idle(i);
    }

    // Steps until the racer falls once more; its place after the respawn.
    std::optional<glm::vec3> fall(Racer& r, int max_steps = 300) {
        const int falls = r.falls;
        for (int i = 0; i < max_steps && r.falls == falls; ++i) h.step();
        if (r.falls != falls + 1) return std::nullopt;
        return r.global_position();
    }

    // The level's first direct child of type T that `is` takes.
    template <class T, class Pred>
    T* first(Pred is) {
        for (const auto& c : h.main->level()->children()) {
            auto* t = dynamic_cast<T*>(c.get());
            if (t && is(*t)) return t;
        }
        return nullptr;
    }
    // The first of type T that stands at z.
    template <class T>
    T* first_at(float z) {
        return first<T>([z](const T& t) { return std::abs(t.global_position().z - z) < 0.01f; });
    }

    CourseExtras extras;
    // Before the harness, which it refers to, so the round goes first.
    world_round::WorldPlan plan;
    round_test::RoundHarness h;
};

// Eight bots on seeds 1 and 2 reach the results with at least half finishing, each past `finish_z`
// (and above `min_y` where the finish is raised) when the round ends; a world level in `world`.
inline void expect_half_of_eight_finish(std::string_view id, const CourseRace::Factory& make, float finish_z,
                                        float min_y = -std::numeric_limits<float>::infinity(), int world = 0) {
    constexpr int MAX_STEPS = 60 * 240;
    for (uint32_t seed : {1u, 2u}) {
        SCOPED_TRACE(seed);
        CourseRace race(id, make, seed, world);
        Main& m = *race.h.main;
        ASSERT_EQ(m.racers().size(), 8u);
        EXPECT_TRUE(race.h.run_to_end(MAX_STEPS));
        EXPECT_EQ(m.state(), Main::State::RESULTS);
        EXPECT_GE(m.finish_order().size(), 4u);
        for (const Racer* r : m.finish_order()) {
            EXPECT_LT(r->global_position().z, finish_z);
            EXPECT_GT(r->global_position().y, min_y);
        }
    }
}

// A fall from `from` once `checkpoint` is reached: the racer comes back within 1 m of `spawn` along
// the course and 0.6 m in height, within `spread` of the middle, and stands there.
struct FallRow {
    const char* what;
    int checkpoint;
    glm::vec3 from;
    glm::vec3 spawn;
    float spread;
};

inline void expect_falls_return(std::string_view id, const CourseRace::Factory& make, std::span<const FallRow> rows,
                                uint32_t seed) {
    for (const FallRow& row : rows) {
        SCOPED_TRACE(row.what);
        CourseRace race(id, make, seed);
        race.to_running();
        Racer& r = race.idle(3);
        r.checkpoint_idx = row.checkpoint;
        r.respawn_at(row.from);
        const auto p = race.fall(r);
        ASSERT_TRUE(p.has_value());
        EXPECT_NEAR(p->z, row.spawn.z, 1.0f + 1e-3);
        EXPECT_LE(std::abs(p->x), row.spread + 1e-3);
        EXPECT_NEAR(p->y, row.spawn.y, 0.6f);
        const int falls = r.falls;
        for (int i = 0; i < 30; ++i) race.h.step();
        EXPECT_TRUE(r.is_on_floor());
        EXPECT_EQ(r.falls, falls);  // it stands where it came back
    }
}

}  // namespace course_test
