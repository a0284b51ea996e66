#pragma once

#include <glm/glm.hpp>

class PerchBrain;
class Racer;

// What an arena tells the perch bot: where to go, and optionally what to run from and when to
// jump. An arena that makes perch bots derives from this beside its level base.
class PerchArena {
public:
    virtual ~PerchArena() = default;
    // The point to walk to; its y is the height of the surface to stand on there.
    [[nodiscard]] virtual glm::vec3 bot_target(Racer& r, PerchBrain& brain) = 0;
    [[nodiscard]] virtual bool offers_flee() const { return false; }
    // Horizontal, away from danger; length at most 0.01 when nothing threatens.
    [[nodiscard]] virtual glm::vec3 bot_flee(Racer& /*r*/) { return glm::vec3(0.0f); }
    [[nodiscard]] virtual bool offers_jump() const { return false; }
    // True when the racer should jump now.
    [[nodiscard]] virtual bool bot_jump(Racer& /*r*/) { return false; }
};
