// Rounds through the library on the virtual clock: its book rain. The eight-bot rounds are the
// level suite's.
#include <cmath>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "hazards/bomb.h"
#include "levels/courses/course_race.h"
#include "levels/courses/library/level_library.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

struct Race : course_test::CourseRace {
    explicit Race(uint32_t seed) : CourseRace(LevelLibrary::ID, [] { return make_level_library(); }, seed) {}

    // Physics steps with their frame updates: books fall and land in the frame update.
    void frames(int n) {
        // The physics step comes first and the frame update follows with the same time step, so
        // both clocks advance together.
        for (int i = 0; i < n; ++i) {
            h.step();
            h.tree.frame_update(round_test::RoundHarness::STEP);
        }
    }
    LevelLibrary& level() { return *dynamic_cast<LevelLibrary*>(h.main->level()); }
    std::vector<Bomb*> books() {
        std::vector<Bomb*> out;
        for (const auto& c : level().children()) {
            // A book that has landed may still be a child while it waits for deletion; counting it
            // would report a book that is already spent.
            if (auto* b = dynamic_cast<Bomb*>(c.get()); b && !b->is_queued_for_deletion()) out.push_back(b);
        }
        return out;
    }
};

TEST(LibraryRace, TheExtrasArePadsAndLowGatesOnlyBesideTheOwnPickups) {
    Race race(6);
    for (const auto& p : race.extras.placed()) EXPECT_NE(p.kind, CourseExtras::Kind::PICKUP);
}

TEST(LibraryRace, BooksFallOnlyWhileTheRoundRunsFirstOneSecondInThenTwoToFourASecond) {
    Race race(4);
    race.h.run_until([&] { return race.h.main->state() == Main::State::RUNNING; }, 400);
    EXPECT_TRUE(race.books().empty());
    // At 60 steps a second, 0.95 leaves room for fewer than three steps of countdown since the
    // round began to run.
    EXPECT_GT(race.level().drop_timer(), 0.95f);
    race.h.run_until([&] { return !race.books().empty(); }, 120);
    ASSERT_EQ(race.books().size(), 1u);
    int dropped = 1;
    size_t seen = 1;
    for (int i = 0; i < 60 * 4; ++i) {
        race.h.step();
        for (Bomb* b : race.books()) {
            const glm::vec3 p = b->global_position();
            const bool first = p.z <= -14.0f && p.z >= -45.0f;
            const bool second = p.z <= -98.0f && p.z >= -129.0f;
            EXPECT_TRUE(first || second) << p.z;
            EXPECT_LE(std::abs(p.x), 7.0f);
            EXPECT_TRUE(b->heavy.has_value());
        }
        const size_t now = race.books().size();
        // Adds only rises of the live count, so a book that disappears lowers `seen` but not
        // `dropped`: counts of 1, 2, 1, 2 after the first book give 3.
        if (now > seen) dropped += static_cast<int>(now - seen);
        seen = now;
    }
    // Four seconds at one book every 0.25 to 0.5 s.
    EXPECT_GE(dropped, 6);
    // Four seconds at 0.25 to 0.5 s each make 8 to 16 books, plus the first one; the bounds leave
    // a little slack.
    EXPECT_LE(dropped, 18);
}

TEST(LibraryRace, ABookFlattensTheRacerItLandsOn) {
    Race race(5);
    race.to_running();
    Racer& r = *race.h.main->racers().front();
    // Without a brain or any input the racer stays where the book is aimed.
    r.brain = nullptr;
    r.move_input = glm::vec2(0.0f);
    r.respawn_at({0.0f, 0.6f, -30.0f});
    // Half a second lets the racer drop from 0.6 m and settle before its position is read.
    race.frames(30);
    race.level()._book(r.global_position().x, r.global_position().z, 0.5f, 0);
    for (int i = 0; i < 80 && r.fx != Racer::FX_FLAT; ++i) {
        // Cleared before each frame, since protection left from the respawn could keep the book
        // from flattening the racer. The 80 frames are about 1.3 s, well over the 0.5 s delay.
        r.protect = 0.0f;
        race.frames(1);
    }
    EXPECT_EQ(r.fx, Racer::FX_FLAT);
}

}  // namespace
