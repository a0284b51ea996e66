#pragma once

#include <array>
#include <memory>
#include <span>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hazard.h"

class HawkArena;
class MeshInstance;
struct Material;

// A bird that circles, marks one racer with its shadow, dives, and carries whoever stands in the
// shadow out over the water. The node stands, unturned, at the island's centre. Its step starts
// off: the level switches it on when the hawk is to hunt, and turns it off on clients, which
// place it from its eight numbers.
class Hawk final : public Hazard {
public:
    // The numbers travel in the level's array.
    enum class State { CIRCLE = 0, MARK = 1, LOCK = 2, DIVE = 3, CARRY = 4, RISE = 5 };
    static constexpr float MARK_TIME = 1.7f;
    static constexpr float LOCK_TIME = 0.45f;
    static constexpr float DIVE_TIME = 0.35f;
    static constexpr float CARRY_TIME = 1.6f;
    static constexpr float RISE_TIME = 1.2f;
    static constexpr float GRAB_R = 1.25f;
    static constexpr float FIRST_PICK = 3.0f;
    static constexpr float CIRCLE_R = 13.0f;
    static constexpr float CIRCLE_H = 11.0f;
    static constexpr float CIRCLE_RATE = 0.6f;  // rad/s
    static constexpr float GRAB_H = 2.0f;
    static constexpr float HANG = 1.3f;
    static constexpr float DROP_OUT = 6.0f;  // beyond the island's edge
    static constexpr float DROP_SPEED = 2.0f;
    static constexpr float SHADOW_UP = 0.03f;
    static constexpr float DEFAULT_R = 10.0f;  // without an arena
    static constexpr size_t NET_SIZE = 8;

    explicit Hawk(const HazardEnv& env) : Hazard(env, "hawk") {}
    ~Hawk() override;

    State state = State::CIRCLE;
    NodeRef<Racer> target;
    NodeRef<Racer> victim;
    NodeRef<Node3D> body;
    std::array<NodeRef<Node3D>, 2> wings;  // hinges
    NodeRef<MeshInstance> shadow;

    // `p_level` should offer HawkArena; without it the island is 10 m, the round never
    // progresses and no tree gives cover.
    void setup(Main* p_main, Node* p_level);

    [[nodiscard]] float timer() const { return _t; }
    [[nodiscard]] float angle() const { return _ang; }
    // The body's place and the shadow's ground point, in world coordinates.
    [[nodiscard]] glm::vec3 body_pos() const;
    [[nodiscard]] glm::vec3 shadow_pos() const;
    [[nodiscard]] bool shadow_shown() const;

    // Body x, y, z, yaw, state, shadow shown (1 or 0), shadow x, z; world coordinates.
    [[nodiscard]] std::array<float, NET_SIZE> net_state() const;
    // Refused (false) unless it holds eight finite numbers.
    bool net_apply(std::span<const float> a);

    void physics_process(double delta) override;
    void process(double delta) override;

protected:
    void exit_tree() override;

private:
    void _build();
    void _fly_toward(glm::vec3 p, float rate, float dt);
    void _face(glm::vec3 d);
    void _circle(float dt);
    void _pick_target();
    void _mark(float dt);
    void _strike();
    void _carry();
    void _drop();
    void _back_off();
    void _release();
    [[nodiscard]] glm::vec3 _circle_point() const;
    [[nodiscard]] glm::vec3 _ground_of(const Racer& r) const;
    [[nodiscard]] const HawkArena* _arena() const;
    [[nodiscard]] float _island_r() const;

    NodeRef<Node> _level;
    std::shared_ptr<Material> _shadow_mat;
    float _t = FIRST_PICK;
    float _ang = 0.0f;
    float _yaw = 0.0f;
    glm::vec3 _body{CIRCLE_R, CIRCLE_H, 0.0f};  // island frame
    glm::vec3 _shadow{0.0f};                     // island frame
    glm::vec3 _from{0.0f};
    glm::vec3 _out_dir{1.0f, 0.0f, 0.0f};
    double _display_t = 0.0;
};
