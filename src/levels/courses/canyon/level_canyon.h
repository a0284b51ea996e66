#pragma once

#include <array>
#include <memory>
#include <span>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/render/material.h"
#include "levels/courses/logs/level_logs.h"

class Props;

// "canyon": a two-lap climb through a fire canyon over lava. Each lap is a boulder slope, a landing
// with pickups, a geyser field, a walkway under swinging blades and three stepping rocks. A racer
// who falls into the lava comes back at its checkpoint, burning.
class LevelCanyon final : public LevelLogs {
public:
    static constexpr std::string_view ID = "canyon";
    static constexpr float LAP = 128.0f;
    static constexpr glm::vec4 C_PATH{0.92f, 0.72f, 0.5f, 1.0f};
    static constexpr glm::vec4 C_STONE{0.55f, 0.5f, 0.5f, 1.0f};
    static constexpr glm::vec4 C_ROCK2{0.7f, 0.35f, 0.25f, 1.0f};
    static constexpr glm::vec4 C_LAVA{1.0f, 0.45f, 0.1f, 1.0f};
    static constexpr glm::vec4 C_WOOD{0.55f, 0.36f, 0.22f, 1.0f};
    static constexpr glm::vec4 C_WOOD2{0.42f, 0.27f, 0.16f, 1.0f};
    static constexpr glm::vec4 C_BANNER{0.8f, 0.12f, 0.12f, 1.0f};
    static constexpr glm::vec4 C_GOLD{1.0f, 0.8f, 0.25f, 1.0f};
    static constexpr glm::vec4 C_BOULDER{0.32f, 0.22f, 0.2f, 1.0f};
    static constexpr std::array<glm::vec4, 4> PAVE = {{
        {0.93f, 0.72f, 0.48f, 1.0f},
        {0.88f, 0.66f, 0.44f, 1.0f},
        {0.96f, 0.77f, 0.52f, 1.0f},
        {0.9f, 0.69f, 0.45f, 1.0f},
    }};
    static constexpr std::array<glm::vec4, 5> STRATA = {{
        {0.86f, 0.47f, 0.3f, 1.0f},
        {0.78f, 0.38f, 0.24f, 1.0f},
        {0.93f, 0.62f, 0.4f, 1.0f},
        {0.7f, 0.33f, 0.22f, 1.0f},
        {0.9f, 0.55f, 0.34f, 1.0f},
    }};
    static constexpr float FIRE_TIME = 1.5f;

    LevelCanyon() { set_name("level_canyon"); }

    void build() override;
    void on_respawn(Racer& r) override;

    void _spawn_log(int si) override;
    void _make_log(int si, float x, float r, float half, float speed) override;

    // A flat floor of the canyon, kept for fences, banners and paving.
    struct Floor {
        float z0, z1, top, width;
        bool paved;
    };
    std::vector<Floor> floors;

protected:
    void _story() override;

private:
    void _lava();
    void _start();
    void _lap(float o, float dy, int h);
    void _finish();
    void _floor(float z0, float z1, float width, float top, glm::vec4 c, bool walls, bool paved);
    void _pickup(glm::vec3 pos);

    void _canyon_walls();
    void _fences(Props& p, std::span<const Floor> spans) const;
    void _banner(Props& p, glm::vec3 pos, float face) const;
    void _volcanoes(Props& p, Props& g);
    void _bones(Props& p) const;
    void _dragon();

    MaterialPtr _lava_mat;
};

// The canyon course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_canyon();
