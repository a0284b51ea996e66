/*
 * Turns the plain facts of a finished round into the words, colours and sound name of the results
 * screen, plus the online score toast and two console lines. Nothing is remembered between calls.
 * The caller asks for the title first, because its outcome is an input of the sound choice. Table
 * rows have four cells in every mode: `rows` fills them for shows and plain levels, `cup_rows` for
 * cups, and `header` has to keep the same column order. Order of the tests matters in most
 * helpers, since the first match decides.
 */
#include "round/results/results_text.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/ui/translator.h"
#include "round/services/keys.h"
#include "round/services/session_records.h"

namespace {

using Kind = ResultsText::Kind;
using Outcome = ResultsText::Outcome;

ResultsCell cell(std::string text, glm::vec4 color) { return {std::move(text), color}; }

// Places from the server, held to what a line can show.
int shown_place(std::optional<int64_t> v) { return static_cast<int>(std::clamp<int64_t>(v.value_or(0), 0, 1'000'000'000)); }

// A best time from the server, held to what a line can show.
double shown_best(std::optional<double> v) {
    // A missing, infinite or NaN time becomes 0. The finite test has to come first, because
    // clamping does not bound a NaN. A finite 2500000 is shown as 1000000.
    const double t = v.value_or(0.0);
    return std::isfinite(t) ? std::clamp(t, 0.0, 1.0e6) : 0.0;
}

std::string place_title(int place, const Translator& tr) { return trf(tr, "LOCUL %d", place); }

ResultsText::Title cup_title(const ResultsText::Facts& f, const Translator& tr) {
    // A finished cup won by someone else stays PLAIN, not LOSS. In the middle of a cup, second
    // place with 6 points reads "LOCUL 2  +6 p".
    if (f.over) {
        if (f.winner_is_local) return {tr.t("AI CASTIGAT TURNEUL!"), Outcome::WIN};
        return {trf(tr, "%s castiga!", f.winner_name), Outcome::PLAIN};
    }
    if (!f.has_local) return {tr.t("RUNDA GATA"), Outcome::PLAIN};
    return {trf(tr, "LOCUL %d  +%d p", f.place, f.points_got), Outcome::PLAIN};
}

ResultsText::Title show_title(const ResultsText::Facts& f, const Translator& tr) {
    // Losing a finished show gives PLAIN here, as the title names the winner; `sound` makes up for
    // that by looking at `local_in` itself.
    if (f.over) {
        if (f.winner_is_local) return {tr.t("AI CASTIGAT SHOW-UL!"), Outcome::WIN};
        return {trf(tr, "%s castiga!", f.winner_name), Outcome::PLAIN};
    }
    // Being qualified is tested before being present, so ELIMINAT is left for a local player who
    // did not get through, and RUNDA GATA for a round without one.
    if (f.local_in) return {tr.t("CALIFICAT!"), Outcome::PLAIN};
    if (f.has_local) return {tr.t("ELIMINAT"), Outcome::LOSS};
    return {tr.t("RUNDA GATA"), Outcome::PLAIN};
}

// A level's own title carries its own outcome (a team win while out is still a win).
Outcome outcome_of(const std::string& title, const Translator& tr) {
    // The title is compared with the translated words, so it must be in the language of `tr`;
    // other text falls through to PLAIN. A win needs only the opening words, so "AI CASTIGAT
    // TURNEUL!" counts too, while a loss needs the exact text.
    if (title.starts_with(tr.t("AI CASTIGAT"))) return Outcome::WIN;
    if (title == tr.t("ELIMINAT") || title == tr.t("NU AI AJUNS")) return Outcome::LOSS;
    return Outcome::PLAIN;
}

ResultsText::Title level_title(const ResultsText::Facts& f, const Translator& tr) {
    // Survival never looks at `place`: the level's own title comes first, then whether the player
    // fell out.
    if (f.level_mode == LevelMode::SURVIVAL) {
        if (f.level_title) return {*f.level_title, outcome_of(*f.level_title, tr)};
        return f.player_out ? ResultsText::Title{tr.t("ELIMINAT"), Outcome::LOSS}
                            : ResultsText::Title{tr.t("AI REZISTAT!"), Outcome::PLAIN};
    }
    // Must stay above the place test: an unfinished racer can still be ranked first, and that must
    // not read as a win.
    if (f.level_mode == LevelMode::RACE && !f.player_finished) return {tr.t("NU AI AJUNS"), Outcome::LOSS};
    if (f.place == 1) return {tr.t("AI CASTIGAT!"), Outcome::WIN};
    return {place_title(f.place, tr), Outcome::PLAIN};
}

std::string out_at(double out_time, const Translator& tr) {
    // The cast drops the fraction, so 12.9 shows as 12 s.
    return trf(tr, "cazut la %d s", static_cast<int>(out_time));
}

// `first` marks the top row of the ranking and matters only in the final, where a top racer who is
// not out is the winner and the others still standing are "in joc".
std::string result_of(const ResultsText::Facts& f, const ResultsText::Row& r, bool first, const Translator& tr) {
    if (f.level_mode == LevelMode::RACE) return r.finished ? strf("%.1f s", r.finish_time) : std::string("-");
    if (f.level_mode == LevelMode::FINAL) {
        if (r.out) return out_at(r.out_time, tr);
        return first ? tr.t("castigator") : tr.t("in joc");
    }
    // In the remaining modes the level's own text replaces the standard one, even for a racer who
    // is out.
    if (r.level_text) return *r.level_text;
    return r.out ? out_at(r.out_time, tr) : tr.t("a rezistat");
}

ResultsCell fourth_of(const ResultsText::Facts& f, const ResultsText::Row& r, glm::vec4 row_color) {
    // A show ignores the level mode: its last column is about qualifying, and once the show is
    // over a qualified racer is the champion.
    if (f.kind == Kind::SHOW) {
        // These four words stay untranslated.
        if (f.over) return r.qualified ? cell("CAMPION", hud_colors::GOLD) : cell("-", hud_colors::GREY);
        return r.qualified ? cell("calificat", hud_colors::GREEN) : cell("eliminat", hud_colors::RED);
    }
    if (f.level_mode == LevelMode::RACE) return cell(std::to_string(r.falls), row_color);
    // The empty cell keeps the row at four columns, matching the empty heading from `header`.
    return cell("", row_color);
}

}  // namespace

ResultsText::Title ResultsText::title(const Facts& f, const Translator& tr) {
    switch (f.kind) {
        case Kind::CUP: return cup_title(f, tr);
        case Kind::SHOW: return show_title(f, tr);
        case Kind::OTHER: return level_title(f, tr);
    }
    // Reached only if `kind` holds a value outside the enum; the result is then an empty PLAIN
    // title.
    return {};
}

std::string_view ResultsText::sound(const Facts& f, Outcome outcome) {
    // The views returned here point at string literals, so they stay valid for the whole run.
    if (!f.has_local) return {};
    if (outcome == Outcome::WIN) return "fanfare";
    if (outcome == Outcome::LOSS) return "womp";
    // Catches the lost show, whose title names the winner and is PLAIN; without this line it would
    // get "finish".
    if (f.kind == Kind::SHOW && f.over && !f.local_in) return "womp";
    return "finish";
}

ResultsRow ResultsText::header(const Facts& f, const Translator& tr) {
    const glm::vec4 g = hud_colors::LIGHT_GREY;
    if (f.kind == Kind::CUP) {
        return {cell(tr.t("Loc"), g), cell(tr.t("Nume"), g), cell(tr.t("Runda asta"), g), cell(tr.t("Puncte"), g)};
    }
    // Stays empty outside shows and races, where the fourth column has nothing to show.
    std::string fourth;
    if (f.kind == Kind::SHOW) {
        fourth = tr.t("Status");
    } else if (f.level_mode == LevelMode::RACE) {
        fourth = tr.t("Caderi");
    }
    return {cell(tr.t("Loc"), g), cell(tr.t("Nume"), g), cell(tr.t("Rezultat"), g), cell(std::move(fourth), g)};
}

std::vector<ResultsRow> ResultsText::rows(const Facts& f, const std::vector<Row>& racers, const Translator& tr) {
    std::vector<ResultsRow> out;
    out.reserve(racers.size());
    // The place shown is the index plus one, so `racers` must arrive already ranked.
    for (size_t i = 0; i < racers.size(); ++i) {
        const Row& r = racers[i];
        const glm::vec4 c = r.local ? hud_colors::GOLD : hud_colors::WHITE;
        out.push_back({cell(std::to_string(i + 1), c), cell(r.name, c), cell(result_of(f, r, i == 0, tr), c),
                       fourth_of(f, r, c)});
    }
    return out;
}

std::vector<ResultsRow> ResultsText::cup_rows(const std::vector<CupRow>& seats) {
    std::vector<ResultsRow> out;
    out.reserve(seats.size());
    // Unlike `rows`, the place comes from the seat and not from its index. A seat that was second
    // this round and got 6 points shows "#2  +6", and the leader's total is gold even in a white
    // row.
    for (const CupRow& s : seats) {
        const glm::vec4 c = s.local ? hud_colors::GOLD : hud_colors::WHITE;
        out.push_back({cell(std::to_string(s.standing), c), cell(s.name, c),
                       cell(strf("#%d  +%d", s.round_place, s.got), c),
                       cell(std::to_string(s.total), s.leader ? hud_colors::GOLD : c)});
    }
    return out;
}

std::string ResultsText::footer_top(const Facts& f, KeyPlatform platform, const Translator& tr) {
    // The end of the cup outranks the party vote, and the vote outranks the name of the next map.
    // Outside cups the record line is handed back as it came, without translation.
    if (f.kind == Kind::CUP) {
        if (f.over) return trf(tr, "CAMPION: %s cu %d puncte", f.winner_name, static_cast<int>(f.winner_points));
        if (f.party) return Keys::t(tr.t("Votati harta urmatoare (Stanga/Dreapta + A)"), platform, tr);
        return tr.t("Urmeaza: ") + tr.t(f.next_title);
    }
    return f.record_line;
}

std::string ResultsText::footer_bottom(const Facts& f, KeyPlatform platform, const Translator& tr) {
    // The branches only pick a source text, and the last line translates it once. A client comes
    // first because its line tells it to wait for the host, whatever the mode; the starting text
    // serves a plain level that cannot continue.
    std::string_view text = "Start = inca o data    Select = meniu";
    if (f.client) {
        text = "Asteapta host-ul...    Select = iesi";
    } else if (f.can_continue) {
        text = "Start = runda urmatoare    Select = meniu";
    } else if (f.kind == Kind::SHOW) {
        text = "Start = show nou    Select = meniu";
    } else if (f.kind == Kind::CUP) {
        text = "Start = turneu nou    Select = meniu";
    }
    return Keys::t(tr.t(text), platform, tr);
}

std::string ResultsText::xp_line(int xp, int level, long long my_xp, std::optional<long long> next_xp, int risen,
                                 const std::vector<std::string>& news, bool& gold, const Translator& tr) {
    // Written on every call, so a `true` left from an earlier line is cleared.
    gold = risen > 0;
    if (risen > 0) {
        std::string line = trf(tr, "NIVEL NOU: %d!", risen);
        if (!news.empty()) {
            line += tr.t("   Ai deblocat: ");
            for (size_t i = 0; i < news.size(); ++i) line += (i > 0 ? ", " : "") + news[i];
        }
        return line;
    }
    std::string line = trf(tr, "+%d XP    Nivelul %d", xp, level);
    // Without a next threshold the bracket is left out. With 40 gained at level 3 and 120 of 200
    // reached, the line ends in "(120 / 200)".
    if (next_xp) line += strf("   (%lld / %lld)", my_xp, *next_xp);
    return line;
}

std::string ResultsText::score_toast(const ScoreReply& reply, const Translator& tr) {
    if (reply.is_empty()) return tr.t("Clasament online: fara legatura la server");
    std::string tail;
    // A missing, zero or negative place comes back as 0 and its part is dropped.
    if (const int day = shown_place(reply.place_day); day > 0) tail += trf(tr, "  azi: #%d", day);
    if (const int cc = shown_place(reply.place_cc); cc > 0) tail += trf(tr, "  in tara: #%d", cc);
    const int place = shown_place(reply.place);
    // An absent `improved` counts as not improved. An improved time at place 12, third today,
    // reads "Clasament: locul 12!  azi: #3".
    if (reply.improved.value_or(false)) {
        return (place > 0 ? trf(tr, "Clasament: locul %d!", place) : tr.t("Timp trimis")) + tail;
    }
    return trf(tr, "Clasament: locul %d (record %.1f s)", place, shown_best(reply.best)) + tail;
}

std::string ResultsText::console_head(LevelMode level_mode, std::string_view round_label) {
    const std::string_view mode = level_mode_name(level_mode);
    // A string_view need not end in a zero byte, so the length is passed along with the pointer,
    // as the int that `%.*s` expects.
    return strf("=== REZULTAT %.*s %.*s ===", static_cast<int>(mode.size()), mode.data(),
                static_cast<int>(round_label.size()), round_label.data());
}

std::string ResultsText::console_row(int place, const Row& r) {
    return strf("%d. %s finished=%s time=%.1f out=%s out_t=%.1f falls=%d q=%s", place, r.name.c_str(),
                r.finished ? "true" : "false", r.finish_time, r.out ? "true" : "false", r.out_time, r.falls,
                r.qualified ? "true" : "false");
}
