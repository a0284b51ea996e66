#pragma once

#include <array>
#include <optional>
#include <string_view>

#include <glm/glm.hpp>

#include "round/brains/brain.h"

class ForestArena;
class Main;
class Racer;

// The glade's bot: wanders between home points, runs for the nearest tree while the hawk marks
// it, may dive out of the shadow just before the strike, and sidesteps the snakes it notices,
// pulled back from the shore. It never jumps.
class ForestBrain final : public Brain {
public:
    static constexpr std::string_view KIND = "forest";
    static constexpr size_t SNAKES = 2;
    static constexpr double HOME_MIN = 1.5;
    static constexpr double HOME_MAX = 3.0;
    static constexpr double NOTICE_EVERY = 1.0;
    static constexpr float TREE_FAR = 7.0f;
    static constexpr float HIDE_OFF = 1.0f;
    static constexpr float SNAKE_NEAR = 4.0f;
    static constexpr float SHORE_IN = 2.5f;
    static constexpr float SHORE_PULL = 1.2f;

    ForestBrain(Main& main, const ForestArena& arena, double skill) : main(main), arena(arena), skill(skill) {}

    Main& main;
    const ForestArena& arena;
    double skill = 0.8;
    glm::vec3 home{0.0f};
    double _home_t = 0.0;
    // Per snake: noticed during the current second, and whether this second's draw was made.
    std::array<bool, SNAKES> _notice{};
    std::array<bool, SNAKES> _asked{};
    double _notice_t = 0.0;
    std::optional<glm::vec3> _hide;
    bool _dodged = false;

    void update(Racer& racer, double delta) override;
    [[nodiscard]] std::string_view kind() const override { return KIND; }

    // A new home point: a bearing, a distance from 1 m to the island's radius less 3 m, a stay.
    void _pick_home();
    // True while the hawk marks or holds its shadow on `racer`.
    [[nodiscard]] bool _hunted(const Racer& racer) const;
    // Where to stand beside the tree: 1 m from its trunk toward the racer.
    [[nodiscard]] glm::vec3 _hiding_spot(glm::vec3 tree, glm::vec3 pos) const;
    // The sum of the sidesteps from the snakes the bot has noticed.
    [[nodiscard]] glm::vec3 _flee(const Racer& racer);

private:
    void _choose_tree(glm::vec3 pos);
    [[nodiscard]] double _draw(double a, double b) const;
    [[nodiscard]] bool _chance(double p) const { return _draw(0.0, 1.0) < p; }
};
