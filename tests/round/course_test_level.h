#pragma once

#include <functional>
#include <memory>
#include <utility>

#include "hazards/hazard_test_level.h"
#include "round/level/level_base.h"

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

// A level of type L, built at once on the hazard stage, as the round would.
template <class L>
struct BuiltStage {
    template <class... Args>
    explicit BuiltStage(Args&&... args) {
        auto made = std::make_unique<L>(std::forward<Args>(args)...);
        LevelContext ctx;
        ctx.main = &h.main;
        ctx.physics = &h.stage.world;
        ctx.rng = &h.stage.rng;
        made->set_context(ctx);
        level = h.stage.tree.root().add(std::move(made));
        h.main.use_level(level);
        level->build();
    }
    ~BuiltStage() { h.main.use_level(nullptr); }
    BuiltStage(const BuiltStage&) = delete;
    BuiltStage& operator=(const BuiltStage&) = delete;

    hazard_test::Level h;
    L* level = nullptr;
};

struct Stage : BuiltStage<LaidLevel> {
    explicit Stage(LaidLevel::Lay lay = {}) : BuiltStage(std::move(lay)) {}
};

}  // namespace course_test
