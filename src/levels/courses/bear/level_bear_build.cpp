/*
 * Lays out the course toward negative z: start, bale rows, creek, a middle with hives and boards,
 * then a ramp up to the finish. The section methods create floors, checkpoints and waypoints, but
 * only collect bales, hives and boards in lists. build then moves those blocks apart, lays them as
 * boxes and derives one path per lane. Sections draw from the shared rng in sequence, so adding or
 * reordering a draw changes what comes after it for the same seed.
 */
#include "levels/courses/bear/level_bear.h"

#include <algorithm>
#include <cmath>

#include "kit/prop_catalogue.h"
#include "kit/themes.h"
#include "round/level/level_world.h"

namespace {

constexpr glm::vec3 BALE{2.2f, 1.1f, 1.6f};
constexpr glm::vec3 HIVE{1.6f, 1.3f, 1.6f};
constexpr glm::vec3 BOARD{3.2f, 0.55f, 0.5f};
constexpr glm::vec4 HAY0{0.93f, 0.8f, 0.42f, 1.0f};
constexpr uint64_t SEED_BASE = 7001;
constexpr uint64_t SEED_STEP = 7919;
constexpr float CREEK_Z0 = -64.0f, CREEK_Z1 = -76.0f;
// Where a racer comes back, kept free of solid parts (half extents of the spread plus a racer).
constexpr glm::vec2 SPAWN_CLEAR{3.4f, 1.4f};
constexpr int MAX_NUDGES = 8;

bool overlap(const LevelBear::Block& a, glm::vec2 b_xz, glm::vec2 b_half, float gap) {
    // xz.y holds the z coordinate, and b_half holds half extents while Block::size is full size.
    // The gap widens the test along z only, and blocks that just touch do not overlap.
    return std::abs(a.xz.x - b_xz.x) < a.size.x * 0.5f + b_half.x &&
           std::abs(a.xz.y - b_xz.y) < a.size.z * 0.5f + b_half.y + gap;
}

}  // namespace

void LevelBear::build() {
    _world();
    _start();
    _bales();
    _creek();
    _middle();
    _finish();
    // Needs the boards and checkpoints from all the sections above, and has to run before the
    // boxes are laid from the lists.
    _part_apart();
    _lay_blocks();
    _paths();
    _bear();
    _lamps();
    _decor();
    // The first song has a fixed length of 4.5 instead of a draw from start_song.
    state = SING;
    _note = 0;
    _sing_len = FIRST_SONG;
    state_t = FIRST_SONG;
}

void LevelBear::_world() {
    // The world number comes first: the seed, the colours and the later world checks depend on it.
    v = LevelWorld::choose(context());
    LevelWorld::seed(rng, v, SEED_BASE, SEED_STEP);
    const ThemeColors& t = Themes::pick(v);
    _grass = t.floor;
    _grass2 = t.floor2;
    _path = prop_kit::lightened(t.floor, 0.15f);
    _wood = t.wood;
    _dark_wood = prop_kit::darkened(t.wood, 0.2f);
    _hay = Themes::world(v) == 0 ? HAY0 : prop_kit::lightened(t.wood, 0.3f);
    _water = t.water;
    LevelWorld::apply(*this, ID, v);
    wall_color = _wood;
}

void LevelBear::_start() {
    for (int k = 0; k < 10; ++k) {
        const float z = -20.0f * static_cast<float>(k);
        // The side ground stays 0.05 below the course floor. The strict test leaves the strip at
        // -140 low; the ones at -160 and -180 rise with the finish floor.
        const float top = z < -140.0f ? TOP - 0.05f : -0.05f;
        const glm::vec4 c = prop_kit::darkened(_grass2, k % 2 == 0 ? 0.08f : 0.12f);
        for (float side : {-1.0f, 1.0f}) box({side * 20.5f, z}, top, {24.0f, 1.0f, 20.0f}, c, false);
    }
    platform(6.0f, -64.0f, WIDTH, 0.0f, _grass);
    box({0.0f, 6.25f}, 2.0f, {16.5f, 2.0f, 0.5f}, _dark_wood);
    cp(999.0f, {0.0f, 1.0f, -3.0f});
    // Two rows of four: i = 5 gives column 1 of the second row, x -1.75 and z -3.5.
    for (int i = 0; i < 8; ++i) {
        spawn_points.push_back(
            {-5.25f + 3.5f * static_cast<float>(i % 4), 0.5f, -1.0f - 2.5f * static_cast<float>(i / 4)});
    }
    box({0.0f, -5.0f}, 0.02f, {16.0f, 0.04f, 0.6f}, glm::vec4(1.0f), false);
    wp(-8.0f, 6.0f);
}

