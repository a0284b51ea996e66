/*
 * Gives levels their shared runtime parts: materials reused by colour, light and sky, course
 * markers, and the sync of moving hazards. The sync rests on one list that collect_net_nodes
 * fills. net_state writes one float per entry in list order, and apply_net_state reads the floats
 * back by the same index. The builders read the level context, so it must be set before they run,
 * and collect_net_nodes must run after the synchronised nodes have joined the tree.
 */
#include "round/level/level_base.h"

#include <algorithm>
#include <cmath>

#include "engine/core/random.h"
#include "engine/render/directional_light.h"
#include "engine/render/environment.h"
#include "engine/render/world_environment.h"
#include "kit/anim.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "kit/snow.h"
#include "round/brains/brain.h"
#include "round/controller/net_synced.h"

namespace {

constexpr float SUN_PITCH_DEG = -55.0f;
constexpr float SUN_YAW_DEG = -30.0f;
constexpr glm::vec3 AMBIENT{0.75f, 0.78f, 0.9f};
constexpr float AMBIENT_ENERGY = 0.55f;
constexpr float FOG_BEGIN = 45.0f;
constexpr float FOG_END = 74.0f;
constexpr int SKY_ROWS = 32;
constexpr int SKY_BLEND_ROWS = 20;

}  // namespace

LevelBase::LevelBase(std::string name) : Node3D(std::move(name)) {}

LevelBase::~LevelBase() = default;

std::unique_ptr<Brain> LevelBase::make_brain(Main& /*main*/, double /*skill*/) { return nullptr; }

void LevelBase::net_client() {
    set_physics_processing(false);
    // Only collected nodes are switched, so collect_net_nodes has to run before this.
    for (const NetEntry& e : _net_nodes) {
        if (e.node.get()) e.synced->net_client();
    }
}

void LevelBase::collect_net_nodes() {
    _net_nodes.clear();
    // Pre-order over the subtree: every peer builds the same tree, so the indices agree.
    for_each_preorder([this](Node& n) {
        if (&n == this) return;
        // The raw interface pointer cannot tell whether its object still exists, so a NodeRef to
        // the same node is stored beside it and tested before each use.
        if (auto* synced = dynamic_cast<NetSynced*>(&n)) _net_nodes.push_back({NodeRef<Node>(&n), synced});
    });
}

std::vector<float> LevelBase::net_state() const {
    std::vector<float> out;
    out.reserve(_net_nodes.size());
    // A node that is gone still takes its slot as 0, so later values keep their index: with the
    // second of three gone, the list is {a, 0, c}.
    for (const NetEntry& e : _net_nodes) out.push_back(e.node.get() ? e.synced->net_get() : 0.0f);
    return out;
}

void LevelBase::apply_net_state(std::span<const float> a) {
    // Lists of unequal length are applied over their common front part only.
    const size_t n = std::min(a.size(), _net_nodes.size());
    for (size_t i = 0; i < n; ++i) {
        // A NaN or infinite value is skipped, which leaves that node as it was.
        if (!_net_nodes[i].node.get() || !std::isfinite(a[i])) continue;
        _net_nodes[i].synced->net_set(a[i]);
    }
}

void LevelBase::net_emit(const Value::Array& args) {
    // Offline and on clients nothing goes out; the host acts on the happening itself.
    if (!_ctx.net_host || !_ctx.send_event || args.empty() || !args.front().as_text()) return;
    _ctx.send_event(Value(args));
}

MaterialPtr LevelBase::material_for(glm::vec4 c) {
    // The key is the exact four floats, so colours that differ in the last bit get separate
    // materials.
    const std::array<float, 4> key{c.r, c.g, c.b, c.a};
    auto it = _materials.find(key);
    if (it != _materials.end()) return it->second;
    auto m = std::make_shared<Material>();
    m->albedo = c;
    m->use_vertex_color = false;
    _materials.emplace(key, m);
    return m;
}

// Each call makes a new material, so changing one glow leaves the others alone. The alpha of `c`
// is ignored; only `alpha` counts, and 1 keeps the material opaque.
MaterialPtr LevelBase::glow(glm::vec4 c, float alpha) const {
    auto m = std::make_shared<Material>();
    m->shading = Material::Shading::UNSHADED;
    m->albedo = glm::vec4(glm::vec3(c), alpha);
    m->use_vertex_color = false;
    m->transparent = alpha < 1.0f;
    return m;
}

glm::vec4 LevelBase::arch_post_color() const {
    if (wall_color == C_WALL) return {0.5f, 0.33f, 0.2f, 1.0f};
    return prop_kit::darkened(wall_color, 0.15f);
}

Props LevelBase::props() const { return Props(Props::Options{.off = _ctx.decor_off}); }

Anim* LevelBase::anim(glm::vec3 pos, glm::vec3 spin, float bob, float speed) {
    auto* a = make_child<Anim>("anim");
    a->set_position(pos);
    // Without a generator the node is still created, placed and returned, but its motion is not
    // set up.
    if (_ctx.rng) a->setup(*_ctx.rng, spin, bob, speed);
    return a;
}

Snow* LevelBase::snow(glm::vec4 c, int amount, float size, float fall) {
    auto* field = make_child<Snow>("snow");
    field->setup(c, amount, size, fall);
    return field;
}

void LevelBase::wp(float z, float w, float x, float y) { waypoints.push_back({{x, y, z}, w, false}); }

void LevelBase::cp(float trigger_z, glm::vec3 spawn) { checkpoints.push_back({trigger_z, spawn}); }

void LevelBase::setup_env(glm::vec3 sky) {
    auto* light = make_child<DirectionalLight>("sun");
    light->set_rotation({glm::radians(SUN_PITCH_DEG), glm::radians(SUN_YAW_DEG), 0.0f});
    light->set_energy(1.0f);
    light->set_shadows(false);
    auto* world_env = make_child<WorldEnvironment>("env");
    Environment& e = world_env->environment();
    e.background = Environment::Background::COLOR;
    e.background_color = sky;
    e.ambient_color = AMBIENT;
    e.ambient_energy = AMBIENT_ENERGY;
    e.fog_enabled = true;
    // Fog and background share one colour, so distant geometry fades into the backdrop.
    e.fog_color = sky;
    e.fog_begin = FOG_BEGIN;
    e.fog_end = FOG_END;
    // The graphics refinements come last because they work on the values set above.
    if (_ctx.gfx) {
        _ctx.gfx->setup_sun(*light);
        _ctx.gfx->setup_env(e);
    }
    sun = light;
    env = world_env;
}

void LevelBase::sky_gradient(glm::vec3 top, glm::vec3 horizon, glm::vec3 sun_color, glm::vec3 ambient,
                             float sun_energy) {
    WorldEnvironment* world_env = env.get();
    if (!world_env) return;  // needs setup_env first
    sky_image = vertical_gradient(top, horizon, SKY_ROWS, SKY_BLEND_ROWS);
    Environment& e = world_env->environment();
    if (_ctx.make_texture) {
        e.sky = _ctx.make_texture(sky_image);
        e.background = Environment::Background::SKY;
    }
    // Without a texture the background stays a plain colour, so the horizon colour is set in both
    // cases and matches the fog.
    e.background_color = horizon;
    e.fog_color = horizon;
    e.ambient_color = ambient;
    if (DirectionalLight* light = sun.get()) {
        light->set_color(sun_color);
        light->set_energy(sun_energy);
    }
}
