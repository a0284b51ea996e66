/*
 * Starts each kind of game, picks the levels and worlds of its rounds and moves from one round to
 * the next. A starter sets the mode and indices, seats a roster and chooses `_round_level`; in
 * shows and tournaments `_go` then launches the round, telling the clients first when this side is
 * the host. `_cup_levels` and `_cup_variants` hold the plan by round index, for tournaments,
 * parties and category shows alike. After the last round, `replay` starts the same mode again from
 * the stored choices.
 */
#include "round/show/show.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/os.h"
#include "engine/files/data_dir.h"
#include "round/services/session.h"
#include "round/show/show_router.h"
#include "switches/game_switches.h"

namespace {

std::vector<std::string_view> all_but_final() {
    std::vector<std::string_view> out;
    for (const auto& row : LEVEL_TABLE) {
        if (row.id != FINAL_LEVEL) out.push_back(row.id);
    }
    return out;
}

bool contains(std::span<const std::string_view> ids, std::string_view id) {
    return std::find(ids.begin(), ids.end(), id) != ids.end();
}

}  // namespace

Show::Show(const DataDir& data, Random& rng, const Clock& clock, const Os& os, Session& net, ShowRouter& router,
           const Translator& tr)
    : _data(data), _rng(rng), _os(os), _net(net), _router(router), _tr(tr) {
    _rng.randomize(clock);
    _look_rng.randomize(clock);
    _autotest = GameSwitches::of(os).autotest;
    // The profile logs a missing or unreadable file itself.
    (void)_profile.load(_profile_path());
}

// -1 is a plain show, whose level is drawn round by round; a category gets its whole plan up
// front. The plan must exist before _pick_round_level, which reads round 0 from it.
void Show::new_show(int cat) {
    if (cat < -1 || cat >= CATEGORY_COUNT) {
        zlog::warn("show", strf("unknown show category %d; playing a plain show", cat));
        cat = -1;
    }
    _mode = ShowMode::SHOW;
    _party = false;
    _round_idx = 0;
    _show_cat = cat;
    _cup_levels.clear();
    _cup_variants.clear();
    if (cat >= 0) _plan_category(cat);
    new_roster();
    _pick_round_level();
    _go();
}

// Plans three rounds when the category has a level besides the final: two levels and the final if
// it contains the final, otherwise three levels.
void Show::_plan_category(int cat) {
    std::vector<std::string_view> ids(category_ids(cat).begin(), category_ids(cat).end());
    const auto final_it = std::find(ids.begin(), ids.end(), FINAL_LEVEL);
    const bool has_final = final_it != ids.end();
    if (has_final) ids.erase(final_it);
    _rng.shuffle(std::span(ids));
    const size_t n = has_final ? 2 : 3;
    if (ids.size() >= n) {
        for (size_t i = 0; i < n; ++i) {
            _cup_levels.emplace_back(ids[i]);
            _cup_variants.push_back(is_variant_level(ids[i]) ? static_cast<int>(_rng.randi_range(0, VARIANTS - 1)) : -1);
        }
    } else if (!ids.empty()) {
        // Too few levels for the rounds: cycle through them, each time in another world.
        std::vector<int> worlds(VARIANTS);
        // A shuffled list of all worlds, handed out in turn, so a repeated level changes world.
        // With a single variant level and the final, the level is played in worlds[0], then
        // worlds[1], before the final.
        for (int w = 0; w < VARIANTS; ++w) worlds[static_cast<size_t>(w)] = w;
        _rng.shuffle(std::span(worlds));
        size_t next_world = 0;
        for (size_t i = 0; i < n; ++i) {
            const std::string_view id = ids[i % ids.size()];
            _cup_levels.emplace_back(id);
            _cup_variants.push_back(is_variant_level(id) ? worlds[next_world++ % worlds.size()] : -1);
        }
    }
    if (has_final) {
        _cup_levels.emplace_back(FINAL_LEVEL);
        _cup_variants.push_back(-1);
    }
}

