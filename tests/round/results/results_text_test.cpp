/*
 * Checks the texts, colours and sounds of the results screen by filling in facts by hand and
 * comparing exact strings. Facts describe the round and the local player's fate, while rows
 * describe the racers in the table. title() returns a text together with an outcome, and sound()
 * takes that outcome, so the two are tested as a chain. Most calls get a pass-through translator,
 * so the expected strings are the untranslated Romanian source texts. The tests share no state;
 * where one test reuses its facts for several checks, earlier settings stay in force and the order
 * of the steps matters.
 */
#include "round/results/results_text.h"

#include <algorithm>
#include <limits>

#include <gtest/gtest.h>

#include "round/services/session_records.h"

using Facts = ResultsText::Facts;
using Kind = ResultsText::Kind;
using Outcome = ResultsText::Outcome;

namespace {

// Starting point for a round that is neither a show nor a cup, with a local player present. It
// sets race mode; callers switch level_mode or set player_out afterwards, and the other fields
// keep their defaults.
Facts local_race(int place, bool finished) {
    Facts f;
    f.kind = Kind::OTHER;
    f.level_mode = LevelMode::RACE;
    f.has_local = true;
    f.place = place;
    f.player_finished = finished;
    return f;
}

}  // namespace

TEST(ResultsText, TitlesAndSoundsByOutcome) {
    struct Case {
        const char* what;
        Facts f;
        const char* title;
        const char* sound;
    };
    Facts won = local_race(1, true);
    Facts third = local_race(3, true);
    // In a race the finish flag decides before the place does: without a finish the title is NU AI
    // AJUNS and place 6 is not shown.
    Facts late = local_race(6, false);
    // Survival titles follow player_out, not the place. Both this case and the copy `held` have
    // place 4, yet one reads ELIMINAT and the other AI REZISTAT!.
    Facts out = local_race(4, false);
    out.level_mode = LevelMode::SURVIVAL;
    out.player_out = true;
    Facts held = out;
    held.player_out = false;
    // A title from the level replaces the text of the mode. The sound stays "finish", as for
    // `held`.
    Facts own_title = held;
    own_title.level_title = "AI PRINS 3 STELE";
    // In a final, place 1 is a win even with player_finished false; the same facts in race mode
    // would read NU AI AJUNS.
    Facts final_won = local_race(1, false);
    final_won.level_mode = LevelMode::FINAL;
    Facts qualified;
    qualified.kind = Kind::SHOW;
    qualified.has_local = qualified.local_in = true;
    Facts knocked = qualified;
    knocked.local_in = false;
    Facts show_won = qualified;
    show_won.over = show_won.winner_is_local = true;
    // Copied from the knocked-out player, so local_in is false. Once the show is over the title
    // names the winner instead of saying ELIMINAT, but the sound is still that of a loss.
    Facts show_lost = knocked;
    show_lost.over = true;
    show_lost.winner_name = "LAVRI";
    // has_local keeps its default here. With nobody local to congratulate or console, the title is
    // neutral and the sound name is empty.
    Facts nobody;
    nobody.kind = Kind::SHOW;
    Facts cup_mid;
    cup_mid.kind = Kind::CUP;
    cup_mid.has_local = true;
    cup_mid.place = 2;
    cup_mid.points_got = 8;
    Facts cup_won = cup_mid;
    cup_won.over = cup_won.winner_is_local = true;
    // Losing a cup sounds milder than losing a show: both titles name the winner, but this one
    // plays "finish" and the show plays "womp". The copied place and points no longer appear in
    // the title once `over` is set.
    Facts cup_other = cup_mid;
    cup_other.over = true;
    cup_other.winner_name = "ZORRO";
    const Case cases[] = {
        {"race win", won, "AI CASTIGAT!", "fanfare"},
        {"race third", third, "LOCUL 3", "finish"},
        {"race not finished", late, "NU AI AJUNS", "womp"},
        {"survival out", out, "ELIMINAT", "womp"},
        {"survival held", held, "AI REZISTAT!", "finish"},
        {"survival own title", own_title, "AI PRINS 3 STELE", "finish"},
        {"final won", final_won, "AI CASTIGAT!", "fanfare"},
        {"show qualified", qualified, "CALIFICAT!", "finish"},
        {"show knocked out", knocked, "ELIMINAT", "womp"},
        {"show won", show_won, "AI CASTIGAT SHOW-UL!", "fanfare"},
        {"show lost at the end", show_lost, "LAVRI castiga!", "womp"},
        {"show without player", nobody, "RUNDA GATA", ""},
        {"cup round", cup_mid, "LOCUL 2  +8 p", "finish"},
        {"cup won", cup_won, "AI CASTIGAT TURNEUL!", "fanfare"},
        {"cup lost", cup_other, "ZORRO castiga!", "finish"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const ResultsText::Title t = ResultsText::title(c.f, PASS_THROUGH_TRANSLATOR);
        EXPECT_EQ(t.text, c.title);
        // The sound is asked for with the outcome title() returned, so a wrong outcome hidden
        // behind a right text still fails.
        EXPECT_EQ(ResultsText::sound(c.f, t.outcome), c.sound);
    }
}

TEST(ResultsText, LevelOwnTitleDecidesTheSound) {
    // A team level names the outcome itself: a win of the team is a win even for a racer that went out.
    struct Case {
        const char* what;
        bool out;
        const char* own;
        const char* sound;
    };
    const Case cases[] = {
        {"team won, player out", true, "AI CASTIGAT!", "fanfare"},
        {"team won, player in", false, "AI CASTIGAT!", "fanfare"},
        {"team lost, player in", false, "ECHIPA TA A PIERDUT", "finish"},
        {"team lost, player out", true, "ECHIPA TA A PIERDUT", "finish"},
        {"draw", true, "EGAL!", "finish"},
        {"level says out", false, "ELIMINAT", "womp"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Place 2 without a finish stays the same in all cases, so just the title and player_out
        // vary. Pairs with the same title and a different player_out expect the same sound, which
        // shows that the level's words outrank the player's own fate.
        Facts f = local_race(2, false);
        f.level_mode = LevelMode::SURVIVAL;
        f.player_out = c.out;
        f.level_title = c.own;
        const ResultsText::Title t = ResultsText::title(f, PASS_THROUGH_TRANSLATOR);
        EXPECT_EQ(t.text, c.own);
        EXPECT_EQ(ResultsText::sound(f, t.outcome), c.sound);
    }
}

TEST(ResultsText, SoundComesFromTheOutcomeNotTheWords) {
    // A translated title reads differently; the outcome still picks the sound.
    Facts f = local_race(5, false);
    EXPECT_EQ(ResultsText::sound(f, Outcome::LOSS), "womp");
    // These facts describe an unfinished race in place 5, yet WIN still gives the fanfare: the
    // outcome passed in outranks the facts.
    EXPECT_EQ(ResultsText::sound(f, Outcome::WIN), "fanfare");
}

TEST(ResultsText, RaceTableShowsTimesAndFalls) {
    Facts f = local_race(2, true);
    std::vector<ResultsText::Row> rows(2);
    rows[0].name = "ZORRO";
    rows[0].finished = true;
    // Times are shown with one decimal, so 58.04 becomes "58.0 s". The second row never finished
    // and gets "-" instead of a time of zero.
    rows[0].finish_time = 58.04;
    rows[0].falls = 2;
    rows[1].name = "TU";
    rows[1].local = true;
    const auto table = ResultsText::rows(f, rows, PASS_THROUGH_TRANSLATOR);
    ASSERT_EQ(table.size(), 2u);
    // The number in the first column follows the row's position, as no place is set in the rows
    // here. The caller therefore has to pass them in ranking order.
    EXPECT_EQ(table[0][0].text, "1");
    EXPECT_EQ(table[0][2].text, "58.0 s");
    EXPECT_EQ(table[0][3].text, "2");
    EXPECT_EQ(table[1][2].text, "-");
    EXPECT_EQ(table[1][1].color, hud_colors::GOLD);
    EXPECT_EQ(table[0][1].color, hud_colors::WHITE);
    const ResultsRow head = ResultsText::header(f, PASS_THROUGH_TRANSLATOR);
    EXPECT_EQ(head[3].text, "Caderi");
    EXPECT_EQ(head[0].color, hud_colors::LIGHT_GREY);
    // Takes the darkest of the three channels, so a tinted header colour with one weak channel
    // fails as well.
    EXPECT_GT(std::min({head[0].color.r, head[0].color.g, head[0].color.b}), 0.75f) << "light on the dark panel";
}

TEST(ResultsText, ShowTableMarksQualifiersAndChampions) {
    Facts f;
    f.kind = Kind::SHOW;
    f.level_mode = LevelMode::SURVIVAL;
    std::vector<ResultsText::Row> rows(3);
    rows[0].qualified = true;
    rows[1].out = true;
    rows[1].out_time = 12.7;
    rows[2].out = true;
    rows[2].out_time = 3.2;
    // This row is out at 3.2 s like a fallen racer, but the level's own text wins over "cazut la 3
    // s".
    rows[2].level_text = "3 stele";
    auto table = ResultsText::rows(f, rows, PASS_THROUGH_TRANSLATOR);
    EXPECT_EQ(ResultsText::header(f, PASS_THROUGH_TRANSLATOR)[3].text, "Status");
    EXPECT_EQ(table[0][2].text, "a rezistat");
    EXPECT_EQ(table[0][3].text, "calificat");
    EXPECT_EQ(table[0][3].color, hud_colors::GREEN);
    // Whole seconds are cut, not rounded: 12.7 reads as 12.
    EXPECT_EQ(table[1][2].text, "cazut la 12 s");
    EXPECT_EQ(table[1][3].text, "eliminat");
    EXPECT_EQ(table[1][3].color, hud_colors::RED);
    EXPECT_EQ(table[2][2].text, "3 stele");
    // The same rows are rendered again with the show over. "calificat" turns into a gold CAMPION,
    // and the eliminated racer's status shrinks to "-".
    f.over = true;
    table = ResultsText::rows(f, rows, PASS_THROUGH_TRANSLATOR);
    EXPECT_EQ(table[0][3].text, "CAMPION");
    EXPECT_EQ(table[0][3].color, hud_colors::GOLD);
    EXPECT_EQ(table[1][3].text, "-");
    // Outside a show there is no status to report, so the last header is empty. `over` is still
    // true from the step above.
    f.level_mode = LevelMode::FINAL;
    f.kind = Kind::OTHER;
    rows[1].out = false;
    table = ResultsText::rows(f, rows, PASS_THROUGH_TRANSLATOR);
    EXPECT_EQ(table[0][2].text, "castigator");
    EXPECT_EQ(table[1][2].text, "in joc");
    EXPECT_EQ(ResultsText::header(f, PASS_THROUGH_TRANSLATOR)[3].text, "");
}

TEST(ResultsText, CupTableShowsRoundPlaceAndTotals) {
    // The values are positional. For ZORRO, 2 and 8 make "#2  +8" and 26 is the total.
    const std::vector<ResultsText::CupRow> seats = {{1, "ZORRO", false, 2, 8, 26, true}, {2, "TU", true, 1, 10, 24, false}};
    const auto table = ResultsText::cup_rows(seats);
    EXPECT_EQ(table[0][2].text, "#2  +8");
    EXPECT_EQ(table[0][3].text, "26");
    // Gold has two sources in this table. ZORRO is not the local player, so the gold total does
    // not come from the local flag, while the gold name of TU below does.
    EXPECT_EQ(table[0][3].color, hud_colors::GOLD);
    EXPECT_EQ(table[1][1].color, hud_colors::GOLD);
    Facts f;
    f.kind = Kind::CUP;
    EXPECT_EQ(ResultsText::header(f, PASS_THROUGH_TRANSLATOR)[2].text, "Runda asta");
}

TEST(ResultsText, FootersFollowTheWayOn) {
    Facts f = local_race(1, true);
    f.record_line = "RECORD NOU: 61.3 s!";
    EXPECT_EQ(ResultsText::footer_top(f, KeyPlatform::KBD, PASS_THROUGH_TRANSLATOR), "RECORD NOU: 61.3 s!");
    EXPECT_EQ(ResultsText::footer_bottom(f, KeyPlatform::PAD, PASS_THROUGH_TRANSLATOR), "Start = inca o data    Select = meniu");
    EXPECT_EQ(ResultsText::footer_bottom(f, KeyPlatform::KBD, PASS_THROUGH_TRANSLATOR), "Enter = inca o data    M = meniu");
    // These facts are changed step by step and keep the earlier flags, so the expectations also
    // fix an order of precedence. At the top, the party vote beats the next title and `over` beats
    // the vote; at the bottom, can_continue beats `over` and `client` beats can_continue.
    Facts c;
    c.kind = Kind::CUP;
    c.next_title = "Canionul de foc";
    EXPECT_EQ(ResultsText::footer_top(c, KeyPlatform::KBD, PASS_THROUGH_TRANSLATOR), "Urmeaza: Canionul de foc");
    c.party = true;
    // The vote legend names the button of the device in use.
    const std::pair<KeyPlatform, const char*> votes[] = {
        {KeyPlatform::PAD, "Votati harta urmatoare (Stanga/Dreapta + A)"},
        {KeyPlatform::KBD, "Votati harta urmatoare (Stanga/Dreapta + Spatiu)"},
        {KeyPlatform::TOUCH, "Votati harta urmatoare (Stanga/Dreapta + SARI)"},
    };
    for (const auto& [platform, want] : votes) EXPECT_EQ(ResultsText::footer_top(c, platform, PASS_THROUGH_TRANSLATOR), want);
    c.over = true;
    c.winner_name = "ZORRO";
    c.winner_points = 44;
    EXPECT_EQ(ResultsText::footer_top(c, KeyPlatform::KBD, PASS_THROUGH_TRANSLATOR), "CAMPION: ZORRO cu 44 puncte");
    EXPECT_EQ(ResultsText::footer_bottom(c, KeyPlatform::PAD, PASS_THROUGH_TRANSLATOR), "Start = turneu nou    Select = meniu");
    c.can_continue = true;
    EXPECT_EQ(ResultsText::footer_bottom(c, KeyPlatform::PAD, PASS_THROUGH_TRANSLATOR), "Start = runda urmatoare    Select = meniu");
    c.client = true;
    // A client cannot start the next round, so it is told to wait for the host, and Select leaves
    // instead of going to the menu.
    EXPECT_EQ(ResultsText::footer_bottom(c, KeyPlatform::PAD, PASS_THROUGH_TRANSLATOR), "Asteapta host-ul...    Select = iesi");
    Facts s;
    s.kind = Kind::SHOW;
    EXPECT_EQ(ResultsText::footer_bottom(s, KeyPlatform::PAD, PASS_THROUGH_TRANSLATOR), "Start = show nou    Select = meniu");
}

TEST(ResultsText, ExperienceLines) {
    // xp_line() writes this flag. It starts true so that the false seen after the first call must
    // have been set by the call.
    bool gold = true;
    EXPECT_EQ(ResultsText::xp_line(18, 2, 71, 130, 0, {}, gold, PASS_THROUGH_TRANSLATOR), "+18 XP    Nivelul 2   (71 / 130)");
    EXPECT_FALSE(gold);
    // Without a next threshold there is nothing to measure progress against, so the bracket with
    // the two numbers is dropped.
    EXPECT_EQ(ResultsText::xp_line(26, 10, 1800, std::nullopt, 0, {}, gold, PASS_THROUGH_TRANSLATOR), "+26 XP    Nivelul 10");
    // A fifth argument other than 0 announces a new level. That line replaces the gain and the
    // progress, and turns the flag on for the gold colour.
    EXPECT_EQ(ResultsText::xp_line(26, 2, 71, 130, 2, {}, gold, PASS_THROUGH_TRANSLATOR), "NIVEL NOU: 2!");
    EXPECT_TRUE(gold);
    EXPECT_EQ(ResultsText::xp_line(26, 4, 250, 380, 4, {"Coarne", "Mantie"}, gold, PASS_THROUGH_TRANSLATOR),
              "NIVEL NOU: 4!   Ai deblocat: Coarne, Mantie");
}

TEST(ResultsText, ScoreToasts) {
    struct Case {
        const char* what;
        ScoreReply reply;
        const char* want;
    };
    ScoreReply better;
    better.improved = true;
    better.place = 4;
    better.place_day = 2;
    // An improvement that comes back without a place can merely confirm that the time was sent.
    ScoreReply sent;
    sent.improved = true;
    ScoreReply slower;
    slower.improved = false;
    slower.place = 12;
    slower.best = 58.44;
    slower.place_cc = 3;
    ScoreReply odd;
    // A negative place is treated like a missing one, so the toast is the same as for `sent`.
    odd.place_day = -5;  // not shown
    odd.improved = true;
    ScoreReply wild;
    wild.improved = false;
    wild.place = 1;
    // The time is capped at 1000000.0 before printing; with one decimal in plain notation this
    // value would run to 301 digits.
    wild.best = 1.0e300;
    ScoreReply broken = wild;
    // NaN compares false with both ends of a range, so a plain clamp would pass it through. It has
    // to come out as 0.0.
    broken.best = std::numeric_limits<double>::quiet_NaN();
    ScoreReply below = wild;
    below.best = -3.0;
    const Case cases[] = {
        {"no answer", ScoreReply{}, "Clasament online: fara legatura la server"},
        {"improved", better, "Clasament: locul 4!  azi: #2"},
        {"improved without place", sent, "Timp trimis"},
        {"not improved", slower, "Clasament: locul 12 (record 58.4 s)  in tara: #3"},
        {"negative places dropped", odd, "Timp trimis"},
        {"huge best held", wild, "Clasament: locul 1 (record 1000000.0 s)"},
        {"nan best", broken, "Clasament: locul 1 (record 0.0 s)"},
        {"negative best", below, "Clasament: locul 1 (record 0.0 s)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(ResultsText::score_toast(c.reply, PASS_THROUGH_TRANSLATOR), c.want);
    }
}

TEST(ResultsText, ConsoleLines) {
    // Console lines take no translator, so they read the same in any game language.
    EXPECT_EQ(ResultsText::console_head(LevelMode::RACE, "Runda 1/3"), "=== REZULTAT race Runda 1/3 ===");
    ResultsText::Row r;
    r.name = "ZORRO";
    r.finished = true;
    r.finish_time = 61.26;
    r.falls = 1;
    r.qualified = true;
    // Fields that do not apply are still printed with their defaults, such as out=false and
    // out_t=0.0, which keeps the layout of the line fixed. 61.26 is rounded to 61.3.
    EXPECT_EQ(ResultsText::console_row(1, r), "1. ZORRO finished=true time=61.3 out=false out_t=0.0 falls=1 q=true");
}
