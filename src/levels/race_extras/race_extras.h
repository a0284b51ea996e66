#pragma once

#include <array>
#include <optional>
#include <vector>

#include <glm/glm.hpp>

#include "round/controller/round_seams.h"
#include "round/level/checkpoint.h"

class PhysicsWorld;
struct RayHit;

// The round controller's extras on course levels: up to seven boost pads and mystery pickups and
// up to two low gates along the bots' path. Placed by rays alone, with no random draws, so every
// peer adds the same nodes in the same order.
class CourseExtras final : public RaceExtras {
public:
    static constexpr int CANDIDATES = 7;
    static constexpr size_t MIN_PATH = 8;
    static constexpr float PAD_SPACING = 8.0f;
    static constexpr float GATE_SPACING = 7.0f;
    static constexpr float GATE_SPAWN_CLEAR = 4.5f;
    static constexpr float FLOOR_NORMAL_Y = 0.95f;
    static constexpr float PROBE_UP = 6.0f;
    static constexpr float PROBE_LEN = 12.0f;
    static constexpr float STEP_TOLERANCE = 0.3f;
    static constexpr int MAX_GATES = 2;
    static constexpr std::array<float, 4> GATE_FRACTIONS = {0.33f, 0.66f, 0.45f, 0.8f};
    static constexpr std::array<float, 4> GATE_ALONG = {-6.0f, -3.0f, 3.0f, 6.0f};

    enum class Kind { PAD, PICKUP, GATE };
    struct Placed {
        Kind kind = Kind::PAD;
        glm::vec3 at{0.0f};  // the floor point
        float width = 0.0f;  // gates
        float yaw = 0.0f;    // gates
    };

    void add(Main& main, LevelBase& level, bool gates) override;

    // What the last `add` placed, in order.
    [[nodiscard]] const std::vector<Placed>& placed() const { return _placed; }
    // The path the extras follow: the first bot path, else the waypoints.
    [[nodiscard]] static const std::vector<Waypoint>& path_of(const LevelBase& level);
    [[nodiscard]] static bool is_floor_hit(const std::optional<RayHit>& hit);

private:
    void _pads(Main& main, LevelBase& level, const std::vector<Waypoint>& path);
    void _low_gates(Main& main, LevelBase& level, const std::vector<Waypoint>& path);
    [[nodiscard]] bool _gate_fits(const PhysicsWorld& world, const LevelBase& level, glm::vec3 at, glm::vec3 d,
                                  float width) const;
    [[nodiscard]] bool _near_placed(glm::vec3 p, float dist) const;

    std::vector<Placed> _placed;
};
