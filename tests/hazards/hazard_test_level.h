#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "hazards/hazard_env.h"
#include "round/controller/round_controller.h"
#include "round/controller/round_seams.h"
#include "round/controller/round_services.h"
#include "round/racer/racer.h"
#include "round/racer_test_fixture.h"

namespace hazard_test {

using racer_test::DT;

// Remembers the toasts the round controller was asked to show.
class ToastHud final : public RoundHud {
public:
    void setup(Main& /*main*/) override {}
    void update(Main& /*main*/, double /*delta*/) override {}
    void toast(std::string_view text) override { toasts.emplace_back(text); }
    void center_text(std::string_view /*text*/, double /*seconds*/) override {}
    std::vector<std::string> toasts;
};

// A small level for hazard tests: the round's racer stage (a 100 m floor at y = 0, physics,
// tree, 60 Hz on a virtual clock) and a round controller that is never started, holding the racers.
class Level {
public:
    Level() : main(services()) {}

    RoundServices services() {
        RoundServices s;
        s.tree = &stage.tree;
        s.physics = &stage.world;
        s.rng = &stage.rng;
        s.clock = &stage.clock;
        s.sound = &stage.sound;
        s.hud = &hud;
        return s;
    }

    HazardEnv env() { return HazardEnv{&main, &stage.world, &stage.rng, &stage.sound, nullptr}; }

    // A hazard of kind T under the tree's root, placed at `pos`; set it up afterwards.
    template <class T>
    T* add(glm::vec3 pos = glm::vec3(0.0f)) {
        T* h = stage.tree.root().make_child<T>(env());
        h->set_position(pos);
        return h;
    }

    Racer* racer(glm::vec3 pos, bool player = false) {
        Racer* r = stage.add_racer(pos, player);
        r->main = &main;
        r->roster_idx = static_cast<int>(main.racers().size());
        main.add_racer(*r);
        return r;
    }

    void step(int n = 1) { stage.step(n); }
    void seconds(double s) { step(static_cast<int>(s / DT + 0.5)); }
    void frame(double delta = DT) { stage.tree.frame_update(delta); }

    ToastHud hud;
    racer_test::Stage stage;
    Main main;
};

}  // namespace hazard_test
