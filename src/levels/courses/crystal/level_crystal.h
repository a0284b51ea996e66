#pragma once

#include <array>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "round/level/level_base.h"

class Props;

// "crystal": two laps through a city of crystal towers over an open drop: breaking tiles, a jump
// onto a platform of steam vents and a spinning crystal disc swept by a glowing beam, then a ramp
// up to the raised finish.
class LevelCrystal final : public LevelBase {
public:
    static constexpr std::string_view ID = "crystal";
    static constexpr float LAP = 74.0f;
    static constexpr float FINISH_Z = -122.0f - LAP;
    static constexpr float DISC_Z = -73.5f;
    static constexpr float DISC_R = 6.5f;

    static constexpr std::array<glm::vec4, 3> C_CRYS = {{
        {0.7f, 0.9f, 1.0f, 1.0f},
        {0.85f, 0.75f, 1.0f, 1.0f},
        {0.75f, 1.0f, 0.9f, 1.0f},
    }};
    static constexpr glm::vec4 C_BASE{0.88f, 0.9f, 1.0f, 1.0f};
    static constexpr glm::vec4 C_PINK{1.0f, 0.5f, 0.85f, 1.0f};
    static constexpr glm::vec4 C_GOLD{1.0f, 0.8f, 0.35f, 1.0f};
    static constexpr std::array<glm::vec4, 4> MARBLE = {{
        {0.74f, 0.7f, 0.9f, 1.0f},
        {0.62f, 0.6f, 0.86f, 1.0f},
        {0.84f, 0.66f, 0.82f, 1.0f},
        {0.64f, 0.72f, 0.9f, 1.0f},
    }};
    static constexpr std::array<glm::vec4, 4> SPIRES = {{
        {0.55f, 0.75f, 1.0f, 1.0f},
        {0.75f, 0.6f, 1.0f, 1.0f},
        {0.55f, 0.95f, 0.85f, 1.0f},
        {1.0f, 0.65f, 0.88f, 1.0f},
    }};

    LevelCrystal() : LevelBase("level_crystal") {}

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;

private:
    void _start();
    void _lap(float o, int h);
    void _tiles(float o, int h);
    void _vents(float o, int h);
    void _disc(float o, int h);
    void _finish();

    // Scenery.
    void _towers();
    void _story();
    void _crystal_style(Props& p) const;
};

// The crystal course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_crystal();
