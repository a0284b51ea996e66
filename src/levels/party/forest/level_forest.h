#pragma once

#include <array>
#include <memory>
#include <span>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "hazards/hawk_arena.h"
#include "levels/party/forest/forest_arena.h"
#include "round/level/level_base.h"

class Hawk;
class Props;
class Snake;

// "forest": a round grassy island in a forest lake. A snake hunts the racers from the start and
// a second joins at 25 s; from 6 s a hawk circles, marks a racer with its shadow, dives and
// carries whoever it catches out over the lake. Under the four trees' crowns the hawk takes nobody.
class LevelForest : public LevelBase, public HawkArena, public ForestArena {
public:
    static constexpr std::string_view ID = "forest";
    static constexpr float R = 10.0f;
    static constexpr float CANOPY = 1.9f;
    static constexpr double SECOND_SNAKE_AT = 25.0;
    static constexpr double HAWK_AT = 6.0;
    static constexpr int TREES = 4;
    static constexpr float TREE_OUT = 5.4f;
    static constexpr float TRUNK_R = 0.4f;
    static constexpr float TRUNK_H = 3.2f;
    static constexpr float SPAWN_R = 3.0f;
    static constexpr float SPAWN_PHASE = 0.3f;
    static constexpr glm::vec3 FIRST_SNAKE_AT{0.0f, 0.0f, -9.0f};
    static constexpr glm::vec3 SECOND_SNAKE_POS{0.0f, 0.0f, 9.0f};
    static constexpr glm::vec4 SNAKE_GREEN{0.35f, 0.7f, 0.25f, 1.0f};
    static constexpr glm::vec4 SNAKE_ORANGE{0.85f, 0.6f, 0.15f, 1.0f};
    // `_t`, two snakes of four numbers, the hawk's eight.
    static constexpr size_t NET_SIZE = 17;

    LevelForest() : LevelBase("level_forest") {}

    std::array<glm::vec3, TREES> trees{};
    std::array<NodeRef<Snake>, 2> snakes;
    NodeRef<Hawk> hawk;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_client() override;
    void physics_process(double delta) override;

    // What the hawk asks.
    [[nodiscard]] float island_r() const override { return R; }
    [[nodiscard]] double k() const override;
    [[nodiscard]] bool under_canopy(glm::vec3 pos) const override;

    // What the bot reads.
    [[nodiscard]] std::span<const glm::vec3> tree_spots() const override { return trees; }
    [[nodiscard]] size_t snake_count() const override { return snakes.size(); }
    [[nodiscard]] const Snake* snake_at(size_t i) const override;
    [[nodiscard]] const Hawk* hawk_view() const override;

    [[nodiscard]] double clock() const { return _t; }
    [[nodiscard]] bool hawk_on() const { return _hawk_on; }

private:
    void _lake();
    void _island();
    void _trees();
    void _creatures();
    void _spawns();

    // Scenery, in level_forest_scenery.cpp.
    void _scenery();
    void _island_decor(Props& p);
    void _tree_decor(Props& p) const;
    void _lake_decor(Props& p, Props& glow);
    void _far_decor(Props& p, Props& glow);

    double _t = 0.0;
    bool _hawk_on = false;
};

// The forest glade for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_forest();
