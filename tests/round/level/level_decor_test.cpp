// The level's decor operations that lay out many pieces: paving tiles and fences.
#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <utility>
#include <vector>

#include "engine/render/mesh.h"
#include "kit/props.h"
#include "round/level/level_base.h"

namespace {

// Used with no context and no tree: pave and fence write into the Props they are given, and the
// tests read the mesh back from there.
class BareLevel final : public LevelBase {
public:
    void build() override {}
};

// Compares all four channels, alpha included, each within 1e-5.
bool same(glm::vec4 a, glm::vec4 b) { return glm::all(glm::lessThan(glm::abs(a - b), glm::vec4(1e-5f))); }

Props single() {
    Props::Options o;
    o.single = true;
    return Props(o);
}

// Counts the vertices of one box by building one, so the fence test can turn a vertex count into a
// number of posts without assuming how a box is made up.
size_t box_vertices() {
    Props p = single();
    p.box(glm::vec3(0.0f), glm::vec3(1.0f), glm::vec4(1.0f));
    return p.mesh()->vertices().size();
}

}  // namespace

TEST(LevelDecor, PaveLaysWholeTilesInARepeatingColourPattern) {
    const std::vector<glm::vec4> colors = {
        {1.0f, 0.0f, 0.0f, 1.0f}, {0.0f, 1.0f, 0.0f, 1.0f}, {0.0f, 0.0f, 1.0f, 1.0f}, {0.5f, 0.5f, 0.5f, 1.0f}};
    struct Case {
        const char* what;
        float z0, z1, y, width, tile, x0;
        size_t n_colors;
        int cols, rows;
    };
    // Only whole tiles are laid. In the first case the length is 9.3, and 9.3 / 2 gives 4 rows,
    // while 7 / 2 gives 3 columns. A length of 1 with tiles of 2 gives 0 rows. A tile size of 0 or
    // an empty colour list must lay nothing rather than divide by zero.
    const Case cases[] = {
        {"toward -z", -3.7f, -13.0f, 0.5f, 7.0f, 2.0f, 1.0f, 3, 3, 4},
        {"toward +z", 2.0f, 8.5f, 0.0f, 4.0f, 1.5f, 0.0f, 4, 2, 4},
        {"one colour", -10.0f, -12.0f, 1.0f, 2.0f, 2.0f, -3.0f, 1, 1, 1},
        {"shorter than a tile", 0.0f, -1.0f, 0.0f, 6.0f, 2.0f, 0.0f, 2, 3, 0},
        {"no tile size", 0.0f, -10.0f, 0.0f, 6.0f, 0.0f, 0.0f, 2, 0, 0},
        {"no colours", 0.0f, -10.0f, 0.0f, 6.0f, 2.0f, 0.0f, 0, 0, 0},
    };
    BareLevel level;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Props p = single();
        const std::span<const glm::vec4> cols(colors.data(), c.n_colors);
        level.pave(p, c.z0, c.z1, c.y, c.width, cols, c.tile, c.x0);
        const int tiles = c.cols * c.rows;
        // Each tile is a box of 12 triangles.
        EXPECT_EQ(p.tris(), tiles * 12);
        if (tiles == 0) continue;
        // Rows count away from z0, whichever way z1 lies.
        const float s = c.z1 < c.z0 ? -1.0f : 1.0f;
        // The whole part of |z0| shifts the colour pattern: -3.7 gives 3.
        const int base = static_cast<int>(std::abs(c.z0));
        std::set<std::pair<int, int>> seen;
        const MeshPtr mesh = p.mesh();
        ASSERT_TRUE(mesh);
        for (const Vertex& v : mesh->vertices()) {
            const glm::vec3 q = v.position;
            // Finds the cell from the vertex itself. Tiles are smaller than their cell, so with a
            // tile of 2 the corners lie at 0.05 and 1.95 from the cell's edge, and floor never has
            // to decide on a grid line.
            const int col = static_cast<int>(std::floor((q.x - (c.x0 - c.width * 0.5f)) / c.tile));
            const int row = static_cast<int>(std::floor(s * (q.z - c.z0) / c.tile));
            ASSERT_GE(col, 0);
            ASSERT_LT(col, c.cols);
            ASSERT_GE(row, 0);
            ASSERT_LT(row, c.rows);
            seen.insert({row, col});
            // Tiles are 0.95 of the grid and 0.024 thick, lying on y.
            const float cx = c.x0 - c.width * 0.5f + c.tile * 0.5f + col * c.tile;
            const float cz = c.z0 + s * (c.tile * 0.5f + row * c.tile);
            EXPECT_NEAR(std::abs(q.x - cx), 0.475f * c.tile, 1e-4f);
            EXPECT_NEAR(std::abs(q.z - cz), 0.475f * c.tile, 1e-4f);
            EXPECT_NEAR(std::abs(q.y - (c.y + 0.012f)), 0.012f, 1e-5f);
            // In the first case, row 1 and column 2 give 3 + 10 + 3 = 16, and 16 % 3 = 1, the
            // second colour.
            const size_t k = static_cast<size_t>(row * 3 + col * 5 + base) % c.n_colors;
            EXPECT_TRUE(same(v.color, colors[k])) << "row " << row << " col " << col;
        }
        // The triangle count alone would allow two tiles in one cell; this shows that each cell is
        // filled.
        EXPECT_EQ(seen.size(), static_cast<size_t>(tiles));
    }
}

