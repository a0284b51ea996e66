#pragma once

#include <span>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class Area;

// A short train that crosses the track at intervals and flattens the racers it meets.
class Train final : public Hazard, public NetSynced, public DangerSource {
public:
    static constexpr float ABSENT = 999.0f;
    static constexpr float CAR_LEN = 2.6f;
    static constexpr float GAP = 0.4f;
    static constexpr float KNOCK_ALONG = 10.0f;
    static constexpr float KNOCK_UP = 5.0f;
    static constexpr float DANGER_MARGIN = 1.4f;
    static constexpr int MAX_CARS = 24;

    explicit Train(const HazardEnv& env) : Hazard(env, "train") {}

    int cars = 3;
    float car_len = CAR_LEN;
    float gap = GAP;
    float speed = 9.0f;
    float span = 14.0f;
    float period = 5.0f;
    float phase = 0.0f;
    float dir = 1.0f;  // +1 travels toward +x, -1 toward -x
    std::vector<glm::vec4> colors;
    NodeRef<Node3D> train;  // cars, wheels and the detection area
    NodeRef<Area> area;

    // An empty colour list is refused for a default one, with a log line.
    void setup(int p_cars, float p_speed, float p_span, float p_period, float p_phase, float p_dir,
               std::span<const glm::vec4> p_colors);

    [[nodiscard]] float length() const { return static_cast<float>(cars) * (car_len + gap); }
    // The run from entering one side fully off the track to leaving fully off the other.
    [[nodiscard]] float run_length() const { return span + 2.0f * length() + 2.0f; }
    // The engine's x offset at clock `t`, or ABSENT.
    [[nodiscard]] float head_at(double t) const;
    // The engine's x offset `t` seconds after the current clock, or ABSENT.
    [[nodiscard]] float head_x(double t) const { return head_at(clock + t); }
    [[nodiscard]] bool is_present() const { return head_x(0.0) != ABSENT; }
    void set_clock(double t);

    [[nodiscard]] bool danger(float x, float t0, float t1) const override;

    [[nodiscard]] float net_get() const override { return static_cast<float>(clock); }
    void net_set(float v) override;
    void net_client() override { set_stepping(false); }

    void physics_process(double delta) override;

private:
    void _build();
    void _place();

    int _racers_in = 0;  // in `area`, by its entries and exits
};
