// What a room's rounds would cost if several rooms shared one process: K rounds of a level, each
// with its own tree and world, stepped one after the other at a room's pace (two steps each, then
// a frame's sleep). Prints the CPU per round and frame, so K = 1 against K = 4 shows how much of a
// lone room's cost is cold caches that a neighbour's steps would warm. No network, no snapshots.
// Usage: shared_rooms_bench [rounds, 1 to 8, default 4] [level id, default race]
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/level_catalogue.h"
#include "round/round_harness.h"

namespace {

using round_test::RoundHarness;

constexpr int WARM_UP = 60 * 4;  // past the countdown
constexpr int FRAMES = 300;      // ten seconds at a room's pace
constexpr int STEPS_A_FRAME = 2;
constexpr std::chrono::microseconds FRAME_SLEEP{33333};

double cpu_seconds() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void step(RoundHarness& h) {
    h.step();
    h.tree.frame_update(RoundHarness::STEP);
    h.tree.end_frame();
}

}  // namespace

int main(int argc, char** argv) {
    const int rounds = argc > 1 ? std::atoi(argv[1]) : 4;
    const std::string level = argc > 2 ? argv[2] : "race";
    if (rounds < 1 || rounds > 8) {
        std::fprintf(stderr, "usage: shared_rooms_bench [rounds, 1 to 8] [level id]\n");
        return 2;
    }
    std::vector<std::unique_ptr<RoundHarness>> all;
    for (int i = 0; i < rounds; ++i) {
        auto h = std::make_unique<RoundHarness>();
        register_levels(h->levels);
        if (!h->levels.has(level)) {
            std::fprintf(stderr, "no level %s\n", level.c_str());
            return 2;
        }
        h->plan.level = level;
        h->plan.seed = 1 + i;  // rooms play their own rounds
        h->start();
        for (int s = 0; s < WARM_UP; ++s) step(*h);
        all.push_back(std::move(h));
    }
    const double start = cpu_seconds();
    for (int f = 0; f < FRAMES; ++f) {
        for (auto& h : all) {
            for (int s = 0; s < STEPS_A_FRAME; ++s) step(*h);
        }
        std::this_thread::sleep_for(FRAME_SLEEP);
    }
    const double per = (cpu_seconds() - start) / FRAMES / rounds;
    std::printf("%d rounds of %s in one process: %.1f us a round and frame, %.3f %% of a core a round\n", rounds,
                level.c_str(), per * 1e6, per * 30.0 * 100.0);
    return 0;
}
