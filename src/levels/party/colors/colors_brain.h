#pragma once

#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "levels/party/arena_bot/arena_walk.h"
#include "round/brains/brain.h"

class ColorsArena;
class Main;

// The lucky colours' bot: wanders round home points and, after a reaction time of its skill,
// heads for a tile of the called colour, unless it missed the call altogether.
class ColorsBrain final : public Brain, public ArenaWalk {
public:
    static constexpr std::string_view KIND = "colors";
    static constexpr double MISSED = 99.0;

    ColorsBrain(Main& p_main, const ColorsArena& p_arena, double p_skill)
        : main(p_main), arena(p_arena), skill(p_skill) {}

    Main& main;
    const ColorsArena& arena;
    double skill = 0.8;
    double _react = -1.0;
    int _seen_target = -1;
    std::optional<glm::vec3> _goal;

    [[nodiscard]] std::string_view kind() const override { return KIND; }
    void update(Racer& r, double delta) override;
};
