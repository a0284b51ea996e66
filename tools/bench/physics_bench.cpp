// Cost of the collision layer in a level-sized world: one move, one ray, and the physics step
// of 8 racers, among 500 static boxes.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/node3d.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/area.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body.h"

namespace {

constexpr float DT = 1.0f / 60.0f;
constexpr float GRAVITY = 32.0f;
constexpr CapsuleSpec STANDING{0.4f, 0.45f, 0.65f};
constexpr CapsuleSpec CROUCHED{0.4f, 0.01f, 0.41f};
constexpr int BOXES = 500;
constexpr int RACERS = 8;
constexpr int AREAS = 40;

using Steady = std::chrono::steady_clock;

double micros_since(Steady::time_point t0) {
    return std::chrono::duration<double, std::micro>(Steady::now() - t0).count();
}

// The tree owns the body; this only points at it. The velocity lives here because move_and_slide
// takes it and returns the one for the next step.
struct Racer {
    CharacterBody* body;
    glm::vec3 velocity{0.0f};
    float phase;
};

void build(PhysicsWorld& world, SceneTree& tree, Random& rng) {
    auto* floor = tree.root().make_child<StaticBody>(world, "floor");
    floor->set_position({0, -0.5f, -100});
    floor->add_box({30, 0.5f, 110});
    for (int i = 0; i < BOXES; ++i) {
        auto* b = tree.root().make_child<StaticBody>(world, "box");
        // Braced lists evaluate left to right, so the draws come in a fixed order. One draw more
        // or less would shift the later boxes, the areas and the ray spots in main, and the
        // timings would no longer compare.
        b->set_position({static_cast<float>(rng.randf_range(-28, 28)), static_cast<float>(rng.randf_range(0, 1.5)),
                         static_cast<float>(rng.randf_range(-205, 5))});
        b->set_rotation({0, static_cast<float>(rng.randf_range(0, 3.14)), 0});
        b->add_box({static_cast<float>(rng.randf_range(0.3, 1.5)), static_cast<float>(rng.randf_range(0.2, 0.8)),
                    static_cast<float>(rng.randf_range(0.3, 1.5))});
    }
    for (int i = 0; i < AREAS; ++i) {
        auto* a = tree.root().make_child<Area>(world, "area");
        a->set_position({static_cast<float>(rng.randf_range(-20, 20)), 0.5f, -5.0f * i});
        a->add_box({2, 0.5f, 0.5f});
    }
}

void step_racer(PhysicsWorld& world, Racer& r, int frame) {
    // Read before the move, because move_and_slide may change the answer, and both the jump and
    // the snap below concern the floor the racer starts from.
    const bool was = r.body->is_on_floor();
    r.velocity.x = std::sin(frame * 0.03f + r.phase) * 5.0f;
    r.velocity.z = -6.5f;
    r.velocity.y -= GRAVITY * DT;
    // A jump on the flat lasts about 2 * 11 / 32 = 0.69 s, or 41 steps, so a racer is usually down
    // again when the next multiple of 45 comes. One still in the air waits for the multiple after
    // that.
    if (was && frame % 45 == 0) r.velocity.y = 11.0f;
    // On the floor, gravity has made y negative and the snap holds the racer down over small
    // drops. A jump just started has y = 11, and a downward snap would work against it.
    const glm::vec3 snap = was && r.velocity.y <= 0.0f ? glm::vec3(0, -0.3f, 0) : glm::vec3(0.0f);
    r.velocity = r.body->move_and_slide(r.velocity, DT, snap);
    if (r.body->is_crouched()) (void)r.body->test_move({0, 0.46f, 0});
    // The shadow ray each racer casts.
    const Node* self[] = {r.body};
    const glm::vec3 p = r.body->position();
    (void)world.ray(p + glm::vec3(0, 0.4f, 0), p - glm::vec3(0, 11.6f, 0), LAYER_WORLD, self);
}

}  // namespace

int main() {
    PhysicsWorld world;
    SceneTree tree;
    Random rng(12345);
    build(world, tree, rng);
    std::vector<Racer> racers;
    for (int i = 0; i < RACERS; ++i) {
        auto* c = tree.root().make_child<CharacterBody>(world, STANDING, CROUCHED, "racer");
        c->set_position({-14.0f + 4.0f * i, 0.5f, 0});
        racers.push_back({c, glm::vec3(0.0f), 0.7f * i});
    }
    world.sync();

    // The 8 racers' step: sync (areas included), then each racer's move, head test and shadow ray.
    constexpr int FRAMES = 1800;
    std::vector<double> frame_us;
    frame_us.reserve(FRAMES);
    const auto t_all = Steady::now();
    // 1800 steps are 30 s, in which a racer at 6.5 m/s covers about 195 m, so this loop can do
    // without the return to the start that the move loop needs.
    for (int f = 0; f < FRAMES; ++f) {
        const auto t0 = Steady::now();
        world.sync();
        for (Racer& r : racers) step_racer(world, r, f);
        world.end_step();
        frame_us.push_back(micros_since(t0));
    }
    const double step_us = micros_since(t_all) / FRAMES;
    std::sort(frame_us.begin(), frame_us.end());
    // Index 1800 * 99 / 100 = 1782 of the sorted times, which leaves 17 frames above it.
    const double p99 = frame_us[frame_us.size() * 99 / 100];

    // One move_and_slide, running along the floor among the boxes.
    constexpr int MOVES = 20000;
    Racer& r = racers[0];
    r.body->set_position({0, 0.5f, 0});
    r.body->update_transform();
    const auto t_move = Steady::now();
    for (int i = 0; i < MOVES; ++i) {
        // A move covers up to 7.5 / 60 = 0.125 m, so 20000 of them could run 2500 m; going back to
        // the start keeps the body on the course. The reset is timed too, but comes at most once
        // in some 1500 moves.
        if (r.body->position().z < -190.0f) {
            r.body->set_position({0, 0.5f, 0});
            r.body->update_transform();
        }
        r.velocity = {std::sin(i * 0.03f) * 5.0f, r.velocity.y - GRAVITY * DT, -7.5f};
        r.velocity = r.body->move_and_slide(r.velocity, DT, glm::vec3(0, -0.3f, 0));
    }
    const double move_us = micros_since(t_move) / MOVES;

    // One ray of 12 m straight down at random spots.
    constexpr int RAYS = 100000;
    int hits = 0;
    const auto t_ray = Steady::now();
    for (int i = 0; i < RAYS; ++i) {
        const glm::vec3 p(static_cast<float>(rng.randf_range(-28, 28)), 6.0f,
                          static_cast<float>(rng.randf_range(-205, 5)));
        if (world.ray(p, p - glm::vec3(0, 12, 0), LAYER_WORLD)) ++hits;
    }
    const double ray_us = micros_since(t_ray) / RAYS;

    std::printf("physics bench: %d static boxes, %d areas, %d racers\n", BOXES, AREAS, RACERS);
    std::printf("  move_and_slide      %8.2f us\n", move_us);
    std::printf("  ray (12 m)          %8.2f us  (%d of %d hit)\n", ray_us, hits, RAYS);
    std::printf("  8 racers' step      %8.2f us  (99th percentile %.2f us, target < 200 us)\n", step_us, p99);
    // The 200 us target is only printed: a slow run still exits with 0.
    return 0;
}
