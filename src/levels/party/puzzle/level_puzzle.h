#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/node_ref.h"
#include "engine/core/random.h"
#include "levels/party/puzzle/puzzle_arena.h"
#include "levels/party/team_shared/team_arena.h"

class EventValues;
class MeshInstance;
class Props;

// "puzzle": a team game on a plaza. A panel shows a picture of N × N squares; each team has a
// board of N × N floor tiles, all red at first, and stepping on a tile turns it red → yellow →
// blue → red. The first board equal to the picture wins; else, at the time limit, the board with
// more matching tiles.
class LevelPuzzle final : public TeamArena, public PuzzleArena {
public:
    static constexpr std::string_view ID = "puzzle";
    static constexpr float TILE = 2.6f;
    static constexpr float GAP = 0.25f;
    static constexpr std::array<glm::vec4, 3> COLORS = {
        {{1.0f, 0.3f, 0.3f, 1.0f}, {1.0f, 0.85f, 0.2f, 1.0f}, {0.3f, 0.55f, 1.0f, 1.0f}}};
    static constexpr glm::vec4 C_WOOD{0.55f, 0.36f, 0.22f, 1.0f};
    static constexpr uint64_t SEED_BASE = 7517;
    static constexpr uint64_t SEED_STEP = 7919;
    static constexpr double WIN_HOLD = 2.5;
    static constexpr float NEAR_CUE = 8.0f;

    // The draws the picture is made of: an integer and a real in [0, 1).
    struct Draws {
        std::function<uint32_t()> integer;
        std::function<double()> real;
    };

    LevelPuzzle() : TeamArena("level_puzzle", true) {}

    int v = 0;
    int N = 3;
    float BOARD_X = 6.2f;
    std::vector<int> target;
    std::array<std::vector<int>, 2> boards;
    int winner = -1;
    Random rng;

    void build() override;
    [[nodiscard]] std::unique_ptr<Brain> make_brain(Main& main, double skill) override;
    [[nodiscard]] std::string status_text() const override;
    [[nodiscard]] std::string center_text() const override;
    [[nodiscard]] Value net_level() const override;
    void net_level_set(const Value& v) override;
    void net_event(const Value::Array& args) override;
    void physics_process(double delta) override;
    void process(double delta) override;

    [[nodiscard]] std::optional<double> push_urge(const Racer& a, const Racer& b) const override;
    [[nodiscard]] std::optional<std::string> result_text(const Racer& r) const override;
    [[nodiscard]] int deciding_team() const override;

    // The bot's view.
    [[nodiscard]] int board_size() const override { return N; }
    [[nodiscard]] float tile_pitch() const override { return TILE; }
    [[nodiscard]] int picture(int i) const override;
    [[nodiscard]] int board(int t, int i) const override;
    [[nodiscard]] int won_by() const override { return winner; }
    [[nodiscard]] glm::vec3 tile_centre(int t, int i) const override { return tile_pos(t, i); }
    [[nodiscard]] std::optional<std::array<int, 2>> tile_under(glm::vec3 p) const override { return tile_at(p); }
    [[nodiscard]] int team_of_racer(const Racer& r) const override { return team(r); }

    // Board size of a world: 3, 4 or 5.
    [[nodiscard]] static int size_of_world(int world);
    // The picture of n × n squares; never the all-red starting board.
    [[nodiscard]] static std::vector<int> draw_picture(const Draws& d, int n);
    [[nodiscard]] glm::vec3 tile_pos(int t, int i) const;
    // [board, tile] under the horizontal position, gaps included; red first.
    [[nodiscard]] std::optional<std::array<int, 2>> tile_at(glm::vec3 p) const;
    // Tiles of board t equal to the picture.
    [[nodiscard]] int good(int t) const;
    // Steps tile i of board t one colour on.
    void step_tile(int t, int i, const Racer* by);
    // The colour a tile's mesh shows now (every peer follows the boards each frame).
    [[nodiscard]] int shown(int t, int i) const;

private:
    struct Tread {
        std::optional<std::array<int, 2>> last;
        bool was_floor = true;
    };

    void _world();
    void _plaza();
    void _tiles();
    void _panel();
    void _spawns();
    void _tread(Racer& r);
    void _check_win();
    void _draw_board(size_t t);
    void _on_win(const EventValues& e);

    // Scenery, in level_puzzle_scenery.cpp.
    void _scenery();
    void _board_decor(Props& p) const;
    void _fountain(Props& p) const;

    glm::vec4 _floor{1.0f};
    glm::vec4 _wall{1.0f};
    glm::vec4 _water{1.0f};
    // One mesh per board, made again when a tile's colour changes: two draws for all tiles.
    std::array<NodeRef<Node3D>, 2> _board_node;
    std::array<NodeRef<Node3D>, 2> _board_mesh;
    std::array<std::vector<int>, 2> _tile_shown;
    std::map<const Racer*, Tread> _tread_of;
};

// The picture puzzle for the level registry.
[[nodiscard]] std::unique_ptr<LevelBase> make_level_puzzle();
