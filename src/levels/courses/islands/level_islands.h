#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "round/level/level_base.h"

class Mover;
class Props;
class Sweeper;

// "islands": a two-lap race across round grassy islands floating high above the sea: bobbing
// islands, trampolines up to a higher island, islands sliding side to side and a rope bridge swept
// by striped bars. The second lap lies 3 m higher and the finish island stands at 6.
class LevelIslands final : public LevelBase {
public:
    static constexpr std::string_view ID = "islands";
    static constexpr float LAP = 92.0f;
    static constexpr float FINISH_Z = -124.0f - LAP;
    static constexpr float LAP_RISE = 3.0f;

    static constexpr glm::vec4 C_GRASS{0.5f, 0.78f, 0.36f, 1.0f};
    static constexpr glm::vec4 C_GRASS2{0.44f, 0.7f, 0.32f, 1.0f};
    static constexpr glm::vec4 C_DIRT{0.48f, 0.32f, 0.2f, 1.0f};
    static constexpr std::array<glm::vec4, 4> STRATA = {{
        {0.58f, 0.5f, 0.42f, 1.0f},
        {0.5f, 0.43f, 0.37f, 1.0f},
        {0.44f, 0.38f, 0.34f, 1.0f},
        {0.37f, 0.33f, 0.31f, 1.0f},
    }};
    static constexpr std::array<glm::vec4, 3> C_PLANK = {{
        {0.62f, 0.45f, 0.28f, 1.0f},
        {0.56f, 0.4f, 0.24f, 1.0f},
        {0.68f, 0.5f, 0.31f, 1.0f},
    }};
    static constexpr glm::vec4 C_BRIDGE{0.55f, 0.4f, 0.25f, 1.0f};
    static constexpr glm::vec4 C_BAR{0.3f, 0.6f, 0.25f, 1.0f};
    static constexpr glm::vec4 C_POST{0.5f, 0.34f, 0.2f, 1.0f};
    static constexpr glm::vec4 C_PAD{1.0f, 0.55f, 0.2f, 1.0f};

    // One static island: the centre of its top face and its radius.
    struct Isle {
        glm::vec3 centre;
        float r;
    };

    LevelIslands() : LevelBase("level_islands") {}

    std::vector<Isle> isles;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;

    // The looks of what racers stand on or must dodge: built whatever the decor switch says, as
    // a player could not race without them; only the room server, where nobody looks, skips them.
    [[nodiscard]] Props shapes(bool single = false) const;

private:
    void _start();
    void _lap(float o, int h, float y);
    void _bobbing(float o, int h, float y);
    void _trampolines(float o, float y);
    void _sliders(float o, int h, float y);
    void _bridge(float o, int h, float y);
    void _finish();
    void _island(glm::vec2 centre_xz, float top, float r);
    void _rock_under(Mover& m, float r);
    void _stripes(Sweeper& s);

    // Scenery.
    void _clouds();
    void _story();
    void _isle_draw(Props& b, glm::vec3 centre, float r, glm::vec4 grass) const;
    void _planks(Props& p, float o, float y);
    void _falls(Props& p);
    void _greenery(Props& p);
    void _rainbow();
    void _birds();
};

// The floating-islands course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_islands();
