/*
 * Builds three parallel lanes that merge into one climbing spiral. _world must come first: it
 * fixes the generator, the zigzag shape and the colours the later steps read. The hopscotch and
 * zigzag steps then append each lane's waypoints to its own path, and build() closes each path
 * with the shared spiral points, so _snail has to fill snail_points before that. The middle lane
 * doubles as the default waypoints. at_finish and dive_spot judge the end by distance from the
 * spiral's centre and by height.
 */
#include "levels/courses/curte/level_curte.h"

#include <cmath>
#include <numbers>

#include "engine/physics/physics_types.h"
#include "engine/physics/static_body.h"
#include "engine/render/label3d.h"
#include "engine/render/mesh_instance.h"
#include "hazards/falling_tile.h"
#include "hazards/hazard_env.h"
#include "kit/mesh_cache.h"
#include "kit/prop_catalogue.h"
#include "kit/themes.h"
#include "levels/course_bot/bot_brain.h"
#include "round/controller/round_controller.h"
#include "round/level/level_world.h"
#include "round/level/tilted_box.h"

namespace {

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec4 CHALK{0.97f, 0.97f, 1.0f, 1.0f};
constexpr glm::vec4 SAND{0.93f, 0.82f, 0.58f, 1.0f};
constexpr uint64_t SEED_BASE = 8303;
constexpr uint64_t SEED_STEP = 7919;
constexpr float PAIR_DX = 0.82f;
constexpr float PAIR_WP_DX = 0.328f;
constexpr float BEAM_THICK = 0.6f;
// The label font is drawn at half the size asked for, so its pixels are twice as large.
constexpr float LABEL_PIXEL = 0.012f * 2.0f;

glm::vec4 blend(glm::vec4 a, glm::vec4 b, float t) { return glm::vec4(glm::vec3(a) + (glm::vec3(b) - glm::vec3(a)) * t, 1.0f); }

}  // namespace

std::unique_ptr<LevelBase> make_level_curte() { return std::make_unique<LevelCurte>(); }

std::unique_ptr<Brain> LevelCurte::make_brain(Main& main, double skill) {
    return std::make_unique<BotBrain>(main, skill);
}

// The spiral itself crosses FINISH_Z: a quarter of the way along it is already at z -114.5.
// Distance and height together tell a finisher from a racer still on an outer turn, which z alone
// could not. The limit of 2.0 is 0.4 below the disc's top, which rules out a racer passing beneath
// it.
bool LevelCurte::at_finish(glm::vec3 pos) const {
    return std::hypot(pos.x - SNAIL_C.x, pos.z - SNAIL_C.z) < FINISH_R && pos.y > FINISH_MIN_Y;
}

// The ring from 3.2 to 5.2 around the centre. The lower bound is inclusive while at_finish is
// strict, so no position satisfies both.
bool LevelCurte::dive_spot(glm::vec3 pos) const {
    const float d = std::hypot(pos.x - SNAIL_C.x, pos.z - SNAIL_C.z);
    return d >= FINISH_R && d <= FINISH_R + DIVE_REACH && pos.y > FINISH_MIN_Y;
}

void LevelCurte::build() {
    _world();
    _pit();
    _start();
    std::array<std::vector<Waypoint>, 3> lane_paths;
    for (int li = 0; li < 3; ++li) _hopscotch(li, lane_paths[static_cast<size_t>(li)]);
    platform(-27.7f, -34.0f, WIDTH, 0.0f, _asphalt);
    cp(-28.5f, {0.0f, 1.0f, -31.25f});
    for (int li = 0; li < 3; ++li) {
        lane_paths[static_cast<size_t>(li)].push_back({{LANES[static_cast<size_t>(li)], 0.0f, -29.5f}, 1.0f, false});
        _zigzag(li, lane_paths[static_cast<size_t>(li)]);
    }
    platform(-75.2f, -84.0f, WIDTH, 0.0f, _asphalt);
    cp(-76.5f, {0.0f, 1.0f, -80.0f});
    _snail();
    paths.clear();
    for (std::vector<Waypoint>& p : lane_paths) {
        p.push_back({{0.0f, 0.0f, -82.0f}, 1.0f, false});
        for (const glm::vec3& s : snail_points) p.push_back({s, 0.6f, false});
        p.push_back({{0.0f, SNAIL_TOP, -103.2f}, 0.6f, false});
        paths.push_back(p);
    }
    waypoints = paths[1];
    finish_arch(FINISH_Z, 5.6f, SNAIL_TOP);
    _decor();
}

