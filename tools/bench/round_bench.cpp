// Cost of the round controller's fixed step with eight racers, and of the whole tree step
// (controller, level, racers) around it: on a small course with runners, or on the levels named
// on the command line with their own bots. With "--paced" first, the steps come as a room server
// runs them, two at a time with a frame's sleep between: caches go cold, and each step costs more.
#include <array>
#include <cstdint>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "fnv_hash.h"
#include "app/level_catalogue.h"
#include "round/brains/brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

constexpr double STEP = round_test::RoundHarness::STEP;
constexpr int WARM_UP = 60 * 4;  // past the countdown
constexpr int MEASURED = 60 * 10;
// The room server's pace: 30 frames a second, two steps each.
constexpr int PACED_STEPS = 2;
constexpr std::chrono::microseconds PACED_SLEEP{33333};
bool paced = false;

class RunBrain final : public Brain {
public:
    void update(Racer& racer, double /*delta*/) override { racer.move_input = {0.0f, 1.0f}; }
};

class BenchLevel final : public LevelBase {
public:
    void build() override {
        setup_env();
        platform(10.0f, -400.0f, 12.0f, 0.0f, {0.6f, 0.8f, 0.5f, 1.0f});
        for (int i = 0; i < 8; ++i) spawn_points.push_back({-3.5f + i, 0.5f, 5.0f});
        cp(10.0f, {0.0f, 1.0f, 5.0f});
        for (int i = 1; i < 10; ++i) cp(-40.0f * i, {0.0f, 1.0f, -40.0f * i - 2.0f});
    }
    std::optional<float> finish_z() const override { return -390.0f; }
    std::unique_ptr<Brain> make_brain(Main& /*main*/, double /*skill*/) override { return std::make_unique<RunBrain>(); }
};

// Measured after the small course when no level is named: the dearest level and the newest courses.
constexpr std::array<const char*, 5> DEFAULT_LEVELS = {"casino", "desert", "candy", "cloth", "crystal"};

// Over the racers' positions and velocities: equal prints mean the same round was played.
uint32_t end_state(const Main& main) {
    bench::FnvHash h;
    for (const Racer* r : main.racers()) {
        h.mix(r->global_position());
        h.mix(r->velocity);
    }
    return h.value();
}

double micros_since(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
}

// The frame between two physics steps, untimed: falling objects land and freed nodes go there.
void frame(round_test::RoundHarness& h) {
    h.tree.frame_update(STEP);
    h.tree.end_frame();
}

// Measures the controller's step and the rest of the tree step over MEASURED steps (fewer when
// the round reaches its results first).
void measure(round_test::RoundHarness& h, const std::string& label) {
    Main* main = &h.start();
    for (int i = 0; i < WARM_UP; ++i) {
        h.step();
        frame(h);
    }

    double controller_us = 0.0;
    double total_us = 0.0;
    // Paced: the first step after the sleep, and the one after it, apart.
    std::array<double, PACED_STEPS> paced_us{};
    int steps = 0;
    for (; steps < MEASURED && main->state() != Main::State::RESULTS; ++steps) {
        h.clock.advance(STEP);
        auto t0 = std::chrono::steady_clock::now();
        main->physics_process(STEP);  // the controller alone: sync, separation, checks, end rule
        controller_us += micros_since(t0);
        // The rest of the frame's tree step, the controller skipped.
        main->set_physics_processing(false);
        t0 = std::chrono::steady_clock::now();
        h.tree.physics_step(STEP);
        h.world.end_step();
        const double step_us = micros_since(t0);
        total_us += step_us;
        paced_us[static_cast<size_t>(steps % PACED_STEPS)] += step_us;
        main->set_physics_processing(true);
        frame(h);
        if (paced && steps % PACED_STEPS == PACED_STEPS - 1) std::this_thread::sleep_for(PACED_SLEEP);
    }
    if (steps == 0) return;
    std::printf("%s: round step, %zu racers, %zu still in, %d steps, state %d%s\n", label.c_str(),
                main->racers().size(), main->_alive().size(), steps, static_cast<int>(main->state()),
                paced ? ", paced as a room server" : "");
    std::printf("  end state:               %08x\n", end_state(*main));
    std::printf("  controller step:         %8.2f us\n", controller_us / steps);
    std::printf("  level + racers step:     %8.2f us\n", total_us / steps);
    std::printf("  whole physics frame:     %8.2f us (budget 16667 us at 60 Hz)\n", (controller_us + total_us) / steps);
    if (paced && steps >= PACED_STEPS) {
        std::printf("  level + racers step, first and second of a frame: %8.2f %8.2f us\n",
                    paced_us[0] / (steps / PACED_STEPS), paced_us[1] / (steps / PACED_STEPS));
    }
}

// One registered level played by its own bots; false for an unknown id.
bool measure_level(const std::string& id) {
    round_test::RoundHarness h;
    register_levels(h.levels);
    if (!h.levels.has(id)) return false;
    h.plan.level = id;
    h.plan.seed = 1;
    measure(h, id);
    return true;
}

}  // namespace

// No level named (after an optional "--paced"): a small course with runners, then DEFAULT_LEVELS.
// Otherwise each argument is a level id, played by its own bots.
int main(int argc, char** argv) {
    int first = 1;
    if (argc > 1 && std::string(argv[1]) == "--paced") {
        paced = true;
        first = 2;
    }
    if (argc <= first) {
        {
            round_test::RoundHarness h;
            h.levels.add("bench", [] { return std::make_unique<BenchLevel>(); });
            h.plan.level = "bench";
            h.plan.seed = 1;
            measure(h, "bench");
        }
        for (const char* id : DEFAULT_LEVELS) measure_level(id);
        return 0;
    }
    for (int i = first; i < argc; ++i) {
        if (!measure_level(argv[i])) {
            std::fprintf(stderr, "unknown level %s\n", argv[i]);
            return 1;
        }
    }
    return 0;
}
