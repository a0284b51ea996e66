#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "round/level/level_base.h"

class Props;

// "toys": a flat two-lap race across a giant playroom: trampolines, toy trains, piano keys that
// fall and rotating bars, then a ramp up to a wooden finish platform. It draws no random numbers.
class LevelToys final : public LevelBase {
public:
    static constexpr std::string_view ID = "toys";
    static constexpr float LAP = 88.0f;
    static constexpr float FINISH_Z = -115.0f - LAP;
    static constexpr std::array<glm::vec4, 6> TOY = {{
        {0.92f, 0.22f, 0.22f, 1.0f},
        {0.25f, 0.45f, 0.95f, 1.0f},
        {1.0f, 0.82f, 0.2f, 1.0f},
        {0.3f, 0.75f, 0.35f, 1.0f},
        {0.62f, 0.35f, 0.85f, 1.0f},
        {1.0f, 0.55f, 0.15f, 1.0f},
    }};
    static constexpr glm::vec4 C_MAT{0.35f, 0.3f, 0.45f, 1.0f};
    static constexpr glm::vec4 C_WOOD{0.85f, 0.6f, 0.35f, 1.0f};
    static constexpr std::array<glm::vec4, 4> PUZZLE = {{
        {0.98f, 0.7f, 0.72f, 1.0f},
        {0.68f, 0.82f, 0.98f, 1.0f},
        {0.98f, 0.92f, 0.62f, 1.0f},
        {0.7f, 0.92f, 0.72f, 1.0f},
    }};
    static constexpr std::array<glm::vec4, 6> BUNTING = TOY;
    static constexpr std::array<glm::vec4, 4> PARQUET = {{
        {0.8f, 0.56f, 0.32f, 1.0f},
        {0.72f, 0.5f, 0.28f, 1.0f},
        {0.86f, 0.62f, 0.38f, 1.0f},
        {0.68f, 0.46f, 0.26f, 1.0f},
    }};
    static constexpr glm::vec4 KEY_WHITE{0.98f, 0.98f, 0.96f, 1.0f};
    static constexpr glm::vec4 KEY_BLACK{0.12f, 0.12f, 0.15f, 1.0f};
    static constexpr glm::vec4 KEY_WARN{1.0f, 0.8f, 0.3f, 1.0f};
    static constexpr glm::vec4 C_RAIL{0.2f, 0.2f, 0.25f, 1.0f};
    static constexpr glm::vec4 C_ROOM{0.5f, 0.34f, 0.22f, 1.0f};

    LevelToys() : LevelBase("level_toys") {}

    // The side blocks' visuals, drawn at the end as one merged mesh.
    std::vector<MergedBox> _blocks;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;

private:
    void _start();
    void _lap(float o, int h);
    void _trampolines(float o);
    void _trains(float o, int h);
    void _keys(float o, int h);
    void _bars(float o, int h);
    void _finish();
    void _side_blocks(float z0, float z1);
    void _block_body(glm::vec3 centre, glm::vec3 size);

    // Scenery.
    void _story();
    void _toys_style(Props& p) const;
    void _giant_toys(Props& p) const;
    void _bunting(Props& p, float o) const;
    void _string(Props& p, glm::vec3 a, glm::vec3 b, int first) const;
};

// The toy-room course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_toys();
