#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "kit/props.h"
#include "levels/courses/maze/hedge_maze_gen.h"
#include "round/level/level_base.h"

// "maze": two hedge mazes generated anew every round, with bars at junctions, trap tiles in
// straight corridors and holes in dead ends, joined by a corridor and a landing.
class LevelMaze : public LevelBase, public HedgeMazeGen {
public:
    static constexpr std::string_view ID = "maze";
    static constexpr float CELL = 4.0f;
    static constexpr float WALL_H = 2.4f;
    static constexpr float WALL_T = 0.4f;
    static constexpr float X0 = -14.0f;
    static constexpr float Z0 = -14.0f;
    static constexpr float Z_END = -54.0f;
    static constexpr float Z0_2 = -68.0f;
    static constexpr float Z_END2 = -108.0f;
    static constexpr float FINISH_Z = -132.0f;

    static constexpr std::array<glm::vec4, 4> TILES = {{{0.97f, 0.72f, 0.33f, 1.0f},
                                                         {0.92f, 0.64f, 0.29f, 1.0f},
                                                         {0.95f, 0.69f, 0.31f, 1.0f},
                                                         {0.9f, 0.61f, 0.27f, 1.0f}}};
    static constexpr glm::vec4 C_TRAP{0.95f, 0.68f, 0.31f, 1.0f};
    static constexpr glm::vec4 C_HEDGE{0.5f, 0.38f, 0.86f, 1.0f};
    static constexpr glm::vec4 C_HEDGE_OUT{0.4f, 0.28f, 0.74f, 1.0f};
    static constexpr glm::vec4 C_CAP{0.68f, 0.58f, 0.98f, 1.0f};
    static constexpr glm::vec4 C_BAR{0.92f, 0.15f, 0.2f, 1.0f};
    static constexpr glm::vec4 C_FLOOR{0.96f, 0.7f, 0.32f, 1.0f};
    static constexpr glm::vec4 C_FLOOR2{0.92f, 0.63f, 0.28f, 1.0f};

    LevelMaze() : LevelBase("level_maze") {}

    float mz0 = Z0;
    // Floors, hedges and bar hubs of both mazes: they show where one may run, so only the room
    // server, which draws nothing, leaves their meshes out.
    Props vis;
    // The routes of each maze as built, entrance order (tests and the scenery read them).
    std::array<Routes, 2> routes{};
    // Each maze's tables as built.
    std::array<HedgeMazeGen, 2> mazes{};

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    void on_respawn(Racer& r) override;

    [[nodiscard]] static float cx(int c) { return X0 + CELL * (static_cast<float>(c) + 0.5f); }
    [[nodiscard]] float cz(int r) const { return mz0 - CELL * (static_cast<float>(r) + 0.5f); }

private:
    void _fields();
    void _start();
    void _between();
    void _after();
    // One maze at `z0` of difficulty `h`; its three routes as waypoint lists, entrance order.
    std::array<std::vector<Waypoint>, 3> _maze(float z0, int h);
    void _build_floor();
    void _bar(glm::vec3 pos);
    void _build_walls();
    // A solid box without a mesh, on the world layer.
    void _solid(glm::vec3 centre, glm::vec3 size);
    void _wall(glm::vec3 centre, glm::vec3 size, bool outer);
    void _build_checkpoints(const Route& route);
    [[nodiscard]] std::vector<Waypoint> _waypoints(const Route& route) const;
    void _paths(const std::array<std::vector<Waypoint>, 3>& first, const std::array<std::vector<Waypoint>, 3>& second);

    // Scenery.
    void _story();
    void _sign(Props& p, glm::vec3 at, float face);
    void _head(Props& p, Props& gl);
};

[[nodiscard]] std::unique_ptr<LevelBase> make_level_maze();
