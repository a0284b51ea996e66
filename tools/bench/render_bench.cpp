// Frames per second of the GL renderer on this machine, in low and in high quality: an empty
// frame, then about 100k decor triangles in 300 chunks plus 8 capsule characters.
#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <vector>

#include "engine/core/random.h"
#include "engine/render/camera3d.h"
#include "engine/render/directional_light.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/particles.h"
#include "engine/render/primitive_meshes.h"
#include "engine/render/world_environment.h"

namespace {

constexpr int CHUNKS = 300;
constexpr int BOXES_PER_CHUNK = 28;  // 12 triangles each: 336 per chunk
constexpr int RACERS = 8;
constexpr int WARMUP = 5;
constexpr int FRAMES = 60;

// Appends the unit cube scaled to `size` (its corners are exactly +-0.5).
void add_box(std::vector<Vertex>& tris, const Mesh& unit, glm::vec3 centre, glm::vec3 size, glm::vec4 color) {
    // Walking the indices writes out three vertices a triangle with no sharing: 36 per box, 1008
    // per chunk.
    for (uint32_t i : unit.indices()) {
        Vertex v = unit.vertices()[i];
        // The copied normal still holds, because scaling a cube along its own axes leaves the
        // directions of its faces unchanged.
        v.position = v.position * size + centre;
        v.color = color;
        tris.push_back(v);
    }
}

// An upright capsule: two hemispheres of radius r around a straight middle, 12 sides, 4 rings.
MeshPtr capsule(float r, float mid) {
    constexpr int SIDES = 12, RINGS = 4;
    std::vector<std::vector<Vertex>> rows;
    // Ten rows for eight ring steps, because the equator comes twice: j = 4 and j = 5 both give
    // phi = pi/2, one at +mid/2 and the other at -mid/2. The band between them is the straight
    // middle.
    for (int j = 0; j <= 2 * RINGS + 1; ++j) {
        const bool upper = j <= RINGS;
        const float phi = 1.5707963f * static_cast<float>(upper ? j : j - 1) / RINGS;
        const glm::vec3 c(0.0f, upper ? mid * 0.5f : -mid * 0.5f, 0.0f);
        std::vector<Vertex> row;
        // Side 12 repeats side 0, so the quads below can use i + 1 without wrapping round.
        for (int i = 0; i <= SIDES; ++i) {
            const float th = 6.2831853f * static_cast<float>(i) / SIDES;
            const glm::vec3 d(std::sin(phi) * std::sin(th), std::cos(phi), std::sin(phi) * std::cos(th));
            Vertex v;
            v.position = c + d * r;
            v.normal = d;
            row.push_back(v);
        }
        rows.push_back(row);
    }
    std::vector<Vertex> tris;
    auto tri = [&](Vertex a, Vertex b, Vertex c) {
        const glm::vec3 n = glm::cross(b.position - a.position, c.position - a.position);
        // At each pole a whole row falls on one point, and half the triangles of that band have no
        // area. They are dropped here, which leaves 9 * 24 - 24 = 192.
        if (glm::dot(n, n) < 1e-12f) return;
        // Forces one winding whatever order the corners came in. The shape is convex around the
        // origin, so a triangle's centre points outward, and a normal that agrees with it is
        // turned inward by the swap: seen from outside, the corners run clockwise.
        if (glm::dot(n, (a.position + b.position + c.position) / 3.0f) > 0.0f) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    };
    for (size_t j = 0; j + 1 < rows.size(); ++j) {
        for (int i = 0; i < SIDES; ++i) {
            tri(rows[j][i], rows[j][i + 1], rows[j + 1][i + 1]);
            tri(rows[j][i], rows[j + 1][i + 1], rows[j + 1][i]);
        }
    }
    return std::make_shared<const Mesh>(Mesh::from_triangles(tris));
}

void build_scene(Node3D& root, GlRenderer& renderer) {
    Random rng(7);
    auto* cam = root.make_child<Camera3D>("camera");
    cam->set_position({0, 4.6f, 7.2f});
    cam->look_at({0, 1.0f, -3.5f});
    cam->set_current(true);
    Environment& env = root.make_child<WorldEnvironment>("env")->environment();
    env.background = Environment::Background::SKY;
    // The renderer has to be open by now, since it creates the texture.
    env.sky = renderer.create_texture(vertical_gradient({0.3f, 0.5f, 0.9f}, {0.8f, 0.9f, 1.0f}));
    env.fog_enabled = true;
    env.fog_color = {0.8f, 0.9f, 1.0f};
    env.fog_begin = 45.0f;
    env.fog_end = 74.0f;
    env.ambient_color = {0.75f, 0.78f, 0.9f};
    env.ambient_energy = 0.55f;
    auto* sun = root.make_child<DirectionalLight>("sun");
    sun->set_rotation({glm::radians(-55.0f), glm::radians(-30.0f), 0});
    sun->set_shadows(true);
    sun->set_shadow_color({0.32f, 0.3f, 0.45f});

    // Chunks of decor along a course running toward -z, 32 m cells, three across.
    auto decor = std::make_shared<Material>();
    const Mesh unit = PrimitiveMeshes::cube();
    for (int c = 0; c < CHUNKS; ++c) {
        // Chunk 7 has 7 % 3 - 1 = 0 and 7 / 3 = 2, so it sits at x = 0, z = -64. The last row is
        // at z = -3168, so most of the decor lies far beyond the fog's end at 74.
        const glm::vec3 cell(static_cast<float>(c % 3 - 1) * 32.0f, 0.0f, -static_cast<float>(c / 3) * 32.0f);
        std::vector<Vertex> tris;
        for (int b = 0; b < BOXES_PER_CHUNK; ++b) {
            const glm::vec3 p = cell + glm::vec3(rng.randf_range(-16, 16), rng.randf_range(0, 3), rng.randf_range(-16, 16));
            const glm::vec3 s(rng.randf_range(0.3, 3), rng.randf_range(0.3, 3), rng.randf_range(0.3, 3));
            add_box(tris, unit, p, s, {rng.randf(), rng.randf(), rng.randf(), 1.0f});
        }
        // Colours sit in the vertices, so one material serves all the chunks, while each chunk
        // keeps a mesh and a node of its own.
        root.make_child<MeshInstance>(std::make_shared<const Mesh>(Mesh::from_triangles(tris)), decor, "chunk");
    }
    auto body = capsule(0.42f, 0.45f);
    auto eye = std::make_shared<const Mesh>(PrimitiveMeshes::sphere(0.12f, 10, 6));
    auto white = std::make_shared<Material>();
    for (int i = 0; i < RACERS; ++i) {
        auto* racer = root.make_child<Node3D>("racer");
        racer->set_position({static_cast<float>(i % 4) * 1.5f - 2.25f, 0.0f, -static_cast<float>(i / 4) * 2.0f});
        // Body and eye meshes are shared, but the body's colour is in the material, so each racer
        // needs one of its own.
        auto m = std::make_shared<Material>();
        m->albedo = {rng.randf(), rng.randf(), rng.randf(), 1.0f};
        m->roughness = 0.35f;
        m->specular = 0.7f;
        m->rim = true;
        m->rim_amount = 0.45f;
        m->rim_tint = 0.4f;
        racer->make_child<MeshInstance>(body, m)->set_position({0, 0.65f, 0});
        for (float x : {-0.15f, 0.15f}) racer->make_child<MeshInstance>(eye, white)->set_position({x, 0.95f, -0.35f});
        auto* dust = racer->make_child<Particles>("dust");
        dust->settings().amount = 10;
        dust->settings().lifetime = 0.45f;
        dust->settings().spread = 70.0f;
        dust->settings().initial_velocity = 1.4f;
        dust->settings().quad_size = 0.28f;
        auto dm = std::make_shared<Material>();
        dm->transparent = true;
        dm->shading = Material::Shading::UNSHADED;
        dust->settings().material = dm;
    }
}

void run(GlRenderer& renderer, Node3D& root, const char* label, const RenderQuality& quality) {
    renderer.set_quality(quality);
    CanvasList canvas;
    canvas.add_rect(0, {}, {10, 10}, {200, 30}, {0, 0, 0, 0.5f});
    std::vector<Particles*> emitters;
    // Found once before the clock starts, so the walk and the casts are not timed. The pointers
    // hold as long as the tree is left alone during the run.
    root.for_each_preorder([&](Node& n) {
        if (auto* p = dynamic_cast<Particles*>(&n)) emitters.push_back(p);
    });
    // Untimed, so that work done only on the first draws after a quality change stays out of the
    // figure.
    for (int i = 0; i < WARMUP; ++i) renderer.draw_frame(root, canvas);
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < FRAMES; ++i) {
        // No scene tree drives these nodes, so the emitters are stepped by hand; their cost is
        // part of the frame time.
        for (auto* p : emitters) p->process(1.0 / 60.0);
        renderer.draw_frame(root, canvas);
    }
    (void)renderer.capture();  // waits for the last frame to finish
    // Read after the capture, so the time covers the finished drawing and also one capture, spread
    // over the 60 frames.
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const FrameCounters c = renderer.counters();
    std::printf("%-5s %4dx%-4d  %6.1f fps  %6.2f ms/frame  dc=%d vtx=%lld obj=%d\n", label, renderer.window_size().x,
                renderer.window_size().y, FRAMES / seconds, 1000.0 * seconds / FRAMES, c.draw_calls,
                static_cast<long long>(c.vertices), c.objects);
}

}  // namespace

int main() {
    GlRenderer renderer;
    DisplayOptions options;
    options.size = {1280, 720};
    // With vsync on, the frame rate could be held to the display's refresh.
    options.vsync = false;
    options.offscreen = true;
    if (!renderer.open(options)) {
        std::printf("render_bench: no OpenGL 3.3 context\n");
        return 1;
    }
    // The fixed cost of a frame: a camera over the background colour and nothing else.
    Node3D empty("empty");
    empty.make_child<Camera3D>("camera")->set_current(true);
    std::printf("%s, empty frame\n", renderer.name().c_str());
    run(renderer, empty, "low", RenderQuality::low());
    run(renderer, empty, "high", RenderQuality::high());
    Node3D root("root");
    build_scene(root, renderer);
    std::printf("%s, %d chunks of %d triangles, %d racers\n", renderer.name().c_str(), CHUNKS, BOXES_PER_CHUNK * 12, RACERS);
    run(renderer, root, "low", RenderQuality::low());
    run(renderer, root, "high", RenderQuality::high());
    return 0;
}
