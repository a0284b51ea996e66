/*
 * Makes one layout as a set of wall keys: make starts with all inner walls standing, carves a way
 * to each cell, then opens a few more walls for loops. Each choice takes one number from the given
 * generator, so the same generator state and grid size give the same layout as long as the draws
 * and the lists they index keep their order.
 */
#include "levels/courses/shiftmaze/shift_layout.h"

#include <algorithm>
#include <array>

#include "engine/core/random.h"

namespace {

constexpr double LOOP_SHARE = 0.06;

struct Step {
    int dr, dc;
};
// The search tries the neighbours in this order.
constexpr std::array<Step, 4> STEPS = {{{1, 0}, {-1, 0}, {0, 1}, {0, -1}}};

// An empty range takes no number from the generator and avoids a division by zero.
uint32_t draw(Random& rng, size_t n) { return n == 0 ? 0u : rng.next_u32() % static_cast<uint32_t>(n); }

}  // namespace

std::string shift_keys::h(int r, int c) { return "h" + std::to_string(r) + "_" + std::to_string(c); }

std::string shift_keys::v(int r, int c) { return "v" + std::to_string(r) + "_" + std::to_string(c); }

std::string shift_keys::between(int r, int c, int r2, int c2) {
    return r != r2 ? h(std::max(r, r2), c) : v(r, std::max(c, c2));
}

std::vector<std::string> ShiftLayout::inner_walls(int rows, int cols) {
    std::vector<std::string> out;
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            if (r >= 1) out.push_back(shift_keys::h(r, c));
            if (c >= 1) out.push_back(shift_keys::v(r, c));
        }
    }
    return out;
}

std::set<std::string> ShiftLayout::make(Random& rng, int rows, int cols) {
    if (rows < 1 || cols < 1) return {};
    const std::vector<std::string> listed = inner_walls(rows, cols);
    std::set<std::string> standing(listed.begin(), listed.end());
    const int r0 = static_cast<int>(draw(rng, static_cast<size_t>(rows)));
    const int c0 = static_cast<int>(draw(rng, static_cast<size_t>(cols)));
    std::vector<char> seen(static_cast<size_t>(rows * cols), 0);
    const auto index = [cols](int r, int c) { return static_cast<size_t>(r * cols + c); };
    std::vector<std::pair<int, int>> stack{{r0, c0}};
    seen[index(r0, c0)] = 1;
    std::vector<std::pair<int, int>> options;
    while (!stack.empty()) {
        const auto [r, c] = stack.back();
        options.clear();
        for (const Step& s : STEPS) {
            const int nr = r + s.dr, nc = c + s.dc;
            if (nr >= 0 && nr < rows && nc >= 0 && nc < cols && !seen[index(nr, nc)]) options.push_back({nr, nc});
        }
        if (options.empty()) {
            stack.pop_back();
            continue;
        }
        const auto [nr, nc] = options[draw(rng, options.size())];
        // One wall falls per newly reached cell: a 14 by 9 grid has 229 inner walls, loses 125 and
        // keeps 104.
        standing.erase(shift_keys::between(r, c, nr, nc));
        seen[index(nr, nc)] = 1;
        stack.push_back({nr, nc});
    }
    std::vector<std::string> left;
    // Goes by the listing, not by the set, which is sorted by string; the draws below index into
    // this order.
    for (const std::string& k : listed) {
        if (standing.contains(k)) left.push_back(k);
    }
    const int loops = static_cast<int>(LOOP_SHARE * static_cast<double>(left.size()));
    // With 104 walls left there are 6 draws. A wall drawn twice is erased once, so fewer may open.
    for (int i = 0; i < loops; ++i) standing.erase(left[draw(rng, left.size())]);
    return standing;
}
