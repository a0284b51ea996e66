#pragma once

#include <string_view>

#include <glm/glm.hpp>

#include "round/brains/brain.h"

class Main;
class Racer;
class TreasureArena;

// The treasure hunt's bot: carries a chest home, fetches the best free chest, or, as a bully for a
// while, chases a rival carrier and pushes it; it steers round barrels and jumps when stuck.
class TreasureBrain final : public Brain {
public:
    static constexpr std::string_view KIND = "treasure";
    static constexpr float ARRIVE = 0.25f;
    static constexpr float BULLY_RANGE = 12.0f;
    static constexpr float PUSH_NEAR = 1.7f;
    static constexpr double JUMP_CD = 1.0;

    TreasureBrain(Main& main, TreasureArena& arena, double skill) : main(main), arena(arena), skill(skill) {}

    Main& main;
    TreasureArena& arena;
    double skill = 0.8;
    bool bully = false;
    double jump_cd = 0.0;
    double role_t = 0.0;
    glm::vec3 target{0.0f};

    void update(Racer& racer, double delta) override;
    [[nodiscard]] std::string_view kind() const override { return KIND; }

    [[nodiscard]] static TreasureBrain* of(const Racer& r);
    // The stick toward `target` round the barrels ahead; zero when there.
    [[nodiscard]] glm::vec2 steer(glm::vec3 from, glm::vec3 to) const;

private:
    [[nodiscard]] bool _chase(Racer& racer);
    [[nodiscard]] bool _fetch(const Racer& racer);
    [[nodiscard]] double _draw() const;
};
