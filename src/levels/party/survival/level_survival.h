#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "levels/party/survival/survival_arena.h"
#include "round/level/level_base.h"

class FallingTile;
class Props;
class Sweeper;

// "survival": a round wooden island in the sea with a stone ring. A low bar sweeps from the build
// on, a higher bar turns the other way from 15 s, and at 30 s the ring falls away.
class LevelSurvival : public LevelBase, public SurvivalArena {
public:
    static constexpr std::string_view ID = "survival";
    static constexpr float R_INNER = 6.5f;
    static constexpr float R_OUTER = 9.5f;
    static constexpr int SEGMENTS = 24;
    static constexpr double HIGH_BAR_AT = 15.0;
    static constexpr double SHRINK_AT = 30.0;
    static constexpr double SHRINK_WARN = 2.5;
    // Beyond any round; a larger clock from a snapshot is garbage.
    static constexpr double NET_T_MAX = 3600.0;

    LevelSurvival() : LevelBase("level_survival") {}

    NodeRef<Sweeper> low_bar;
    NodeRef<Sweeper> high_bar;
    std::vector<NodeRef<FallingTile>> ring;
    bool shrunk = false;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void physics_process(double delta) override;

    // Queries for the bots.
    [[nodiscard]] float safe_radius() const override;
    [[nodiscard]] bool high_bar_on() const override { return _high_on; }
    [[nodiscard]] const Sweeper* low_sweeper() const override;
    [[nodiscard]] const Sweeper* high_sweeper() const override;
    [[nodiscard]] bool warned() const { return _warned; }
    [[nodiscard]] double clock() const { return _t; }

private:
    void _sea();
    void _centre();
    void _ring();
    Sweeper* _bar(float speed, float height, glm::vec4 color, float phase, bool post);
    void _stripes(Sweeper& bar);
    void _spawns();
    void _start_high_bar();
    void _alarm();

    // Scenery, in level_survival_scenery.cpp.
    void _scenery();
    void _island_decor(Props& p) const;
    void _far_decor(Props& p, Props& glow);
    void _boats();

    double _t = 0.0;
    bool _high_on = false;
    bool _warned = false;
};

// The island survival for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_survival();
