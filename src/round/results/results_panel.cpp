// Results: the table, the local record and score post, the experience line and the console.
#include <algorithm>

#include "engine/core/log.h"
#include "kit/look.h"
#include "round/controller/round_controller.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/results/records.h"
#include "round/results/results.h"
#include "round/results/results_rules.h"
#include "round/results/results_show.h"
#include "round/services/session.h"
#include "round/services/sound_sink.h"
#include "switches/game_switches.h"

namespace {

// Stands in for the level risen to under the `xptest` switch, so the level-up news and the cheer
// come without `add_xp` being called.
constexpr int XPTEST_LEVEL = 4;

}  // namespace

ResultsText::Row Results::_row(const Main& main, const Racer& r) const {
    ResultsText::Row row;
    row.name = r.racer_name;
    // Being the controller's player is not enough, `is_player` has to be set as well; `_table`
    // applies the same test to cup rows.
    row.local = &r == main.player() && r.is_player;
    row.finished = r.finished;
    row.finish_time = r.finish_time;
    row.out = r.out;
    row.out_time = r.out_time;
    row.falls = r.falls;
    // Looked up by pointer in the controller's list, so that list has to be filled before rows are
    // built.
    row.qualified = std::find(main.qualified().begin(), main.qualified().end(), &r) != main.qualified().end();
    if (main.level()) {
        if (const ResultHooks* hooks = main.level()->result_hooks()) row.level_text = hooks->result_text(r);
    }
    return row;
}

void Results::_table(const Main& main, const std::vector<Racer*>& rank, const ResultsText::Facts& f) {
    const Translator& tr = *main.services().translator;
    _model.header = ResultsText::header(f, tr);
    // Outside a cup, or without a show, the table follows this round's ranking; in a cup it
    // follows the standings over all rounds so far.
    if (!_cup || !_deps.show) {
        std::vector<ResultsText::Row> rows;
        rows.reserve(rank.size());
        for (const Racer* r : rank) rows.push_back(_row(main, *r));
        _model.rows = ResultsText::rows(f, rows, tr);
        return;
    }
    std::vector<ResultsText::CupRow> seats;
    const std::vector<int> standings = _deps.show->standings();
    for (size_t i = 0; i < standings.size(); ++i) {
        const int seat = standings[i];
        const Racer* r = _racer_at(main, seat);
        // A seat without a racer in this round gets no row but keeps its place: if the second of
        // three seats is skipped, the rows are numbered 1 and 3.
        if (!r) continue;
        const auto got = _got.find(seat);
        // A seat missing from `_got` shows 0 points for this round, and `place_of` gives 0 for a
        // racer that is not in `rank`.
        seats.push_back({static_cast<int>(i) + 1, r->racer_name, r == main.player() && r->is_player,
                         ResultsRules::place_of(rank, r), got == _got.end() ? 0 : got->second,
                         static_cast<long long>(_deps.show->points_of(seat)), i == 0});
    }
    _model.rows = ResultsText::cup_rows(seats);
}

void Results::_record_and_post(Main& main, const std::vector<Racer*>& rank, ResultsText::Facts& f) {
    const bool race = main.level() && main.level()->mode == LevelMode::RACE;
    Racer* p = main.player();
    // The toast callback holds the controller through a NodeRef, so a message that arrives after
    // the controller is gone is dropped instead of reaching a dead object.
    NodeRef<Main> round(&main);
    auto toast = [round](const std::string& text) {
        if (Main* m = round.get()) m->toast(text);
    };
    Session& net = *main.services().net;
    const Translator& tr = *main.services().translator;
    // Only a finished race gives a time to record. `f.has_local` has to imply a player, because
    // `p` is read here without a null check of its own.
    if (race && f.has_local && p->finished) {
        const std::string key = Records::key(main.level()->record_key, _deps.show ? _deps.show->level_id() : "",
                                             _deps.show ? _deps.show->variant() : 0);
        // The line goes into the caller's facts, so any text that shows the record has to be built
        // after this call.
        f.record_line = Records(_deps.records_path).submit(key, p->finish_time, tr).line;
        if (!main.autotest()) (void)_post.post(net, _deps.show ? _deps.show->score_id() : "race", p->finish_time, toast, tr);
    }
    // An autotest skips the post above and sends the time of the first in the ranking instead, if
    // `post_score` is set. The two conditions exclude each other, so one call posts at most once.
    if (main.autotest() && race && _switches(main).post_score && !rank.empty() && rank.front()->finished) {
        (void)_post.post(net, _deps.show ? _deps.show->score_id() : "race", rank.front()->finish_time, toast, tr);
    }
}

void Results::_award_xp(Main& main, int place) {
    // Cleared before the early return below, so a round that awards nothing does not keep an older
    // line.
    _model.xp_line.clear();
    _model.xp_gold = false;
    const bool xptest = _switches(main).xptest;
    const bool local = main.player() && main.player()->is_player;
    // Lifts a missing place (0) to first, so the test switch has an award to show even without a
    // ranked player.
    if (xptest) place = std::max(place, 1);
    if (place < 1 || (!xptest && (!local || main.autotest()))) return;
    const int xp = ResultsRules::xp_for(place);
    // `add_xp` has to run before `my_level` and `my_xp` are read, so that the line shows the state
    // after the award. First place, for example, adds 26. Under `xptest` nothing is added, and
    // without a show the line falls back to level 1 with 0 experience.
    const int risen = xptest ? XPTEST_LEVEL : (_deps.show ? _deps.show->add_xp(xp) : 0);
    const int level = _deps.show ? _deps.show->my_level() : 1;
    const long long my_xp = _deps.show ? static_cast<long long>(_deps.show->my_xp()) : 0;
    const Translator& tr = *main.services().translator;
    const std::vector<std::string> news = risen > 0 ? Look::news(risen, tr) : std::vector<std::string>();
    _model.xp_line =
        ResultsText::xp_line(xp, level, my_xp, ResultsRules::next_level_xp(level), risen, news, _model.xp_gold, tr);
    if (risen > 0) main.services().sound->play("cheer", -4.0f, 1.0f);
}

void Results::_console(const Main& main, const std::vector<Racer*>& rank, const ResultsText::Facts& f) const {
    zlog::console(ResultsText::console_head(f.level_mode, _model.round_label));
    for (size_t i = 0; i < rank.size(); ++i) {
        zlog::console(ResultsText::console_row(static_cast<int>(i) + 1, _row(main, *rank[i])));
    }
    if (_cup && _deps.show) {
        // Goes through every seat in the standings, including those `_table` leaves out for lack
        // of a racer, which is why it asks for the name by seat.
        for (int seat : _deps.show->standings()) {
            zlog::console(strf("  puncte %s: %lld", _seat_name(main, seat).c_str(),
                               static_cast<long long>(_deps.show->points_of(seat))));
        }
    }
    if (f.over && f.kind != ResultsText::Kind::OTHER) zlog::console("=== CAMPION: " + f.winner_name + " ===");
}
