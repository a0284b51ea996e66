#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;

// A line of blocks, one lane wide each, low or high, that sweeps across an arena and throws each
// racer it meets once. Its node's position at setup is the arena's centre; it runs the same on
// every peer and frees itself past the far edge.
class BlockWave final : public Hazard {
public:
    static constexpr float LOW_H = 0.6f;
    static constexpr float HIGH_H = 2.6f;
    static constexpr float DEPTH = 0.8f;
    static constexpr float LANE_W = 2.0f;
    static constexpr glm::vec4 C_LOW{1.0f, 0.6f, 0.2f, 1.0f};
    static constexpr glm::vec4 C_HIGH{0.75f, 0.3f, 0.6f, 1.0f};
    static constexpr int OPEN = 0;
    static constexpr int LOW = 1;
    static constexpr int HIGH = 2;
    static constexpr float RACER_R = 0.42f;
    static constexpr float PUSH = 6.5f;  // on top of the wave's speed
    static constexpr float UP_LOW = 5.5f;
    static constexpr float UP_HIGH = 4.0f;
    static constexpr float START_BEFORE = 1.5f;
    static constexpr float END_AFTER = 2.0f;
    static constexpr size_t MAX_LANES = 32;

    struct BlockArea {
        NodeRef<Area> area;
        int code = LOW;
    };

    explicit BlockWave(const HazardEnv& env) : Hazard(env, "block_wave") {}

    glm::vec3 dir{0.0f, 0.0f, 1.0f};  // unit, horizontal
    glm::vec3 side{1.0f, 0.0f, 0.0f};  // (dir.z, 0, -dir.x)
    std::vector<int> types;            // one lane code per lane
    float speed = 5.0f;
    float half = 9.0f;
    float pos = 0.0f;  // along `dir` from the arena's centre
    std::vector<BlockArea> areas;

    void setup(glm::vec3 p_dir, std::span<const int> p_types, float p_half = 9.0f, float p_speed = 5.0f);

    [[nodiscard]] glm::vec3 centre() const { return _centre; }
    [[nodiscard]] int lanes() const { return static_cast<int>(types.size()); }
    [[nodiscard]] float lane_lat(int i) const;
    // The lane under lateral position `lat`; outside the wave it is below 0 or past the last.
    [[nodiscard]] int lane_of(float lat) const;
    // The worst lane code under lat - r and lat + r; outside the lanes counts as open.
    [[nodiscard]] int type_at(float lat, float r = RACER_R) const;
    // The centre of the nearest lane without a high block (the lower index on a tie), or lat.
    [[nodiscard]] float safe_lat(float lat) const;
    // Seconds until the front reaches a racer at `p`; negative once it has passed.
    [[nodiscard]] float time_to(glm::vec3 p) const;
    // A world position's lateral and along-the-way coordinates, from the arena's centre.
    [[nodiscard]] float lat_of(glm::vec3 p) const { return glm::dot(p - _centre, side); }
    [[nodiscard]] float along_of(glm::vec3 p) const { return glm::dot(p - _centre, dir); }
    [[nodiscard]] bool has_hit(const Racer& r) const;

    void physics_process(double delta) override;

private:
    void _build();
    void _place();

    glm::vec3 _centre{0.0f};
    std::vector<NodeRef<Racer>> _hit;
};
