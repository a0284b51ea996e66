// Score posts of any board name and any time: only positive finite times go out, each post is
// answered once, and a refused one leaves nothing listening.
#include "round/results/score_post.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>

#include "engine/core/os.h"
#include "engine/ui/translator.h"
#include "round/services/offline_session.h"

TEST(ScorePostFuzz, AnyTimeIsPostedOnceOrRefused) {
    const Os os({"zibo"}, {});
    OfflineSession net;
    std::mt19937 gen(1616);
    for (int n = 0; n < 2000; ++n) {
        SCOPED_TRACE(n);
        double time = 0.0;
        if (gen() % 2) {
            const uint64_t bits = static_cast<uint64_t>(gen()) << 32 | gen();
            std::memcpy(&time, &bits, sizeof time);  // NaN, infinities, subnormals, negatives
        } else {
            const double odd[] = {0.0, -0.0, 1e-310, 61.26, 1e308, -5.0};
            time = odd[gen() % std::size(odd)];
        }
        std::string board(gen() % 40, '\0');
        for (char& c : board) c = static_cast<char>(gen());
        int toasts = 0;
        ScorePost post;
        const bool sent = post.post(net, board, time, [&](const std::string& t) {
            ++toasts;
            EXPECT_FALSE(t.empty());
        }, PASS_THROUGH_TRANSLATOR);
        EXPECT_EQ(sent, std::isfinite(time) && time > 0.0) << time;
        EXPECT_EQ(toasts, sent ? 1 : 0);
        EXPECT_EQ(post.answers(), sent ? 1 : 0);
        EXPECT_FALSE(post.is_waiting());
        net.post_score("race", 10.0);  // a later answer reaches no finished post
        EXPECT_EQ(toasts, sent ? 1 : 0);
        if (::testing::Test::HasFailure()) break;
    }
}
