/*
 * Turns the vote's state into the texts and box styles on screen, and places the boxes that taps
 * are tested against. The display is rebuilt from the state on each refresh, then handed to the
 * panel if there is one.
 */
#include "round/results/party_vote.h"

#include <cmath>

#include "engine/ui/translator.h"
#include "kit/themes.h"
#include "round/controller/round_controller.h"
#include "round/results/vote_panel.h"
#include "round/show/level_table.h"

namespace {

// A translated text with its one "%d" filled; a translation without one stays as it is.
std::string fill_count(std::string text, int n) {
    if (const size_t at = text.find("%d"); at != std::string::npos) text.replace(at, 2, std::to_string(n));
    return text;
}

}  // namespace

CanvasRect PartyVote::box_area(int i) {
    return {{VotePanel::BOX_X + VotePanel::BOX_STEP * static_cast<float>(i), VotePanel::BOX_Y}, VotePanel::BOX_SIZE};
}

void PartyVote::_refresh(const Main& main) {
    const Translator& tr = *main.services().translator;
    const bool decided = _s.winner >= 0;
    if (decided) {
        _display.title = tr.t("Se joaca:");
    } else {
        // Rounding up keeps 1 on screen until the time is really gone: 0.2 s left shows 1, and
        // only 0 shows 0.
        const int left = static_cast<int>(std::max(0.0, std::ceil(_s.t)));
        _display.title = fill_count(tr.t("VOTATI HARTA URMATOARE   %d s"), left);
    }
    _display.boxes.resize(_s.opts.size());
    for (size_t i = 0; i < _s.opts.size(); ++i) {
        const VoteOption& o = _s.opts[i];
        Box& b = _display.boxes[i];
        const int idx = static_cast<int>(i);
        const LevelRow* row = find_level(o.level);
        // A level missing from the table is shown by its id.
        b.name = tr.t(row ? row->title : std::string_view(o.level));
        b.world = is_variant_level(o.level) ? tr.t(Themes::title(o.world)) : "";
        const int n = _s.counts[i];
        b.count = n == 1 ? tr.t("1 vot") : fill_count(tr.t("%d voturi"), n);
        const bool own = idx == _s.mine;
        if (own) b.count += tr.t("  (al tau)");
        const bool won = idx == _s.winner;
        // Until the decision all boxes show; afterwards only the winner's does, and the highlight
        // no longer makes a box gold.
        b.visible = !decided || won;
        b.gold = won || (!decided && idx == _s.sel);
        b.thick = won || own;
        // The winner's fill goes before the own-vote fill when they are the same box.
        b.fill = won ? Box::Fill::WINNER : (own ? Box::Fill::OWN : Box::Fill::DARK);
    }
    if (VotePanel* panel = _panel.get()) panel->show_display(_display);
}
