#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "levels/party/arena_bot/perch_arena.h"
#include "round/level/level_base.h"

class EventValues;
class Props;

// "titan": a round floor of flesh with nine raised mounds inside a giant's body. Acid rises in
// surges every 11 s on a level that climbs through the round, so the racers must climb ever
// higher; a quickening heartbeat throws everyone on the ground outward. The acid is a function of
// the level clock, which the host shares; the beat reaches clients as an event.
class LevelTitan final : public LevelBase, public PerchArena {
public:
    static constexpr std::string_view ID = "titan";
    static constexpr float R = 10.0f;
    static constexpr double WAVE = 11.0;
    static constexpr double ROUND_TIME = 60.0;
    static constexpr float KILL_BELOW = 0.35f;
    static constexpr glm::vec4 C_ACID{0.75f, 1.0f, 0.25f, 1.0f};
    static constexpr glm::vec4 C_FLESH{0.92f, 0.5f, 0.55f, 1.0f};
    static constexpr glm::vec4 C_FLESH2{0.8f, 0.38f, 0.45f, 1.0f};
    static constexpr glm::vec4 C_VEIN{0.55f, 0.12f, 0.22f, 1.0f};
    static constexpr glm::vec4 C_CENTRE{0.95f, 0.65f, 0.4f, 1.0f};

    // One mound: the centre of its top and its radius.
    struct Spot {
        glm::vec3 pos{0.0f};
        float r = 0.0f;
    };

    LevelTitan() : LevelBase("level_titan") {}

    // Four outer, four inner, the centre one.
    std::vector<Spot> spots;
    NodeRef<Node3D> acid;
    float acid_y = -1.0f;
    std::vector<NodeRef<Node3D>> walls;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;
    void process(double delta) override;

    // The perch bot's hook: the nearest mound that stays dry through the bot's look-ahead.
    [[nodiscard]] glm::vec3 bot_target(Racer& r, PerchBrain& brain) override;

    // The acid height at level time t.
    [[nodiscard]] static float acid_at(double t);
    // The highest acid expected within the next `ahead` seconds.
    [[nodiscard]] float _peak(double ahead) const;
    void set_acid(float y);
    [[nodiscard]] double clock() const { return _t; }
    [[nodiscard]] double beat_timer() const { return _beat_t; }
    [[nodiscard]] float pulse() const { return _pulse; }

private:
    void _flesh();
    void _mounds();
    void _walls();
    void _acid();
    void _spawns();
    void _beat(double delta);
    void _push(double k);
    void _on_beat(const EventValues& e);
    void _play_beat() const;
    // The mound the racer stands on, or null.
    [[nodiscard]] const Spot* _here(glm::vec3 p) const;

    // Scenery, in level_titan_scenery.cpp.
    void _scenery();
    void _veins(Props& p) const;
    void _rim(Props& p) const;
    void _ribs(Props& p) const;
    void _cells();

    double _t = 0.0;
    double _beat_t = 1.5;
    float _pulse = 0.0f;
    double _bob_t = 0.0;
};

// The titan for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_titan();
