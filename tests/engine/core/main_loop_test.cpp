#include "engine/core/main_loop.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"

TEST(MainLoop, StepCountMatchesVirtualTimeWithoutDrift) {
    struct Case {
        double frame;  // seconds between frames
        int frames;
        uint64_t steps;
    };
    const Case cases[] = {
        {1.0 / 60, 600, 600},   // one step a frame
        {1.0 / 144, 1440, 600}, // fast screen: steps on some frames only
        {1.0 / 30, 300, 600},   // slow screen: two steps a frame
        {0.1, 100, 600},        // six steps a frame, under the cap
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.frame);
        SceneTree tree;
        VirtualClock clock;
        MainLoop loop(tree, clock);
        loop.iterate();  // the first frame counts one step of time
        const uint64_t after_first = tree.physics_frames();
        for (int i = 0; i < c.frames; ++i) {
            clock.advance(c.frame);
            loop.iterate();
        }
        EXPECT_EQ(tree.physics_frames() - after_first, c.steps);
    }
}

TEST(MainLoop, CatchUpIsCappedAndBacklogDropped) {
    SceneTree tree;
    VirtualClock clock;
    MainLoop loop(tree, clock);
    loop.set_max_steps(4);
    loop.iterate();
    clock.advance(0.2);  // 12 steps of time
    EXPECT_EQ(loop.iterate(), 4);
    clock.advance(1.0 / 60);
    EXPECT_EQ(loop.iterate(), 1) << "the dropped backlog does not come back";
}

TEST(MainLoop, FrameCapSleepsOnTheClock) {
    SceneTree tree;
    VirtualClock clock;
    MainLoop loop(tree, clock);
    loop.set_max_fps(30);
    for (int i = 0; i < 30; ++i) loop.iterate();
    EXPECT_NEAR(clock.now(), 1.0, 1e-9);
    EXPECT_EQ(tree.frames(), 30u);
    EXPECT_EQ(tree.physics_frames(), 1u + 29u * 2u);
}

// With a wait hook the frame cap waits there for what is left of the frame, not on the clock.
TEST(MainLoop, WaitHookGetsTheTimeLeftToTheNextFrame) {
    struct Case {
        double work;  // seconds the frame's own work takes
        int fps;
        double wait;  // what the hook is asked to wait; 0: not asked
    };
    const Case cases[] = {
        {0.0, 30, 1.0 / 30},
        {0.01, 30, 1.0 / 30 - 0.01},
        {0.005, 60, 1.0 / 60 - 0.005},
        {0.05, 30, 0.0},  // the frame overran: no wait at all
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.work);
        SceneTree tree;
        VirtualClock clock;
        clock.advance(10.0);
        MainLoop loop(tree, clock);
        loop.set_max_fps(c.fps);
        std::vector<double> asked;
        MainLoop::Hooks hooks;
        hooks.draw = [&](double) { clock.advance(c.work); };
        hooks.wait = [&](double seconds) {
            asked.push_back(seconds);
            clock.advance(seconds);
            return true;
        };
        loop.set_hooks(std::move(hooks));
        loop.iterate();
        loop.iterate();
        if (c.wait == 0.0) {
            EXPECT_TRUE(asked.empty());
            continue;
        }
        ASSERT_EQ(asked.size(), 2u);
        for (double w : asked) EXPECT_NEAR(w, c.wait, 1e-9);
        EXPECT_NEAR(clock.now(), 10.0 + 2.0 / c.fps, 1e-9) << "the waits end on the frame deadlines";
    }
}

TEST(MainLoop, WaitHookThatCannotWaitLeavesTheSleepToTheClock) {
    SceneTree tree;
    VirtualClock clock;
    MainLoop loop(tree, clock);
    loop.set_max_fps(30);
    int asked = 0;
    MainLoop::Hooks hooks;
    hooks.wait = [&](double) {
        ++asked;
        return false;
    };
    loop.set_hooks(std::move(hooks));
    for (int i = 0; i < 30; ++i) loop.iterate();
    EXPECT_EQ(asked, 30);
    EXPECT_NEAR(clock.now(), 1.0, 1e-9);
}

// A room server's frame: the network read once, then every step that is due back to back, the
// frame's own work, then the wait hook, and the sleep to the next frame on the clock.
TEST(MainLoop, ARoomFrameReadsOnceThenRunsTheDueStepsThenWaits) {
    struct Case {
        int fps;
        const char* frame;  // r: network read, s: step, d: draw, w: wait hook
    };
    const Case cases[] = {
        {30, "rssdw"},
        {15, "rssssdw"},
        {60, "rsdw"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fps);
        SceneTree tree;
        VirtualClock clock;
        MainLoop loop(tree, clock);
        loop.set_max_fps(c.fps);
        std::string log;
        MainLoop::Hooks hooks;
        hooks.poll_events = [&] { log += 'r'; };
        hooks.before_physics = [&] { log += 's'; };
        hooks.draw = [&](double) { log += 'd'; };
        hooks.wait = [&](double) {
            log += 'w';
            return false;
        };
        loop.set_hooks(std::move(hooks));
        loop.iterate();  // the first frame counts one step of time
        log.clear();
        const double start = clock.now();
        for (int i = 0; i < c.fps; ++i) loop.iterate();
        std::string expected;
        for (int i = 0; i < c.fps; ++i) expected += c.frame;
        EXPECT_EQ(log, expected);
        EXPECT_NEAR(clock.now() - start, 1.0, 1e-9) << "asleep on the clock to each frame's deadline";
        EXPECT_EQ(tree.physics_frames(), 61u);
    }
}
