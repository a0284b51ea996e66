#pragma once

#include <array>
#include <deque>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class MeshInstance;

// A chain of balls that hunts racers on a round island and bites. The node stands, unturned, at
// the island's centre. It hunts on the host (or offline) while the round runs; its owning level
// turns its step off on clients, which place it from its four numbers.
class Snake final : public Hazard {
public:
    static constexpr int N = 10;
    static constexpr float SPACING = 0.42f;
    static constexpr int TRAIL_FILL = N * 4;
    static constexpr int TRAIL_MAX = N * 6;
    static constexpr float TRAIL_STEP = 0.1f;
    static constexpr float RETARGET = 3.5f;
    static constexpr float EDGE = 1.5f;  // turns back this far inside the island's edge
    static constexpr float BITE_R = 0.95f;
    static constexpr float BITE_H = 1.4f;
    static constexpr float BITE_CD = 0.6f;
    static constexpr float BITE_FWD = 10.0f;
    static constexpr float BITE_UP = 5.5f;
    static constexpr float SEG_R = 0.6f;
    static constexpr float SEG_AWAY = 5.0f;
    static constexpr float SEG_UP = 3.0f;
    static constexpr std::array<int, 4> HITTING_SEGS = {2, 4, 6, 8};
    static constexpr glm::vec4 GREEN{0.35f, 0.7f, 0.25f, 1.0f};

    explicit Snake(const HazardEnv& env) : Hazard(env, "snake") {}

    float island_r = 10.0f;
    float speed = 3.6f;  // the level may change it every step
    float turn = 2.0f;
    float yaw = 0.0f;
    bool active = false;
    NodeRef<Racer> target;
    NodeRef<Node3D> head;
    NodeRef<MeshInstance> tongue;
    std::vector<NodeRef<Node3D>> segs;
    std::deque<glm::vec3> history;  // past head positions (island frame), newest first

    void setup(Main* p_main, float p_r, float start_yaw, glm::vec4 c = GREEN);
    // Enters at world position `pos`, facing the island's centre.
    void appear(glm::vec3 pos);
    [[nodiscard]] glm::vec3 forward() const;
    // The head in world coordinates.
    [[nodiscard]] glm::vec3 head_pos() const;
    [[nodiscard]] float bite_cooldown() const { return _bite_cd; }

    // Active flag, head x and z (world), yaw.
    [[nodiscard]] std::array<float, 4> net_state() const;
    // Non-finite numbers are refused; a snake not seen entering enters there.
    void net_apply(float a, float x, float z, float y);

    void physics_process(double delta) override;
    void process(double delta) override;

private:
    void _build(glm::vec4 c);
    void _choose_target();
    void _steer(float dt);
    void _bite();
    void _follow_head();
    void _place_body();
    void _set_head(glm::vec3 local);

    glm::vec3 _head{0.0f};  // island frame
    float _retarget = 0.0f;
    float _bite_cd = 0.0f;
    double _display_t = 0.0;
};
