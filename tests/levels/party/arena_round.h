#pragma once

// One arena round on the virtual clock: the level under its id, eight bots, a sound log, and the
// network role the test asks for.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "round/level/level_base.h"
#include "round/racer_test_fixture.h"
#include "round/round_harness.h"

namespace party_test {

enum class Role { OFFLINE, HOST, CLIENT };

struct ArenaRound {
    using Factory = std::function<std::unique_ptr<LevelBase>()>;

    ArenaRound(std::string_view id, Factory make, uint32_t seed, Role role = Role::HOST) {
        h.levels.add(id, std::move(make));
        h.plan.level = std::string(id);
        h.plan.seed = seed;
        // The reseeds "from the clock" after the build come from the same seed.
        h.clock = VirtualClock(seed);
        if (role == Role::HOST) h.session.play_host();
        if (role == Role::CLIENT) h.session.play_client();
        RoundServices s = h.services();
        s.sound = &sound;
        auto made = std::make_unique<Main>(s);
        h.main = made.get();
        h.tree.root().add_child(std::move(made));
    }

    Main& main() { return *h.main; }
    template <class L>
    L& level() {
        return *static_cast<L*>(h.main->level());
    }
    // Steps until the round runs.
    bool to_running(int max_steps = 60 * 10) {
        return h.run_until([this] { return h.main->state() == Main::State::RUNNING; }, max_steps);
    }
    int plays(std::string_view name) const {
        int n = 0;
        for (const auto& p : sound.plays) n += p.name == name ? 1 : 0;
        return n;
    }

    racer_test::RecordingSink sound;
    round_test::RoundHarness h;
};

}  // namespace party_test