void LevelCurte::_world() {
    v = LevelWorld::choose(context());
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    // World 0 keeps the header's defaults and takes no draws here. The other worlds draw before
    // any lane is built, since zig_point depends on these values and must give the same answer for
    // beams, boxes and waypoints.
    if (Themes::world(v) != 0) {
        _zig_amp = static_cast<float>(rng.randf_range(1.6, 2.4));
        _zig_n = static_cast<int>(rng.randi_range(4, 6));
        _shake = static_cast<float>(rng.randf_range(0.5, 0.8));
    }
    const ThemeColors& t = Themes::pick(v);
    _asphalt = prop_kit::darkened(t.floor2, 0.15f);
    _sand = blend(SAND, t.floor, 0.15f);
    wp_by_dist = true;
    LevelWorld::apply(*this, ID, v);
}

void LevelCurte::_pit() {
    for (int k = 0; k < 9; ++k) {
        for (int i = 0; i < 3; ++i) {
            const glm::vec4 c = prop_kit::darkened(_sand, 0.03f * static_cast<float>((k + 2 * i) % 3));
            box({-16.0f + 16.0f * static_cast<float>(i), 10.0f - 16.0f * static_cast<float>(k)}, PIT_Y,
                {16.0f, 1.0f, 16.0f}, c, false);
        }
    }
}

