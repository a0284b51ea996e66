// Cost of one physics step of the basic race with eight course bots, from the start to the results
// (or two minutes of race time), on the virtual clock: the mean and the worst step.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "levels/courses/level.h"
#include "round/level_registry.h"
#include "round/main.h"
#include "round/race_extras.h"
#include "round/racer.h"
#include "round/round_plan.h"
#include "round/roster_entry.h"

namespace {

constexpr double STEP = 1.0 / 60.0;
constexpr int MAX_STEPS = 60 * 125;

class BenchPlan final : public RoundPlan {
public:
    BenchPlan() {
        for (int i = 0; i < 8; ++i) {
            RosterEntry e;
            e.name = "BOT" + std::to_string(i);
            e.color = i;
            e.skill = 0.15 + 0.1 * i;
            _roster.push_back(e);
            _alive.push_back(i);
        }
    }
    bool autotest() const override { return true; }
    std::span<const RosterEntry> roster() const override { return _roster; }
    std::span<const int> alive() const override { return _alive; }
    void new_roster() override {}
    std::string_view level_id() const override { return Level::ID; }
    int world() const override { return 0; }
    uint32_t level_seed() const override { return 1; }
    int qualify_count() const override { return 0; }
    std::string display_name(const RosterEntry& e) const override { return e.name; }
    double skill_bonus() const override { return 0.0; }
    bool is_cup() const override { return false; }
    bool party() const override { return false; }
    int64_t round_no() const override { return 1; }
    std::string round_label() const override { return {}; }
    void to_menu() override {}

private:
    std::vector<RosterEntry> _roster;
    std::vector<int> _alive;
};

}  // namespace

int main() {
    PhysicsWorld world;
    VirtualClock clock;
    BenchPlan plan;
    LevelRegistry levels;
    levels.add(Level::ID, [] { return std::make_unique<Level>(); });
    CourseExtras extras;
    SceneTree tree;
    RoundServices s;
    s.tree = &tree;
    s.physics = &world;
    s.rng = &tree.rng();
    s.clock = &clock;
    s.plan = &plan;
    s.levels = &levels;
    s.extras = &extras;
    const auto b0 = std::chrono::steady_clock::now();
    auto made = std::make_unique<Main>(s);
    Main* main = made.get();
    tree.root().add_child(std::move(made));
    const double build_ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - b0).count();

    std::vector<double> costs;
    costs.reserve(MAX_STEPS);
    for (int i = 0; i < MAX_STEPS && main->state != Main::State::RESULTS; ++i) {
        clock.advance(STEP);
        const auto t0 = std::chrono::steady_clock::now();
        tree.physics_step(STEP);
        world.end_step();
        costs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        tree.end_frame();
    }
    if (costs.empty()) return 1;
    double sum = 0.0;
    for (double c : costs) sum += c;
    std::vector<double> sorted = costs;
    std::sort(sorted.begin(), sorted.end());
    const double p99 = sorted[std::min(sorted.size() - 1, sorted.size() * 99 / 100)];
    std::printf("basic race, 8 bots: build %.1f ms, %zu steps (%.1f s of race), %zu finished\n", build_ms,
                costs.size(), main->race_time, main->finish_order.size());
    std::printf("physics step: mean %.1f us, p99 %.1f us, worst %.1f us (budget at 60 Hz: 16667 us)\n",
                sum / static_cast<double>(costs.size()), p99, sorted.back());
    return 0;
}
