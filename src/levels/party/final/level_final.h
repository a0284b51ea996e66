#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "levels/party/final/final_arena.h"
#include "round/level/level_base.h"

class FallingTile;
class Props;

// "final": three stacked floors of jelly tiles in a candy sky. A touched tile shakes for a
// second and falls for good; whoever drops through the lowest floor is out, the last one wins.
class LevelFinal : public LevelBase, public FinalArena {
public:
    static constexpr std::string_view ID = "final";
    static constexpr int GRID = 6;
    static constexpr float STEP = 2.5f;
    static constexpr float TILE = 2.3f;
    static constexpr std::array<float, 3> LAYER_Y = {12.0f, 6.0f, 0.0f};
    static constexpr std::array<std::array<glm::vec4, 2>, 3> LAYER_COL = {{
        {{{1.0f, 0.55f, 0.65f, 1.0f}, {0.95f, 0.45f, 0.55f, 1.0f}}},
        {{{0.55f, 0.8f, 1.0f, 1.0f}, {0.45f, 0.7f, 0.95f, 1.0f}}},
        {{{0.65f, 0.95f, 0.5f, 1.0f}, {0.55f, 0.85f, 0.4f, 1.0f}}},
    }};
    static constexpr float SHAKE = 1.0f;

    LevelFinal() : LevelBase("level_final") {}

    // Top floor first; each row by row along z, column by column along x.
    std::array<std::vector<NodeRef<FallingTile>>, 3> layers;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    void physics_process(double delta) override;

    // Queries for the bots.
    [[nodiscard]] static int layer_of(glm::vec3 pos);
    // The solid or shaking tile of pos's floor within reach of pos along x and z; null for none.
    [[nodiscard]] FallingTile* tile_at(glm::vec3 pos) const override;
    [[nodiscard]] float tile_step() const override { return STEP; }
    [[nodiscard]] std::span<const NodeRef<FallingTile>> floor_of(glm::vec3 pos) const override {
        return layers[static_cast<size_t>(layer_of(pos))];
    }
    [[nodiscard]] bool armed() const { return _armed; }
    // The centre of a tile of the grid.
    [[nodiscard]] static glm::vec3 tile_centre(int layer, int row, int col);

private:
    void _floors();
    void _spawns();

    // Scenery, in level_final_scenery.cpp.
    void _scenery();
    void _poles_and_rims(Props& p) const;
    void _ground_sweets(Props& p);
    void _donuts();

    bool _armed = false;
};

// The jelly final for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_final();
