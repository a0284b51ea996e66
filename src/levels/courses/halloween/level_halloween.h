#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "levels/courses/logs/level_logs.h"

class Props;

// "halloween": a night run through a graveyard to a haunted castle in two laps of door rows,
// pumpkin slopes, blade bridges and sliding ghost blocks.
class LevelHalloween final : public LevelLogs {
public:
    static constexpr std::string_view ID = "halloween";
    static constexpr float LAP = 104.0f;
    static constexpr glm::vec4 C_PUMPKIN{1.0f, 0.5f, 0.08f, 1.0f};
    static constexpr glm::vec4 C_GHOST{0.9f, 0.93f, 1.0f, 1.0f};
    static constexpr glm::vec4 C_STRIPE{0.1f, 0.05f, 0.15f, 1.0f};
    static constexpr glm::vec4 C_STEEL{0.6f, 0.62f, 0.68f, 1.0f};
    static constexpr glm::vec4 C_STONE{0.45f, 0.43f, 0.5f, 1.0f};
    static constexpr glm::vec4 C_PATH{0.5f, 0.45f, 0.52f, 1.0f};
    static constexpr glm::vec4 C_GRAVE{0.35f, 0.3f, 0.4f, 1.0f};
    static constexpr std::array<glm::vec4, 3> DOOR_COLORS = {{
        {0.45f, 0.3f, 0.55f, 1.0f}, {0.35f, 0.45f, 0.4f, 1.0f}, {0.55f, 0.35f, 0.3f, 1.0f},
    }};

    LevelHalloween() { set_name("level_halloween"); }

    void build() override;
    void _spawn_log(int si) override;
    void _make_log(int si, float x, float r, float half, float speed) override;
    [[nodiscard]] float _hgt1(float z) const override;

    // A walled or open flat floor, kept for the castle style.
    struct Floor {
        float z0, z1, top, width;
        bool walls;
        bool bridge;
    };
    std::vector<Floor> floors;

protected:
    void _story() override;

private:
    void _start();
    void _lap(float o, float dy, int h);
    void _finish();
    void _floor(float z0, float z1, float width, float top, glm::vec4 c, bool walls, bool bridge = false);
    void _door_row(float z, float dy);

    void _castle_style(Props& p, Props& g) const;
    void _lantern(Props& p, Props& g, glm::vec3 pos, float s, float yaw) const;
    void _graves(Props& p, Props& g) const;
    void _castle(Props& p, Props& g) const;
    void _creatures();
};

// The haunted-castle course for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_halloween();
