#pragma once

#include <array>
#include <memory>
#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;
class MeshInstance;
struct Material;

// A fence of beams across the track that blinks on and off and throws back whoever is in it
// while on.
class LaserGate final : public Hazard, public NetSynced, public DangerSource {
public:
    static constexpr float ALPHA_ON = 1.0f;
    static constexpr float ALPHA_WARN = 0.35f;
    static constexpr float ALPHA_OFF = 0.08f;
    static constexpr float WARN_BEFORE = 0.4f;  // s before switching on
    static constexpr float KNOCK_UP = 4.0f;
    static constexpr float KNOCK_BACK = 6.0f;
    static constexpr int MAX_BEAMS = 16;
    static constexpr std::array<float, 1> DEFAULT_HEIGHTS = {0.55f};

    explicit LaserGate(const HazardEnv& env) : Hazard(env, "laser_gate") {}

    float width = 12.0f;
    float period = 2.4f;
    float on_frac = 0.5f;
    float phase = 0.0f;
    glm::vec4 color{1.0f, 0.2f, 0.4f, 1.0f};
    std::vector<NodeRef<MeshInstance>> beams;
    std::shared_ptr<Material> beam_mat;  // one for every beam
    NodeRef<Area> area;

    void setup(float p_width, float p_period, float p_on_frac, float p_phase, glm::vec4 p_color,
               std::span<const float> heights = DEFAULT_HEIGHTS);

    [[nodiscard]] bool is_on(double t) const;
    // The beams' alpha at clock t.
    [[nodiscard]] float beam_alpha(double t) const;

    [[nodiscard]] bool danger(float x, float t0, float t1) const override;

    [[nodiscard]] float net_get() const override { return static_cast<float>(clock); }
    void net_set(float v) override;
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;
    void process(double delta) override;

private:
    [[nodiscard]] double _in_period(double t) const;

    int _racers_in = 0;  // in `area`, by its entries and exits
};
