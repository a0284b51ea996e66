#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "round/level/level_base.h"

class Props;
class Sweeper;

// "candy": two laps over a sea of chocolate: jelly trampolines, chewing gum under candy-stick
// sweepers, a chocolate conveyor, biscuit tiles that fall away and a cream bridge with pushers,
// then a cream ramp up to a pink finish platform.
class LevelCandy final : public LevelBase {
public:
    static constexpr std::string_view ID = "candy";
    static constexpr float LAP = 105.0f;
    static constexpr float FINISH_Z = -132.0f - LAP;

    static constexpr glm::vec4 C_COOKIE{0.88f, 0.66f, 0.4f, 1.0f};
    static constexpr glm::vec4 C_COOKIE2{0.8f, 0.58f, 0.34f, 1.0f};
    static constexpr glm::vec4 C_CHOC{0.4f, 0.22f, 0.12f, 1.0f};
    static constexpr glm::vec4 C_CREAM{1.0f, 0.92f, 0.95f, 1.0f};
    static constexpr glm::vec4 C_FROST{1.0f, 0.72f, 0.82f, 1.0f};
    static constexpr std::array<glm::vec4, 5> CANDY = {{
        {1.0f, 0.45f, 0.65f, 1.0f},
        {0.45f, 0.8f, 1.0f, 1.0f},
        {1.0f, 0.85f, 0.3f, 1.0f},
        {0.55f, 0.9f, 0.5f, 1.0f},
        {0.8f, 0.55f, 1.0f, 1.0f},
    }};
    static constexpr std::array<glm::vec4, 4> COOKIE = {{
        {0.88f, 0.66f, 0.4f, 1.0f},
        {0.84f, 0.62f, 0.37f, 1.0f},
        {0.91f, 0.7f, 0.44f, 1.0f},
        {0.86f, 0.64f, 0.38f, 1.0f},
    }};

    // A walled floor: z range, top and half-width, kept for the scenery.
    struct Walled {
        float z0, z1, top, half;
    };

    LevelCandy() : LevelBase("level_candy") {}

    std::vector<Walled> _walled;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;

    // The colour of trampoline pad x in row k.
    [[nodiscard]] static glm::vec4 pad_color(int k, float x);

private:
    void _start();
    void _lap(float o, int h);
    void _walled_floor(float z0, float z1, float width, float top, glm::vec4 c);
    void _trampolines(float o);
    void _gum(float o, int h);
    void _conveyor(float o, int h);
    void _tiles(float o, int h);
    void _bridge(float o, int h);
    void _finish();
    // Restyles a sweeper as a striped candy stick that turns with it.
    void _swirl(Sweeper& sw, glm::vec4 col);

    // Scenery.
    void _story();
    void _cake(Props& p, glm::vec3 c, float r, float h, glm::vec4 layer) const;
    void _treat(Props& p, Props& g, glm::vec3 top, int kind) const;
    void _gummy_bear(Props& p, glm::vec3 at, glm::vec4 col) const;
    void _big_cake(Props& p, Props& g) const;
    void _candy_style(Props& p) const;
    void _donuts();
};

// The candy course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_candy();
