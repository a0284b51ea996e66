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
        const char* mode;
        std::optional<bool> gates;  // none: no extras at all
    };
    const Case cases[] = {
        {"race", "race", true},        {"logs", "race", false},      {"canyon", "race", false},
        {"bear", "race", std::nullopt}, {"team", "race", std::nullopt}, {"shiftmaze", "race", std::nullopt},
        {"escape", "race", std::nullopt}, {"maze", "race", std::nullopt}, {"curte", "race", std::nullopt},
        {"race", "survival", std::nullopt}, {"race", "final", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.id) + " " + c.mode);
        RecordingExtras extras;
        TestSetup setup;
        setup.mode = c.mode;
        RoundHarness h(setup);
        h.extras = &extras;
        h.levels.add(c.id, [&h] { return std::make_unique<TestLevel>(h.setup, &h.log); });
        h.plan.level = c.id;
        h.start();
        if (c.gates) {
            ASSERT_EQ(extras.calls.size(), 1u);
            EXPECT_EQ(extras.calls[0], *c.gates);
        } else {
            EXPECT_TRUE(extras.calls.empty());
        }
    }
}
