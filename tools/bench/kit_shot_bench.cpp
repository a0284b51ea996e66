// Cost of dressing an arena in each theme, then pictures of the ten themes and of the moving
// hazards drawn offscreen and written as PNGs ("shot_kit_<name>.png").
// Usage: kit_shot_bench [output folder]   (default ".")
#include <array>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/clock.h"
#include "engine/core/random.h"
#include "engine/core/scene_tree.h"
#include "engine/physics/physics_world.h"
#include "engine/render/camera3d.h"
#include "engine/render/offscreen_gl.h"
#include "engine/render/png_writer.h"
#include "hazards/block_wave.h"
#include "hazards/bomb.h"
#include "hazards/boulder.h"
#include "hazards/hawk.h"
#include "hazards/laser_gate.h"
#include "hazards/mover.h"
#include "hazards/rolling_log.h"
#include "hazards/snake.h"
#include "hazards/train.h"
#include "kit/mesh_cache.h"
#include "kit/props.h"
#include "kit/themes.h"
#include "round/level/level_base.h"

namespace {

using Clock_ = std::chrono::steady_clock;
constexpr double STEP = 1.0 / 60.0;
constexpr int WORLD_BASE = 5150;  // a level's own base number, for its world generator

// A bare level: the environment, the floor and whatever the picture places.
class ShotLevel final : public LevelBase {
public:
    // Left empty so that nothing appears in a picture unless its function places it.
    void build() override {}
};

// One self-contained stage: a physics world, a scene tree, a bare level and a current camera.
// `level` and `cam` only point into the tree, which owns both. The renderer may be null; if given,
// it must outlive the scene, because the texture callback keeps its pointer.
struct Scene {
    explicit Scene(Renderer* renderer) {
        auto made = std::make_unique<ShotLevel>();
        // Taken before the move below, which leaves `made` empty.
        level = made.get();
        LevelContext ctx;
        ctx.rng = &rng;
        ctx.meshes = &meshes;
        // Without a renderer the callback stays unset, so the timing run needs no graphics
        // context.
        if (renderer) ctx.make_texture = [renderer](const Image& img) { return renderer->create_texture(img); };
        // Set before the level joins the tree, so it already has its random source and mesh cache
        // there.
        level->set_context(ctx);
        tree.root().add_child(std::move(made));
        cam = tree.root().make_child<Camera3D>("cam");
        cam->set_fov(55.0f);
        cam->set_current(true);
    }
    HazardEnv env() { return HazardEnv{nullptr, &world, &rng, nullptr, &meshes}; }
    template <class T>
    T* add(glm::vec3 pos) {
        // The hazard is placed but not set up; callers call its own `setup` on the returned
        // pointer, which the level's tree owns.
        T* h = level->make_child<T>(env());
        h->set_position(pos);
        return h;
    }
    // Advances the stage by whole steps of 1/60 s, physics first and then the frame, so `run(20)`
    // is a third of a second. The same number of steps is taken on a fast or a slow machine.
    void run(int steps) {
        for (int i = 0; i < steps; ++i) {
            world.sync();
            tree.physics_step(STEP);
            world.end_step();
            tree.frame_update(STEP);
            tree.end_frame();
        }
    }
    // Seeded alike in every scene, so hazards that draw from it don't depend on which pictures
    // came before.
    Random rng{7};
    MeshCache meshes;
    PhysicsWorld world;
    SceneTree tree;  // last: its nodes go before the world they are registered in
    ShotLevel* level = nullptr;
    Camera3D* cam = nullptr;
};

// Builds theme `v` on the scene's level: environment, floor, then ground and scattered props. Used
// both for timing and for the pictures, so both get the same arrangement.
void dress_theme(Scene& s, int v) {
    LevelBase& lvl = *s.level;
    const ThemeColors& t = Themes::pick(v);
    lvl.setup_env(glm::vec3(t.sky[1]));
    Themes::apply_env(lvl, v);
    lvl.platform(10.0f, -10.0f, 20.0f, 0.0f, t.floor);
    // Two batches, because they are committed differently: `gl` goes in with the extra flag set.
    // Nothing from either reaches the level before its `commit`.
    Props p = lvl.props();
    Props gl = lvl.props();
    // Each theme has its own fixed seed, for instance 5150 + 7919 * 2 = 20988 for theme 2, so its
    // props land in the same places on each run.
    Random world(static_cast<uint64_t>(WORLD_BASE + 7919 * v));
    Themes::ground(p, v, 10.0f, 10.0f);
    Themes::scatter(p, gl, v, 10.0f, 10.0f, world);
    p.commit(lvl);
    gl.commit(lvl, true);
}

// Draws the scene once with an empty canvas, so no 2D layer covers it, and then captures that
// frame. A failed write is printed and returned as false.
bool save(Renderer& renderer, Scene& s, const std::string& folder, const std::string& name) {
    renderer.draw_frame(s.tree.root(), CanvasList{});
    const Image img = renderer.capture();
    const std::string path = folder + "/shot_kit_" + name + ".png";
    if (!PngWriter::write(path, img)) {
        std::printf("could not write %s\n", path.c_str());
        return false;
    }
    std::printf("picture: %s\n", path.c_str());
    return true;
}

void measure() {
    for (int v = 0; v < 10; ++v) {
        // A fresh scene has an empty mesh cache, so no theme profits from meshes built for the one
        // before. It is made before the clock starts, leaving only the dressing in the figure.
        Scene s(nullptr);
        const auto t0 = Clock_::now();
        dress_theme(s, v);
        const double ms = std::chrono::duration<double, std::milli>(Clock_::now() - t0).count();
        std::printf("theme %d (%s): dressed in %.2f ms\n", v, std::string(Themes::title(v)).c_str(), ms);
    }
}

void movers_and_gates(Scene& s) {
    s.add<Mover>({-6.0f, 1.5f, -4.0f})->setup_slide({3.0f, 0.0f, 0.0f}, 1.0f, 0.6f, {3.0f, 0.6f, 3.0f}, {0.4f, 0.7f, 0.95f, 1.0f});
    s.add<Mover>({5.0f, 1.0f, -5.0f})->setup_spin(3.0f, 0.6f, 0.8f, {0.85f, 0.65f, 0.25f, 1.0f}, 10);
    const std::array<glm::vec4, 3> cars = {glm::vec4(0.9f, 0.25f, 0.2f, 1), glm::vec4(0.25f, 0.5f, 0.9f, 1),
                                           glm::vec4(1.0f, 0.8f, 0.2f, 1)};
    Train* t = s.add<Train>({0.0f, 0.0f, 3.0f});
    t->setup(3, 9.0f, 14.0f, 5.0f, 0.0f, 1.0f, cars);
    // Puts the train's clock at 1.9 s; the 20 steps below add a third of a second before the
    // picture.
    t->set_clock(1.9);
    const std::array<float, 3> heights = {0.35f, 0.9f, 1.45f};
    s.add<LaserGate>({0.0f, 0.0f, -12.0f})->setup(12.0f, 2.4f, 0.5f, 0.0f, {1.0f, 0.2f, 0.4f, 1.0f}, heights);
    s.run(20);
    s.cam->set_position({0.0f, 7.0f, 14.0f});
    s.cam->look_at({0.0f, 0.5f, -4.0f});
}

void logs_and_waves(Scene& s) {
    RollingLog* log = s.add<RollingLog>({-2.0f, 0.45f, -8.0f});
    log->setup(0.45f, 5.0f, 4.0f, {0.0f, 0.0f, 1.0f}, 30.0f, {0.65f, 0.42f, 0.22f, 1.0f});
    Boulder* b = s.add<Boulder>({5.0f, 1.2f, -2.0f});
    b->setup(1.2f, 0.96f, 3.0f, {0.0f, 0.0f, 1.0f}, 30.0f, {0.55f, 0.5f, 0.48f, 1.0f});
    const std::array<int, 7> lanes = {1, 0, 2, 1, 0, 2, 1};
    s.add<BlockWave>({0.0f, 0.0f, 0.0f})->setup({0.0f, 0.0f, 1.0f}, lanes, 9.0f, 5.0f);
    // 100 steps, about 1.7 s, let the log, the boulder and the wave get under way before the
    // picture.
    s.run(100);
    s.cam->set_position({-9.0f, 6.0f, 10.0f});
    s.cam->look_at({1.0f, 0.5f, -3.0f});
}

// Two fuse lengths let one picture show both stages: after 62 steps, 1.03 s, the 1.4 s bombs are
// still falling and the 0.95 s one has gone off.
void bombs(Scene& s) {
    Bomb* boom = s.add<Bomb>({-5.0f, 0.0f, -3.0f});
    boom->setup(1.4f, false);
    Bomb* ice = s.add<Bomb>({0.0f, 0.0f, -3.0f});
    ice->setup(1.4f, false, true);
    Bomb* heavy = s.add<Bomb>({5.0f, 0.0f, -3.0f});
    heavy->setup(1.4f, false, false, glm::vec4(0.55f, 0.35f, 0.18f, 1.0f));
    Bomb* burst = s.add<Bomb>({0.0f, 0.0f, 3.0f});
    burst->setup(0.95f, false);
    s.run(62);  // the three three quarters of their time down, the burst 0.08 s old
    s.cam->set_position({0.0f, 6.0f, 13.0f});
    s.cam->look_at({0.0f, 3.0f, -3.0f});
}

void snake(Scene& s) {
    Snake* snake = s.add<Snake>(glm::vec3(0.0f));
    snake->setup(nullptr, 10.0f, 0.0f);
    snake->appear({-3.0f, 0.0f, 3.0f});
    // Along a gentle curve toward -z, so the body trails behind the head.
    glm::vec3 at(-3.0f, 0.0f, 3.0f);
    // The head gets 150 positions along a sine curve, with z going from 3 down to about -5.9.
    // Feeding it step by step matters: placing it at the end at once would leave no path for the
    // body to follow.
    for (int i = 0; i < 150; ++i) {
        const float a = static_cast<float>(i) * 0.03f;
        const glm::vec3 next(-3.0f + 2.0f * std::sin(a), 0.0f, 3.0f - 0.06f * static_cast<float>(i));
        const glm::vec3 d = next - at;
        at = next;
        // The angle is 0 when heading toward -z, hence both signs are turned: a step of (0, -0.06)
        // gives atan2(0, 0.06) = 0.
        snake->net_apply(1.0f, at.x, at.z, std::atan2(-d.x, -d.z));
        // Only the frame update runs, without physics steps, so the movement comes from the
        // positions applied above.
        s.tree.frame_update(STEP);
    }
    // From ahead and to the side, to see the face and the body behind it.
    s.cam->set_position({at.x + 2.5f, 1.8f, at.z - 2.5f});
    // `at` still holds the last head position, so the camera follows if the curve is changed.
    s.cam->look_at({at.x, 0.35f, at.z + 0.8f});
}

void hawk(Scene& s) {
    Hawk* hawk = s.add<Hawk>(glm::vec3(0.0f));
    hawk->setup(nullptr, s.level);
    // The hawk's state is applied directly through `net_apply` instead of waiting for it to come
    // about in play.
    const std::array<float, 8> marking = {2.0f, 5.0f, -1.0f, 0.6f, 1.0f, 1.0f, 1.0f, -3.0f};
    (void)hawk->net_apply(marking);
    Props p = s.level->props();
    p.jelly({1.0f, 0.0f, -3.0f}, {0.95f, 0.4f, 0.6f, 1.0f}, 1.0f, 0.4f);
    p.commit(*s.level);
    // Just five steps, enough to update the nodes while staying close to the applied state.
    s.run(5);
    s.cam->set_position({-3.0f, 4.0f, 6.0f});
    s.cam->look_at({1.5f, 2.5f, -2.0f});
}

// Draws all fifteen pictures: ten themes, then five hazard groups. The renderer is created first
// and each scene lives inside its loop pass, so every scene is gone before the renderer is.
// Returns false without a context or if any picture couldn't be written.
bool shoot(const std::string& folder) {
    const std::unique_ptr<Renderer> renderer = render_test::open_offscreen_renderer();
    if (!renderer) {
        std::printf("kit pictures: no offscreen OpenGL 3.3 context; nothing written\n");
        return false;
    }
    bool ok = true;
    for (int v = 0; v < 10; ++v) {
        Scene s(renderer.get());
        dress_theme(s, v);
        s.cam->set_position({0.0f, 8.0f, 24.0f});
        s.cam->look_at({0.0f, 3.0f, -8.0f});
        s.cam->set_clip(0.1f, 300.0f);
        // `save` stands before `&& ok` on purpose: the other way round, one failure would skip the
        // remaining pictures.
        ok = save(*renderer, s, folder, "theme_" + std::to_string(v)) && ok;
    }
    const std::array<std::pair<const char*, std::function<void(Scene&)>>, 5> hazards = {{
        {"movers_gates", movers_and_gates},
        {"logs_waves", logs_and_waves},
        {"bombs", bombs},
        {"snake", snake},
        {"hawk", hawk},
    }};
    for (const auto& [name, place] : hazards) {
        Scene s(renderer.get());
        // Theme 0 is the common backdrop for the hazards; each placing function then adds its own
        // objects and aims the camera.
        dress_theme(s, 0);
        place(s);
        ok = save(*renderer, s, folder, name) && ok;
    }
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string folder = argc > 1 ? argv[1] : ".";
    // Runs before any graphics context is opened, so the timings are printed even where no picture
    // can be drawn.
    measure();
    // The exit code is 1 when any picture is missing, so a calling script can notice it.
    return shoot(folder) ? 0 : 1;
}
