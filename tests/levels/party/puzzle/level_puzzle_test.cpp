// The picture puzzle as it is built: its settings, the board size and place of each world, the
// tiles and their lookup, the picture, the panel and the plaza, and the level array.
#include "levels/party/puzzle/level_puzzle.h"

#include <cmath>
#include <deque>
#include <optional>

#include <gtest/gtest.h>

#include "kit/themes.h"
#include "levels/party/arena_checks.h"
#include "levels/party/puzzle/puzzle_fixture.h"

namespace {

using puzzle_test::Puzzle;

TEST(LevelPuzzle, SetsTheTeamGameSettings) {
    Puzzle p(4);
    const LevelPuzzle& l = *p.level;
    arena_test::expect_settings(l, {.mode = LevelMode::SURVIVAL, .lives = 0, .round_time = 90.0, .kill_y = -6.0f,
                                    .title = "TABLOUL FERMECAT",
                                    .goal = std::string(Themes::title(4)) +
                                            ": Faceti desenul de pe panou pe tabla echipei!",
                                    .cam_offset = glm::vec3(0.0f, 10.0f, 9.0f),
                                    .cam_look = glm::vec3(0.0f, 0.0f, -1.0f)});
    ASSERT_EQ(l.spawn_points.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        EXPECT_EQ(l.spawn_points[i], glm::vec3(i % 2 == 0 ? -1.4f : 1.4f, 0.5f, -4.5f + 3.0f * static_cast<float>(i / 2)));
    }
    ASSERT_EQ(l.checkpoints.size(), 1u);
    EXPECT_EQ(l.checkpoints[0].spawn, glm::vec3(0.0f, 1.0f, 0.0f));
    EXPECT_EQ(l.winner, -1);
}

TEST(LevelPuzzle, EachWorldHasItsBoardSizeAndBoardPlace) {
    struct Row {
        int world, n;
        float board_x;
    };
    const Row rows[] = {{0, 3, 6.2f}, {2, 3, 6.2f}, {3, 4, 7.5f}, {6, 4, 7.5f}, {7, 5, 8.8f}, {9, 5, 8.8f}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.world);
        Puzzle p(r.world);
        const LevelPuzzle& l = *p.level;
        EXPECT_EQ(l.N, r.n);
        EXPECT_NEAR(l.BOARD_X, r.board_x, 1e-5);
        EXPECT_EQ(l.target.size(), static_cast<size_t>(r.n * r.n));
        for (const auto& b : l.boards) EXPECT_EQ(b, std::vector<int>(static_cast<size_t>(r.n * r.n), 0));
        // The same world gives the same picture every time.
        Puzzle again(r.world, 99);
        EXPECT_EQ(again.level->target, l.target);
        EXPECT_EQ(l.net_level().as_array()->size(), static_cast<size_t>(2 * r.n * r.n + 1));
    }
}

TEST(LevelPuzzle, TilesLieOnTheirBoardsAndAreFoundGapsIncludedRedFirst) {
    Puzzle p(0);
    const LevelPuzzle& l = *p.level;
    // Row 0 toward the panel, column 0 toward -x.
    const auto near = [](glm::vec3 a, glm::vec3 b) { return glm::length(a - b) < 1e-4f; };
    EXPECT_TRUE(near(l.tile_pos(0, 0), {-8.8f, 0.0f, -2.6f}));
    EXPECT_TRUE(near(l.tile_pos(1, 5), {8.8f, 0.0f, 0.0f}));
    EXPECT_TRUE(near(l.tile_pos(1, 7), {6.2f, 0.0f, 2.6f}));
    struct Row {
        float x, z;
        std::optional<std::array<int, 2>> want;
    };
    const Row rows[] = {
        {-6.2f, 0.0f, std::array<int, 2>{0, 4}},   {-10.0f, -3.8f, std::array<int, 2>{0, 0}},
        {-7.45f, 1.25f, std::array<int, 2>{0, 4}},   {-7.55f, 1.35f, std::array<int, 2>{0, 6}},
        {2.35f, 3.85f, std::array<int, 2>{1, 6}},  {10.05f, 0.0f, std::array<int, 2>{1, 5}},
        {0.0f, 0.0f, std::nullopt},                {-2.25f, 0.0f, std::nullopt},
        {6.2f, 3.95f, std::nullopt},               {10.15f, 0.0f, std::nullopt},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(testing::Message() << r.x << ", " << r.z);
        EXPECT_EQ(l.tile_at({r.x, 0.5f, r.z}), r.want);
    }
    EXPECT_EQ(l.tile_at({NAN, 0.0f, 0.0f}), std::nullopt);
}

