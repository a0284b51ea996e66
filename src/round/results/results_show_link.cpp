/*
 * Answers the questions of the results and the display from the live show and passes their orders
 * on to it. Most calls are forwarded unchanged and nothing is cached, so a value read after
 * `add_xp` or `add_cup_points` comes from the show as it is then. Only the next cup title and the
 * points of a seat are worked out here, each with a fallback when there is nothing to find.
 */
#include "round/results/results_show_link.h"

#include "round/show/level_table.h"
#include "round/show/show.h"

ShowMode ResultsShowLink::mode() const { return _show.mode(); }
bool ResultsShowLink::party() const { return _show.party(); }
bool ResultsShowLink::is_last_round() const { return _show.is_last_round(); }
int64_t ResultsShowLink::round_no() const { return _show.round_no(); }
std::string ResultsShowLink::round_label() const { return _show.round_label(); }
std::string_view ResultsShowLink::level_id() const { return _show.level_id(); }
int ResultsShowLink::variant() const { return _show.variant(); }
std::string ResultsShowLink::score_id() const { return _show.score_id(); }

std::string ResultsShowLink::next_cup_title() const {
    // With three cup levels, round index 0 looks up entry 1, while index 2 leads to 3, past the
    // end, and gives an empty title. A level id that `find_level` does not know gives an empty
    // title too.
    const int next = _show.round_idx() + 1;
    if (next < 0 || static_cast<size_t>(next) >= _show.cup_levels().size()) return {};
    const LevelRow* row = find_level(_show.cup_levels()[static_cast<size_t>(next)]);
    return row ? std::string(row->title) : std::string();
}

std::map<int, int> ResultsShowLink::add_cup_points(std::span<const int> rank_ids) {
    return _show.add_cup_points(rank_ids);
}
std::vector<int> ResultsShowLink::standings() const { return _show.standings(); }

int64_t ResultsShowLink::points_of(int seat) const {
    // A seat without an entry counts as 0 points.
    const auto it = _show.points().find(seat);
    return it == _show.points().end() ? 0 : it->second;
}

int ResultsShowLink::add_xp(int64_t n) { return _show.add_xp(n); }
int ResultsShowLink::my_level() const { return _show.my_level(); }
int64_t ResultsShowLink::my_xp() const { return _show.profile().my_xp; }
void ResultsShowLink::next_round(std::span<const int> qualified_seats) { _show.next_round(qualified_seats); }
void ResultsShowLink::next_cup_round() { _show.next_cup_round(); }
void ResultsShowLink::replay() { _show.replay(); }
void ResultsShowLink::to_menu() { _show.to_menu(); }
