// Cost of building eight racer appearances and of their per-frame visuals, then a picture of a
// racer with a hat and glasses drawn offscreen and written as a PNG.
// Usage: racer_shot_bench [output.png]   (default "shot_racer.png")
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif

#include "engine/core/clock.h"
#include "engine/core/os.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body.h"
#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/png_writer.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/renderer_factory.h"
#include "engine/render/world_environment.h"
#include "kit/look.h"
#include "kit/mesh_cache.h"
#include "round/racer.h"
#include "round/racer_visual.h"

namespace {

using Clock_ = std::chrono::steady_clock;
constexpr double STEP = 1.0 / 60.0;
constexpr int RACERS = 8;
constexpr int FRAMES = 600;

double micros_since(Clock_::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock_::now() - t0).count();
}

struct Scene {
    VirtualClock clock;
    Random rng{7};
    PhysicsWorld world;
    MeshCache meshes;
    SceneTree tree;  // last: its nodes go before the world they are registered in

    Scene() {
        auto* floor = tree.root().make_child<StaticBody>(world, "floor");
        floor->set_position({0.0f, -0.5f, 0.0f});
        floor->add_box({30.0f, 0.5f, 30.0f});
        floor->update_transform();
    }

    Racer* racer(glm::vec3 pos, int skin, const LookDict& look, glm::vec4 colour, const RacerVisualOptions& base) {
        auto made = std::make_unique<Racer>(world, rng, clock);
        Racer* r = tree.root().add(std::move(made));
        r->set_position(pos);
        r->update_transform();
        r->skin = skin;
        r->look = look.to_value();
        r->color = colour;
        RacerVisualOptions o = base;
        o.meshes = &meshes;
        o.clock = &clock;
        r->add(std::make_unique<RacerVisual>(*r, o));
        return r;
    }

    void frame() {
        tree.frame_update(STEP);
        tree.end_frame();
        clock.advance(STEP);
    }
};

void measure() {
    Scene s;
    Random looks(11);
    const auto t0 = Clock_::now();
    std::vector<Racer*> racers;
    for (int i = 0; i < RACERS; ++i) {
        racers.push_back(s.racer({-7.0f + 2.0f * i, 0.0f, 0.0f}, 1 + i, Look::random(looks), {0.3f, 0.5f, 0.9f, 1.0f}, {}));
    }
    const double build_us = micros_since(t0);
    const auto t1 = Clock_::now();
    for (int f = 0; f < FRAMES; ++f) {
        for (size_t i = 0; i < racers.size(); ++i) {
            // Running in circles, so shadows, dust, feet and pupils all work.
            const float a = static_cast<float>(f) * 0.05f + static_cast<float>(i);
            racers[i]->set_position({-7.0f + 2.0f * static_cast<float>(i) + std::cos(a), 0.0f, std::sin(a)});
            racers[i]->fx = (f / 120 + static_cast<int>(i)) % 5;
        }
        s.frame();
    }
    const double frame_us = micros_since(t1) / FRAMES;
    std::printf("racer appearance: build %.1f us per racer; frame visuals %.1f us for %d racers (%.2f us each)\n",
                build_us / RACERS, frame_us, RACERS, frame_us / RACERS);
}

bool shoot(const std::string& path) {
    RendererOptions options;
    options.mode = RenderMode::OFFSCREEN;
    options.display.size = {640, 480};
    options.display.vsync = false;
    options.quality = RenderQuality::low();
#if defined(__SANITIZE_ADDRESS__)
    // The GL driver keeps a few one-time allocations for the life of the process.
    __lsan_disable();
#endif
    std::unique_ptr<Renderer> renderer = RendererFactory::create(options, Os());
    if (!renderer->is_null()) {
        Node3D empty;  // the first frame starts the driver's rasteriser threads
        renderer->draw_frame(empty, CanvasList{});
    }
#if defined(__SANITIZE_ADDRESS__)
    __lsan_enable();
#endif
    if (renderer->is_null()) {
        std::printf("racer picture: no offscreen OpenGL 3.3 context; nothing written\n");
        return false;
    }
    Scene s;
    Node& root = s.tree.root();
    auto* env = root.make_child<WorldEnvironment>("env");
    env->environment().background_color = {0.55f, 0.75f, 0.95f};
    env->environment().ambient_energy = 0.45f;
    auto* sun = root.make_child<DirectionalLight>("sun");
    sun->set_rotation({-0.9f, 0.5f, 0.0f});
    auto floor_mat = std::make_shared<Material>();
    floor_mat->albedo = {0.45f, 0.7f, 0.4f, 1.0f};
    auto* floor = root.make_child<MeshInstance>(std::make_shared<const Mesh>(PrimitiveMeshes::cube({20.0f, 1.0f, 20.0f})),
                                                floor_mat, "floor_mesh");
    floor->set_position({0.0f, -0.5f, 0.0f});
    auto* cam = root.make_child<Camera3D>("cam");
    cam->set_fov(50.0f);
    cam->set_position({0.0f, 1.3f, -3.0f});
    cam->look_at({0.0f, 0.95f, 0.0f});
    cam->set_current(true);

    RacerVisualOptions o;
    o.make_texture = [&renderer](const Image& img) { return renderer->create_texture(img); };
    LookDict look;
    look.set(LookKey::GL, 1);
    look.set(LookKey::BODY, 2);
    Racer* r = s.racer({0.0f, 0.0f, 0.0f}, 9, look, {0.2f, 0.45f, 0.95f, 1.0f}, o);
    r->is_player = false;
    for (int i = 0; i < 5; ++i) s.frame();
    renderer->draw_frame(root, CanvasList{});
    const Image img = renderer->capture();
    if (!PngWriter::write(path, img)) {
        std::printf("racer picture: could not write %s\n", path.c_str());
        return false;
    }
    std::printf("racer picture: %s (%dx%d, %s)\n", path.c_str(), img.width, img.height, renderer->name().c_str());
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string path = argc > 1 ? argv[1] : "shot_racer.png";
    measure();
    return shoot(path) ? 0 : 1;
}
