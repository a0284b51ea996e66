// The call cycle: wait, call, drop and back in turn, each with its own timer.
#include "levels/party/arena_shared/phase_cycle.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Records each hook as it runs, so the tests can check the order of the hooks as well as the phase
// and timer.
class Cycle final : public PhaseCycle {
public:
    // Five different steps of the cycle get values that can be told apart: the first wait is 1 s,
    // later waits are 0.5 s.
    Cycle() : PhaseCycle({.first_call = 1.0, .wait = 0.5, .call_from = 4.0, .call_to = 2.0, .back_after = 3.0}) {}
    std::vector<std::string> heard;

private:
    void on_call() override { heard.push_back("call"); }
    void on_drop(double k) override { heard.push_back("drop " + std::to_string(k)); }
    void on_back() override { heard.push_back("back"); }
};

TEST(PhaseCycle, WaitsCallsDropsAndComesBackInTurn) {
    Cycle c;
    EXPECT_EQ(c.phase, PhaseCycle::Phase::WAIT);
    EXPECT_DOUBLE_EQ(c._phase_t, 1.0);
    c.phase_step(0.5, 0.0);
    EXPECT_TRUE(c.heard.empty());
    c.phase_step(0.5, 0.5);
    EXPECT_EQ(c.heard, (std::vector<std::string>{"call"}));
    EXPECT_EQ(c.phase, PhaseCycle::Phase::CALL);
    // Half way through the round the call lasts half way from 4 s to 2 s.
    EXPECT_DOUBLE_EQ(c._phase_t, 3.0);
    EXPECT_EQ(c.call_seconds(), 3);
    c.phase_step(2.5, 0.25);
    // 0.5 s of the call is left and still reads as 1, so the count rounds up and shows 0 only once
    // the time is used up.
    EXPECT_EQ(c.call_seconds(), 1);
    c.phase_step(0.5, 0.25);
    EXPECT_EQ(c.heard.back(), "drop 0.250000");
    EXPECT_EQ(c.phase, PhaseCycle::Phase::DROP);
    EXPECT_DOUBLE_EQ(c._phase_t, 3.0);
    c.phase_step(3.0, 0.3);
    EXPECT_EQ(c.heard.back(), "back");
    EXPECT_EQ(c.phase, PhaseCycle::Phase::WAIT);
    // A later wait starts from 0.5 s; the 1 s of the first call is not used again.
    EXPECT_DOUBLE_EQ(c._phase_t, 0.5);
    // With the round at its end, progress 1.0, the call lasts the full way down to 2 s.
    c.phase_step(0.5, 1.0);
    EXPECT_EQ(c.phase, PhaseCycle::Phase::CALL);
    EXPECT_DOUBLE_EQ(c._phase_t, 2.0);
    EXPECT_EQ(c.heard.size(), 4u);
}

TEST(PhaseCycle, AClientMirrorsTheHostsTimerAndCall) {
    Cycle c;
    c.phase_mirror(2.5, true);
    EXPECT_EQ(c.phase, PhaseCycle::Phase::CALL);
    EXPECT_DOUBLE_EQ(c._phase_t, 2.5);
    // A mirrored timer can already be below zero; the seconds shown stop at 0. Mirroring sets the
    // phase without running any hook.
    c.phase_mirror(-0.5, false);
    EXPECT_EQ(c.phase, PhaseCycle::Phase::DROP);
    EXPECT_EQ(c.call_seconds(), 0);
    EXPECT_TRUE(c.heard.empty());
}

}  // namespace
