// Cost of the scene collector's walk on a level-sized scene, no GL: 200 props of 10 meshes,
// 8 racers of 20 parts that move every frame, a camera, a sun and an environment.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/node3d.h"
#include "engine/core/random.h"
#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/render_quality.h"
#include "engine/render/scene_collector.h"
#include "engine/render/world_environment.h"

namespace {

// These sizes give 200 * 10 + 8 * 20 = 2160 mesh instances in the scene.
constexpr int PROPS = 200;
constexpr int PROP_MESHES = 10;
constexpr int RACERS = 8;
constexpr int RACER_PARTS = 20;
constexpr int FRAMES = 600;

float real(Random& rng, double a, double b) { return static_cast<float>(rng.randf_range(a, b)); }

}  // namespace

int main() {
    // The fixed seed gives the same layout on each run, so timings can be compared between builds.
    Random rng(7);
    const MeshPtr cube = std::make_shared<const Mesh>(PrimitiveMeshes::cube());
    const auto material = std::make_shared<Material>();
    Node3D scene("scene");
    auto* cam = scene.make_child<Camera3D>("cam");
    cam->set_position({0, 6, 12});
    cam->set_rotation({-0.3f, 0, 0});
    cam->set_current(true);
    scene.make_child<DirectionalLight>("sun")->set_rotation({-1.0f, 0.3f, 0});
    scene.make_child<WorldEnvironment>("env");
    auto* level = scene.make_child<Node3D>("level");
    for (int i = 0; i < PROPS; ++i) {
        auto* prop = level->make_child<Node3D>("prop");
        prop->set_position({real(rng, -20, 20), 0, real(rng, -150, 10)});
        prop->set_rotation({0, real(rng, 0, 6.28), 0});
        auto* holder = prop->make_child<Node>("parts");
        for (int m = 0; m < PROP_MESHES; ++m) {
            // Meshes 0 to 4 hang directly on the prop and 5 to 9 under a plain `Node`, so the walk
            // also has to carry the prop's transform through a node that is not a `Node3D`.
            Node& at = m < PROP_MESHES / 2 ? static_cast<Node&>(*prop) : *holder;
            auto* mesh = at.make_child<MeshInstance>(cube, material, "part");
            mesh->set_position({real(rng, -1, 1), real(rng, 0, 2), real(rng, -1, 1)});
        }
    }
    std::vector<Node3D*> racers;
    for (int r = 0; r < RACERS; ++r) {
        auto* racer = scene.make_child<Node3D>("racer");
        auto* form = racer->make_child<Node3D>("form");
        for (int p = 0; p < RACER_PARTS; ++p) {
            // Parts are stacked 0.1 apart and never move themselves; moving the racer's root
            // changes the world position of all 20.
            form->make_child<MeshInstance>(cube, material, "part")->set_position({0, 0.1f * static_cast<float>(p), 0});
        }
        racers.push_back(racer);
    }

    // One collector and one output serve all frames, so any work done only on first use lands in
    // the first sample.
    SceneCollector collector;
    RenderScene out;
    const RenderQuality quality = RenderQuality::high();
    std::vector<double> costs;
    costs.reserve(FRAMES);
    size_t drawn = 0;
    for (int f = 0; f < FRAMES; ++f) {
        for (int r = 0; r < RACERS; ++r) {
            // Frames advance a made-up clock by 1/60 s, so movement doesn't depend on machine
            // speed. Racers swing 5 units to each side, one radian apart, and run toward -z at 8
            // units a second: frame 599 puts them near z = -79.9.
            const float t = static_cast<float>(f) / 60.0f;
            racers[static_cast<size_t>(r)]->set_position({std::sin(t + static_cast<float>(r)) * 5.0f, 0, -8.0f * t});
        }
        // Timing starts after the racers have moved, so only the collector's own work is measured.
        const auto t0 = std::chrono::steady_clock::now();
        collector.collect(scene, 16.0f / 9.0f, quality, out);
        costs.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
        drawn = out.opaque.size();
    }
    // The median and p99 below are read by position, which needs sorted costs. With 600 samples
    // they are entries 300 and 594.
    std::sort(costs.begin(), costs.end());
    double sum = 0.0;
    for (double c : costs) sum += c;
    std::printf("collector: %d meshes, %zu drawn: mean %.1f us, median %.1f us, p99 %.1f us per frame\n",
                PROPS * PROP_MESHES + RACERS * RACER_PARTS, drawn, sum / static_cast<double>(costs.size()),
                costs[costs.size() / 2], costs[std::min(costs.size() - 1, costs.size() * 99 / 100)]);
    return 0;
}
