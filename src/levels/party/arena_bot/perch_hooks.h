#pragma once

#include <optional>

#include <glm/glm.hpp>

class PerchBrain;
class Racer;

// What an arena offers the perch bot: where to go (required), and optionally what to run from
// and when to jump. Empty answers mean the level has no such rule.
class PerchHooks {
public:
    virtual ~PerchHooks() = default;
    // The place to walk to; its y is the height of the surface to stand on.
    [[nodiscard]] virtual glm::vec3 bot_target(Racer& r, PerchBrain& brain) = 0;
    // A horizontal vector away from danger; length 0.01 or less: nothing threatens.
    [[nodiscard]] virtual std::optional<glm::vec3> bot_flee(Racer& /*r*/) { return std::nullopt; }
    // Whether to jump now.
    [[nodiscard]] virtual std::optional<bool> bot_jump(Racer& /*r*/) { return std::nullopt; }
};
