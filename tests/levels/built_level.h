#pragma once

// A level built on its own, outside a round: its physics world, its random generator and the
// events it sends, as a host or as a client.
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/core/scene_tree.h"
#include "engine/core/value.h"
#include "engine/physics/physics_types.h"
#include "engine/physics/physics_world.h"
#include "kit/mesh_cache.h"
#include "round/level/level_context.h"

namespace level_test {

struct BuildOptions {
    uint64_t seed = 7;
    bool host = true;
    bool decor_off = false;
    bool dedicated = false;  // the room server (decor off as well)
    bool meshes = false;  // give the level a mesh cache
    bool client = false;  // run the level's client set-up after the build
    int world = 0;        // the world of a level built in worlds
    // The span `ground` looks down through; set above what overhangs the floor.
    float ground_top = 60.0f;
    float ground_bottom = -20.0f;
};

template <class L>
class BuiltLevel {
public:
    explicit BuiltLevel(const BuildOptions& o) : _o(o) {
        tree.rng().set_seed(o.seed);
        auto made = std::make_unique<L>();
        LevelContext ctx;
        ctx.physics = &world;
        ctx.rng = &tree.rng();
        ctx.net_host = o.host;
        ctx.decor_off = o.decor_off || o.dedicated;
        ctx.dedicated = o.dedicated;
        ctx.world = o.world;
        if (o.meshes) ctx.meshes = &cache;
        ctx.send_event = [this](const Value& v) { sent.push_back(v); };
        made->set_context(ctx);
        level = tree.root().add(std::move(made));
        level->build();
        level->collect_net_nodes();
        if (o.client) level->net_client();
        world.sync();
    }

    // The level's direct children of type T.
    template <class T>
    std::vector<T*> all() {
        std::vector<T*> out;
        for (const auto& c : level->children()) {
            if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        }
        return out;
    }

    // Height of the first solid top under (x, z), or none.
    std::optional<float> ground(float x, float z) const { return ground(x, z, _o.ground_top); }
    std::optional<float> ground(float x, float z, float from) const {
        const auto hit = world.ray({x, from, z}, {x, _o.ground_bottom, z}, LAYER_WORLD);
        return hit ? std::optional<float>(hit->point.y) : std::nullopt;
    }

    void step(int n = 1) {
        for (int i = 0; i < n; ++i) {
            tree.physics_step(1.0 / 60.0);
            world.end_step();
        }
    }

    PhysicsWorld world;
    MeshCache cache;
    SceneTree tree;
    L* level = nullptr;
    std::vector<Value> sent;

private:
    BuildOptions _o;
};

// A course built as its own tests vary it: by seed, without decor or as a room server; the floor
// is looked for down to 30 m below the start, under its lowest parts.
template <class L>
struct DeepCourse : BuiltLevel<L> {
    struct Opts {
        uint64_t seed = 7;
        bool decor_off = false;
        bool dedicated = false;
    };
    DeepCourse() : DeepCourse(Opts{}) {}
    explicit DeepCourse(Opts o)
        : BuiltLevel<L>({.seed = o.seed, .decor_off = o.decor_off, .dedicated = o.dedicated, .ground_bottom = -30.0f}) {}
};

}  // namespace level_test
