#pragma once

#include <map>
#include <optional>
#include <span>
#include <string_view>
#include <tuple>
#include <vector>

#include <glm/glm.hpp>

#include "engine/render/mesh.h"

class MeshInstance;
class Node;

// Builds decor from coloured primitives and commits it as a few chunked mesh instances.
class Props {
public:
    static constexpr float CHUNK = 32.0f;         // edge of an ordinary chunk, m
    static constexpr float SMALL = 1.2f;          // largest extent below this counts as small, m
    static constexpr float DETAIL_CHUNK = 16.0f;  // edge of a chunk of small primitives, m
    static constexpr float DETAIL_FAR = 34.0f;    // low quality hides small chunks beyond this, m
    // Node groups of committed chunks: every chunk of a non-single builder, and its small ones.
    static constexpr std::string_view DECOR = "decor";
    static constexpr std::string_view DECOR_DETAIL = "decor_detail";

    struct Options {
        bool single = false;  // one chunk at the origin, asked tessellation, no decor groups
        bool off = false;     // adds nothing; commit gives an invisible stub
        float detail_far = DETAIL_FAR;
    };

    Props();
    explicit Props(Options options);

    bool is_single() const { return _opt.single; }
    bool is_off() const { return _opt.off; }
    float detail_far() const { return _opt.detail_far; }
    void set_detail_far(float metres) { _opt.detail_far = metres; }
    int tris() const { return _tris; }
    size_t chunk_count() const { return _chunks.size(); }

    void box(glm::vec3 pos, glm::vec3 size, glm::vec4 col, glm::vec3 rot = glm::vec3(0.0f));
    void cyl(glm::vec3 pos, float r_bot, float r_top, float h, glm::vec4 col, int segs = 8,
             glm::vec3 rot = glm::vec3(0.0f), bool caps = true);
    void sphere(glm::vec3 pos, float r, glm::vec4 col, int segs = 8, int rings = 5,
                glm::vec3 scale = glm::vec3(1.0f), glm::vec3 rot = glm::vec3(0.0f));
    void capsule(glm::vec3 pos, float r, float mid, glm::vec4 col, int segs = 12, int rings = 4);
    void segment(glm::vec3 a, glm::vec3 b, float r, glm::vec4 col);

    // Adds one instance per chunk under `parent`, all sharing one material; returns the first,
    // or null when nothing was accepted. An off builder adds and returns an invisible stub.
    MeshInstance* commit(Node& parent, bool unshaded = false);
    // The first chunk's merged mesh without material (for single builders); null when empty.
    MeshPtr mesh() const;

    // Nature and landscape. `pos` is the ground point under the prop unless noted.
    void pine(glm::vec3 pos, float h, glm::vec4 leaf = {0.2f, 0.5f, 0.3f, 1.0f},
              glm::vec4 trunk = {0.45f, 0.3f, 0.18f, 1.0f});
    void tree(glm::vec3 pos, float h, glm::vec4 leaf = {0.35f, 0.7f, 0.3f, 1.0f},
              glm::vec4 trunk = {0.5f, 0.33f, 0.2f, 1.0f});
    void palm(glm::vec3 pos, float h, float lean = 0.25f, float yaw = 0.0f);
    void dead_tree(glm::vec3 pos, float h, glm::vec4 col = {0.25f, 0.2f, 0.22f, 1.0f});
    void cactus(glm::vec3 pos, float h, glm::vec4 col = {0.3f, 0.62f, 0.3f, 1.0f});
    void mushroom(glm::vec3 pos, float h, glm::vec4 cap = {0.9f, 0.2f, 0.2f, 1.0f});
    void seaweed(glm::vec3 pos, float h, glm::vec4 col = {0.25f, 0.6f, 0.35f, 1.0f});
    void crystal(glm::vec3 pos, float h, glm::vec4 col, glm::vec3 tilt = glm::vec3(0.0f));
    void hill(glm::vec3 pos, float r, float h, glm::vec4 col, std::optional<glm::vec4> cap = std::nullopt);
    void mountain(glm::vec3 pos, float r, float h, glm::vec4 col,
                  glm::vec4 snow_col = {0.97f, 0.98f, 1.0f, 1.0f});
    void cloud(glm::vec3 pos, float s, glm::vec4 col = glm::vec4(1.0f));

