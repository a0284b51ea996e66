#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/random.h"
#include "round/level/level_base.h"

class FallingTile;
class Props;

// "curte": a school yard over a sand pit. Hopscotch squares that give way, zigzag chalk lines, and
// a snail spiral climbing to the finish in its middle.
class LevelCurte : public LevelBase, public FinishHooks {
public:
    static constexpr std::string_view ID = "curte";
    static constexpr float WIDTH = 15.0f;
    static constexpr std::array<float, 3> LANES = {-5.0f, 0.0f, 5.0f};
    static constexpr float PIT_Y = -5.0f;
    static constexpr float SOT_Z0 = -10.0f;
    static constexpr float ROW = 1.75f;
    static constexpr std::array<int, 10> SOT_ROWS = {1, 1, 1, 2, 1, 2, 1, 2, 1, 1};
    static constexpr float ZIG_Z0 = -35.0f;
    static constexpr float ZIG_Z1 = -75.0f;
    static constexpr float LAND_Z = -76.0f;
    static constexpr glm::vec3 SNAIL_C{0.0f, 0.0f, -102.0f};
    static constexpr float SNAIL_R0 = 15.5f;
    static constexpr float SNAIL_R1 = 3.5f;
    static constexpr float SNAIL_TURNS = 2.0f;
    static constexpr float SNAIL_TOP = 2.4f;
    static constexpr float FINISH_Z = -102.0f;
    static constexpr int SNAIL_POINTS = 53;
    // The finish disc at the spiral's centre, and how high a racer must stand on it.
    static constexpr float FINISH_R = 3.2f;
    static constexpr float FINISH_MIN_Y = 2.0f;
    // A bot dives for the disc from this far beyond its edge.
    static constexpr float DIVE_REACH = 2.0f;
    static constexpr glm::vec3 SQUARE{1.55f, 0.4f, 1.55f};
    static constexpr std::array<glm::vec4, 4> SQUARE_COLORS = {{
        {1.0f, 0.55f, 0.6f, 1.0f},
        {0.55f, 0.75f, 1.0f, 1.0f},
        {1.0f, 0.85f, 0.35f, 1.0f},
        {0.6f, 0.9f, 0.55f, 1.0f},
    }};

    // One hopscotch square as laid.
    struct Square {
        int lane = 0;
        int number = 0;  // 1 to 13 from the start
        FallingTile* tile = nullptr;
    };

    LevelCurte() : LevelBase("level_curte") {}

    int v = 0;
    Random rng;
    float _zig_amp = 2.0f;
    int _zig_n = 5;
    float _shake = 0.7f;
    std::vector<Square> squares;
    std::vector<glm::vec3> snail_points;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    FinishHooks* finish_hooks() override { return this; }
    [[nodiscard]] bool at_finish(glm::vec3 pos) const override;
    [[nodiscard]] bool dive_spot(glm::vec3 pos) const override;

    // The zigzag point k of lane li.
    [[nodiscard]] glm::vec3 zig_point(int li, int k) const;
    [[nodiscard]] static glm::vec3 snail_point(int k);
    [[nodiscard]] static glm::vec4 square_color(int i) { return SQUARE_COLORS[static_cast<size_t>(i % 4)]; }

private:
    // The world, its colours and generator, and the row.
    void _world();
    void _pit();
    void _start();
    void _hopscotch(int li, std::vector<Waypoint>& path);
    void _number(FallingTile& tile, int n);
    void _zigzag(int li, std::vector<Waypoint>& path);
    void _snail();
    // A solid box from a to b, `width` wide and `thick` thick, its top face `below` under both.
    void _beam(glm::vec3 a, glm::vec3 b, float width, float thick, float below, glm::vec4 c);
    void _decor();

    glm::vec4 _asphalt{1.0f}, _sand{1.0f};
};

[[nodiscard]] std::unique_ptr<LevelBase> make_level_curte();
