#pragma once

#include <string_view>
#include <utility>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "levels/party/arena_bot/arena_walk.h"
#include "round/brains/brain.h"

class Bomb;
class BombsArena;
class Main;

// The bomb rain's bot: wanders between home points and runs from the red circles it notices,
// deciding once per bomb whether it noticed it.
class BombsBrain final : public Brain, public ArenaWalk {
public:
    static constexpr std::string_view KIND = "bombs";
    static constexpr float HOME_EDGE = 3.0f;  // home points stay this far inside the island's edge
    static constexpr float BEND_EDGE = 2.5f;
    static constexpr float BEND = 1.2f;

    BombsBrain(Main& p_main, const BombsArena& p_arena, double p_skill)
        : main(p_main), arena(p_arena), skill(p_skill) {}

    Main& main;
    const BombsArena& arena;
    double skill = 0.8;
    // One decision per bomb, kept while the bomb exists.
    std::vector<std::pair<NodeRef<Bomb>, bool>> _noticed;

    [[nodiscard]] std::string_view kind() const override { return KIND; }
    void update(Racer& r, double delta) override;

private:
    [[nodiscard]] bool _notices(Bomb& bomb);
    [[nodiscard]] glm::vec3 _flight(const Racer& r);
    void _flee(Racer& r, glm::vec3 away) const;
    void _walk_home(Racer& r) const;
};