void LevelBear::_bales() {
    const bool w0 = Themes::world(v) == 0;
    const int rows = w0 ? 3 : static_cast<int>(rng.randi_range(2, 4));
    for (int r = 0; r < rows; ++r) {
        // The rows share a stretch of 36 whatever their number: three stand at -14, -26 and -38,
        // four stand 9 apart.
        const float z = -14.0f - static_cast<float>(r) * 36.0f / static_cast<float>(rows);
        std::vector<float> xs = r % 2 == 0 ? std::vector<float>{-5.0f, 0.5f, 5.5f} : std::vector<float>{-3.0f, 3.0f};
        // World 0 keeps its fixed rows and, by short circuit, takes no draw here. The ranges may
        // leave neighbours closer than a bale is wide; _part_apart pushes those apart.
        if (!w0 && rng.randf() < 0.5) {
            const float a = static_cast<float>(rng.randf_range(-6.0, -3.0));
            const float b = static_cast<float>(rng.randf_range(-1.0, 1.0));
            const float c = static_cast<float>(rng.randf_range(3.0, 6.0));
            xs = {a, b, c};
        }
        for (float x : xs) bales.push_back({{x, z}, BALE});
        wp(z + 3.0f, 6.0f);
        wp(z - 2.0f, 6.0f);
    }
    cp(-50.0f, {0.0f, 1.0f, -53.0f});
    wp(-56.0f, 6.0f);
}

void LevelBear::_creek() {
    const float zc = (CREEK_Z0 + CREEK_Z1) * 0.5f;
    deco({0.0f, -1.6f - 0.2f, zc}, {17.0f, 0.4f, 12.0f}, glow(_water));
    // 0 gives three planks, 1 gives two wider planks and 2 gives three lanes of stumps. _lanes is
    // filled in each case, because _paths makes one path per entry.
    _cross = Themes::world(v) == 0 ? 0 : static_cast<int>(rng.randi_range(0, 2));
    if (_cross == 1) {
        _lanes = {-4.0f, 4.0f};
        // The gap between the floors is 12 long; at 12.4 the planks reach 0.2 into the floor at
        // both ends.
        for (float x : _lanes) box({x, zc}, 0.0f, {2.6f, 0.6f, 12.4f}, _wood);
    } else {
        _lanes = {-5.0f, 0.0f, 5.0f};
        for (float x : _lanes) {
            if (_cross == 0) {
                box({x, zc}, 0.0f, {1.5f, 0.6f, 12.4f}, _wood);
                continue;
            }
            for (float z : {-66.0f, -70.0f, -74.0f}) {
                disc({x, z}, 0.0f, 1.0f, 2.0f, _wood, true, 14);
                // One entry per stump, so the x of each lane appears three times.
                stump_x.push_back(x);
            }
        }
    }
    // _paths finds these three waypoints by their exact z, so a change here has to be made there
    // too.
    wp(-62.0f, 0.3f);
    wp(-70.0f, 0.15f);
    wp(-78.0f, 0.3f);
}