    // Buildings and structures.
    void house(glm::vec3 pos, glm::vec3 size, glm::vec4 wall, glm::vec4 roof_col, float yaw = 0.0f);
    void roof(glm::vec3 pos, float width, float depth, float height, glm::vec4 col, float yaw = 0.0f);
    void pyramid(glm::vec3 pos, float side, float h, glm::vec4 col, float yaw = 0.0f);
    void column(glm::vec3 pos, float h, glm::vec4 col = {0.92f, 0.9f, 0.85f, 1.0f}, bool broken = false);
    void lighthouse(glm::vec3 pos, float h, Props* g);
    void lamp_post(glm::vec3 pos, float h, Props* g, glm::vec4 col = {0.15f, 0.15f, 0.18f, 1.0f});
    void tombstone(glm::vec3 pos, float s = 1.0f, float yaw = 0.0f, float tilt = 0.0f);
    void flag(glm::vec3 pos, float h, glm::vec4 col, float yaw = 0.0f);
    void torch(glm::vec3 pos, float h, Props* g);

    // Figures and creatures.
    void jelly(glm::vec3 pos, glm::vec4 col, float s = 1.0f, float yaw = 0.0f);
    void snowman(glm::vec3 pos, float s = 1.0f, float yaw = 0.0f);
    void camel(glm::vec3 pos, float yaw = 0.0f, glm::vec4 col = {0.8f, 0.6f, 0.35f, 1.0f});
    void reindeer(glm::vec3 pos, float s, float yaw = 0.0f, glm::vec4 col = {0.55f, 0.38f, 0.22f, 1.0f});
    void owl(glm::vec3 pos, float s = 1.0f, glm::vec4 col = {0.55f, 0.4f, 0.28f, 1.0f});
    void fish(glm::vec3 pos, glm::vec4 col, float yaw = 0.0f, float s = 1.0f);
    void bat(glm::vec3 pos, float s = 1.0f, float yaw = 0.0f, glm::vec4 col = {0.12f, 0.08f, 0.15f, 1.0f});
    void ghost(glm::vec3 pos, float s = 1.0f, float yaw = 0.0f, glm::vec4 col = {0.92f, 0.95f, 1.0f, 1.0f});
    void skull(glm::vec3 pos, float s = 1.0f, float yaw = 0.0f, glm::vec4 col = {0.95f, 0.93f, 0.85f, 1.0f});
    void astronaut(glm::vec3 pos, glm::vec4 col = {0.95f, 0.95f, 0.95f, 1.0f});

    // Christmas, sweets, Halloween and magic.
    void gift(glm::vec3 pos, glm::vec3 size, glm::vec4 col, glm::vec4 ribbon = {1.0f, 0.85f, 0.3f, 1.0f},
              float yaw = 0.0f);
    void candy_cane(glm::vec3 pos, float h, float yaw = 0.0f);
    void xmas_tree(glm::vec3 pos, float h, Props* g);
    void sleigh(glm::vec3 pos, float s, float yaw = 0.0f);
    void gingerbread(glm::vec3 pos, float s, float yaw = 0.0f, Props* g = nullptr);
    void lollipop(glm::vec3 pos, float h, glm::vec4 col, glm::vec4 col2 = glm::vec4(1.0f), float yaw = 0.0f);
    void cupcake(glm::vec3 pos, float s, glm::vec4 cream, glm::vec4 cup = {0.95f, 0.55f, 0.65f, 1.0f});
    void donut(glm::vec3 pos, float r, glm::vec4 glaze, glm::vec3 rot = glm::vec3(0.0f));
    void ice_cream(glm::vec3 pos, float h, std::span<const glm::vec4> scoops);
    void pumpkin(glm::vec3 pos, float r, glm::vec4 col = {1.0f, 0.5f, 0.08f, 1.0f});
    void cauldron(glm::vec3 pos, float s, Props* g);
    void witch_hat(glm::vec3 pos, float s, glm::vec4 col = {0.2f, 0.1f, 0.3f, 1.0f});

