#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "levels/party/bombs/bombs_arena.h"
#include "round/level/level_base.h"

class Bomb;
class EventValues;
class Props;

// "bombs": a round grassy island in the sea under a rain of bombs that come faster and are
// aimed at the racers more and more often.
class LevelBombs final : public LevelBase, public BombsArena {
public:
    static constexpr std::string_view ID = "bombs";
    static constexpr float R = 9.0f;
    static constexpr float SPAWN_R = 4.0f;
    static constexpr double FIRST_BOMB = 1.5;
    static constexpr double AIM_LEAD = 0.6;
    static constexpr double MAX_FUSE = 10.0;
    static constexpr glm::vec4 C_GRASS{0.42f, 0.78f, 0.36f, 1.0f};
    static constexpr float SEA_Y = -6.0f;  // the sea's top

    LevelBombs() : LevelBase("level_bombs") {}

    std::vector<NodeRef<Bomb>> bombs;
    double _t = 0.0;
    double _next = FIRST_BOMB;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;

    [[nodiscard]] float island_radius() const override { return R; }
    [[nodiscard]] std::span<const NodeRef<Bomb>> falling_bombs() const override { return bombs; }

    // The bomb of an announced or host-made drop; `host` false for a client's harmless copy.
    Bomb* make_bomb(float x, float z, float fuse, bool host);

private:
    void _island();
    void _drop();
    void _on_bomb(const EventValues& e);
    [[nodiscard]] glm::vec3 _landing_spot(double k);
    [[nodiscard]] bool _is_client() const;

    // Scenery.
    void _scenery();
    void _island_decor(Props& p) const;
    void _sea_decor(Props& p) const;
    void _airship();
    void _mines();
};

[[nodiscard]] std::unique_ptr<LevelBase> make_level_bombs();
