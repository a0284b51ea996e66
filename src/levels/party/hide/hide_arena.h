#pragma once

#include <span>

#include <glm/glm.hpp>

class Racer;

// A solid rock of the meadow: its foot and radius.
struct HideRock {
    glm::vec3 pos{0.0f};
    float radius = 0.0f;
};

// What hide-and-seek tells its bot: who seeks, who hides where, what the seeker sees, where the
// bushes, rocks, button and den are, and who sits in the cage.
class HideArena {
public:
    virtual ~HideArena() = default;
    // Null before the seeker is chosen.
    [[nodiscard]] virtual Racer* seeker() const = 0;
    [[nodiscard]] virtual bool is_dino(const Racer& r) const = 0;
    [[nodiscard]] virtual bool in_bush(const Racer& r) const = 0;
    [[nodiscard]] virtual bool dino_sees(const Racer& r) const = 0;
    // 0 while the seeker counts, 1 while it hunts.
    [[nodiscard]] virtual int hunt_phase() const = 0;
    [[nodiscard]] virtual bool is_caught(const Racer& r) const = 0;
    [[nodiscard]] virtual int caught_count() const = 0;
    [[nodiscard]] virtual glm::vec3 button_pos() const = 0;
    [[nodiscard]] virtual std::span<const glm::vec3> bush_list() const = 0;
    [[nodiscard]] virtual std::span<const HideRock> rock_list() const = 0;
    [[nodiscard]] virtual glm::vec3 den() const = 0;
};
