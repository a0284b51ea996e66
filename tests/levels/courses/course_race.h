#pragma once

// One course round on the virtual clock: the level under its id, eight course bots, the race
// extras, the host's role, and five places that qualify.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "levels/race_extras/race_extras.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/round_harness.h"

namespace course_test {

struct CourseRace {
    using Factory = std::function<std::unique_ptr<LevelBase>()>;

    CourseRace(std::string_view id, Factory make, uint32_t seed) {
        h.levels.add(id, std::move(make));
        h.plan.level = std::string(id);
        h.plan.seed = seed;
        h.plan.q = 5;
        h.clock = VirtualClock(seed);
        h.session.play_host();
        RoundServices s = h.services();
        s.extras = &extras;
        auto made = std::make_unique<Main>(s);
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
    }

    void to_running() {
        h.run_until([&] { return h.main->state() == Main::State::RUNNING; }, 400);
    }

    CourseExtras extras;
    round_test::RoundHarness h;
};

}  // namespace course_test
