#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "kit/hazards/hazard_test_level.h"
#include "round/level_base.h"

// A level laid out by the test itself, on the hazard stage (whose 100 m floor is at y = 0), with the
// round controller pointing at it. Header-only, since the test binary takes only *_test.cpp files.
namespace course_test {

class LaidLevel final : public LevelBase {
public:
    using Lay = std::function<void(LaidLevel&)>;
    explicit LaidLevel(Lay lay) : LevelBase("laid"), _lay(std::move(lay)) {}
    void build() override {
        if (_lay) _lay(*this);
    }
    std::optional<float> finish_z() const override { return finish; }
    std::optional<float> finish;

private:
    Lay _lay;
};

struct Stage {
    // Builds the level at once, as the round would.
    explicit Stage(LaidLevel::Lay lay = {}) {
        auto made = std::make_unique<LaidLevel>(std::move(lay));
        LevelContext ctx;
        ctx.main = &h.main;
        ctx.physics = &h.stage.world;
        ctx.rng = &h.stage.rng;
        made->set_context(ctx);
        level = h.stage.tree.root().add(std::move(made));
        h.main.level = level;
        level->build();
    }
    ~Stage() { h.main.level = nullptr; }

    hazard_test::Level h;
    LaidLevel* level = nullptr;
};

}  // namespace course_test
