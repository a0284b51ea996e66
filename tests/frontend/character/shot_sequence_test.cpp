/*
 * Checks with small time steps that a ShotSequence runs queued actions in order, holds them back
 * for each wait and stops when empty.
 */
#include "frontend/character/shot_sequence.h"

#include <gtest/gtest.h>

#include <string>

TEST(ShotSequence, RunsItsStepsInOrderAfterTheirWaits) {
    ShotSequence s;
    std::string done;
    s.then([&done] { done += "a"; });
    s.wait(0.5);
    s.then([&done] { done += "b"; });
    s.then([&done] { done += "c"; });
    s.wait(0.25);
    s.then([&done] { done += "d"; });
    EXPECT_TRUE(s.running());
    s.advance(0.1);
    EXPECT_EQ(done, "a") << "a first step runs at once, then the wait begins";
    for (int i = 0; i < 4; ++i) s.advance(0.1);
    EXPECT_EQ(done, "a");
    s.advance(0.1);
    EXPECT_EQ(done, "abc");
    s.advance(0.1);
    s.advance(0.1);
    // Only 0.2 of the 0.25 s wait has passed; the next step reaches 0.3 and releases d.
    EXPECT_EQ(done, "abc");
    s.advance(0.1);
    EXPECT_EQ(done, "abcd");
    EXPECT_FALSE(s.running());
    s.advance(1.0);
    EXPECT_EQ(done, "abcd") << "nothing runs twice";
}
