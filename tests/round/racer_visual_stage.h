#pragma once

#include <memory>

#include "kit/mesh_cache.h"
#include "round/racer/racer_visual.h"
#include "round/racer_test_fixture.h"

namespace racer_visual_test {

using racer_test::DT;

// The racer stage with appearances and drawn frames.
class VisualStage : public racer_test::Stage {
public:
    RacerVisual* dress(Racer& r, RacerVisualOptions o = {}) {
        o.meshes = &meshes;
        o.clock = &clock;
        return r.add(std::make_unique<RacerVisual>(r, std::move(o)));
    }
    Racer* racer_with(glm::vec3 pos, int skin, const LookDict& look, bool player = false) {
        Racer* r = add_racer(pos, player);
        r->skin = skin;
        r->look = look.to_value();
        r->color = {0.2f, 0.6f, 0.9f, 1.0f};
        return r;
    }
    // Drawn frames only: nothing moves by itself.
    void frame(int n = 1) {
        for (int i = 0; i < n; ++i) {
            tree.frame_update(DT);
            tree.end_frame();
            clock.advance(DT);
        }
    }
    // A physics step and a drawn frame.
    void tick(int n = 1) {
        for (int i = 0; i < n; ++i) {
            world.sync();
            tree.physics_step(DT);
            world.end_step();
            tree.frame_update(DT);
            tree.end_frame();
            clock.advance(DT);
        }
    }

    MeshCache meshes;
};

}  // namespace racer_visual_test
