#pragma once

#include <array>
#include <memory>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/value.h"
#include "engine/physics/character_body.h"

class Brain;
class Clock;
class LevelBase;
class Main;
class Random;
class SoundSink;

// The pose of the jelly body: yaw, forward tilt and squash scale, set in the physics step and read
// by the appearance code and the snapshot.
struct Pose {
    float yaw = 0.0f;
    float tilt = 0.0f;
    glm::vec3 scale{1.0f};
};

// The one character of the game: a kinematic capsule driven by a brain, with jumps, dives,
// crouches, pushes, knocks and status effects.
class Racer : public CharacterBody {
public:
    static constexpr float GRAVITY = 32.0f;
    static constexpr float RUN_SPEED = 7.5f;
    static constexpr float ACCEL = 45.0f;
    static constexpr float AIR_ACCEL = 16.0f;
    static constexpr float JUMP_VEL = 11.0f;
    static constexpr float COYOTE = 0.1f;
    static constexpr float DIVE_SPEED = 11.5f;
    static constexpr float DIVE_UP = 4.0f;
    static constexpr float DIVE_TIME = 0.75f;
    static constexpr float PUSH_RANGE = 1.5f;
    static constexpr float PUSH_FORCE = 7.5f;
    static constexpr float PUSH_CD = 1.2f;
    static constexpr float FIRE_SPEED = 1.3f;
    static constexpr float GUM_SPEED = 0.4f;
    // Status effect numbers travel in snapshots: keep them as they are.
    static constexpr int FX_NONE = 0;
    static constexpr int FX_FLAT = 1;
    static constexpr int FX_SPLIT = 2;
    static constexpr int FX_FIRE = 3;
    static constexpr int FX_ICE = 4;
    static constexpr std::array<float, 5> FX_TIME = {0.0f, 1.4f, 1.2f, 2.6f, 2.2f};

    // The clock is monotonic and times the voice lines.
    Racer(PhysicsWorld& world, Random& rng, const Clock& clock, SoundSink& sound);
    ~Racer() override;

    // Identity, set before the racer enters the scene.
    Main* main = nullptr;
    bool is_player = false;
    std::string racer_name;
    glm::vec4 color{1.0f};
    int skin = 0;
    Value look;  // look dictionary
    int roster_idx = -1;
    Brain* brain = nullptr;  // not owned unless handed over with own_brain
    bool is_bot = false;

    // Controls written by the brain. The three requests are cleared after every step.
    glm::vec2 move_input{0.0f};
    bool want_jump = false;
    bool want_dive = false;
    bool want_push = false;
    bool want_crouch = false;

    // Round state, owned by the round controller and the levels.
    bool can_control = false;
    bool finished = false;
    float finish_time = 0.0f;
    bool out = false;
    float out_time = 0.0f;
    int falls = 0;
    int lives = -1;
    int checkpoint_idx = 0;

    // Motion and modifiers.
    glm::vec3 velocity{0.0f};
    glm::vec3 ext_vel{0.0f};  // horizontal part carries the next step only
    float boost_t = 0.0f;
    float speed_mult = 1.0f;
    float sticky = 0.0f;
    bool carried = false;

    // Reactions.
    float stun = 0.0f;
    float protect = 0.0f;
    int fx = FX_NONE;
    float fx_t = 0.0f;
    float dive_time = 0.0f;
    float push_cd = 0.0f;
    float push_t = 0.0f;
    float coyote = 0.0f;
    bool crouching = false;

    Pose pose;
    float soot = 0.0f;  // left by an ending fire; the appearance fades it

    // Hands a bot brain to the racer, which keeps it alive; also sets `brain`.
    void own_brain(std::unique_ptr<Brain> owned);

    void knock(glm::vec3 impulse);
    void effect(int kind, double time = -1.0);
    [[nodiscard]] bool disabled() const;
    void say(std::string_view event, double chance = 1.0);
    // The voice set of the look's "v" option (1 when missing; 0 is the wordless set).
    [[nodiscard]] int voice_set() const;
    void respawn_at(glm::vec3 pos);

    // Floor state after the last move; a network client, which moves nothing, sets it from
    // snapshots, so this hides the body's own flag on purpose.
    [[nodiscard]] bool is_on_floor() const { return _floor_now; }
    void set_mirrored_floor(bool on_floor) { _floor_now = on_floor; }
    // Where the pose looks: dives and pushes go this way.
    [[nodiscard]] glm::vec3 facing() const;
    // A sound cue heard at full volume from the local player, quieter from others nearby.
    void cue(std::string_view name, float pitch = 1.0f);

    void physics_process(double delta) override;

    // A crouched racer may stand: a test move straight up hits nothing.
    [[nodiscard]] bool has_headroom() const;

private:
    // What one physics step carries from phase to phase.
    struct StepState {
        bool dis = false;
        bool diving = false;
        bool on_floor = false;
        glm::vec2 horizontal{0.0f};  // x and z of the velocity being worked out
    };

    void _fall_voice();
    void _count_effect(float delta);
    void _crouch(const StepState& s, float delta);
    void _horizontal(StepState& s, float delta);
    void _actions(StepState& s);
    void _push();
    void _bot_push(float delta);
    void _move(const StepState& s, glm::vec3 carry, float delta);
    void _set_crouched(bool on);
    void _update_pose(const StepState& s, float delta);
    [[nodiscard]] LevelBase* _level() const;
    [[nodiscard]] float _friction() const;
    [[nodiscard]] float _gravity_scale() const;

    Random& _rng;
    const Clock& _clock;
    SoundSink& _sound;
    std::unique_ptr<Brain> _owned_brain;
    float _slide_t = 0.0f;
    float _bot_push_t = 0.0f;
    double _voice_t = 0.0;
    bool _falling_voice = false;
    bool _floor_now = false;
};