TEST(LevelDecor, FenceStandsOnePostPerTwoAndAHalfMetresPlusOneOnEachSide) {
    const glm::vec4 post{0.9f, 0.1f, 0.1f, 1.0f};
    const glm::vec4 rail{0.1f, 0.1f, 0.9f, 1.0f};
    struct Case {
        const char* what;
        float z0, z1, y0, y1, half;
        std::vector<float> sides;
        int n;  // gaps between posts per side
    };
    // The gaps are the length over 2.5, rounded down: 10 gives 4, 7.6 gives 3 and 2 gives 0, which
    // leaves a single post on each side.
    const Case cases[] = {
        {"flat, both sides", 0.0f, -10.0f, 0.0f, 0.0f, 4.0f, {-1.0f, 1.0f}, 4},
        {"climbing, one side", -20.0f, -27.6f, 1.0f, 4.0f, 3.0f, {1.0f}, 3},
        {"shorter than a gap", 5.0f, 3.0f, 0.0f, 0.0f, 2.0f, {-1.0f, 1.0f}, 0},
        {"no sides", 0.0f, -10.0f, 0.0f, 0.0f, 4.0f, {}, 4},
    };
    const size_t per_box = box_vertices();
    BareLevel level;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Props p = single();
        level.fence(p, c.z0, c.z1, c.y0, c.y1, c.half, post, rail, c.sides);
        const size_t posts = c.sides.size() * static_cast<size_t>(c.n + 1);
        // With no sides nothing is laid, so the case ends before a mesh is asked for.
        if (c.sides.empty()) {
            EXPECT_EQ(p.tris(), 0);
            continue;
        }
        struct Post {
            glm::vec3 centre;
        };
        std::vector<Post> want;
        for (float side : c.sides) {
            for (int k = 0; k <= c.n; ++k) {
                // Posts are spread evenly from z0 to z1, so gaps stretch: 7.6 over 3 gaps is about
                // 2.53 each. The max keeps n = 0 from dividing by zero and puts the lone post at
                // z0.
                const float t = static_cast<float>(k) / static_cast<float>(std::max(c.n, 1));
                // Half the post height, 0.45, is added so the foot stands on the line from y0 to
                // y1. In the climbing case, k = 1 gives 1 + 3 / 3 + 0.45 = 2.45.
                want.push_back({{side * c.half, c.y0 + (c.y1 - c.y0) * t + 0.45f, c.z0 + (c.z1 - c.z0) * t}});
            }
        }
        size_t post_vertices = 0;
        bool rails = false;
        const MeshPtr mesh = p.mesh();
        ASSERT_TRUE(mesh);
        for (const Vertex& v : mesh->vertices()) {
            // Posts and rails are told apart by colour alone, so the two colours must differ.
            if (same(v.color, rail)) {
                rails = true;
                continue;
            }
            ASSERT_TRUE(same(v.color, post));
            ++post_vertices;
            // Every post corner is a corner of one of the wanted 0.22 x 0.9 x 0.22 posts.
            bool on_a_post = false;
            for (const Post& w : want) {
                const glm::vec3 d = glm::abs(v.position - w.centre);
                on_a_post = on_a_post || (std::abs(d.x - 0.11f) < 1e-4f && std::abs(d.y - 0.45f) < 1e-4f &&
                                          std::abs(d.z - 0.11f) < 1e-4f);
            }
            EXPECT_TRUE(on_a_post) << v.position.x << " " << v.position.y << " " << v.position.z;
        }
        // The corner check would still pass with a post missing; the count rules that out. The
        // first case needs 2 * 5 = 10 posts.
        EXPECT_EQ(post_vertices, posts * per_box);
        EXPECT_TRUE(rails);
    }
}