void Show::_pick_round_level() {
    // Only category shows follow the plan here; the check on the size lets a round beyond the plan
    // fall through to the pools.
    if (_show_cat >= 0 && _round_idx >= 0 && static_cast<size_t>(_round_idx) < _cup_levels.size()) {
        _round_level = _cup_levels[static_cast<size_t>(_round_idx)];
        return;
    }
    const auto& round = ROUNDS[static_cast<size_t>(std::clamp(_round_idx, 0, static_cast<int>(ROUNDS.size()) - 1))];
    const auto pool = pool_ids(round.pool);
    std::vector<std::string_view> choice;
    for (std::string_view id : _only_ids()) {
        if (contains(pool, id)) choice.push_back(id);
    }
    // Without named levels, or with none of them in this round's pool, the whole pool is open.
    if (choice.empty()) choice.assign(pool.begin(), pool.end());
    _round_level = std::string(choice[_rng.below(static_cast<uint32_t>(choice.size()))]);
}

// Shuffles the levels, keeps CUP_ROUNDS of them and adds the final as an extra last round. The
// roster is seated before _reset_points, which makes one entry per seat.
void Show::new_cup() {
    _mode = ShowMode::CUP;
    _party = false;
    _round_idx = 0;
    _show_cat = -1;
    new_roster();
    std::vector<std::string_view> ids = all_but_final();
    _rng.shuffle(std::span(ids));
    std::vector<std::string_view> only = _only_ids();
    std::erase(only, FINAL_LEVEL);
    // Named levels move to the front so the cut below keeps them first: with b named, a shuffled
    // c, b, a becomes b, c, a.
    if (!only.empty()) {
        std::vector<std::string_view> ordered(only.begin(), only.end());
        for (std::string_view id : ids) {
            if (!contains(only, id)) ordered.push_back(id);
        }
        ids = std::move(ordered);
    }
    ids.resize(CUP_ROUNDS);
    // Easier levels come first, and the stable sort leaves equal ones in shuffled order. Named
    // levels skip it to keep the order they were given in.
    if (only.empty()) {
        std::stable_sort(ids.begin(), ids.end(),
                         [](std::string_view a, std::string_view b) { return level_diff(a) < level_diff(b); });
    }
    _cup_levels.assign(ids.begin(), ids.end());
    _cup_levels.emplace_back(FINAL_LEVEL);
    _cup_variants.clear();
    _reset_points();
    _round_level = _cup_levels.front();
    _go();
}

// Runs as a tournament with `_party` set. Only the first round is drawn now; the others stay ""
// with world -1 until a vote or _fill_unvoted_round fills them.
void Show::new_party() {
    _mode = ShowMode::CUP;
    _party = true;
    _round_idx = 0;
    _show_cat = -1;
    new_roster();
    _cup_levels.assign(PARTY_ROUNDS, std::string());
    _cup_variants.assign(PARTY_ROUNDS, -1);
    const auto first = vote_options(1);
    if (!first.empty()) {
        _cup_levels[0] = first[0].level;
        _cup_variants[0] = first[0].world;
    }
    _reset_points();
    _round_level = _cup_levels[0];
    _go();
}

bool Show::play_single(std::string_view level_id, int v) {
    if (!find_level(level_id)) {
        zlog::warn("show", "refused a single level outside the level table");
        to_menu();
        return false;
    }
    if (v < -1 || v >= VARIANTS) {
        zlog::warn("show", strf("world %d out of range; the level draws its own", v));
        v = -1;
    }
    _mode = ShowMode::SINGLE;
    _party = false;
    // replay() passes a view of `_single_level` itself, so the text is copied into a temporary
    // before the member is overwritten.
    _single_level = std::string(level_id);
    _variant_choice = v;
    _round_idx = 0;
    new_roster();
    // Offline only: nothing is sent and the round counter stays.
    _router.to_round();
    return true;
}

