#include <algorithm>
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "levels/courses/escape/level_escape.h"
#include "levels/courses/world_round.h"
#include "round/racer/racer.h"

namespace {

constexpr int MAX_STEPS = 60 * 240;
constexpr uint32_t SEED = 5;

// In every world eight bots alone open each door by its puzzle, before it would open by itself,
// and at least half of them finish.
TEST(EscapeRace, BotsAloneSolveEveryRoomInEveryWorldAndHalfFinish) {
    for (int w = 0; w < 10; ++w) {
        SCOPED_TRACE(w);
        world_round::Round round(
            LevelEscape::ID, [] { return make_level_escape(); }, w, SEED);
        Main& m = *round.h.main;
        EXPECT_TRUE(round.h.run_until([&] { return m.state() == Main::State::RESULTS; }, MAX_STEPS));
        const auto& toasts = round.texts.toasts;
        EXPECT_EQ(std::count(toasts.begin(), toasts.end(), std::string("Usa s-a deschis singura")), 0);
        const auto* level = dynamic_cast<LevelEscape*>(m.level());
        ASSERT_NE(level, nullptr);
        for (const auto& d : level->rooms.doors) EXPECT_TRUE(d.open);
        EXPECT_GE(m.finish_order().size(), 4u);
        // Finished racers stand on the raised platform past the ramp.
        for (const Racer* r : m.finish_order()) {
            EXPECT_LT(r->global_position().z, -110.0f);
            EXPECT_GT(r->global_position().y, 2.0f);
        }
    }
}

}  // namespace
