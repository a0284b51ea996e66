#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;
class MeshInstance;

// A row of fire or steam vents that warn and then erupt on their own cycles.
class Geyser final : public Hazard, public NetSynced, public DangerSource {
public:
    static constexpr float WARN = 0.9f;
    static constexpr float ERUPT = 1.1f;
    static constexpr float R = 0.85f;
    static constexpr float DANGER_REACH = R + 0.6f;
    static constexpr glm::vec4 HOT{1.0f, 0.55f, 0.1f, 1.0f};
    static constexpr glm::vec4 DISC_COLOR{0.25f, 0.12f, 0.1f, 1.0f};

    enum class Phase { IDLE, WARNING, ERUPTING };

    struct Vent {
        float x = 0.0f;
        float period = 4.0f;
        float phase = 0.0f;
        NodeRef<MeshInstance> disc;  // its material is the vent's own
        NodeRef<MeshInstance> plume;
        NodeRef<Area> area;
    };

    explicit Geyser(const HazardEnv& env) : Hazard(env, "geyser") {}

    bool steam = false;
    glm::vec4 hot = HOT;
    std::vector<Vent> vents;

    // One entry per vent in each list; `p_hot` null keeps the default plume colour.
    void setup(std::span<const float> xs, std::span<const float> periods, std::span<const float> phases,
               bool p_steam = false, const glm::vec4* p_hot = nullptr);

    [[nodiscard]] Phase vent_phase(const Vent& v, double t) const;

    [[nodiscard]] bool danger(float x, float t0, float t1) const override;

    [[nodiscard]] float net_get() const override { return static_cast<float>(clock); }
    void net_set(float v) override;
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;
    void process(double delta) override;

private:
    void _add_vent(float x, float period, float phase);
    [[nodiscard]] glm::vec4 _base_color() const;

    double _display_t = 0.0;
};
