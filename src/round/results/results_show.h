#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "round/show/show_mode.h"

// What the display and the results read of the show and ask of it. The show implements it
// through ResultsShowLink; tests give their own.
class ResultsShow {
public:
    virtual ~ResultsShow() = default;

    [[nodiscard]] virtual ShowMode mode() const = 0;
    [[nodiscard]] virtual bool party() const = 0;
    [[nodiscard]] virtual bool is_last_round() const = 0;
    [[nodiscard]] virtual int64_t round_no() const = 0;
    [[nodiscard]] virtual std::string round_label() const = 0;
    [[nodiscard]] virtual std::string_view level_id() const = 0;
    [[nodiscard]] virtual int variant() const = 0;
    [[nodiscard]] virtual std::string score_id() const = 0;
    // Untranslated title of the next tournament level; empty when there is none.
    [[nodiscard]] virtual std::string next_cup_title() const = 0;

    // Tournament points: seat -> points got this round.
    virtual std::map<int, int> add_cup_points(std::span<const int> rank_ids) = 0;
    [[nodiscard]] virtual std::vector<int> standings() const = 0;
    [[nodiscard]] virtual int64_t points_of(int seat) const = 0;

    // Experience: the new level when it rose, else 0.
    virtual int add_xp(int64_t n) = 0;
    [[nodiscard]] virtual int my_level() const = 0;
    [[nodiscard]] virtual int64_t my_xp() const = 0;

    virtual void next_round(std::span<const int> qualified_seats) = 0;
    virtual void next_cup_round() = 0;
    virtual void replay() = 0;
    virtual void to_menu() = 0;
};
