// A level registered in this file only: the suite over every registered level lists and checks it
// with no test code of its own.
#include <algorithm>
#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "app/level_suite.h"
#include "levels/course_bot/bot_brain.h"

namespace {

// A straight lane of 70 m up to a raised end with the finish, a checkpoint half-way and a few
// bushes.
class LaneLevel final : public LevelBase {
public:
    static constexpr std::string_view ID = "suite_lane";
    static constexpr float FINISH = -60.0f;

    void build() override {
        mode = LevelMode::RACE;
        title = "Lane";
        setup_env();
        // The finish counts only above 2 m: a ramp up to a raised end.
        platform(10.0f, -40.0f, 12.0f, 0.0f, {0.6f, 0.8f, 0.5f, 1.0f});
        ramp(-40.0f, 6.0f, 12.0f, 0.0f, 3.0f, {0.6f, 0.6f, 0.8f, 1.0f});
        platform(-46.0f, -70.0f, 12.0f, 3.0f, {0.8f, 0.6f, 0.5f, 1.0f});
        for (int i = 0; i < 8; ++i) spawn_points.push_back({-4.5f + 3.0f * (i % 4), 0.5f, -2.0f - 1.5f * (i / 4)});
        cp(999.0f, {0.0f, 1.0f, -4.0f});
        cp(-30.0f, {0.0f, 1.0f, -32.0f});
        for (float z = -8.0f; z > -68.0f; z -= 8.0f) wp(z, 4.0f, 0.0f, z < -44.0f ? 3.0f : 0.0f);
        finish_arch(FINISH, 12.0f, 3.0f);
        if (context().decor_off) return;
        for (float z = 0.0f; z > -60.0f; z -= 20.0f) deco({7.0f, 1.0f, z}, {1.0f, 2.0f, 1.0f}, material_for({0.4f, 0.6f, 0.3f, 1.0f}));
    }
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override {
        return std::make_unique<BotBrain>(main, skill);
    }
};

const level_suite::ExtraLevel lane(LaneLevel::ID, [] { return std::make_unique<LaneLevel>(); });

TEST(LevelSuiteExtra, TheSuiteListsALevelRegisteredOnlyInATest) {
    const auto has = [](const std::vector<level_suite::Case>& cases) {
        return std::count_if(cases.begin(), cases.end(), [](const auto& c) { return c.id == LaneLevel::ID; });
    };
    EXPECT_EQ(has(level_suite::levels()), 1);
    EXPECT_EQ(has(level_suite::rounds()), 2);
}

}  // namespace
