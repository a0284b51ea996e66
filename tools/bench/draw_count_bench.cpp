// Draws per frame of each level in high quality, no GL and not timed: the scene collector's opaque
// and shadow-caster lists after five seconds of the round with its own bots, with still meshes
// merged and without. Racer looks are not built headless, so racers are missing from both.
#include <cstdio>
#include <string>
#include <vector>

#include "app/level_catalogue.h"
#include "follow_camera.h"
#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/render_quality.h"
#include "engine/render/scene_collector.h"
#include "engine/render/shadow_splits.h"
#include "round/hud/round_camera.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"

namespace {

constexpr double STEP = round_test::RoundHarness::STEP;
constexpr int FRAMES = 60 * 5;

// The level's sun casts shadows, as the graphics service makes it in high quality.
void sun_shadows(Node& n) {
    if (auto* sun = dynamic_cast<DirectionalLight*>(&n)) sun->set_shadows(true);
    for (const auto& c : n.children()) sun_shadows(*c);
}

struct Counts {
    size_t opaque = 0, casters = 0, blended = 0;
    size_t opaque_vtx = 0, caster_vtx = 0;  // indices drawn: what the game's vtx= counts
    size_t split_in_light = 0, split_needed = 0;  // caster indices over the splits: in the sun's box, needed
};

size_t indices(const std::vector<MeshDraw>& list) {
    size_t n = 0;
    for (const auto& d : list) n += (*d.mesh)->indices().size();
    return n;
}

Counts run(const std::string& id, bool merge, size_t& batches) {
    round_test::RoundHarness h;
    register_levels(h.levels);
    h.plan.level = id;
    h.plan.seed = 1;
    h.start();
    auto* cam = h.tree.root().make_child<Camera3D>("bench_camera");
    cam->set_fov(RoundCamera::FOV);
    cam->set_clip(RoundCamera::NEAR, RoundCamera::FAR);
    cam->set_current(true);
    sun_shadows(h.tree.root());
    RenderQuality q = RenderQuality::high().for_software();
    q.merge_static = merge;
    SceneCollector collector;
    RenderScene scene;
    for (int i = 0; i < FRAMES; ++i) {
        h.step();
        h.tree.frame_update(STEP);
        h.tree.end_frame();
        bench::follow(h, *cam);
        collector.collect(h.tree.root(), 16.0f / 9.0f, q, scene);
    }
    batches = collector.batches().live_count();
    Counts c{scene.opaque.size(), scene.casters.size(), scene.blended.size(), indices(scene.opaque),
             indices(scene.casters)};
    ShadowSplits splits;
    if (scene.shadows && splits.fit(scene, 16.0f / 9.0f, q.shadow_map_size)) {
        for (int i = 0; i < splits.count(); ++i) {
            for (const auto& d : scene.casters) {
                const size_t n = (*d.mesh)->indices().size();
                if (splits.split(i).light_frustum.intersects(d.bounds)) c.split_in_light += n;
                if (splits.needs(i, d.bounds)) c.split_needed += n;
            }
        }
    }
    return c;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> ids(argv + 1, argv + argc);
    {
        round_test::RoundHarness h;
        register_levels(h.levels);
        if (ids.empty()) ids = h.levels.ids();  // none named: every registered level
        for (const std::string& id : ids) {
            if (!h.levels.has(id)) {
                std::fprintf(stderr, "unknown level %s\n", id.c_str());
                return 1;
            }
        }
    }
    for (const std::string& id : ids) {
        size_t batches = 0, none = 0;
        const Counts apart = run(id, false, none);
        const Counts merged = run(id, true, batches);
        std::printf("%-10s opaque %4zu -> %4zu  casters %4zu -> %4zu  blended %3zu  (%zu batches)\n", id.c_str(),
                    apart.opaque, merged.opaque, apart.casters, merged.casters, merged.blended, batches);
        std::printf("%-10s opaque vtx %7zu -> %7zu  caster vtx %7zu -> %7zu  in splits %7zu, needed %7zu\n", "",
                    apart.opaque_vtx, merged.opaque_vtx, apart.caster_vtx, merged.caster_vtx, merged.split_in_light,
                    merged.split_needed);
    }
    return 0;
}
