// Cost per call of the bots' hazard queries: `danger` of a pendulum, a pusher and a geyser over the
// window a course bot asks about, and `threat` of a sweeper.
#include <array>
#include <chrono>
#include <cstdio>

#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "hazards/geyser.h"
#include "hazards/pendulum.h"
#include "hazards/pusher.h"
#include "hazards/sweeper.h"

namespace {

constexpr int CALLS = 200000;

using Steady = std::chrono::steady_clock;

// Nanoseconds per call of `query(i)`; the answers are counted so the calls are not dropped.
template <class F>
double ns_per_call(F&& query, int& hits) {
    const auto t0 = Steady::now();
    for (int i = 0; i < CALLS; ++i) hits += query(i) ? 1 : 0;
    return std::chrono::duration<double, std::nano>(Steady::now() - t0).count() / CALLS;
}

float lane(int i) { return -4.0f + static_cast<float>(i % 81) * 0.1f; }

}  // namespace

int main() {
    PhysicsWorld world;
    SceneTree tree;
    Random rng(7);
    const HazardEnv env{nullptr, &world, &rng, nullptr, nullptr};
    auto* pendulum = tree.root().make_child<Pendulum>(env);
    pendulum->setup(1.05f, 2.0f, 0.0f, {1, 1, 1, 1});
    auto* pusher = tree.root().make_child<Pusher>(env);
    pusher->setup(5.0f, 1.6f, 0.0f, {1, 1, 1, 1});
    auto* geyser = tree.root().make_child<Geyser>(env);
    const std::array<float, 4> xs = {-3.0f, -1.0f, 1.0f, 3.0f}, periods = {4.0f, 4.5f, 5.0f, 5.5f},
                               phases = {0.0f, 1.0f, 2.0f, 3.0f};
    geyser->setup(xs, periods, phases);
    auto* sweeper = tree.root().make_child<Sweeper>(env);
    sweeper->setup(7.5f, 1.3f, 0.65f, {1, 1, 1, 1}, 0.0f);

    // A bot 1.2 to 4.0 m before the line at 7.5 m/s: the window runs about 0.1 to 0.7 s ahead.
    int hits = 0;
    const double pend = ns_per_call([&](int i) { return pendulum->danger(lane(i), 0.1f, 0.7f); }, hits);
    const double push = ns_per_call([&](int i) { return pusher->danger(lane(i), 0.1f, 0.7f); }, hits);
    const double gey = ns_per_call([&](int i) { return geyser->danger(lane(i), 0.1f, 0.7f); }, hits);
    const double thr = ns_per_call(
        [&](int i) { return sweeper->threat({lane(i), 0.0f, 2.0f + static_cast<float>(i % 7)}, 0.22f); }, hits);
    std::printf("danger pendulum: %.1f ns/call (window 0.1-0.7 s, 13 samples)\n", pend);
    std::printf("danger pusher:   %.1f ns/call\n", push);
    std::printf("danger geyser:   %.1f ns/call (4 vents, steps of 0.1 s)\n", gey);
    std::printf("threat sweeper:  %.1f ns/call\n", thr);
    std::printf("(%d true answers over %d calls)\n", hits, 4 * CALLS);
    return 0;
}
