/*
 * Forwards each question of the round controller to the Show, keeping no state here, so answers
 * follow the show as it changes.
 */
#include "round/show/show_plan.h"

#include "round/show/show.h"

bool ShowPlan::autotest() const { return _show.autotest(); }
std::span<const RosterEntry> ShowPlan::roster() const { return _show.roster(); }
// A view into the show's own vector; next_round replaces that vector, so fetch the span again
// afterwards.
std::span<const int> ShowPlan::alive() const { return _show.alive(); }
void ShowPlan::new_roster() { _show.new_roster(); }
std::string_view ShowPlan::level_id() const { return _show.level_id(); }
int ShowPlan::world() const { return _show.variant(); }
int ShowPlan::pick_world() { return _show.pick_variant(); }
uint32_t ShowPlan::level_seed() const { return _show.level_seed(); }
int ShowPlan::qualify_count() const { return _show.qualify_count(); }
std::string ShowPlan::display_name(const RosterEntry& entry) const { return _show.display_name(entry); }
double ShowPlan::skill_bonus() const { return _show.skill_bonus(); }
// True in a party as well, because new_party also sets the CUP mode.
bool ShowPlan::is_cup() const { return _show.mode() == ShowMode::CUP; }
bool ShowPlan::party() const { return _show.party(); }
int64_t ShowPlan::round_no() const { return _show.round_no(); }
std::string ShowPlan::round_label() const { return _show.round_label(); }
void ShowPlan::to_menu() { _show.to_menu(); }