// The draws a picture takes, scripted.
struct Script {
    std::deque<uint32_t> ints;
    std::deque<double> reals;
    LevelPuzzle::Draws draws() {
        return {[this] {
                    const uint32_t x = ints.front();
                    ints.pop_front();
                    return x;
                },
                [this] {
                    const double x = reals.front();
                    reals.pop_front();
                    return x;
                }};
    }
};

TEST(LevelPuzzle, AMostlyRedPictureIsThinnedOutSquareBySquare) {
    // Seven red of nine: each red square turns yellow or blue on a real below 0.5.
    Script s{{0, 0, 0, 1, 2, 0, 0, 0, 0, /* thinning */ 7, 6, 5}, {0.4, 0.9, 0.1, 0.6, 0.7, 0.2, 0.8}};
    EXPECT_EQ(LevelPuzzle::draw_picture(s.draws(), 3), (std::vector<int>{2, 0, 1, 1, 2, 0, 0, 2, 0}));
    EXPECT_TRUE(s.ints.empty());
    EXPECT_TRUE(s.reals.empty());
    // Four red of nine is kept as drawn.
    Script keep{{0, 1, 0, 2, 0, 1, 0, 2, 1}, {}};
    EXPECT_EQ(LevelPuzzle::draw_picture(keep.draws(), 3), (std::vector<int>{0, 1, 0, 2, 0, 1, 0, 2, 1}));
}

TEST(LevelPuzzle, APictureEqualToTheStartingBoardIsDrawnAgain) {
    // All red, and no square thinned: the red boards would match at once, so the picture is
    // drawn again from the following draws.
    Script s{{3, 6, 9, 0, 3, 6, 9, 0, 3, /* second picture */ 1, 2, 0, 0, 1, 2, 0, 1, 2},
             {0.5, 0.6, 0.7, 0.8, 0.9, 0.5, 0.6, 0.7, 0.8}};
    const std::vector<int> pic = LevelPuzzle::draw_picture(s.draws(), 3);
    EXPECT_EQ(pic, (std::vector<int>{1, 2, 0, 0, 1, 2, 0, 1, 2}));
    EXPECT_TRUE(s.ints.empty());
    // No world's picture is the starting board.
    for (int w = 0; w < 10; ++w) {
        Puzzle p(w);
        EXPECT_LT(p.level->good(0), p.level->N * p.level->N) << w;
    }
}

TEST(LevelPuzzle, ThePlazaIsSolidWithLowWallsAndTheTilesAreNot) {
    Puzzle p(0);
    const auto ground = [&p](float x, float z) -> std::optional<float> {
        const auto hit = p.round.h.world.ray({x, 5.0f, z}, {x, -5.0f, z}, LAYER_WORLD);
        return hit ? std::optional<float>(hit->point.y) : std::nullopt;
    };
    const arena_test::FloorProbe rows[] = {
        {-6.2f, 0.0f, 0.0f}, {16.9f, 10.9f, 0.0f}, {17.3f, 0.0f, 0.9f}, {-17.3f, 5.0f, 0.9f}, {0.0f, 11.3f, 0.9f},
        {10.0f, -11.3f, 0.9f}, {18.0f, 0.0f, std::nullopt}, {0.0f, 12.5f, std::nullopt},
    };
    arena_test::expect_floor_probes(ground, rows);
}

TEST(LevelPuzzle, AClientTakesBoardsAndWinnerAndIgnoresAShortArray) {
    Puzzle host(7);
    Puzzle client(7, 11, puzzle_test::Role::CLIENT);
    LevelPuzzle& h = *host.level;
    LevelPuzzle& c = *client.level;
    ASSERT_EQ(h.N, 5);
    h.boards[0][3] = 2;
    h.boards[1][24] = 1;
    h.winner = 1;
    const Value a = h.net_level();
    ASSERT_EQ(a.as_array()->size(), 51u);
    c.net_level_set(a);
    EXPECT_EQ(c.boards, h.boards);
    EXPECT_EQ(c.winner, 1);
    // Without the winner the boards are still taken; shorter than both boards, nothing.
    h.boards[0][3] = 1;
    Value::Array boards_only = *h.net_level().as_array();
    boards_only.pop_back();
    c.net_level_set(Value(boards_only));
    EXPECT_EQ(c.boards[0][3], 1);
    EXPECT_EQ(c.winner, 1);
    boards_only.pop_back();
    h.boards[0][3] = 0;
    c.net_level_set(Value(boards_only));
    EXPECT_EQ(c.boards[0][3], 1);
    // A colour or winner out of range spoils the array.
    Value::Array bad = *h.net_level().as_array();
    bad[0] = Value(3);
    c.net_level_set(Value(bad));
    EXPECT_EQ(c.boards[0][3], 1);
    bad = *h.net_level().as_array();
    bad.back() = Value(2);
    c.net_level_set(Value(bad));
    EXPECT_EQ(c.boards[0][3], 1);
}

}  // namespace
