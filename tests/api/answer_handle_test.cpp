/*
 * Checks that a callback bound to a handle runs while the handle lives, and is dropped once the
 * handle is gone or cancelled.
 */
#include "api/answer_handle.h"

#include <gtest/gtest.h>

#include <optional>

TEST(AnswerHandle, ACallbackRunsWhileItsHandleLives) {
    AnswerHandle handle;
    int got = 0;
    auto call = handle.bind<int>([&got](int n) { got += n; });
    call(2);
    call(3);
    EXPECT_EQ(got, 5);
    EXPECT_TRUE(handle.is_waiting());
}

TEST(AnswerHandle, AGoneOrCancelledHandleDropsWhatArrives) {
    int got = 0;
    std::function<void(int)> late;
    {
        AnswerHandle handle;
        late = handle.bind<int>([&got](int n) { got += n; });
    }
    // The handle died with the block above, so this late call must leave `got` at 0.
    late(7);
    EXPECT_EQ(got, 0);
    AnswerHandle handle;
    auto first = handle.bind<int>([&got](int n) { got += n; });
    handle.cancel();
    EXPECT_FALSE(handle.is_waiting());
    first(1);
    EXPECT_EQ(got, 0);
    auto second = handle.bind<int>([&got](int n) { got += n; });
    // Binding again must not revive the cancelled callback: a total of 5 would mean it ran.
    first(1);
    second(4);
    EXPECT_EQ(got, 4) << "a cancel drops only what was bound before it";
}

TEST(AnswerHandle, AMovedHandleKeepsItsClaim) {
    int got = 0;
    std::optional<AnswerHandle> kept;
    std::function<void()> call;
    {
        AnswerHandle handle;
        call = handle.bind<>([&got] { ++got; });
        // The moved-from handle is destroyed at the end of this block and must not cancel the
        // callback.
        kept.emplace(std::move(handle));
    }
    call();
    EXPECT_EQ(got, 1);
    kept.reset();
    call();
    EXPECT_EQ(got, 1);
}
