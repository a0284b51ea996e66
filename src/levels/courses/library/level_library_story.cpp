// The library's scenery: parquet, rugs, shelf boards and book spines, the bridge's planks and
// braces, the open books, ornaments on the shelf tops, lamps, ladders, piles of giant books, the
// finish's frame and panels, a giant bookshelf behind the end and golden dust. Nothing collides;
// every draw happens even with the decor off.
#include <array>
#include <cmath>
#include <numbers>

#include "engine/core/random.h"
#include "kit/prop_catalogue.h"
#include "kit/props.h"
#include "levels/courses/library/level_library.h"

namespace {

using prop_kit::rgb;

constexpr float PI = std::numbers::pi_v<float>;
constexpr glm::vec4 GREY{0.45f, 0.43f, 0.42f, 1.0f};
constexpr glm::vec4 DARK{0.26f, 0.16f, 0.1f, 1.0f};
constexpr glm::vec4 INK{0.1f, 0.1f, 0.16f, 1.0f};
constexpr glm::vec4 WHITE{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 OWL{0.55f, 0.4f, 0.28f, 1.0f};
constexpr glm::vec4 BULB{1.0f, 0.9f, 0.55f, 1.0f};
constexpr glm::vec4 DUST{1.0f, 0.86f, 0.45f, 1.0f};
// Shelf boards on the walls' inner faces; the three lowest shelves hold books.
constexpr std::array<float, 4> BOARD_Y = {0.1f, 1.6f, 3.1f, 4.6f};
constexpr float BOARD_OUT = 0.25f;
// A target, not the exact spacing: _hall_art rounds to a whole number of bays.
constexpr float UPRIGHT_EVERY = 3.0f;
constexpr float ORNAMENT_EVERY = 5.5f;
// The top of the 0.1 m cap board that _hall_art lays on the shelves, so ornaments stand on it
// rather than sink in.
constexpr float SHELF_TOP = LevelLibrary::SHELF_H + 0.1f;
// The last pile is at o - 66.5, still beside the bridge; a fifth would be at o - 73, next to the
// open-book hall.
constexpr int PILES = 4;

// Without a generator this returns the midpoint of the range, so the scenery still gets built,
// with uniform sizes.
float draw(Random* rng, double a, double b) { return rng ? static_cast<float>(rng->randf_range(a, b)) : 0.5f * static_cast<float>(a + b); }

}  // namespace

// Gathers props in three batches and commits them once everything is added. _backdrop has to run
// before the merge and the _artp() commit, because it adds to both _spines and the shared batch.
void LevelLibrary::_story() {
    for (const Hall& h : halls) _hall_art(h);
    for (float o : {0.0f, -LAP}) {
        _bridge_art(o);
        _open_book(o);
    }
    Props p = props();
    Props g = props();
    _ornaments(p, g);
    _book_piles(p);
    _finish_art(p);
    _backdrop();
    p.commit(*this);
    g.commit(*this, true);
    // With the decor off only the merging is skipped. The spines were still generated, so the
    // shared generator has advanced by the same number of draws either way.
    if (!context().decor_off && !_spines.empty()) merged_boxes(_spines);
    _artp().commit(*this);
    snow(DUST, 60, 0.12f, 0.4f);
}

void LevelLibrary::_hall_art(const Hall& hall) {
    Props& a = _artp();
    const float len = hall.z0 - hall.z1;
    const float zc = (hall.z0 + hall.z1) * 0.5f;
    pave(a, hall.z0, hall.z1, 0.0f, hall.width, PARQUET, 1.0f);
    const float rug = 0.45f * hall.width;
    // The rug's top is at 0.045 and the gold trims reach 0.056, so the thin layers don't share a
    // surface and flicker.
    a.box({0.0f, 0.035f, zc}, {rug, 0.02f, len - 1.0f}, C_RUG);
    for (float side : SIDES_BOTH) a.box({side * (rug * 0.5f - 0.3f), 0.05f, zc}, {0.1f, 0.012f, len - 1.6f}, C_GOLD);
    for (float side : SIDES_BOTH) {
        const float face = side * hall.width * 0.5f;
        const float wall_x = side * (hall.width * 0.5f + SHELF_THICK * 0.5f);
        a.box({wall_x, SHELF_H + 0.05f, zc}, {SHELF_THICK + 0.2f, 0.1f, len}, DARK);
        a.box({face - side * 0.02f, 4.85f, zc}, {0.04f, 0.14f, len}, C_GOLD);
        for (float y : BOARD_Y) a.box({face - side * BOARD_OUT * 0.5f, y, zc}, {BOARD_OUT, 0.08f, len}, DARK);
        // Rounds to the nearest whole number of bays, at least one, and stretches them to fill the
        // hall. The 16 m start hall gives 16 / 3 = 5.33, so five bays of 3.2 m.
        const int bays = std::max(1, static_cast<int>(std::round(len / UPRIGHT_EVERY)));
        const float bay = len / static_cast<float>(bays);
        // Runs to bays inclusive, since a row of five bays needs six uprights.
        for (int k = 0; k <= bays; ++k) {
            const float z = hall.z0 - bay * static_cast<float>(k);
            a.box({face - side * 0.15f, SHELF_H * 0.5f, z}, {0.3f, SHELF_H, 0.2f}, DARK);
        }
        for (int k = 0; k < bays; ++k) {
            const float z0 = hall.z0 - bay * static_cast<float>(k) - 0.1f;
            // Leaves out half of the 0.2 m upright at each end. In the start hall the first bay
            // runs from 3.9 to 0.9, giving 3 m for books.
            _shelf_spines(face, side, z0, z0 - bay + 0.2f);
        }
    }
}

// Fills one bay on the three lower shelves, walking from z0 towards z1 until the next book won't
// fit. Book heights stop at 1.4 because only 1.42 m is free between two boards.
void LevelLibrary::_shelf_spines(float face, float side, float z0, float z1) {
    Random* rng = context().rng;
    for (size_t s = 0; s < 3; ++s) {
        const float base = BOARD_Y[s] + 0.04f;
        float z = z0;
        // Seeds the colour cycle from the list size, which counts gold bands as well as books, so
        // shelves tend to start on different colours. Five books and one band on the first shelf
        // make the next one start at n = 6, colour 1.
        size_t n = _spines.size();
        while (true) {
            const float w = draw(rng, 0.35, 0.7);
            const float h = draw(rng, 0.9, 1.4);
            // Tested after both draws, so the book that doesn't fit still uses up two numbers.
            // Moving the test up would shift each later draw from this generator.
            if (z - w < z1) break;
            const glm::vec4 c = BOOKS[n % BOOKS.size()];
            const glm::vec3 centre{face - side * 0.1f, base + h * 0.5f, z - w * 0.5f};
            _spines.push_back({centre, {0.2f, h, w - 0.03f}, c});
            // Every fourth book gets a band, slightly thicker and wider than the spine so that it
            // shows around it.
            if (n % 4 == 3) _spines.push_back({centre + glm::vec3(0.0f, 0.3f * h, 0.0f), {0.21f, 0.08f, w - 0.02f}, C_GOLD});
            z -= w;
            ++n;
        }
    }
}

void LevelLibrary::_bridge_art(float o) {
    Props& a = _artp();
    const float z0 = o - 44.0f, z1 = o - 70.0f;
    // Draws 12 seams, from o - 46 to o - 68, dividing the 26 m bridge into 13 planks of 2 m. The
    // ends and the 7 m width repeat the numbers used in _lap and BRIDGE_W.
    for (float z = z0 - 2.0f; z > z1 + 0.5f; z -= 2.0f) a.box({0.0f, 0.01f, z}, {7.0f, 0.02f, 0.06f}, DARK);
    for (float side : SIDES_BOTH) {
        a.box({side * 3.4f, 0.012f, (z0 + z1) * 0.5f}, {0.16f, 0.024f, z0 - z1}, C_GOLD);
        for (int k = 0; k < 5; ++k) {
            const float z = z0 - 3.0f - 5.0f * static_cast<float>(k);
            // The roll takes the sign of side, so the braces of a pair mirror each other.
            a.box({side * 2.6f, -2.1f, z}, {0.25f, 2.6f, 0.25f}, C_SHELF, {0.0f, 0.0f, side * 0.5f});
        }
    }
}

// Centred on the open-book hall, which runs from o - 70 to o - 96. Each page is 5.25 m wide and
// centred at 2.625, so the two meet at x = 0.
void LevelLibrary::_open_book(float o) {
    Props& a = _artp();
    const float z = o - 83.0f;
    for (float side : SIDES_BOTH) {
        a.box({side * 2.625f, 0.08f, z}, {5.25f, 0.06f, 12.0f}, C_PAPER);
        for (int row = 0; row < 10; ++row) {
            const float rz = z + 5.0f - 1.1f * static_cast<float>(row);
            // The paper's top is at 0.11, exactly where these 1 cm lines begin.
            a.box({side * 2.7f, 0.115f, rz}, {4.0f, 0.01f, 0.12f}, GREY);
        }
    }
    a.box({0.0f, 0.12f, z}, {0.15f, 0.02f, 12.0f}, GREY);
}

void LevelLibrary::_ornaments(Props& p, Props& g) const {
    int lamps = 0;
    for (size_t i = 0; i < halls.size(); ++i) {
        const Hall& hall = halls[i];
        for (int s = 0; s < 2; ++s) {
            const float side = s == 0 ? -1.0f : 1.0f;
            const float x = side * (hall.width * 0.5f + SHELF_THICK * 0.5f);
            // Starting the right side one step further keeps facing shelves from matching. In the
            // start hall the left gets candles, books and an inkwell; the right gets books, an
            // inkwell and an owl.
            int k = s;
            for (float z = hall.z0 - 2.0f; z > hall.z1 + 1.0f; z -= ORNAMENT_EVERY, ++k) {
                const glm::vec3 at{x, SHELF_TOP, z};
                switch (k % 4) {
                    case 0:
                        p.candle(at + glm::vec3(0.0f, 0.0f, -0.2f), 0.5f, &g);
                        p.candle(at + glm::vec3(0.0f, 0.0f, 0.2f), 0.4f, &g);
                        break;
                    case 1:
                        for (int b = 0; b < 3; ++b) {
                            p.box(at + glm::vec3(0.0f, 0.08f + 0.16f * static_cast<float>(b), 0.0f),
                                  {0.8f - 0.1f * static_cast<float>(b), 0.15f, 0.6f}, BOOKS[static_cast<size_t>(b + k) % 5],
                                  {0.0f, 0.3f * static_cast<float>(b), 0.0f});
                        }
                        break;
                    case 2:
                        p.cyl(at, 0.15f, 0.12f, 0.2f, INK, 8);
                        p.box(at + glm::vec3(0.05f, 0.4f, 0.0f), {0.04f, 0.45f, 0.12f}, WHITE, {0.0f, 0.0f, -0.3f});
                        break;
                    default:
                        p.owl(at, 0.5f, OWL);
                        break;
                }
            }
            // A globe on lap 1's left and lap 2's right reading-hall shelf.
            if ((i == 1 && s == 0) || (i == 4 && s == 1)) p.globe({x, SHELF_TOP, (hall.z0 + hall.z1) * 0.5f + 2.75f}, 0.5f);
            // A reading lamp on each reading and open-book hall's shelf, eight in all.
            if (i > 0 && lamps < 8) {
                const glm::vec3 at{x, SHELF_TOP, (hall.z0 + hall.z1) * 0.5f - 2.75f};
                p.cyl(at, 0.2f, 0.2f, 0.06f, C_GOLD, 8);
                p.cyl(at, 0.04f, 0.04f, 0.7f, C_GOLD, 6);
                p.cyl(at + glm::vec3(0.0f, 0.6f, 0.0f), 0.35f, 0.15f, 0.3f, rgb(0.2f, 0.45f, 0.3f), 10);
                // The bulb goes into the second batch with the candles' extra parts, apart from
                // the lamp's solid pieces.
                g.sphere(at + glm::vec3(0.0f, 0.62f, 0.0f), 0.11f, BULB, 6, 4);
                ++lamps;
            }
        }
    }
    // Three ladders leaning on the start hall's and the first open-book hall's shelves.
    const std::array<glm::vec2, 3> LADDERS = {{{-1.0f, 1.0f}, {1.0f, -8.0f}, {-1.0f, -94.0f}}};
    for (const glm::vec2& l : LADDERS) {
        const float side = l.x;
        for (float dz : {-0.35f, 0.35f}) {
            p.segment({side * 5.1f, 0.0f, l.y + dz}, {side * 5.9f, 4.6f, l.y + dz}, 0.05f, C_GOLD);
        }
        for (int r = 1; r < 9; ++r) {
            // Rungs follow the same line as the rails: the third has t = 1/3, so x = 5.37 and y =
            // 1.53. The lean ends at 5.9, just short of a 12 m hall's shelf face at 6.
            const float t = static_cast<float>(r) / 9.0f;
            p.box({side * (5.1f + 0.8f * t), 4.6f * t, l.y}, {0.05f, 0.05f, 0.7f}, C_GOLD);
        }
    }
}

void LevelLibrary::_book_piles(Props& p) {
    Random* rng = context().rng;
    for (float o : {0.0f, -LAP}) {
        for (int k = 0; k < PILES; ++k) {
            const float side = k % 2 == 0 ? -1.0f : 1.0f;
            const float z = o - 47.0f - 6.5f * static_cast<float>(k);
            const float x = side * draw(rng, 7.5, 10.0);
            // The cast truncates, so a draw of 5.9 gives five books.
            const int books = static_cast<int>(draw(rng, 3.0, 6.0));
            // Level with the top of the ground slab laid in build, so the lowest book rests on it.
            float y = -14.0f;
            for (int b = 0; b < books; ++b) {
                // Braces evaluate the draws from left to right; parentheses would leave their
                // order open and could swap the sizes.
                const glm::vec3 size{draw(rng, 3.0, 4.5), draw(rng, 1.0, 1.8), draw(rng, 2.2, 3.2)};
                const float yaw = draw(rng, -0.5, 0.5);
                const float tilt = draw(rng, -0.06, 0.06);
                const glm::vec4 c = BOOKS[static_cast<size_t>(k + b) % BOOKS.size()];
                p.box({x, y + size.y * 0.5f, z}, size, c, {tilt, yaw, 0.0f});
                // The paper block is longer than the cover only in z, by 1%, so pages show at
                // those two ends. It must share the cover's tilt and yaw, or it would poke
                // through.
                p.box({x, y + size.y * 0.5f, z}, size * glm::vec3(0.96f, 0.8f, 1.01f), C_PAPER, {tilt, yaw, 0.0f});
                y += size.y;
            }
        }
    }
}

void LevelLibrary::_finish_art(Props& p) const {
    // A gold frame and plaque on the end wall's face; paper panels on the platform's walls.
    const float face = -214.0f + 0.03f;
    p.box({0.0f, 5.0f, face}, {4.0f, 1.6f, 0.04f}, C_GOLD);
    p.box({0.0f, 5.0f, face + 0.01f}, {3.6f, 1.2f, 0.04f}, C_PAPER);
    p.box({0.0f, 3.55f, face + 0.01f}, {1.6f, 0.4f, 0.04f}, C_GOLD);
    for (float side : SIDES_BOTH) {
        for (int k = 0; k < 3; ++k) {
            const float z = -193.0f - 6.0f * static_cast<float>(k);
            const float x = side * (6.0f - 0.02f);
            p.box({x, 3.5f, z}, {0.03f, 0.8f, 3.0f}, C_PAPER);
            for (int l = 0; l < 4; ++l) p.box({x - side * 0.01f, 3.25f + 0.16f * static_cast<float>(l), z}, {0.02f, 0.02f, 2.6f}, GREY);
        }
    }
}

void LevelLibrary::_backdrop() {
    // A giant bookshelf behind the end wall: 30 m wide, 32 m tall, six rows of spines.
    Random* rng = context().rng;
    Props& a = _artp();
    const float z = -222.0f;
    const float base = -6.0f;
    a.box({0.0f, base + 16.0f, z - 0.5f}, {30.0f, 32.0f, 1.0f}, C_SHELF);
    const float row_h = 32.0f / 6.0f;
    for (int r = 0; r <= 6; ++r) a.box({0.0f, base + row_h * static_cast<float>(r), z + 0.3f}, {30.0f, 0.3f, 0.8f}, DARK);
    size_t n = 0;
    for (int r = 0; r < 6; ++r) {
        float x = -14.8f;
        // Adds half a board's thickness so that books stand on the board. The tallest, 4.8 m,
        // still fits under the next one in a row of 5.33 m.
        const float y0 = base + row_h * static_cast<float>(r) + 0.15f;
        while (true) {
            const float w = draw(rng, 0.5, 1.0);
            const float h = draw(rng, 3.4, 4.8);
            if (x + w > 14.8f) break;
            // n carries on from row to row, so the colour cycle doesn't restart at each board.
            _spines.push_back({{x + w * 0.5f, y0 + h * 0.5f, z + 0.3f}, {w - 0.05f, h, 0.6f}, BOOKS[n % BOOKS.size()]});
            x += w;
            ++n;
        }
    }
}
