/*
 * Splits the racers into two teams once, on the first call that finds racers, and answers every
 * later team question from the stored map. The split comes from the plan's roster and each racer's
 * seat; peers that are not clients also move the racers to their slots, while markers are put on
 * everywhere. At the end the derived game's deciding_team() drives both the marking of the losers
 * and the result title.
 */
#include "levels/party/team_shared/team_arena.h"

#include <vector>

#include "kit/props.h"
#include "engine/render/mesh_instance.h"
#include "round/controller/round_controller.h"
#include "round/racer/racer.h"
#include "round/racer/racer_visual.h"
#include "round/services/sound_sink.h"
#include "round/show/round_plan.h"
#include "round/show/roster.h"

namespace {

constexpr int MARKER_SIDES = 16;

}  // namespace

// Can be called at any time: without a controller or racers it changes nothing and a later call
// tries again. _assigned is set before the loops because they call team(), which would otherwise
// come back here without end.
void TeamArena::ensure_teams() {
    if (_assigned) return;
    Main* m = main();
    if (!m || m->racers().empty()) return;
    _assigned = true;
    const std::vector<Racer*>& racers = m->racers();
    std::vector<int> seats;
    seats.reserve(racers.size());
    // A null racer still takes a place, as seat -1, so that split[k] belongs to racers[k].
    for (const Racer* r : racers) seats.push_back(r ? r->roster_idx : -1);
    const RoundPlan* plan = m->services().plan;
    const std::vector<int> split =
        plan ? Roster::split_teams(plan->roster(), seats) : Roster::split_teams({}, seats);
    for (size_t k = 0; k < racers.size() && k < split.size(); ++k) {
        if (racers[k]) _team[racers[k]] = split[k];
    }
    // Clients take the positions from the snapshots.
    if (!m->net_client()) _to_slots();
    for (Racer* r : racers) {
        if (!r) continue;
        const int t = team(*r);
        _marker(*r, t);
        on_team_assigned(*r, t);
    }
}

// Red takes the even spawn points and blue the odd ones: the third blue racer has next = 2 and
// gets slot 2 * 2 + 1 = 5. A racer whose slot is past the list stays where it is.
void TeamArena::_to_slots() {
    std::array<size_t, 2> next{};
    for (Racer* r : main()->racers()) {
        if (!r) continue;
        const auto t = static_cast<size_t>(team(*r));
        const size_t slot = 2 * next[t] + t;
        ++next[t];
        if (slot >= spawn_points.size()) continue;
        r->set_global_position(spawn_points[slot]);
        r->velocity = glm::vec3(0.0f);
    }
}

// The mesh hangs on the racer's visual node and so moves with it; a racer without one gets no
// marker.
void TeamArena::_marker(Racer& r, int t) const {
    RacerVisual* look = RacerVisual::of(r);
    Node3D* visual = look ? look->visual() : nullptr;
    if (!visual) return;
    const glm::vec4 c = TEAM_COL[static_cast<size_t>(t)];
    Props p(Props::Options{.single = true});
    p.cyl({0.0f, MARKER_Y, 0.0f}, MARKER_R, MARKER_R, MARKER_H, c, MARKER_SIDES);
    if (_tab) p.box(TAB_AT, TAB_SIZE, c);
    if (MeshInstance* mesh = p.commit(*visual)) mesh->set_name("team_marker");
}

// The const_cast lets a const query trigger the split on first use. While there are no racers to
// split, the answer is red.
int TeamArena::team(const Racer& r) const {
    if (!_assigned) const_cast<TeamArena*>(this)->ensure_teams();
    const auto it = _team.find(&r);
    return it == _team.end() ? RED : it->second;
}

// Unlike team(), this does not start the split, so it gives 0 before it.
int TeamArena::members(int t) const {
    int n = 0;
    for (const auto& [r, team] : _team) n += team == t ? 1 : 0;
    return n;
}

std::string TeamArena::team_name(int t) const { return tr(TEAM_NAME[t == BLUE ? 1 : 0]); }

Racer* TeamArena::local_player() const {
    const Main* m = main();
    return m ? m->player() : nullptr;
}

bool TeamArena::played_here(const Racer& r) const { return &r == local_player() && r.is_player; }

int TeamArena::racer_index(const Racer* r) const {
    const Main* m = main();
    if (!m || !r) return -1;
    const std::vector<Racer*>& all = m->racers();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i] == r) return static_cast<int>(i);
    }
    return -1;
}

Racer* TeamArena::racer_at(double index) const {
    const Main* m = main();
    // Written as a negation so that NaN fails too; a fraction is cut off, 1.9 giving racer 1.
    if (!m || !(index >= 0.0) || index >= static_cast<double>(m->racers().size())) return nullptr;
    return m->racers()[static_cast<size_t>(index)];
}

void TeamArena::play(std::string_view name, float db, float pitch) const {
    const Main* m = main();
    if (m && m->services().sound) m->services().sound->play(name, db, pitch);
}

std::optional<std::string> TeamArena::hud_rank() const {
    const Racer* p = local_player();
    if (!p) return std::string();
    return tr("Echipa: ") + team_name(team(*p));
}

int TeamArena::alive_count() const {
    const Main* m = main();
    return m ? static_cast<int>(m->racers().size()) : 0;
}

// A draw (-1) marks nobody. Racers already out keep their earlier out_time, and the losers marked
// here all share the same one.
void TeamArena::before_results() {
    const int won = deciding_team();
    Main* m = main();
    if (won < 0 || !m) return;
    const float now = static_cast<float>(m->race_time());
    for (Racer* r : m->racers()) {
        if (!r || r->out || team(*r) == won) continue;
        // Only marked: neither hurt nor hidden.
        r->out = true;
        r->out_time = now;
        m->record_out(*r);
    }
}

std::optional<std::string> TeamArena::result_title(const Racer* player) const {
    if (!player) return std::nullopt;
    const int won = deciding_team();
    if (won < 0) return tr("EGAL!");
    return tr(team(*player) == won ? "AI CASTIGAT!" : "ECHIPA TA A PIERDUT");
}
