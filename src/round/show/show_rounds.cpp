// Show: the round data of the network game, the vote, the per-round queries and the profile.
#include "round/show/show.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/files/data_dir.h"
#include "engine/ui/translator.h"
#include "round/profile/name_filter.h"
#include "round/services/session.h"
#include "round/show/roster.h"
#include "round/show/roster_tables.h"
#include "round/show/show_router.h"

namespace {

// Signed on purpose: it is compared with `_round_idx`, an int, and it follows the ROUNDS table
// when rows are added.
constexpr int SHOW_ROUNDS = static_cast<int>(ROUNDS.size());
constexpr double CUP_SKILL_STEP = 0.07;

}  // namespace

// Packs the state that `apply_round` unpacks, field by field. A field added to one must be added
// to the other, or the two ends of a network game drift apart. The mode travels as its name.
RoundData Show::round_data() const {
    RoundData d;
    d.mode = std::string(show_mode_name(_mode));
    d.round_idx = _round_idx;
    d.round_level = _round_level;
    d.level_seed = _level_seed;
    d.roster = _roster;
    d.alive = _alive;
    d.round_no = _round_no;
    d.cup_levels = _cup_levels;
    d.points = _points;
    d.party = _party;
    d.cup_variants = _cup_variants;
    return d;
}

// Decodes the whole packet before touching any member, so refused data leaves the current round
// state as it was and only leads back to the menu. The router is called last, when every field
// already holds the new round.
bool Show::apply_round(const Value& data) {
    auto d = RoundData::from_value(data);
    if (!d) {
        zlog::warn("show", "refused round data from the host; back to the menu");
        to_menu();
        return false;
    }
    // The decoder lets only "show" and "cup" through.
    _mode = show_mode_from(d->mode).value_or(ShowMode::SHOW);
    _round_idx = d->round_idx;
    _round_level = std::move(d->round_level);
    _level_seed = d->level_seed;
    _roster = std::move(d->roster);
    _alive = std::move(d->alive);
    _round_no = d->round_no;
    _cup_levels = std::move(d->cup_levels);
    _points = std::move(d->points);
    _party = d->party;
    _cup_variants = std::move(d->cup_variants);
    _router.to_round();
    return true;
}

// Clears the peer number but keeps the seat. `_alive` and `_points` refer to seats by their index
// in the roster, so erasing one would shift all the seats behind it.
void Show::drop_peer(int peer) {
    for (auto& seat : _roster) {
        if (seat.peer == peer) seat.peer = 0;
    }
}

// Offers up to `n` different levels: the final and the level being played are left out, the rest
// is shuffled and the front is taken. A negative `n` gives an empty list, and one larger than the
// pool gives the whole pool.
std::vector<VoteOption> Show::vote_options(int n) {
    std::vector<std::string_view> ids;
    for (const auto& row : LEVEL_TABLE) {
        if (row.id != FINAL_LEVEL && row.id != _round_level) ids.push_back(row.id);
    }
    _rng.shuffle(std::span(ids));
    const size_t count = std::min(ids.size(), static_cast<size_t>(std::max(n, 0)));
    std::vector<VoteOption> out;
    out.reserve(count);
    for (size_t i = 0; i < count; ++i) {
        // Levels without variants take world 0 without using up a random draw.
        const int world = is_variant_level(ids[i]) ? static_cast<int>(_rng.randi_range(0, VARIANTS - 1)) : 0;
        out.push_back(VoteOption{std::string(ids[i]), world});
    }
    return out;
}

void Show::set_next(std::string_view level_id, int v) {
    // With `_round_idx` at 1 this is slot 2, so the cup needs at least three levels. An index of
    // -1 would wrap round to slot 0 and pass the size check, which is why the sign is tested
    // separately below.
    const size_t next = static_cast<size_t>(_round_idx) + 1;
    if (_round_idx < 0 || next >= _cup_levels.size()) return;
    if (!find_level(level_id) || level_id == FINAL_LEVEL) {
        zlog::warn("show", "ignored a vote winner outside the level table");
        return;
    }
    _cup_levels[next] = std::string(level_id);
    // The variant list may be shorter than the level list. The new slots get -1, which
    // `pick_variant` takes as "not planned, draw one".
    if (_cup_variants.size() < _cup_levels.size()) _cup_variants.resize(_cup_levels.size(), -1);
    _cup_variants[next] = std::clamp(v, -1, VARIANTS - 1);
}

const std::string& Show::level_id() const { return _mode == ShowMode::SINGLE ? _single_level : _round_level; }

// At least one racer drops out whenever two or more are alive: with q at 20 and 12 alive, 11 go
// through. The inner max keeps the limit at 1 when one or none is left. Modes other than SHOW have
// no qualification and return 0.
int Show::qualify_count() const {
    if (_mode != ShowMode::SHOW) return 0;
    const int q = ROUNDS[static_cast<size_t>(std::clamp(_round_idx, 0, SHOW_ROUNDS - 1))].q;
    return std::min(q, std::max(1, static_cast<int>(_alive.size()) - 1));
}

bool Show::is_last_round() const {
    switch (_mode) {
        // The size is cast before the subtraction, so the comparison stays signed. A cup of 5
        // levels ends at index 4; an empty cup has no last round.
        case ShowMode::CUP: return !_cup_levels.empty() && _round_idx >= static_cast<int>(_cup_levels.size()) - 1;
        case ShowMode::SHOW: return _round_idx >= SHOW_ROUNDS - 1;
        case ShowMode::SINGLE: return false;
    }
    return false;
}

