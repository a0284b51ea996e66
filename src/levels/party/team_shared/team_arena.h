#pragma once

#include <array>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "round/controller/team_rules.h"
#include "round/level/level_base.h"

class Racer;

// What the team games share: two teams split from the roster once per round, their spawn slots,
// colours, names and markers, the team hooks the round and the racers ask, and the results that
// mark the losing team out. A team game derives from this and decides who won.
class TeamArena : public LevelBase, public TeamRules, public SurvivalHooks, public BoardHooks, public ResultHooks {
public:
    static constexpr int RED = 0;
    static constexpr int BLUE = 1;
    static constexpr std::array<glm::vec4, 2> TEAM_COL = {{{1.0f, 0.3f, 0.3f, 1.0f}, {0.3f, 0.55f, 1.0f, 1.0f}}};
    static constexpr std::array<std::string_view, 2> TEAM_NAME = {"ROSII", "ALBASTRII"};
    static constexpr float MARKER_R = 0.45f;
    static constexpr float MARKER_H = 0.14f;
    static constexpr float MARKER_Y = 1.05f;
    static constexpr glm::vec3 TAB_SIZE{0.14f, 0.1f, 0.25f};
    static constexpr glm::vec3 TAB_AT{0.0f, 1.12f, 0.46f};

    explicit TeamArena(std::string name, bool marker_tab) : LevelBase(std::move(name)), _tab(marker_tab) {}

    TeamRules* team_rules() override { return this; }
    SurvivalHooks* survival_hooks() override { return this; }
    BoardHooks* board_hooks() override { return this; }
    ResultHooks* result_hooks() override { return this; }

    // Splits the racers into teams, once: spawn slots on the host, markers everywhere.
    void ensure_teams();
    [[nodiscard]] bool teams_assigned() const { return _assigned; }
    // 0 red or 1 blue; a racer outside the split counts as red. Assigns first when needed.
    [[nodiscard]] int team(const Racer& r) const;
    [[nodiscard]] std::string team_name(int t) const;
    // Seats per team after the split.
    [[nodiscard]] int members(int t) const;

    // Team hooks.
    [[nodiscard]] bool is_teammate(const Racer& a, const Racer& b) const override { return team(a) == team(b); }
    [[nodiscard]] std::optional<int> team_of(const Racer& r) const override { return team(r); }
    [[nodiscard]] std::optional<std::string> hud_rank() const override;
    [[nodiscard]] int alive_count() const override;
    void before_results() override;
    [[nodiscard]] std::optional<std::string> result_title(const Racer* player) const override;

    // The team that won the round, or -1 for a draw; asked by the results.
    [[nodiscard]] virtual int deciding_team() const = 0;
    // The local player: the controller's player, or none outside a round.
    [[nodiscard]] Racer* local_player() const;
    // The player's racer really played on this peer.
    [[nodiscard]] bool played_here(const Racer& r) const;
    // Index of `r` in the controller's racers, or -1.
    [[nodiscard]] int racer_index(const Racer* r) const;
    [[nodiscard]] Racer* racer_at(double index) const;
    void play(std::string_view name, float db, float pitch) const;

protected:
    // Each racer once its team is known (the bubble battle adds its head bubble).
    virtual void on_team_assigned(Racer& /*r*/, int /*t*/) {}

private:
    void _to_slots();
    void _marker(Racer& r, int t) const;

    bool _tab = true;
    bool _assigned = false;
    std::map<const Racer*, int> _team;
};