void LevelCurte::_start() {
    platform(6.0f, -8.0f, WIDTH, 0.0f, _asphalt);
    cp(999.0f, {0.0f, 1.0f, -3.0f});
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back(
            {-5.25f + 3.5f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    box({0.0f, -6.5f}, 0.02f, {15.0f, 0.04f, 0.5f}, CHALK, false);
}

void LevelCurte::_hopscotch(int li, std::vector<Waypoint>& path) {
    const float lx = LANES[static_cast<size_t>(li)];
    int n = 0;
    for (size_t r = 0; r < SOT_ROWS.size(); ++r) {
        const float z = SOT_Z0 - ROW * static_cast<float>(r);
        const bool pair = SOT_ROWS[r] == 2;
        const float xs[] = {pair ? lx - PAIR_DX : lx, lx + PAIR_DX};
        for (int s = 0; s < SOT_ROWS[r]; ++s) {
            // n counts squares, not rows: the fourth row is the first double and holds numbers 4
            // and 5, and the ten rows end at 13.
            ++n;
            auto* t = make_child<FallingTile>(HazardEnv::from(context()));
            t->set_position({xs[s], 0.0f, z});
            t->setup(square_color(n + li), SQUARE, true, true, _shake);
            _number(*t, n);
            squares.push_back({li, n, t});
        }
        path.push_back({{pair ? lx - PAIR_WP_DX : lx, 0.0f, z}, 0.3f, false});
    }
}

void LevelCurte::_number(FallingTile& tile, int n) {
    MeshInstance* part = tile.mesh.get();
    if (!part || context().decor_off) return;
    auto* label = part->make_child<Label3D>("number");
    label->set_text(std::to_string(n));
    label->set_position({0.0f, SQUARE.y * 0.5f + 0.01f, 0.0f});
    // Lying flat, read from the start.
    label->set_rotation({-PI * 0.5f, 0.0f, 0.0f});
    label->set_billboard(false);
    label->set_pixel_size(LABEL_PIXEL);
    label->set_color(glm::vec4(1.0f));
    if (Main* m = main(); m && m->services().name_glyphs) label->set_glyphs(m->services().name_glyphs);
}

glm::vec3 LevelCurte::zig_point(int li, int k) const {
    const float lx = LANES[static_cast<size_t>(li)];
    const float z = ZIG_Z0 + (ZIG_Z1 - ZIG_Z0) * static_cast<float>(k) / static_cast<float>(_zig_n);
    if (k == 0 || k == _zig_n) return {lx, 0.0f, z};
    // With the defaults, the lane at x 0 goes through x 0, 2, -2, 2, -2, 0 at steps of 8 in z. The
    // ends stay on the lane's axis to meet the platforms.
    return {lx + (k % 2 == 1 ? _zig_amp : -_zig_amp), 0.0f, z};
}

void LevelCurte::_zigzag(int li, std::vector<Waypoint>& path) {
    for (int k = 0; k <= _zig_n; ++k) {
        const glm::vec3 p = zig_point(li, k);
        if (k > 0) _beam(zig_point(li, k - 1), p, 1.8f, BEAM_THICK, 0.02f, CHALK);
        // The box tops are at 0 and the beams 0.02 lower, so each box covers the beam ends without
        // sharing their plane.
        box({p.x, p.z}, 0.0f, {2.3f, 0.6f, 2.3f}, square_color(li + k));
        path.push_back({p, 0.4f, false});
    }
}

glm::vec3 LevelCurte::snail_point(int k) {
    const float s = static_cast<float>(k) / static_cast<float>(SNAIL_POINTS - 1);
    const float a = -2.0f * PI * SNAIL_TURNS * s;
    const float r = SNAIL_R0 + (SNAIL_R1 - SNAIL_R0) * s;
    // The power keeps the climb gentle outside and steeper near the middle: halfway along, y is
    // about 0.79 of the final 2.4. By then one turn is done and the radius has dropped from 15.5
    // to 9.5, which leaves 2.8 between bands 3.2 wide.
    const float y = SNAIL_TOP * std::pow(s, 1.6f);
    return SNAIL_C + glm::vec3(r * std::sin(a), y, r * std::cos(a));
}

void LevelCurte::_snail() {
    snail_points.clear();
    for (int k = 0; k < SNAIL_POINTS; ++k) snail_points.push_back(snail_point(k));
    for (int k = 0; k + 1 < SNAIL_POINTS; ++k) {
        const glm::vec4 c = blend(square_color(k / 6), _asphalt, 0.35f);
        _beam(snail_points[static_cast<size_t>(k)], snail_points[static_cast<size_t>(k) + 1], 3.2f, BEAM_THICK, 0.0f, c);
    }
    for (int k = 1; k + 1 < SNAIL_POINTS; ++k) {
        const glm::vec3 p = snail_points[static_cast<size_t>(k)];
        // Fills the wedge that opens on the outside where two straight beams meet at an angle. The
        // radius is half the beam's width, and the top sits 0.015 lower to stay under the walking
        // surface.
        disc({p.x, p.z}, p.y - 0.015f, 1.6f, 0.6f, blend(square_color(k / 6), _asphalt, 0.45f), true, 12);
    }
    disc({SNAIL_C.x, SNAIL_C.z}, SNAIL_TOP, FINISH_R, 1.0f, _asphalt, true, 24);
    _beam({0.0f, 0.0f, -83.6f}, snail_points.front(), 3.2f, BEAM_THICK, 0.02f, _asphalt);
}

void LevelCurte::_beam(glm::vec3 a, glm::vec3 b, float width, float thick, float below, glm::vec4 c) {
    const glm::vec3 d = b - a;
    const float flat = std::hypot(d.x, d.z);
    const float yaw = std::atan2(d.x, d.z);
    // Pitching by a negative angle about x raises the +z end, which points at b.
    const float pitch = -std::atan2(d.y, flat);
    const glm::vec3 size{width, thick, flat + 0.04f};
    const glm::vec3 rot{pitch, yaw, 0.0f};
    const glm::vec3 up = Node3D::euler_basis(rot) * glm::vec3(0.0f, 1.0f, 0.0f);
    const glm::vec3 top_mid = (a + b) * 0.5f - glm::vec3(0.0f, below, 0.0f);
    // Stepping back along the tilted up axis, not straight down, keeps the top face passing
    // through the requested points on a slope.
    const glm::vec3 centre = top_mid - up * (thick * 0.5f);
    tilted_box(*this, centre, size, rot, c, "beam");
}
