// Whole rounds of the shifting maze with eight shift bots, in every world.
#include <memory>

#include <gtest/gtest.h>

#include "levels/courses/course_race.h"
#include "levels/courses/shiftmaze/level_shift_maze.h"

namespace {

// The shifting maze built in world `w`, whatever the round would pick.
class InWorld final : public LevelShiftMaze {
public:
    explicit InWorld(int w) : _w(w) {}
    void build() override {
        LevelContext ctx = context();
        ctx.pick_variant = [w = _w] { return w; };
        set_context(std::move(ctx));
        LevelShiftMaze::build();
    }

private:
    int _w;
};

class ShiftMazeRace : public ::testing::TestWithParam<int> {};

TEST_P(ShiftMazeRace, HalfOfEightBotsFinishOnFixedSeeds) {
    const int w = GetParam();
    const auto make = [w]() -> std::unique_ptr<LevelBase> { return std::make_unique<InWorld>(w); };
    // Each world's finish line. A finisher halts just past it, and one arriving behind may
    // nudge it back by a few centimetres.
    constexpr float FINISH[] = {-64.0f, -62.8f, -63.6f, -64.0f, -65.5f, -61.0f, -60.4f, -65.4f, -65.5f, -64.0f};
    constexpr float NUDGE = 0.1f;
    course_test::expect_half_of_eight_finish(LevelShiftMaze::ID, make, FINISH[w] + NUDGE, 2.0f);
}

INSTANTIATE_TEST_SUITE_P(Worlds, ShiftMazeRace, ::testing::Range(0, 10));

}  // namespace
