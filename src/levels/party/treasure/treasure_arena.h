#pragma once

#include <optional>
#include <vector>

#include <glm/glm.hpp>

class Racer;

// What the treasure hunt tells its bot: the teams, the bases, the chests and the barrels.
class TreasureArena {
public:
    struct ChestView {
        const Racer* carrier = nullptr;
        glm::vec3 pos{0.0f};
        int value = 1;
        bool in_play = true;  // false while it waits below the island
    };
    struct Barrel {
        glm::vec3 centre{0.0f};
        float radius = 0.75f;
    };

    virtual ~TreasureArena() = default;
    [[nodiscard]] virtual int team_of_racer(const Racer& r) const = 0;
    [[nodiscard]] virtual std::optional<int> carried_by(const Racer& r) const = 0;
    [[nodiscard]] virtual glm::vec3 base_center(int t) const = 0;
    [[nodiscard]] virtual std::vector<ChestView> chest_views() const = 0;
    [[nodiscard]] virtual const std::vector<Barrel>& barrels() const = 0;
};
