// CPU time per high-quality frame of each level, 1280x720 off screen, on this machine's GL: the
// main thread's time in the renderer and the GL driver's other threads (a software rasteriser's)
// per frame. Not the window's frame rate, but steady on a shared machine: the round runs on a
// virtual clock with its own bots and a fixed seed, so A/B runs draw the same frames.
// Racer looks are not built headless, so racers are missing. --without=shadows|post|glow|sky|fog takes
// one part out, to see its share. --png=DIR writes each level's last frame as DIR/<id>.png, the same
// frame in every run, to compare pictures before and after a change.
// Usage: level_frame_bench [--lq] [--without=part] [--png=DIR] [ids]
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <string>
#include <vector>

#include "app/level_catalogue.h"
#include "follow_camera.h"
#include "engine/core/os.h"
#include "engine/files/data_dir.h"
#include "engine/render/camera3d.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/offscreen_gl.h"
#include "engine/render/png_writer.h"
#include "engine/render/world_environment.h"
#include "round/hud/round_camera.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/round_harness.h"
#include "round/services/gfx.h"

namespace {

constexpr double STEP = round_test::RoundHarness::STEP;
constexpr int WARMUP = 60;  // still meshes merge after 30 frames
constexpr int FRAMES = 240;

double seconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

struct Figures {
    double main_ms = 0, driver_ms = 0, wall_ms = 0;
    int draw_calls = 0, vertices = 0;
};

// The level's environment with its glow off.
void glow_off(Node& n) {
    if (auto* e = dynamic_cast<WorldEnvironment*>(&n)) e->environment().glow_enabled = false;
    for (const auto& c : n.children()) glow_off(*c);
}

Figures run(const std::string& id, GlRenderer& renderer, Gfx& gfx, bool glow, const std::string& png_dir) {
    round_test::RoundHarness h;
    register_levels(h.levels);
    h.plan.level = id;
    h.plan.seed = 1;
    RoundServices s = h.services();
    s.gfx = &gfx;
    s.level_gfx = &gfx;
    auto made = std::make_unique<Main>(s);
    h.main = made.get();
    h.tree.root().add_child(std::move(made));
    auto* cam = h.tree.root().make_child<Camera3D>("bench_camera");
    cam->set_fov(RoundCamera::FOV);
    cam->set_clip(RoundCamera::NEAR, RoundCamera::FAR);
    cam->set_current(true);
    Figures f;
    double main0 = 0, all0 = 0, wall0 = 0, in_renderer = 0;
    long long calls = 0, vertices = 0;
    for (int i = 0; i < WARMUP + FRAMES; ++i) {
        h.frame_step();
        bench::follow(h, *cam);
        if (!glow) glow_off(h.tree.root());
        if (i == WARMUP) {
            glFinish();
            main0 = seconds(CLOCK_THREAD_CPUTIME_ID);
            all0 = seconds(CLOCK_PROCESS_CPUTIME_ID);
            wall0 = seconds(CLOCK_MONOTONIC);
            in_renderer = 0;
        }
        const double t0 = seconds(CLOCK_THREAD_CPUTIME_ID);
        renderer.draw_frame(h.tree.root(), CanvasList{});
        in_renderer += seconds(CLOCK_THREAD_CPUTIME_ID) - t0;
        if (i >= WARMUP) {
            calls += renderer.counters().draw_calls;
            vertices += renderer.counters().vertices;
        }
    }
    glFinish();
    const double main = seconds(CLOCK_THREAD_CPUTIME_ID) - main0;
    const double all = seconds(CLOCK_PROCESS_CPUTIME_ID) - all0;
    f.main_ms = in_renderer * 1000.0 / FRAMES;
    f.driver_ms = (all - main) * 1000.0 / FRAMES;
    f.wall_ms = (seconds(CLOCK_MONOTONIC) - wall0) * 1000.0 / FRAMES;
    f.draw_calls = static_cast<int>(calls / FRAMES);
    f.vertices = static_cast<int>(vertices / FRAMES);
    if (!png_dir.empty() && !PngWriter::write(png_dir + "/" + id + ".png", renderer.capture())) {
        std::fprintf(stderr, "cannot write %s/%s.png\n", png_dir.c_str(), id.c_str());
    }
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    bool low = false;
    std::string without, png_dir;
    std::vector<std::string> ids;
    for (int i = 1; i < argc; ++i) {
        const std::string a = argv[i];
        if (a == "--lq") low = true;
        else if (a.rfind("--without=", 0) == 0) without = a.substr(10);
        else if (a.rfind("--png=", 0) == 0) png_dir = a.substr(6);
        else ids.push_back(a);
    }
    DisplayOptions options;
    options.size = {1280, 720};
    options.offscreen = true;
    options.vsync = false;
    std::unique_ptr<GlRenderer> renderer = render_test::open_gl_renderer(options);
    if (!renderer) {
        std::fprintf(stderr, "no OpenGL 3.3 context\n");
        return 1;
    }
    const std::filesystem::path data = std::filesystem::temp_directory_path() / "level_frame_bench";
    std::filesystem::create_directories(data);
    char hq_switch[] = "--hq";
    char* args[] = {argv[0], hq_switch, nullptr};
    const DataDir data_dir(data.string());  // Gfx keeps a reference: it must outlive it
    Gfx gfx(Os::from_process(2, args), data_dir, renderer.get());
    gfx.set_hq(!low);
    gfx.set_window_size({1280, 720});
    gfx.apply_viewport();
    RenderQuality q = gfx.quality();
    if (without == "shadows") q.shadows = false;
    else if (without == "post") q.post_effects = false;
    else if (without == "sky") q.sky = false;
    else if (without == "fog") q.fog = false;
    else if (!without.empty() && without != "glow") {
        std::fprintf(stderr, "--without= takes shadows, post, glow, sky or fog\n");
        return 1;
    }
    renderer->set_quality(q);
    {
        round_test::RoundHarness h;
        register_levels(h.levels);
        if (ids.empty()) ids = h.levels.ids();
        for (const std::string& id : ids) {
            if (!h.levels.has(id)) {
                std::fprintf(stderr, "unknown level %s\n", id.c_str());
                return 1;
            }
        }
    }
    std::printf("%s, %s%s%s, %d frames after %d\n", renderer->name().c_str(), low ? "low quality" : "high quality",
                without.empty() ? "" : " without ", without.c_str(), FRAMES, WARMUP);
    for (const std::string& id : ids) {
        const Figures f = run(id, *renderer, gfx, without != "glow", png_dir);
        std::printf("%-10s main %6.1f ms  driver threads %6.1f ms  wall %6.1f ms per frame  dc %4d  vtx %6d\n",
                    id.c_str(), f.main_ms, f.driver_ms, f.wall_ms, f.draw_calls, f.vertices);
    }
    return 0;
}
