#pragma once

#include <optional>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class MeshInstance;

// One falling object over a warning ring: it lands after a delay and explodes (knock and fire),
// shatters (ice) or squashes (flat). It falls, lands and hits in the frame update; only the
// host's copy (or the offline one) touches racers.
class Bomb final : public Hazard {
public:
    static constexpr float FALL_FROM = 14.0f;
    static constexpr float RADIUS = 2.6f;  // the explosive reach and the ring
    static constexpr float FORCE = 11.0f;
    static constexpr float UP = 6.5f;
    static constexpr float FIRE_TIME = 1.6f;
    static constexpr float SMALL_REACH = 1.5f;  // icicle and heavy object, for `danger`
    static constexpr float ICE_REACH = 1.3f;
    static constexpr float HEAVY_REACH = 1.5f;
    static constexpr float DANGER_MARGIN = 0.7f;
    static constexpr float BELOW = -1.0f;        // heights relative to the bomb, exclusive
    static constexpr float ABOVE = 2.0f;
    static constexpr float BLAST_ABOVE = 2.5f;   // the explosive reaches a little higher
    static constexpr float HEAVY_RING = 0.62f;
    static constexpr float BOOM_TIME = 0.4f;
    static constexpr float MAX_DELAY = 60.0f;

    explicit Bomb(const HazardEnv& env) : Hazard(env, "bomb") {}

    float delay = 1.4f;
    bool host = true;
    bool icicle = false;
    std::optional<glm::vec4> heavy;
    bool sets_fire = true;    // set before setup
    float force_scale = 1.0f;  // set before setup
    NodeRef<Node3D> ball;      // the falling object; a level may hide it
    NodeRef<MeshInstance> ring;
    NodeRef<MeshInstance> boom;

    // Place the bomb on the landing point first. `p_host` false: a client's copy, shown only.
    void setup(float p_delay, bool p_host, bool p_icicle = false, std::optional<glm::vec4> p_heavy = std::nullopt);

    [[nodiscard]] bool is_explosive() const { return !icicle && !heavy; }
    [[nodiscard]] bool has_landed() const { return _exploded; }
    [[nodiscard]] float age() const { return _t; }
    // The height above the landing point at which the object's centre stops.
    [[nodiscard]] float landing_height() const;
    // 1 while it has not landed and `p` lies (horizontally) within its reach plus a margin, else 0.
    [[nodiscard]] float danger(glm::vec3 p) const;

    void process(double delta) override;

private:
    void _build_ring();
    void _build_ball();
    void _build_boom();
    void _fall();
    void _land();
    void _hit(Racer& r, glm::vec3 rel, float dist) const;
    MeshInstance* _part(Node3D& parent, const MeshPtr& mesh, glm::vec4 color, bool unshaded, bool transparent);

    float _t = 0.0f;
    bool _exploded = false;
    float _boom_t = 0.0f;
};
