#pragma once

#include <array>
#include <memory>
#include <string_view>

#include <glm/glm.hpp>

#include "round/level/level_base.h"

class Props;

// "cloth": two laps over a sewing table: big buttons to hop across, some spinning, a narrow quilt
// under scissor blades and a zip fastener running back, then two trampolines up onto the raised
// finish quilt. The start quilt has no back wall.
class LevelCloth final : public LevelBase {
public:
    static constexpr std::string_view ID = "cloth";
    static constexpr float LAP = 80.0f;
    static constexpr float FINISH_Z = -112.0f - LAP;
    static constexpr float BUTTON_R = 2.6f;

    static constexpr std::array<glm::vec4, 5> FABRIC = {{
        {0.95f, 0.55f, 0.65f, 1.0f},
        {0.55f, 0.75f, 0.95f, 1.0f},
        {0.98f, 0.85f, 0.45f, 1.0f},
        {0.6f, 0.85f, 0.6f, 1.0f},
        {0.8f, 0.6f, 0.9f, 1.0f},
    }};
    static constexpr glm::vec4 C_STITCH{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr std::array<glm::vec4, 3> C_GINGHAM = {{
        {0.96f, 0.78f, 0.82f, 1.0f},
        {0.99f, 0.93f, 0.94f, 1.0f},
        {0.9f, 0.62f, 0.7f, 1.0f},
    }};

    // Where the buttons of a lap lie (x, z).
    static constexpr std::array<glm::vec2, 5> BUTTONS = {{
        {0.0f, -15.5f}, {-2.2f, -21.5f}, {1.8f, -27.5f}, {-1.0f, -33.5f}, {1.5f, -39.5f}}};

    LevelCloth();
    ~LevelCloth() override;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;

    // Whether button k of lap h spins, and its speed then (rad/s).
    [[nodiscard]] static bool spins(int k, int h);
    [[nodiscard]] static float spin_speed(int k, int h);
    // The shade index of the tablecloth square in column i and row j.
    [[nodiscard]] static int gingham(int i, int j);

private:
    void _start();
    void _lap(float o, int h);
    void _buttons(float o, int h);
    void _scissors(float o, int h);
    void _zip(float o, int h);
    void _finish();
    Props& _artp();
    void _quilt(float z0, float z1, float width, float top, int ci, bool walls = true);
    void _button(Props& p, glm::vec3 c, glm::vec4 col) const;

    // Scenery.
    void _story();
    void _tablecloth(Props& p) const;
    void _sewing_things(Props& p) const;

    // The art shared by the quilts, the static buttons and the zip; committed after the scenery.
    std::unique_ptr<Props> _art;
};

// The cloth course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_cloth();
