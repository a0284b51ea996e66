#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "round/level/level_base.h"

class Props;
class Sweeper;

// "space": two laps over the decks of a space station among the stars, in low gravity. A lap is
// two floating decks, two sliding platforms, a deck swept by glowing bars at two heights and a
// door row; three bounce pads throw the racers up onto the raised finish deck.
class LevelSpace final : public LevelBase {
public:
    static constexpr std::string_view ID = "space";
    static constexpr float LAP = 106.0f;
    static constexpr float FINISH_Z = -158.0f - LAP;
    static constexpr float GRAVITY = 0.55f;
    static constexpr float FINISH_TOP = 3.0f;

    static constexpr glm::vec4 C_HULL{0.72f, 0.75f, 0.82f, 1.0f};
    static constexpr glm::vec4 C_HULL2{0.5f, 0.54f, 0.64f, 1.0f};
    static constexpr glm::vec4 C_NEON{0.3f, 0.95f, 1.0f, 1.0f};
    static constexpr glm::vec4 C_PINK{1.0f, 0.35f, 0.8f, 1.0f};
    static constexpr glm::vec4 C_STRIPE{1.0f, 0.75f, 0.2f, 1.0f};

    // One deck as laid: its z range, width and top.
    struct Deck {
        float z0, z1, width, top;
    };
    // One self-lit strip.
    struct Glow {
        glm::vec3 centre;
        glm::vec3 size;
        glm::vec4 color;
    };

    LevelSpace() : LevelBase("level_space") {}

    std::vector<Deck> decks;
    std::vector<Glow> glows;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;

private:
    void _start();
    void _lap(float o, int h);
    void _floating(float o, int h);
    void _sliders(float o, int h);
    void _bars(float o, int h);
    void _doors(float o, int h);
    void _finish();
    void _deck(float z0, float z1, float width, float top = 0.0f);
    void _glow(glm::vec3 centre, glm::vec3 size, glm::vec4 c);
    void _glow_arm(Sweeper& bar, glm::vec4 c);

    // Scenery.
    void _stars();
    void _station();
    void _story();
    void _deck_dress(Props& p, Props& g, const Deck& d) const;
    void _finish_gate(Props& p, Props& g) const;
    void _pod(Props& p, Props& g, float side, float z, float top) const;
    void _movers();
    void _asteroids();
    void _launch_pad(Props& p, Props& g) const;
};

// The space-station course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_space();
