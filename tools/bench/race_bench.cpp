// Cost of one physics step of the basic race with eight course bots, from the start to the results
// (or two minutes of race time), on the virtual clock: the mean and the worst step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "levels/courses/level.h"
#include "levels/race_extras/race_extras.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

constexpr double STEP = round_test::RoundHarness::STEP;
constexpr int MAX_STEPS = 60 * 125;

}  // namespace

int main() {
    CourseExtras extras;
    round_test::RoundHarness h;
    h.levels.add(Level::ID, [] { return std::make_unique<Level>(); });
    h.plan.level = std::string(Level::ID);
    h.plan.seed = 1;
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
    if (costs.empty()) return 1;
    double sum = 0.0;
    for (double c : costs) sum += c;
    std::vector<double> sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    std::printf("basic race, 8 bots: build %.1f ms, %zu steps (%.1f s of race), %zu finished\n", build_ms,
                costs.size(), main->race_time(), main->finish_order().size());
    std::printf("physics step: mean %.1f us, p99 %.1f us, worst %.1f us (budget at 60 Hz: 16667 us)\n",
                sum / static_cast<double>(costs.size()), p99, sorted.back());
    return 0;
}