void Show::play_random() {
    // Drawn from the level table, so play_single cannot refuse the id.
    const auto ids = all_but_final();
    (void)play_single(ids[_rng.below(static_cast<uint32_t>(ids.size()))]);
}

void Show::next_round(std::span<const int> qualified) {
    std::vector<int> next;
    for (int seat : qualified) {
        const bool valid = seat >= 0 && static_cast<size_t>(seat) < _roster.size();
        // Drops unknown seats and repeats but keeps the order: with 8 seats, 3, 9, 3, 1 becomes 3,
        // 1.
        if (valid && std::find(next.begin(), next.end(), seat) == next.end()) next.push_back(seat);
    }
    if (next.empty() || _round_idx + 1 >= static_cast<int>(ROUNDS.size())) {
        // The show is over; confirming starts the same kind of show again.
        replay();
        return;
    }
    _alive = std::move(next);
    ++_round_idx;
    _pick_round_level();
    _go();
}

// Unlike next_round, this leaves `_alive` as it is: nobody is knocked out between tournament
// rounds.
void Show::next_cup_round() {
    if (_round_idx + 1 >= static_cast<int>(_cup_levels.size())) {
        replay();
        return;
    }
    ++_round_idx;
    if (_cup_levels[static_cast<size_t>(_round_idx)].empty()) _fill_unvoted_round();
    _round_level = _cup_levels[static_cast<size_t>(_round_idx)];
    _go();
}

void Show::_fill_unvoted_round() {
    // A party round whose vote never stored a winner plays a random option instead.
    zlog::warn("show", "party round without a voted level; drawing one");
    const auto pick = vote_options(1);
    if (pick.empty()) return;
    _cup_levels[static_cast<size_t>(_round_idx)] = pick[0].level;
    // The worlds can be a shorter list than the levels, since new_cup leaves it empty.
    if (static_cast<size_t>(_round_idx) < _cup_variants.size()) {
        _cup_variants[static_cast<size_t>(_round_idx)] = pick[0].world;
    }
}

void Show::replay() {
    switch (_mode) {
        case ShowMode::SHOW: new_show(_show_cat); break;
        case ShowMode::CUP: _party ? new_party() : new_cup(); break;
        case ShowMode::SINGLE: (void)play_single(_single_level, _variant_choice); break;
    }
}

void Show::to_menu() {
    _net.close();
    _router.to_menu();
}

// The counter and the seed change before round_data() is built, so the message describes the new
// round. A side that is not the host skips all this and keeps both values.
void Show::_go() {
    if (_net.is_host()) {
        _net.set_accepting(false);
        ++_round_no;
        _level_seed = _rng.next_u32();
        // Sent before the host's own switch.
        _net.send_round(round_data().to_value());
    }
    _router.to_round();
}

// Clearing first removes seats left from a larger roster.
void Show::_reset_points() {
    _points.clear();
    for (size_t i = 0; i < _roster.size(); ++i) _points[static_cast<int>(i)] = 0;
}

std::vector<std::string_view> Show::_only_ids() const {
    std::vector<std::string_view> out;
    if (!_autotest) return out;
    const auto& only = GameSwitches::of(_os).only;
    if (!only) return out;
    std::string_view rest = *only;
    while (!rest.empty()) {
        const size_t comma = rest.find(',');
        const std::string_view name = rest.substr(0, comma);
        // Stores the table's own id rather than the piece of switch text, and skips unknown or
        // repeated names.
        if (const LevelRow* row = find_level(name); row && !contains(out, row->id)) out.push_back(row->id);
        // Needed to stop after the last name: npos + 1 wraps to 0, so nothing would be removed and
        // the loop would not end.
        if (comma == std::string_view::npos) break;
        rest.remove_prefix(comma + 1);
    }
    return out;
}

std::string Show::_profile_path() const { return _data.path(Profile::FILE_NAME); }