void LevelBear::_middle() {
    platform(-76.0f, -136.0f, WIDTH, 0.0f, _grass);
    cp(-80.0f, {0.0f, 1.0f, -82.0f});
    const bool w0 = Themes::world(v) == 0;
    const int count = w0 ? 6 : static_cast<int>(rng.randi_range(4, 8));
    for (int k = 0; k < count; ++k) {
        // Hives share a stretch of 46 and change sides. With six they stand about 7.67 apart, from
        // -88 to about -126.3.
        const float z = -88.0f - static_cast<float>(k) * 46.0f / static_cast<float>(count);
        const float x = (k % 2 == 0 ? -4.5f : 4.5f) + static_cast<float>(rng.randf_range(-1.0, 1.0));
        hives.push_back({{x, z}, HIVE});
    }
    const int fences = w0 ? 2 : static_cast<int>(rng.randi_range(1, 3));
    for (int k = 0; k < fences; ++k) {
        const float z = -98.0f - 13.0f * static_cast<float>(k);
        for (float x : {-5.5f, 0.0f, 5.5f}) boards.push_back({{x, z}, BOARD});
    }
    cp(-118.0f, {0.0f, 1.0f, -120.0f});
    for (float z : {-88.0f, -100.0f, -112.0f, -124.0f, -133.0f}) wp(z, 6.0f);
}

void LevelBear::_finish() {
    ramp(-136.0f, 6.0f, WIDTH, 0.0f, TOP, _path);
    platform(-142.0f, -172.0f, WIDTH, TOP, _grass);
    wp(-140.0f, 5.0f, 0.0f, TOP);
    wp(-152.0f, 5.0f, 0.0f, TOP);
    finish_arch(FINISH_Z, WIDTH, TOP);
}

void LevelBear::_part_apart() {
    // Bales of one row, laid left to right.
    for (size_t i = 1; i < bales.size(); ++i) {
        const Block& a = bales[i - 1];
        Block& b = bales[i];
        const float need = BALE.x + PART_GAP;
        // Exact comparison works because bales of one row are given the same z. The left neighbour
        // has already been moved, so a push carries on along the row: -3, -1 and 3 become -3, -0.3
        // and 3, as centres need 2.2 + 0.5 = 2.7.
        if (a.xz.y == b.xz.y && b.xz.x - a.xz.x < need) b.xz.x = a.xz.x + need;
    }
    // Hives along z, away from boards and from the places racers come back to.
    std::vector<std::pair<glm::vec2, glm::vec2>> keep_out;
    for (const Block& b : boards) keep_out.push_back({b.xz, glm::vec2(b.size.x, b.size.z) * 0.5f});
    for (const Checkpoint& c : checkpoints) keep_out.push_back({{c.spawn.x, c.spawn.z}, SPAWN_CLEAR});
    for (Block& h : hives) {
        float dir = 0.0f;
        // A move can land the hive in a zone checked earlier, so the zones are gone through again
        // until nothing moves, at most eight times.
        for (int pass = 0; pass < MAX_NUDGES; ++pass) {
            bool moved = false;
            for (const auto& [xz, half] : keep_out) {
                if (!overlap(h, xz, half, PART_GAP)) continue;
                // The first hit fixes the direction for this hive, so two close zones cannot push
                // it back and forth. A hive level with a board goes toward +z.
                if (dir == 0.0f) dir = h.xz.y >= xz.y ? 1.0f : -1.0f;
                // For a board this is 0.8 + 0.25 + 0.5 + 0.01 = 1.56, so a hive at -111 on a board
                // at -111 ends at -109.44. The extra 0.01 keeps rounding from making it overlap
                // again.
                h.xz.y = xz.y + dir * (h.size.z * 0.5f + half.y + PART_GAP + 0.01f);
                moved = true;
            }
            if (!moved) break;
        }
    }
}

void LevelBear::_lay_blocks() {
    // The height is passed as the top as well, so the blocks stand on the floor at 0.
    for (const Block& b : bales) box(b.xz, b.size.y, b.size, _hay);
    for (const Block& h : hives) box(h.xz, h.size.y, h.size, _hay);
    for (const Block& b : boards) box(b.xz, b.size.y, b.size, _dark_wood);
}

void LevelBear::_paths() {
    paths.clear();
    for (float x : _lanes) {
        std::vector<Waypoint> p = waypoints;
        for (Waypoint& w : p) {
            // Only the creek waypoints move to the lane: one before the water, one in the middle
            // and one after it. The rest of the route is the same in each path.
            if (w.pos.z == -62.0f || w.pos.z == -70.0f || w.pos.z == -78.0f) w.pos.x = x;
        }
        paths.push_back(std::move(p));
    }
}
