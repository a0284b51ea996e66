#include "bubble/shot_tracer.h"

#include <gtest/gtest.h>

#include <cmath>

#include "board_setup.h"
#include "bubble/board.h"

namespace {

using bubble_test::lay;

float path_length(const ShotTrace& t) {
    float len = 0.0f;
    for (size_t i = 1; i < t.points.size(); ++i) len += glm::distance(t.points[i - 1], t.points[i]);
    return len;
}

TEST(ShotTracer, StraightUpThroughAnEmptyColumnSettlesInRowZero) {
    Board b;
    lay(b, {"R"});
    const ShotTrace t = ShotTracer::trace(b, 0.0f);
    ASSERT_EQ(t.points.size(), 2u);
    EXPECT_EQ(t.points[0], CANNON);
    EXPECT_NEAR(t.points[1].x, 0.0f, 1e-5);
    EXPECT_FLOAT_EQ(t.points[1].y, 12.5f);
    ASSERT_TRUE(t.cell);
    EXPECT_EQ(*t.cell, (Cell{5, 0}));  // x = 0 lies on the half between columns 4 and 5
    EXPECT_TRUE(t.hits.empty());
}

TEST(ShotTracer, AShotOffAWallIsMirroredWithOnePointPerBounce) {
    const Board b;
    for (float aim : {0.6f, -0.6f, 1.0f, -1.32f, 1.32f}) {
        SCOPED_TRACE(testing::Message() << "aim " << aim);
        const ShotTrace t = ShotTracer::trace(b, aim);
        ASSERT_GE(t.points.size(), 3u);
        // Each inner point is a bounce at a wall, and the sides alternate.
        for (size_t i = 1; i + 1 < t.points.size(); ++i) {
            EXPECT_NEAR(std::abs(t.points[i].x), 4.5f, 0.1f);
            EXPECT_LE(std::abs(t.points[i].x), 4.5f);
            if (i > 1) {
                EXPECT_LT(t.points[i].x * t.points[i - 1].x, 0.0f);
            }
        }
        EXPECT_FLOAT_EQ(t.points.back().y, 12.5f);
        // Within the aim limit the ceiling comes within 417 steps of 0.1 m.
        EXPECT_LE(path_length(t), 41.7f + 0.5f);
        // The first bounce is on the side the aim points to.
        EXPECT_GT(t.points[1].x * aim, 0.0f);
        // Mirroring keeps the slope: every segment climbs at the same rate.
        for (size_t i = 1; i < t.points.size(); ++i) {
            const glm::vec3 d = t.points[i] - t.points[i - 1];
            if (glm::length(d) < 0.5f) continue;
            EXPECT_NEAR(std::abs(d.x) / d.y, std::abs(std::tan(aim)), 0.05f * std::abs(std::tan(aim)));
        }
    }
}

TEST(ShotTracer, AShotStopsAtTheFirstBallItTouchesAndSnapsBesideIt) {
    Board b;
    lay(b, {"....RR...."});
    const ShotTrace t = ShotTracer::trace(b, 0.0f);
    ASSERT_TRUE(t.cell);
    EXPECT_EQ(*t.cell, (Cell{4, 1}));
    // It stopped within touching distance of a row-0 ball, below the ceiling.
    const glm::vec3 end = t.points.back();
    EXPECT_LT(end.y, 12.5f);
    EXPECT_LT(glm::distance(end, b.geo.cell_pos({4, 0})), 0.9f);
    EXPECT_FALSE(b.balls.has(*t.cell));
}

TEST(ShotTracer, APiercingTraceListsEveryBallOnItsWayAndEndsAtTheCeiling) {
    Board b;
    lay(b, {"....RR....", "....B....", "", "....Y...."});
    const ShotTrace t = ShotTracer::trace(b, 0.0f, true);
    EXPECT_FALSE(t.cell);
    EXPECT_FLOAT_EQ(t.points.back().y, 12.5f);
    ASSERT_EQ(t.hits.size(), 4u);
    EXPECT_EQ(t.hits[0], (Cell{4, 3}));
    EXPECT_EQ(t.hits[1], (Cell{4, 1}));
    EXPECT_EQ(t.hits[2], (Cell{4, 0}));
    EXPECT_EQ(t.hits[3], (Cell{5, 0}));
}

TEST(ShotTracer, SnapTakesTheNearestEmptyCandidateAndAnEarlierOneOnATie) {
    Board b;
    lay(b, {"RRRRRRRRRR", "RRRR.RRRR"});
    // Touching (4,0) from below: the empty cell under the point wins.
    EXPECT_EQ(ShotTracer::snap(b, {0.0f, 11.5f, 0.0f}, Cell{4, 0}), (Cell{4, 1}));
    // At the ceiling with nothing touched: the cell under the point, when empty.
    Board open;
    EXPECT_EQ(ShotTracer::snap(open, {2.2f, 12.5f, 0.0f}, std::nullopt), (Cell{7, 0}));
    // A hand-made board with no free candidate still gives an empty cell.
    const Cell k = ShotTracer::snap(b, {-4.5f, 12.5f, 0.0f}, std::nullopt);
    EXPECT_FALSE(b.balls.has(k));
    EXPECT_TRUE(b.geo.valid(k));
}

TEST(ShotTracer, ANonFiniteAimTracesStraightUp) {
    Board b;
    const ShotTrace t = ShotTracer::trace(b, NAN);
    EXPECT_EQ(t.points.size(), 2u);
    EXPECT_TRUE(t.cell);
}

}  // namespace
