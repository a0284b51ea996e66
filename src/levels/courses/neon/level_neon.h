#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "round/level/level_base.h"

class Props;
class Train;

// "neon": a night race in two laps over the flat roofs of a neon-lit city: a roof crossed by
// flying-car lines, a roof of blinking laser fences, four small roofs at different heights to hop
// across and a roof whose belt runs against the racers, then a ramp to the finish roof.
class LevelNeon final : public LevelBase {
public:
    static constexpr std::string_view ID = "neon";
    static constexpr float LAP = 106.0f;
    static constexpr float FINISH_Z = -136.0f - LAP;

    static constexpr glm::vec4 C_ROOF{0.2f, 0.2f, 0.28f, 1.0f};
    static constexpr glm::vec4 C_ROOF2{0.26f, 0.24f, 0.34f, 1.0f};
    static constexpr glm::vec4 C_BODY{0.12f, 0.11f, 0.18f, 1.0f};
    static constexpr std::array<glm::vec4, 4> NEON = {{
        {1.0f, 0.2f, 0.7f, 1.0f},
        {0.2f, 0.95f, 1.0f, 1.0f},
        {0.75f, 0.35f, 1.0f, 1.0f},
        {1.0f, 0.85f, 0.2f, 1.0f},
    }};
    static constexpr std::array<glm::vec4, 4> PANELS = {{
        {0.17f, 0.16f, 0.24f, 1.0f},
        {0.21f, 0.19f, 0.28f, 1.0f},
        {0.15f, 0.15f, 0.22f, 1.0f},
        {0.19f, 0.17f, 0.26f, 1.0f},
    }};

    // One roof, kept for the scenery.
    struct Roof {
        float z0, z1, width, top;
        bool walls;
    };

    LevelNeon() : LevelBase("level_neon") {}

    std::vector<Roof> _roofs;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;

    // The neon colour of a roof starting at z0.
    [[nodiscard]] static glm::vec4 roof_neon(float z0);

private:
    void _start();
    void _lap(float o, int h);
    void _cars(float o, int h);
    void _lasers(float o, int h);
    void _hops(float o, int h);
    void _belt(float o, int h);
    void _finish();
    void _roof(float z0, float z1, float width, float top, bool walls = true);
    void _hover(Train& t);

    // Scenery.
    void _city();
    void _story();
    void _neon_style(Props& p, Props& g) const;
};

// The neon-rooftop course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_neon();
