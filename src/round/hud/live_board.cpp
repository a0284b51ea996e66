/*
 * Writes the live board's rich-text lines into a list the caller owns. A countdown decides when a
 * rewrite is due; then the controller's ranking, reordered by the level's hooks if it has them, is
 * turned into one line per racer. Apart from the countdown no state is kept, so write and line can
 * be called at any time.
 */
#include "round/hud/live_board.h"

#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/translator.h"
#include "round/controller/round_controller.h"
#include "round/hud/hud_model.h"
#include "round/level/level_base.h"
#include "round/racer/racer.h"
#include "round/results/results_show.h"

namespace {

// The first match wins: the local player is gold even in a team, and a team colour hides the grey
// of being out. Any team other than 0 gets the blue.
const char* line_color(const Main& main, const Racer& r) {
    if (&r == main.player()) return hud_colors::HEX_GOLD;
    if (BoardHooks* hooks = main.level() ? main.level()->board_hooks() : nullptr) {
        if (const auto team = hooks->team_of(r)) {
            return *team == 0 ? hud_colors::HEX_TEAM_RED : hud_colors::HEX_TEAM_BLUE;
        }
    }
    return r.out ? hud_colors::HEX_GREY : hud_colors::HEX_WHITE;
}

}  // namespace

bool LiveBoard::tick(const Main& main, const ResultsShow* show, double delta, std::vector<std::string>& lines) {
    _timer -= delta;
    if (_timer > 0.0) return false;
    // Restarts from the full interval without carrying the overshoot, so one long frame causes a
    // single rewrite.
    _timer = REFRESH;
    write(main, show, lines);
    return true;
}

void LiveBoard::write(const Main& main, const ResultsShow* show, std::vector<std::string>& lines) {
    std::vector<Racer*> rank = main._ranking();
    if (BoardHooks* hooks = main.level() ? main.level()->board_hooks() : nullptr) rank = hooks->live_sort(rank);
    lines.resize(rank.size());
    for (size_t i = 0; i < rank.size(); ++i) {
        if (rank[i]) lines[i] = line(main, show, *rank[i], static_cast<int>(i) + 1);
    }
}

// Negative lives mean the racer has no count of its own, so the level's applies: -1 on a level
// with 3 lives gives 3, while 0 stays 0.
int LiveBoard::lives_left(const Main& main, const Racer& r) {
    const int level_lives = main.level() ? main.level()->lives : 0;
    return r.lives < 0 ? level_lives : r.lives;
}

std::string LiveBoard::line(const Main& main, const ResultsShow* show, const Racer& r, int place) {
    const Translator& tr = *main.services().translator;
    const LevelBase* level = main.level();
    std::string status;
    // A finish time takes precedence over being out, and is rounded to whole seconds: 41.6 shows
    // as 42s.
    if (level && level->mode == LevelMode::RACE && r.finished) {
        status = strf(" %.0fs", static_cast<double>(r.finish_time));
    } else if (r.out) {
        status = tr.t(" afara");
    }
    if (BoardHooks* hooks = main.level() ? main.level()->board_hooks() : nullptr) {
        // A non-empty status from the level replaces the time or the out mark; lives and cup
        // points are appended after it.
        if (const auto own = hooks->live_status(r); own && !own->empty()) status = " " + *own;
    }
    if (level && level->lives > 0 && !r.out) {
        status += trf(tr, " [color=#ff6a88]%dv[/color]", lives_left(main, r));
    }
    if (show && show->mode() == ShowMode::CUP) {
        status += strf(" [color=#ffe14d]%lldp[/color]", static_cast<long long>(show->points_of(r.roster_idx)));
    }
    return strf("[color=%s]%d. %s%s[/color]", line_color(main, r), place, r.racer_name.c_str(), status.c_str());
}
