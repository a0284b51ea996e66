#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/random.h"
#include "engine/core/value.h"
#include "round/profile/profile.h"
#include "round/show/level_table.h"
#include "round/show/roster_entry.h"
#include "round/show/round_data.h"
#include "round/show/show_mode.h"

class Clock;
class DataDir;
class Session;
class Os;
class ShowRouter;
class Translator;

// One option of a party vote: a level and its world (0 for a level without worlds).
struct VoteOption {
    std::string level;
    int world = 0;
};

// What is being played: the mode, the plan of rounds, the seats still in, the points, the level
// and world of the round; the local profile; the start of every round. Lives for the whole run.
class Show {
public:
    // `tr` writes the round labels.
    Show(const DataDir& data, Random& rng, const Clock& clock, const Os& os, Session& net, ShowRouter& router,
         const Translator& tr);
    // The data folder is kept by reference: a temporary would be gone before the first save.
    Show(DataDir&& data, Random& rng, const Clock& clock, const Os& os, Session& net, ShowRouter& router,
         const Translator& tr) = delete;

    // Starting a mode.
    void new_show(int cat = -1);
    void new_cup();
    void new_party();
    // Refuses an id outside the level table (back to the menu).
    [[nodiscard]] bool play_single(std::string_view level_id, int v = -1);
    void play_random();

    // Continuing after the results.
    void next_round(std::span<const int> qualified);
    void next_cup_round();
    void replay();
    void to_menu();

    // Network: a client takes over the host's round; bad data sends it back to the menu.
    [[nodiscard]] bool apply_round(const Value& data);
    void drop_peer(int peer);
    RoundData round_data() const;

    // Party vote.
    std::vector<VoteOption> vote_options(int n);
    void set_next(std::string_view level_id, int v);

    // Queries.
    const std::string& level_id() const;
    const LevelRow* level_row() const { return find_level(level_id()); }
    int qualify_count() const;
    bool is_last_round() const;
    std::string round_label() const;
    double skill_bonus() const;
    std::map<int, int> add_cup_points(std::span<const int> rank_ids);
    std::vector<int> standings() const;
    int pick_variant();
    std::string score_id() const;
    const std::string& display_name(const RosterEntry& entry) const { return entry.name; }

    // Roster and profile.
    void new_roster();
    [[nodiscard]] bool save_profile(std::string_view name, int color_idx, int skin = -1);
    int my_level() const { return _profile.my_level(); }
    int add_xp(int64_t n);
    static std::string clean_name(std::string_view n);
    std::string country() const;
    std::vector<int> split_teams(std::span<const int> seats) const;
    Profile& profile() { return _profile; }
    const Profile& profile() const { return _profile; }

    // What is being played and where the show stands.
    [[nodiscard]] ShowMode mode() const { return _mode; }
    [[nodiscard]] bool party() const { return _party; }
    [[nodiscard]] const std::string& single_level() const { return _single_level; }
    [[nodiscard]] int variant_choice() const { return _variant_choice; }
    [[nodiscard]] int show_cat() const { return _show_cat; }
    [[nodiscard]] const std::vector<RosterEntry>& roster() const { return _roster; }
    // Seats still in the show, in spawn order.
    [[nodiscard]] const std::vector<int>& alive() const { return _alive; }
    [[nodiscard]] int round_idx() const { return _round_idx; }
    [[nodiscard]] const std::string& round_level() const { return _round_level; }
    [[nodiscard]] uint32_t level_seed() const { return _level_seed; }
    [[nodiscard]] int64_t round_no() const { return _round_no; }
    [[nodiscard]] const std::vector<std::string>& cup_levels() const { return _cup_levels; }
    [[nodiscard]] const std::vector<int>& cup_variants() const { return _cup_variants; }
    [[nodiscard]] const std::map<int, int64_t>& points() const { return _points; }
    // The world of the current round, set by `pick_variant`.
    [[nodiscard]] int variant() const { return _variant; }
    [[nodiscard]] bool autotest() const { return _autotest; }
    // Network games seat only the humans; set by the lobby or a room's start request.
    [[nodiscard]] bool no_bots() const { return _no_bots; }
    void set_no_bots(bool on) { _no_bots = on; }

private:
    void _go();
    void _plan_category(int cat);
    void _pick_round_level();
    void _reset_points();
    void _fill_unvoted_round();
    // Valid ids of "--only=" in automatic play, in the order named; empty otherwise.
    std::vector<std::string_view> _only_ids() const;
    std::string _profile_path() const;

    const DataDir& _data;
    Random& _rng;
    const Os& _os;
    Session& _net;
    ShowRouter& _router;
    const Translator& _tr;
    Random _look_rng;  // bot looks only, so the global sequence does not depend on them
    Profile _profile;
    ShowMode _mode = ShowMode::SHOW;
    bool _party = false;
    std::string _single_level = "race";
    int _variant_choice = -1;
    int _show_cat = -1;
    std::vector<RosterEntry> _roster;
    std::vector<int> _alive;
    int _round_idx = 0;
    std::string _round_level;
    uint32_t _level_seed = 0;
    int64_t _round_no = 0;
    std::vector<std::string> _cup_levels;
    std::vector<int> _cup_variants;
    std::map<int, int64_t> _points;
    int _variant = 0;
    bool _autotest = false;
    bool _no_bots = false;
};
