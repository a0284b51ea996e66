// Cost of freeing big trees, per node, at growing sizes: a flat level removed whole, children
// freed one by one at the end of a frame, and a level of bodies and areas. A cost per node that
// stays flat as the size grows means the teardown is linear. Sizes may be given on the command
// line (1 to 1000000 nodes each).
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <memory>
#include <vector>

#include "engine/core/node3d.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/area.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int DEFAULT_SIZES[] = {1000, 4000, 16000};
constexpr long MAX_SIZE = 1000000;
std::vector<int> sizes;

double millis_since(Clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
}

// Plain 3D nodes, `n` in all, in rows of 50 under one level node.
Node* flat_level(SceneTree& tree, int n) {
    auto* level = tree.root().make_child<Node3D>("level");
    Node3D* row = nullptr;
    for (int i = 0; i < n; ++i) {
        if (i % 50 == 0) row = level->make_child<Node3D>("row");
        row->make_child<Node3D>("piece")->set_position({static_cast<float>(i % 50), 0.0f, static_cast<float>(i / 50)});
    }
    return level;
}

double remove_whole(int n) {
    SceneTree tree;
    Node* level = flat_level(tree, n);
    const auto t0 = Clock::now();
    level->queue_free();
    tree.end_frame();
    return millis_since(t0);
}

double free_each(int n) {
    SceneTree tree;
    auto* level = tree.root().make_child<Node3D>("level");
    for (int i = 0; i < n; ++i) level->make_child<Node3D>("piece");
    const auto t0 = Clock::now();
    for (const auto& c : level->children()) c->queue_free();
    tree.end_frame();
    return millis_since(t0);
}

double remove_bodies(int n) {
    PhysicsWorld world;
    SceneTree tree;
    auto* level = tree.root().make_child<Node3D>("level");
    for (int i = 0; i < n; ++i) {
        const glm::vec3 at(static_cast<float>(i % 100) * 2.0f, 0.0f, static_cast<float>(i / 100) * 2.0f);
        if (i % 4 == 3) {
            auto* a = level->make_child<Area>(world, "area");
            a->set_position(at);
            a->add_box({0.5f, 0.5f, 0.5f});
        } else {
            auto* b = level->make_child<StaticBody>(world, "box");
            b->set_position(at);
            b->add_box({0.5f, 0.5f, 0.5f});
        }
    }
    world.sync();
    const auto t0 = Clock::now();
    level->queue_free();
    tree.end_frame();
    return millis_since(t0);
}

void row(const char* what, const std::function<double(int)>& run) {
    std::printf("%-34s", what);
    for (int n : sizes) {
        const double ms = run(n);
        std::printf("  %6d: %8.2f ms (%6.3f us/node)", n, ms, 1000.0 * ms / n);
    }
    std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        char* end = nullptr;
        const long n = std::strtol(argv[i], &end, 10);
        if (end == argv[i] || *end != '\0' || n < 1 || n > MAX_SIZE) {
            std::fprintf(stderr, "teardown_bench: sizes are whole numbers from 1 to %ld\n", MAX_SIZE);
            return 2;
        }
        sizes.push_back(static_cast<int>(n));
    }
    if (sizes.empty()) sizes.assign(std::begin(DEFAULT_SIZES), std::end(DEFAULT_SIZES));
    row("level of rows removed whole", remove_whole);
    row("siblings freed one by one", free_each);
    row("level of bodies and areas removed", remove_bodies);
    return 0;
}
