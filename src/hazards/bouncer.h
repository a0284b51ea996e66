#pragma once

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;
class MeshInstance;

// A spring pad that throws landing racers up (and optionally along).
class Bouncer final : public Hazard, public NetSynced {
public:
    static constexpr float LANDING = 0.5f;      // m/s: racers rising faster are passing through
    static constexpr float SQUASH_DECAY = 4.0f;  // per second
    static constexpr float PAD_Y = 0.02f;
    static constexpr float HEAR_RANGE = 10.0f;
    static constexpr glm::vec3 STRETCH{0.75f, 1.35f, 0.75f};

    explicit Bouncer(const HazardEnv& env) : Hazard(env, "bouncer") {}

    float power = 17.0f;
    glm::vec3 push{0.0f};
    glm::vec2 size{2.6f, 2.6f};
    NodeRef<MeshInstance> pad;
    NodeRef<Area> area;

    void setup(glm::vec2 p_size, float p_power, glm::vec4 c = {1.0f, 0.35f, 0.5f, 1.0f},
               glm::vec3 p_push = glm::vec3(0.0f), bool round_pad = true);

    [[nodiscard]] float squash() const { return _squash; }

    [[nodiscard]] float net_get() const override { return _squash; }
    void net_set(float v) override;
    void net_client() override;

    void physics_process(double delta) override;
    void process(double delta) override;

private:
    void _build(glm::vec4 c, bool round_pad);
    void _bounce(Racer& r);
    void _shape_pad(bool lower);

    float _squash = 0.0f;
    bool _client = false;

    int _racers_in = 0;  // in `area`, by its entries and exits
};
