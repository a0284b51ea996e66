#pragma once

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "round/level/level_mode.h"
#include "round/results/results_model.h"
#include "round/services/keys.h"

struct ScoreReply;

// The results texts, from plain facts so that every branch is testable without a round; every
// shown text goes through `tr`.
class ResultsText {
public:
    enum class Kind { SHOW, CUP, OTHER };
    // What the title says about the local player; it picks the sound, whatever the language.
    enum class Outcome { WIN, LOSS, PLAIN };

    struct Title {
        std::string text;
        Outcome outcome = Outcome::PLAIN;
    };

    struct Facts {
        Kind kind = Kind::OTHER;
        bool over = false;   // the show or the cup is over
        bool party = false;
        bool client = false;
        bool can_continue = false;
        LevelMode level_mode = LevelMode::RACE;
        bool has_local = false;
        bool local_in = false;  // qualified
        int place = 0;          // `player`'s place in the ranking, from 1
        bool player_finished = false;
        bool player_out = false;
        int points_got = 0;  // the local player's, cup mode
        std::string winner_name;
        bool winner_is_local = false;
        long long winner_points = 0;
        std::optional<std::string> level_title;  // the level's own title (survival)
        std::string next_title;                  // untranslated
        std::string record_line;
    };

    // One racer of the table outside cup mode, in ranking order.
    struct Row {
        std::string name;
        bool local = false;
        bool finished = false;
        double finish_time = 0.0;
        bool out = false;
        double out_time = 0.0;
        int falls = 0;
        bool qualified = false;
        std::optional<std::string> level_text;  // the level's own result text
    };

    // One seat of the standings in cup mode.
    struct CupRow {
        int standing = 0;  // place in the standings, from 1
        std::string name;
        bool local = false;
        int round_place = 0;
        int got = 0;
        long long total = 0;
        bool leader = false;
    };

    [[nodiscard]] static Title title(const Facts& f, const Translator& tr);
    // "fanfare", "womp" or "finish"; empty without a local player.
    [[nodiscard]] static std::string_view sound(const Facts& f, Outcome outcome);
    [[nodiscard]] static ResultsRow header(const Facts& f, const Translator& tr);
    [[nodiscard]] static std::vector<ResultsRow> rows(const Facts& f, const std::vector<Row>& racers,
                                                      const Translator& tr);
    [[nodiscard]] static std::vector<ResultsRow> cup_rows(const std::vector<CupRow>& seats);
    // The vote legend comes back with its button name for `platform`.
    [[nodiscard]] static std::string footer_top(const Facts& f, KeyPlatform platform, const Translator& tr);
    // Untranslated legends come back translated with their button names for `platform`.
    [[nodiscard]] static std::string footer_bottom(const Facts& f, KeyPlatform platform, const Translator& tr);

    // "+%d XP    Nivelul %d" and its progress, or the level-up line. Sets `gold` on a level-up.
    [[nodiscard]] static std::string xp_line(int xp, int level, long long my_xp, std::optional<long long> next_xp,
                                             int risen, const std::vector<std::string>& news, bool& gold,
                                             const Translator& tr);
    [[nodiscard]] static std::string score_toast(const ScoreReply& reply, const Translator& tr);

    // Console lines of the results.
    [[nodiscard]] static std::string console_head(LevelMode level_mode, std::string_view round_label);
    [[nodiscard]] static std::string console_row(int place, const Row& r);
};
