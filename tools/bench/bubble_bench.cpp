// Cost of one bubble shot on a full board: the path search (as the aim guide and the test player
// run it), and the landing with its clearing and the fall of cut-off balls.
// Usage: bubble_bench [iterations]   (default 2000)
#include <chrono>
#include <cstdio>
#include <cmath>
#include <cstdlib>

#include "bubble/bubble_bot.h"
#include "bubble/bubble_game.h"
#include "engine/core/random.h"

namespace {

using Clock_ = std::chrono::steady_clock;

double micros_since(Clock_::time_point t0) { return std::chrono::duration<double, std::micro>(Clock_::now() - t0).count(); }

// Ten rows of colour balls with a few specials: the board just before a lost level.
void fill(BubbleGame& g, Random& rng) {
    g.board.balls.clear();
    g.board.geo.set_par(0);
    for (int r = 0; r < 10; ++r) {
        for (int c = 0; c < g.board.geo.cols_in(r); ++c) {
            const uint32_t pick = rng.below(40);
            const BallKind kind = pick == 0 ? K_BOMB : pick == 1 ? K_CRYSTAL : pick == 2 ? K_RAINBOW : K_COLOR;
            g.board.balls.put({c, r}, {kind, kind == K_COLOR ? static_cast<int>(rng.below(6)) : 0});
        }
    }
    g.state = BubbleState::PLAY;
    g.shots = 40;
    g.ncolors = 6;
}

}  // namespace

int main(int argc, char** argv) {
    const int iterations = argc > 1 ? std::max(1, std::atoi(argv[1])) : 2000;
    Random global(1), layout(2);
    BubbleGame g(global);
    g.start_classic(3);
    fill(g, layout);
    std::printf("board: %zu balls in 10 rows\n", g.board.balls.size());

    size_t sink = 0;
    auto t0 = Clock_::now();
    for (int i = 0; i < iterations; ++i) {
        const ShotTrace t = g._trace(BubbleBot::angle(i % BubbleBot::ANGLES));
        sink += t.points.size();
    }
    const double trace_us = micros_since(t0) / iterations;

    t0 = Clock_::now();
    for (int i = 0; i < iterations; ++i) sink += static_cast<size_t>(std::abs(BubbleBot::best_angle(g)) * 100.0f);
    const double fan_us = micros_since(t0) / iterations;

    double setup_us = 0.0, land_us = 0.0;
    for (int i = 0; i < iterations; ++i) {
        const auto s0 = Clock_::now();
        fill(g, layout);
        g.aim = BubbleBot::angle(i % BubbleBot::ANGLES);
        g.cur = {K_COLOR, static_cast<int>(layout.below(6))};
        g.power = (i % 7 == 0) ? K_BOMB : NO_POWER;
        g.powers[K_BOMB] = 9;
        setup_us += micros_since(s0);
        const auto l0 = Clock_::now();
        g.fire();
        while (g._shot) g._move_shot(1.0f);
        land_us += micros_since(l0);
        sink += g.board.balls.size();
    }
    std::printf("trace of one shot:            %8.2f us\n", trace_us);
    std::printf("test player's 66-angle fan:   %8.2f us\n", fan_us);
    std::printf("fire, flight and landing:     %8.2f us  (board set-up %0.2f us, not counted)\n", land_us / iterations,
                setup_us / iterations);
    std::printf("(checksum %zu)\n", sink);
    return 0;
}
