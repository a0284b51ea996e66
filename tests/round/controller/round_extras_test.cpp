/*
 * Checks for which level ids and modes the round asks its extras service to decorate the course,
 * and whether gates are allowed there. Each case starts a new round with a recording service and
 * then reads the recorded calls.
 */
#include "round/controller/round_controller.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "round/round_harness.h"

using namespace round_test;

namespace {

// Notes every call: whether gates were allowed.
class RecordingExtras final : public RaceExtras {
public:
    void add(Main& /*main*/, LevelBase& /*level*/, bool gates) override { calls.push_back(gates); }
    std::vector<bool> calls;
};

}  // namespace

TEST(MainExtras, CourseExtrasFollowTheLevelIdAndMode) {
    struct Case {
        const char* id;
        LevelMode mode;
        std::optional<bool> gates;  // none: no extras at all
    };
    const Case cases[] = {
        {"race", LevelMode::RACE, true},        {"logs", LevelMode::RACE, false},      {"canyon", LevelMode::RACE, false},
        {"bear", LevelMode::RACE, std::nullopt}, {"team", LevelMode::RACE, std::nullopt}, {"shiftmaze", LevelMode::RACE, std::nullopt},
        {"escape", LevelMode::RACE, std::nullopt}, {"maze", LevelMode::RACE, std::nullopt}, {"curte", LevelMode::RACE, std::nullopt},
        {"race", LevelMode::SURVIVAL, std::nullopt}, {"race", LevelMode::FINAL, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + std::string(level_mode_name(c.mode)));
        RecordingExtras extras;
        TestSetup setup;
        setup.mode = c.mode;
        RoundHarness h(setup);
        // The recorder is declared before the harness and so is destroyed after it, which keeps
        // this pointer valid for the round's whole life.
        h.extras = &extras;
        // The same test level is registered under each id, so differing results can come only from
        // the id and the mode.
        h.levels.add(c.id, [&h] { return std::make_unique<TestLevel>(h.setup, &h.log); });
        h.plan.level = c.id;
        h.start();
        // Tests whether a value is present, not whether it is true: "logs" holds false and still
        // expects one call, made without gates.
        if (c.gates) {
            ASSERT_EQ(extras.calls.size(), 1u);
            EXPECT_EQ(extras.calls[0], *c.gates);
        } else {
            EXPECT_TRUE(extras.calls.empty());
        }
    }
}
