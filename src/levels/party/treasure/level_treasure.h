#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/core/random.h"
#include "levels/party/team_shared/team_arena.h"
#include "levels/party/treasure/treasure_arena.h"

class EventValues;
class Props;

// "treasure": a team game on a sandy island. Eight small chests and a big golden one lie about;
// a racer takes one by touching it, carries it more slowly and scores its value by bringing it
// into its team's base at its end of the island. A hit, a fall or going out drops it. A scored
// chest comes back 2 s later. At 80 s the higher score wins.
class LevelTreasure final : public TeamArena, public TreasureArena {
public:
    static constexpr std::string_view ID = "treasure";
    static constexpr float PICK = 1.1f;
    static constexpr float PICK_DY = 1.5f;
    static constexpr int SMALL = 8;
    static constexpr glm::vec4 C_GOLD{1.0f, 0.8f, 0.2f, 1.0f};
    static constexpr uint64_t SEED_BASE = 7411;
    static constexpr uint64_t SEED_STEP = 7919;
    static constexpr float BARREL_R = 0.75f;
    static constexpr float BARREL_H = 1.3f;
    // A chest is never placed nearer a barrel's centre than this.
    static constexpr float BARREL_CLEAR = BARREL_R + 0.75f;
    static constexpr double COOL = 0.8;
    static constexpr double BACK_AFTER = 2.0;
    static constexpr float BELOW_Y = -5.0f;
    static constexpr float DROP_BELOW = -1.0f;
    static constexpr float RIDE = 1.45f;
    static constexpr int MAX_COINS = 40;

    struct Chest {
        NodeRef<Node3D> node;
        int value = 1;
        Racer* carrier = nullptr;
        double cool = 0.0;
        Racer* from = nullptr;
        double back_t = -1.0;  // seconds until it rises again; below 0 while in play
    };

    LevelTreasure() : TeamArena("level_treasure", true) {}

    int v = 0;
    float HX = 24.0f;
    float HZ = 15.0f;
    float BASE_X = 21.2f;
    std::array<int, 2> score{};
    std::vector<Chest> chests;
    std::vector<Barrel> obstacles;
    std::array<glm::vec3, 2> pile_at{};
    Random rng;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;
    void process(double delta) override;

    [[nodiscard]] std::optional<double> push_urge(const Racer& a, const Racer& b) const override;
    [[nodiscard]] std::optional<std::string> result_text(const Racer& r) const override;
    [[nodiscard]] int deciding_team() const override;

    // The bot's view.
    [[nodiscard]] int team_of_racer(const Racer& r) const override { return team(r); }
    [[nodiscard]] std::optional<int> carried_by(const Racer& r) const override;
    [[nodiscard]] glm::vec3 base_center(int t) const override;
    [[nodiscard]] std::vector<ChestView> chest_views() const override;
    [[nodiscard]] const std::vector<Barrel>& barrels() const override { return obstacles; }

    [[nodiscard]] bool in_base(const Racer& r, int t) const;
    [[nodiscard]] bool in_play(const Chest& c) const { return c.back_t < 0.0; }
    [[nodiscard]] glm::vec3 chest_pos(size_t i) const;
    // A free spot for a small chest from the shared generator, clear of every barrel.
    [[nodiscard]] glm::vec3 draw_spot() const;
    [[nodiscard]] bool clear_of_barrels(glm::vec3 p) const;
    void drop(Chest& c);
    void score_chest(Chest& c);
    [[nodiscard]] int coins_shown(int t) const { return static_cast<int>(_coins[static_cast<size_t>(t)].size()); }

private:
    void _world();
    void _island();
    void _barrels();
    void _spawns();
    void _chests();
    Node3D* _chest_node(bool big);
    void _step_chest(Chest& c, double delta);
    void _pick(Chest& c, size_t index);
    void _coin_piles();
    void _on_score(const EventValues& e);

    // Scenery, in level_treasure_scenery.cpp.
    void _scenery();
    void _sea(Props& glow) const;
    void _bases(Props& p, Props& glow) const;
    void _island_decor(Props& p, Props& glow);

    glm::vec4 _sand{1.0f};
    glm::vec4 _sand2{1.0f};
    glm::vec4 _water{1.0f};
    glm::vec4 _wood{1.0f};
    std::array<std::vector<NodeRef<Node3D>>, 2> _coins;
    std::array<NodeRef<Node3D>, 2> _piles;
};

// The treasure hunt for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_treasure();
