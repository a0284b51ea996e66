/*
 * Adapts the show to the `ResultsShow` interface, so that the results depend on that interface and
 * not on the show's own header. The link holds no data beyond a reference, and each call reaches
 * the show directly.
 */
#pragma once

#include "round/results/results_show.h"

class Show;

// The show as the display and the results see it.
class ResultsShowLink final : public ResultsShow {
public:
    explicit ResultsShowLink(Show& show) : _show(show) {}

    ShowMode mode() const override;
    bool party() const override;
    bool is_last_round() const override;
    int64_t round_no() const override;
    std::string round_label() const override;
    std::string_view level_id() const override;
    int variant() const override;
    std::string score_id() const override;
    std::string next_cup_title() const override;
    std::map<int, int> add_cup_points(std::span<const int> rank_ids) override;
    std::vector<int> standings() const override;
    int64_t points_of(int seat) const override;
    int add_xp(int64_t n) override;
    int my_level() const override;
    int64_t my_xp() const override;
    void next_round(std::span<const int> qualified_seats) override;
    void next_cup_round() override;
    void replay() override;
    void to_menu() override;

private:
    // Borrowed, not owned: the show has to outlive this link.
    Show& _show;
};
