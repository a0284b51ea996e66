// Cost of building eight racer appearances and of their per-frame visuals, then a picture of a
// racer with a hat and glasses drawn offscreen and written as a PNG.
// Usage: racer_shot_bench [output.png]   (default "shot_racer.png")
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/static_body.h"
#include "engine/render/offscreen_gl.h"
#include "engine/render/png_writer.h"
#include "kit/look.h"
#include "kit/mesh_cache.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"
#include "round/racer_portrait_set.h"
#include "round/services/sound_sink.h"

namespace {

using Clock_ = std::chrono::steady_clock;
constexpr double STEP = 1.0 / 60.0;
constexpr int RACERS = 8;
constexpr int FRAMES = 600;

double micros_since(Clock_::time_point t0) {
    return std::chrono::duration<double, std::micro>(Clock_::now() - t0).count();
}

// Racers are handed references and pointers to these members, so a Scene has to stay in place for
// as long as its racers live.
struct Scene {
    VirtualClock clock;
    Random rng{7};
    NullSound sound;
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
        auto made = std::make_unique<Racer>(world, rng, clock, sound);
        Racer* r = tree.root().add(std::move(made));
        r->set_position(pos);
        r->update_transform();
        // Skin, look and colour go in before the visual is made, so they are already in place when
        // its constructor gets the racer.
        r->skin = skin;
        r->look = look.to_value();
        r->color = colour;
        // A copy of the caller's options, so a texture maker set there survives while the mesh
        // cache and the clock become the scene's own.
        RacerVisualOptions o = base;
        o.meshes = &meshes;
        o.clock = &clock;
        r->add(std::make_unique<RacerVisual>(*r, o));
        return r;
    }

    void frame() {
        // The clock moves last, by the same step, so the first frame is updated at the clock's
        // starting time.
        tree.frame_update(STEP);
        tree.end_frame();
        clock.advance(STEP);
    }
};

void measure() {
    Scene s;
    // A generator apart from the scene's, so whatever is drawn from that one leaves the looks the
    // same.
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
            // The value moves on after 120 frames, so in 600 frames each racer goes through all of
            // 0 to 4 from its own start. Racer 3 at frame 250 gets (250 / 120 + 3) % 5 = 0.
            racers[i]->fx = (f / 120 + static_cast<int>(i)) % 5;
        }
        s.frame();
    }
    const double frame_us = micros_since(t1) / FRAMES;
    std::printf("racer appearance: build %.1f us per racer; frame visuals %.1f us for %d racers (%.2f us each)\n",
                build_us / RACERS, frame_us, RACERS, frame_us / RACERS);
}

bool shoot(const std::string& path) {
    // Declared before the scene so that the scene's nodes go first, while the renderer that makes
    // their textures is still there.
    const std::unique_ptr<Renderer> renderer = render_test::open_offscreen_renderer();
    if (!renderer) {
        std::printf("racer picture: no offscreen OpenGL 3.3 context; nothing written\n");
        return false;
    }
    Scene s;
    Node& root = s.tree.root();
    racer_visual_test::add_portrait_set(root, "floor_mesh");

    RacerVisualOptions o;
    o.make_texture = [&renderer](const Image& img) { return renderer->create_texture(img); };
    LookDict look;
    look.set(LookKey::GL, 1);
    look.set(LookKey::BODY, 2);
    Racer* r = s.racer({0.0f, 0.0f, 0.0f}, 9, look, {0.2f, 0.45f, 0.95f, 1.0f}, o);
    r->is_player = false;
    // Five updates run before the drawing, so the visuals are not caught in their initial state;
    // the clock then stands at 5/60 s.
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
    // Runs before the picture and needs no renderer, so the figures appear even when the exit code
    // is 1 for want of a context or a written file.
    measure();
    return shoot(path) ? 0 : 1;
}