    // Sea, sky and space.
    void boat(glm::vec3 pos, float s, glm::vec4 col, float yaw = 0.0f, glm::vec4 sail = glm::vec4(1.0f));
    void buoy(glm::vec3 pos, glm::vec4 col = {1.0f, 0.35f, 0.2f, 1.0f});
    void balloon(glm::vec3 pos, glm::vec4 col);
    void air_balloon(glm::vec3 pos, float s, std::span<const glm::vec4> cols);
    void planet(glm::vec3 pos, float r, glm::vec4 col, std::optional<glm::vec4> ring = std::nullopt);
    void rocket(glm::vec3 pos, float h, glm::vec4 col = {0.95f, 0.95f, 1.0f, 1.0f},
                glm::vec4 fin = {0.9f, 0.2f, 0.2f, 1.0f});

    // Objects.
    void gear(glm::vec3 pos, float r, int teeth, glm::vec4 col, glm::vec3 rot = glm::vec3(0.0f),
              float thick = 0.6f);
    void globe(glm::vec3 pos, float r);
    void spool(glm::vec3 pos, float h, glm::vec4 col, glm::vec4 wood = {0.8f, 0.6f, 0.38f, 1.0f});
    void bucket(glm::vec3 pos, float r, glm::vec4 paint, glm::vec4 col = {0.85f, 0.87f, 0.9f, 1.0f});
    void brush(glm::vec3 pos, float h, glm::vec4 paint, glm::vec3 rot = glm::vec3(0.0f));
    void dice(glm::vec3 pos, float s, glm::vec4 col = {0.97f, 0.97f, 0.97f, 1.0f}, float yaw = 0.0f,
              glm::vec4 dot = {0.1f, 0.1f, 0.1f, 1.0f});
    void chips(glm::vec3 pos, int n, glm::vec4 col);
    void flask(glm::vec3 pos, float h, glm::vec4 liquid, Props* g);
    void candle(glm::vec3 pos, float h, Props* g, glm::vec4 col = {0.97f, 0.94f, 0.85f, 1.0f});
    void chest(glm::vec3 pos, float s = 1.0f, float yaw = 0.0f, Props* g = nullptr);

private:
    using ChunkKey = std::tuple<int, int, int, bool>;
    struct Chunk {
        ChunkKey key;
        std::vector<Vertex> verts;  // three per triangle
    };

    int _sides(int segs, float r) const;
    int _rings(int rings, float rm) const;
    void _box(glm::vec3 pos, glm::vec3 size, glm::vec4 col, const glm::mat3& basis);
    void _cyl(glm::vec3 pos, float r_bot, float r_top, float h, glm::vec4 col, int sides,
              const glm::mat3& basis, bool caps, bool small);
    // Quads between consecutive rows of the grid (rows × (sides + 1) points), two triangles each.
    void _bands(int rows, int sides, glm::vec4 col);
    // Sets where the next primitive's triangles go; the chunk is made on its first triangle.
    void _begin(glm::vec3 centre, bool small);
    [[nodiscard]] ChunkKey _key_for(glm::vec3 centre, bool small) const;
    void _tri(glm::vec3 a, glm::vec3 b, glm::vec3 c, glm::vec3 na, glm::vec3 nb, glm::vec3 nc,
              glm::vec4 col);

    Options _opt;
    int _tris = 0;
    std::vector<Chunk> _chunks;  // in order of first use
    std::map<ChunkKey, size_t> _index;
    glm::vec3 _centre{0.0f};
    ChunkKey _key{0, 0, 0, false};
    int _current = -1;  // index into _chunks, -1 until the primitive's first triangle
    std::vector<glm::vec3> _grid_p;  // scratch rows of the ellipsoid and capsule grids
    std::vector<glm::vec3> _grid_n;
};
