#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "round/level/level_base.h"

class Mover;
class Props;

// "steam": a two-lap race along the wooden decks of a steam-powered town in the clouds: a deck of
// steam vents, two airship gondolas sliding over the void and a narrow deck swept by propeller
// bars, then a ramp up to the finish deck. The vents' timing is drawn while building.
class LevelSteam final : public LevelBase {
public:
    static constexpr std::string_view ID = "steam";
    static constexpr float LAP = 72.0f;
    static constexpr float FINISH_Z = -122.0f - LAP;
    static constexpr float FINISH_TOP = 3.0f;

    static constexpr glm::vec4 C_WOOD{0.62f, 0.42f, 0.25f, 1.0f};
    static constexpr glm::vec4 C_WOOD2{0.5f, 0.33f, 0.2f, 1.0f};
    static constexpr glm::vec4 C_COPPER{0.78f, 0.45f, 0.26f, 1.0f};
    static constexpr glm::vec4 STEAM{0.95f, 0.97f, 1.0f, 1.0f};
    static constexpr glm::vec4 C_BRASS{0.85f, 0.66f, 0.3f, 1.0f};
    static constexpr glm::vec4 C_IRON{0.3f, 0.3f, 0.33f, 1.0f};
    static constexpr glm::vec4 C_TEAL{0.2f, 0.55f, 0.55f, 1.0f};
    static constexpr glm::vec4 C_CLOTH{0.6f, 0.15f, 0.15f, 1.0f};
    static constexpr std::array<glm::vec4, 4> PLANKS = {{
        {0.6f, 0.42f, 0.26f, 1.0f},
        {0.54f, 0.37f, 0.23f, 1.0f},
        {0.66f, 0.47f, 0.29f, 1.0f},
        {0.57f, 0.4f, 0.24f, 1.0f},
    }};
    static constexpr glm::vec4 C_CLOUD{1.0f, 0.93f, 0.84f, 1.0f};
    static constexpr glm::vec4 C_HULL{0.75f, 0.55f, 0.35f, 1.0f};
    static constexpr std::array<glm::vec4, 2> BALLOON = {{{0.85f, 0.35f, 0.25f, 1.0f}, {0.35f, 0.55f, 0.85f, 1.0f}}};

    // One deck as laid, kept for the scenery.
    struct Deck {
        float z0, z1, width, top;
        bool rails;
    };

    LevelSteam() : LevelBase("level_steam") {}

    std::vector<Deck> _decks;
    std::vector<float> _vents;  // the z of every vent row

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;

    // The colour of a deck slab.
    [[nodiscard]] static glm::vec4 deck_color();

private:
    void _start();
    void _lap(float o, int h);
    void _vent_rows(float o, int h);
    void _gondolas(float o, int h);
    void _propellers(float o, int h);
    void _finish();
    void _deck(float z0, float z1, float width, float top, bool rails = true);
    void _rig(Mover& m, int h);
    void _hull();

    // Scenery.
    void _clouds();
    void _story();
    void _steam_style(Props& p, Props& g) const;
    void _sky_ships();
    void _chimneys(Props& p);
    void _windmill();
    void _banners(Props& p) const;
};

// The sky-deck course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_steam();
