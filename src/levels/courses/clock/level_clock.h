#pragma once

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "round/level/level_base.h"

class Node3D;
class Props;

// "clock": two laps through the works of a giant clock over a deep drop: spinning gear wheels, a
// dial swept by its hands, sliding pistons and swinging pendulums, then a ramp to the finish.
class LevelClock final : public LevelBase {
public:
    static constexpr std::string_view ID = "clock";
    static constexpr float LAP = 93.5f;
    static constexpr float FINISH_Z = -128.0f - LAP;
    static constexpr float DIAL_Z = -52.5f;
    static constexpr float DIAL_R = 9.0f;
    static constexpr float WHEEL_R = 4.2f;
    // The decorative wheels' turn, rad per second of frame time.
    static constexpr float DECO_TURN = 0.3f;

    static constexpr glm::vec4 C_BRASS{0.88f, 0.68f, 0.3f, 1.0f};
    static constexpr glm::vec4 C_COPPER{0.82f, 0.48f, 0.28f, 1.0f};
    static constexpr glm::vec4 C_IRON{0.32f, 0.3f, 0.34f, 1.0f};
    static constexpr glm::vec4 C_FACE{0.96f, 0.93f, 0.84f, 1.0f};
    static constexpr glm::vec4 C_WOOD{0.5f, 0.3f, 0.17f, 1.0f};
    static constexpr glm::vec4 C_WOOD2{0.38f, 0.22f, 0.13f, 1.0f};
    static constexpr glm::vec4 C_PLANK{0.3f, 0.18f, 0.1f, 1.0f};
    static constexpr glm::vec4 C_CLOTH{0.55f, 0.12f, 0.16f, 1.0f};
    static constexpr glm::vec4 C_HAND{0.15f, 0.12f, 0.1f, 1.0f};
    static constexpr std::array<glm::vec4, 4> PLANKS = {{
        {0.78f, 0.52f, 0.3f, 1.0f},
        {0.7f, 0.45f, 0.26f, 1.0f},
        {0.84f, 0.58f, 0.34f, 1.0f},
        {0.66f, 0.42f, 0.24f, 1.0f},
    }};

    // A plank-paved floor, kept for the scenery.
    struct Walk {
        float z0, z1, top, width;
    };
    // One board of the plank paving: its column, its x and its z range.
    struct Board {
        int col = 0;
        float x = 0.0f;
        float z0 = 0.0f;
        float z1 = 0.0f;
    };

    LevelClock() : LevelBase("level_clock") {}

    std::vector<NodeRef<Node3D>> _deco_gears;
    std::vector<Walk> walks;

    void build() override;
    [[nodiscard]] std::optional<float> finish_z() const override { return FINISH_Z; }
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;

    // Turns the decorative wheels; it runs on every peer, as drawing does.
    void process(double delta) override;

    // The boards of a plank paving from z0 to z1, `width` wide, in laying order.
    [[nodiscard]] static std::vector<Board> plank_boards(float z0, float z1, float width);

private:
    void _start();
    void _lap(float o, int h);
    void _gears(float o, int h);
    void _dial(float o, int h);
    void _pistons(float o, int h);
    void _pendulums(float o, int h);
    void _finish();
    void _deco_wheels();
    void _walk(float z0, float z1, float width, float top, bool walls);

    // Scenery.
    void _story();
    void _clock_style(Props& p) const;
    void _planks(Props& p, float z0, float z1, float y, float width) const;
    void _clock_face(Props& p, glm::vec3 c, float r, float face) const;
    void _turning_gears();
    void _cuckoo(Props& p, glm::vec3 base, glm::vec4 bird) const;
    void _hourglass(Props& p, glm::vec3 base) const;
    void _key(Props& p, glm::vec3 at, float toward) const;
};

// The clock-tower course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_clock();
