// Cost of one physics step of the basic race with eight course bots, from the start to the results
// (or two minutes of race time), on the virtual clock: the mean, the 99th percentile and the worst
// step, and their share of the frame at 60 Hz. The round's generator is pinned, so every run
// plays the same race.
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "fnv_hash.h"
#include "levels/courses/level.h"
#include "levels/race_extras/race_extras.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

constexpr double STEP = round_test::RoundHarness::STEP;
constexpr int MAX_STEPS = 60 * 125;
constexpr double FRAME_US = 1e6 / 60.0;
constexpr uint64_t SEED = 1;

// Over the racers' final positions and the race time: equal prints mean the same race was played.
uint32_t end_state(const Main& main) {
    bench::FnvHash h;
    for (const Racer* r : main.racers()) h.mix(r->global_position());
    const double t = main.race_time();
    h.mix(t);
    return h.value();
}

}  // namespace

int main() {
    CourseExtras extras;
    round_test::RoundHarness h;
    h.levels.add(Level::ID, [] { return std::make_unique<Level>(); });
    h.plan.level = std::string(Level::ID);
    h.plan.seed = SEED;
    // Offline rounds reseed from the round's clock; the harness's virtual clock makes that the
    // same race every run.
    for (size_t i = 0; i < h.plan.seats.size(); ++i) h.plan.seats[i].skill = 0.15 + 0.1 * static_cast<double>(i);
    h.extras = &extras;
    const auto b0 = std::chrono::steady_clock::now();
    Main* main = &h.start();
    const double build_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - b0).count();

    std::vector<double> costs;
    costs.reserve(MAX_STEPS);
    for (int i = 0; i < MAX_STEPS && main->state() != Main::State::RESULTS; ++i) {
        h.clock.advance(STEP);
        const auto t0 = std::chrono::steady_clock::now();
        h.tree.physics_step(STEP);
        h.world.end_step();
        costs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        h.tree.end_frame();
    }
    const uint32_t end = end_state(*main);
    uint64_t repeated = 0;
    for (const Racer* r : main->racers()) repeated += r->repeated_moves();
    const double race_time = main->race_time();
    const size_t finished = main->finish_order().size();
    // Leaving the round: the controller and the level go at the end of the frame.
    const auto d0 = std::chrono::steady_clock::now();
    main->queue_free();
    h.tree.end_frame();
    const double teardown_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - d0).count();
    if (costs.empty()) return 1;
    double sum = 0.0;
    for (double c : costs) sum += c;
    std::vector<double> sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    const double mean = sum / static_cast<double>(costs.size());
    std::printf("basic race, 8 bots, seed %llu: build %.1f ms, teardown %.2f ms, %zu steps (%.1f s of race), "
                "%zu finished, end %08x\n",
                static_cast<unsigned long long>(SEED), build_ms, teardown_ms, costs.size(), race_time, finished, end);
    std::printf("physics step: mean %.1f us, p99 %.1f us, worst %.1f us\n", mean, p99, sorted.back());
    // Moves at rest repeat their last outcome without querying the world.
    std::printf("racer moves repeated without queries: %llu (%.1f %% of racer steps)\n",
                static_cast<unsigned long long>(repeated),
                100.0 * static_cast<double>(repeated) / static_cast<double>(costs.size() * main->racers().size()));
    std::printf("share of the %.0f us frame at 60 Hz: mean %.2f %%, p99 %.2f %% (mean ratio %.4f)\n", FRAME_US,
                100.0 * mean / FRAME_US, 100.0 * p99 / FRAME_US, mean / FRAME_US);
    return 0;
}