std::string Show::round_label() const {
    const int shown = _round_idx + 1;
    switch (_mode) {
        case ShowMode::SHOW: return trf(_tr, "Runda %d/%d", shown, SHOW_ROUNDS);
        case ShowMode::CUP: {
            const int total = static_cast<int>(_cup_levels.size());
            return trf(_tr, _party ? "Petrecere - runda %d/%d" : "Turneu - runda %d/%d", shown, total);
        }
        case ShowMode::SINGLE: return "";
    }
    return "";
}

// Grows with the round in a cup that is not a party: index 0 adds nothing, index 3 adds 0.21.
double Show::skill_bonus() const { return _mode == ShowMode::CUP && !_party ? CUP_SKILL_STEP * _round_idx : 0.0; }

// Expects seats from first to last place, adds their points to the running totals and returns what
// each won in this round.
std::map<int, int> Show::add_cup_points(std::span<const int> rank_ids) {
    std::map<int, int> won;
    size_t place = 0;
    for (int seat : rank_ids) {
        // Skipped before `place` moves on, so a bad or repeated seat costs nobody a place: for 4,
        // 4, 2 seat 4 takes the first prize and seat 2 the second. Seats beyond the prize table
        // win 0 but still get an entry, which puts them in `standings`.
        if (seat < 0 || static_cast<size_t>(seat) >= _roster.size() || won.count(seat)) continue;
        const int win = place < CUP_POINTS.size() ? CUP_POINTS[place] : 0;
        ++place;
        _points[seat] += win;
        won[seat] = win;
    }
    return won;
}

std::vector<int> Show::standings() const {
    std::vector<int> seats;
    for (const auto& [seat, pts] : _points) seats.push_back(seat);
    // Seats come sorted from the map, so a stable sort leaves ties to the lower seat.
    std::stable_sort(seats.begin(), seats.end(), [this](int a, int b) { return _points.at(a) > _points.at(b); });
    return seats;
}

// A choice made for a single level comes first, then the variant planned for this round, then a
// random draw. A cup that is not a party skips the planned list. The result is stored because
// `score_id` builds its key from it, so pick before asking for that key.
int Show::pick_variant() {
    const bool planned_mode = _mode == ShowMode::SHOW || (_mode == ShowMode::CUP && _party);
    const size_t idx = static_cast<size_t>(std::max(_round_idx, 0));
    if (_mode == ShowMode::SINGLE && _variant_choice >= 0) {
        _variant = std::min(_variant_choice, VARIANTS - 1);
    } else if (planned_mode && idx < _cup_variants.size() && _cup_variants[idx] >= 0) {
        _variant = std::min(_cup_variants[idx], VARIANTS - 1);
    } else {
        _variant = static_cast<int>(_rng.randi_range(0, VARIANTS - 1));
    }
    return _variant;
}

// Each variant of a level keeps its own score: variant 2 appends "_2" to the level id. Other
// levels use the bare id.
std::string Show::score_id() const {
    const std::string& id = level_id();
    return is_variant_level(id) ? id + "_" + std::to_string(_variant) : id;
}

void Show::new_roster() {
    SeatPlan plan;
    plan.network = _net.active();
    plan.autotest = _autotest;
    plan.no_bots = _no_bots;
    if (plan.network) {
        for (int peer : _net.seated_players()) {
            plan.peers.push_back(peer);
            const PeerProfile* found = _net.peer_profile(peer);
            // A peer without a profile still gets an empty entry, so `profiles` stays in step with
            // `peers`, index by index.
            if (!found) {
                plan.profiles.emplace_back();
                continue;
            }
            const PeerProfile& p = *found;
            plan.profiles.push_back(SeatPerson{p.name, p.color, p.skin, p.team, p.look});
        }
    } else {
        const Profile& p = _profile;
        plan.local = SeatPerson{p.my_name, p.my_color, p.my_skin, p.my_team, p.my_look};
    }
    _roster = Roster::seat(plan, _rng, _look_rng);
    // Everyone starts alive: the list holds the seat indices 0 to size - 1 of the roster just
    // built.
    _alive.clear();
    for (size_t i = 0; i < _roster.size(); ++i) _alive.push_back(static_cast<int>(i));
}

bool Show::save_profile(std::string_view name, int color_idx, int skin) {
    _profile.my_name = clean_name(name);
    _profile.my_color = wrap_index(color_idx, COLOR_COUNT);
    // A negative skin means "leave it as it is"; others wrap into the valid range.
    if (skin >= 0) _profile.my_skin = skin % SKIN_COUNT;
    return _profile.save(_profile_path());
}

// Saves at once by passing the current name and colour back in. A failed write is ignored and the
// value from the profile is still returned.
int Show::add_xp(int64_t n) {
    const int risen = _profile.add_xp(n);
    (void)save_profile(_profile.my_name, _profile.my_color);
    return risen;
}

std::string Show::clean_name(std::string_view n) { return NameFilter::clean_name(n); }

std::string Show::country() const { return Profile::country(_os); }

std::vector<int> Show::split_teams(std::span<const int> seats) const { return Roster::split_teams(_roster, seats); }
