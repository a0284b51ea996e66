// The contract of the team games on a level of this test alone: the split in spawn order, the
// spawn slots, the team hooks, and the results that mark the losing team out.
#include "levels/party/team_shared/team_arena.h"

#include <memory>
#include <optional>

#include <gtest/gtest.h>

#include "levels/party/arena_round.h"
#include "round/racer/racer.h"

namespace {

using arena_test::ArenaRound;

// Eight spawn points in a row, a 20 s round, and a winner the test decides.
class Duel final : public TeamArena {
public:
    Duel() : TeamArena("duel", true) {}
    void build() override {
        mode = LevelMode::SURVIVAL;
        round_time = 20.0;
        platform(10.0f, -10.0f, 20.0f, 0.0f, {0.5f, 0.8f, 0.5f, 1.0f});
        for (int i = 0; i < 8; ++i) spawn_points.push_back({-7.0f + 2.0f * static_cast<float>(i), 0.5f, 0.0f});
    }
    void physics_process(double /*delta*/) override { ensure_teams(); }
    [[nodiscard]] std::optional<double> push_urge(const Racer&, const Racer&) const override { return 0.3; }
    [[nodiscard]] int deciding_team() const override { return decided; }
    int decided = -1;
};

ArenaRound duel(uint32_t seed) {
    return ArenaRound("duel", [] { return std::make_unique<Duel>(); }, seed);
}

TEST(TeamArena, SplitsInSpawnOrderRedFirstAndMovesTeamsToTheirSlots) {
    ArenaRound a = duel(3);
    auto& l = a.level<Duel>();
    a.step();
    ASSERT_TRUE(l.teams_assigned());
    const auto& racers = a.main().racers();
    ASSERT_EQ(racers.size(), 8u);
    // Without preferences the racers are dealt to the smaller team, red on a tie.
    for (size_t k = 0; k < racers.size(); ++k) {
        SCOPED_TRACE(k);
        EXPECT_EQ(l.team(*racers[k]), static_cast<int>(k % 2));
        // Red takes points 0, 2, 4, 6 and blue 1, 3, 5, 7: here the k-th racer takes point k.
        EXPECT_NEAR(racers[k]->global_position().x, -7.0f + 2.0f * static_cast<float>(k), 0.05f);
    }
    EXPECT_EQ(l.members(0), 4);
    EXPECT_EQ(l.members(1), 4);
    EXPECT_TRUE(l.is_teammate(*racers[0], *racers[2]));
    EXPECT_FALSE(l.is_teammate(*racers[0], *racers[1]));
    EXPECT_EQ(l.team_of(*racers[3]), std::optional<int>(1));
    EXPECT_EQ(l.alive_count(), 8);
    EXPECT_EQ(l.team_name(0), "ROSII");
    EXPECT_EQ(l.team_name(1), "ALBASTRII");
    const std::string want = std::string("Echipa: ") + (l.team(*a.main().player()) == 0 ? "ROSII" : "ALBASTRII");
    EXPECT_EQ(l.hud_rank(), std::optional<std::string>(want));
}

TEST(TeamArena, TheLosersNotYetOutAreMarkedOutInOrderAndTheTitlesFollow) {
    ArenaRound a = duel(4);
    auto& l = a.level<Duel>();
    ASSERT_TRUE(a.to_running());
    a.run_for(1.0);
    Racer& fallen = *a.main().racers()[2];
    ASSERT_EQ(l.team(fallen), 0);
    fallen.out = true;
    l.decided = 1;
    l.before_results();
    const auto& order = a.main().out_order();
    ASSERT_EQ(order.size(), 3u);
    for (const Racer* r : order) {
        EXPECT_EQ(l.team(*r), 0);
        EXPECT_TRUE(r->out);
        EXPECT_NEAR(r->out_time, a.main().race_time(), 1e-4);
        // Marked only: not hidden.
        EXPECT_TRUE(r->is_visible());
    }
    EXPECT_EQ(l.result_title(a.main().racers()[1]), std::optional<std::string>("AI CASTIGAT!"));
    EXPECT_EQ(l.result_title(a.main().racers()[0]), std::optional<std::string>("ECHIPA TA A PIERDUT"));
    l.decided = -1;
    EXPECT_EQ(l.result_title(a.main().racers()[0]), std::optional<std::string>("EGAL!"));
    EXPECT_EQ(l.result_title(nullptr), std::nullopt);
}

TEST(TeamArena, ADrawMarksNobodyOut) {
    ArenaRound a = duel(5);
    auto& l = a.level<Duel>();
    ASSERT_TRUE(a.to_running());
    l.before_results();
    EXPECT_TRUE(a.main().out_order().empty());
    for (const Racer* r : a.main().racers()) EXPECT_FALSE(r->out);
}

TEST(TeamArena, TheFirstQuestionOfATeamAssignsWhenTheStepHasNotRunYet) {
    ArenaRound a = duel(6);
    auto& l = a.level<Duel>();
    ASSERT_FALSE(l.teams_assigned());
    EXPECT_EQ(l.team(*a.main().racers()[1]), 1);
    EXPECT_TRUE(l.teams_assigned());
}

}  // namespace
