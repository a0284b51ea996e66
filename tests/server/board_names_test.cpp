/*
 * Checks which board names are known, for reading and for posting, and that the race boards follow
 * the show's course pool in content and order.
 */
#include "server/board_names.h"

#include <gtest/gtest.h>

#include "round/show/level_table.h"

TEST(BoardNames, TheCoursesAreTheFirstPoolOfTheShow) {
    const auto ids = pool_ids(LevelPool::COURSE);
    // Must stop the test on a mismatch, since the loop indexes courses() by the positions of
    // `ids`.
    ASSERT_EQ(ids.size(), BoardNames::courses().size());
    for (size_t i = 0; i < ids.size(); ++i) {
        SCOPED_TRACE(ids[i]);
        EXPECT_EQ(BoardNames::courses()[i]->id, ids[i]);
        EXPECT_EQ(BoardNames::courses()[i]->variant, is_variant_level(ids[i]));
    }
    EXPECT_EQ(BoardNames::race_board_count(), 68u);
}

TEST(BoardNames, OnlyKnownBoardsAreTaken) {
    using K = BoardNames::Kind;
    // Midnight UTC, so the day offsets in the table count from the start of this day.
    const int64_t now = 1798675200;  // 2026-12-31
    struct Case {
        const char* board;
        std::optional<K> read;
        std::optional<K> post;
    };
    // Reading takes a bubble board of any real calendar day, posting only those from two days back
    // to one day ahead. So d20261229 can be posted and d20261228 only read, while 30 February is
    // neither.
    const Case cases[] = {
        {"race", K::RACE, K::RACE},
        {"cloth", K::RACE, K::RACE},
        {"bear_0", K::RACE, K::RACE},
        {"curte_9", K::RACE, K::RACE},
        {"bear", std::nullopt, std::nullopt},
        {"race_1", std::nullopt, std::nullopt},
        {"bear_10", std::nullopt, std::nullopt},
        {"survival", std::nullopt, std::nullopt},
        {"bubble", K::BUBBLE, K::BUBBLE},
        {"bubble_d20261231", K::BUBBLE, K::BUBBLE},
        {"bubble_d20270101", K::BUBBLE, K::BUBBLE},
        {"bubble_d20261229", K::BUBBLE, K::BUBBLE},
        {"bubble_d20261228", K::BUBBLE, std::nullopt},
        {"bubble_d20270102", K::BUBBLE, std::nullopt},
        {"bubble_d20260230", std::nullopt, std::nullopt},
        {"bubble_d2026123", std::nullopt, std::nullopt},
        {"bubble_d2026123x", std::nullopt, std::nullopt},
        {"", std::nullopt, std::nullopt},
        {"race' OR 1=1 --", std::nullopt, std::nullopt},
        {"../race", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.board);
        EXPECT_EQ(BoardNames::kind(c.board), c.read);
        EXPECT_EQ(BoardNames::kind_for_post(c.board, now), c.post);
    }
}
