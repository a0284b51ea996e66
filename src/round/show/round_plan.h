#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "round/show/roster_entry.h"

// What the round controller reads of the show: the seats, the level, the qualifying count and the
// round's labels. The show implements it through ShowPlan; tests give a plan of their own.
class RoundPlan {
public:
    virtual ~RoundPlan() = default;
    [[nodiscard]] virtual bool autotest() const = 0;
    [[nodiscard]] virtual std::span<const RosterEntry> roster() const = 0;
    // Seat indices into `roster` of the racers still in, in spawn order.
    [[nodiscard]] virtual std::span<const int> alive() const = 0;
    // Seats a new roster when the round opens without one.
    virtual void new_roster() = 0;
    [[nodiscard]] virtual std::string_view level_id() const = 0;
    [[nodiscard]] virtual int world() const = 0;
    // Decides the world of this round (a variant level asks once while it builds).
    virtual int pick_world() { return world(); }
    [[nodiscard]] virtual uint32_t level_seed() const = 0;
    [[nodiscard]] virtual int qualify_count() const = 0;
    [[nodiscard]] virtual std::string display_name(const RosterEntry& entry) const = 0;
    [[nodiscard]] virtual double skill_bonus() const = 0;
    // A tournament ("cup"), and within it a party.
    [[nodiscard]] virtual bool is_cup() const = 0;
    [[nodiscard]] virtual bool party() const = 0;
    [[nodiscard]] virtual int64_t round_no() const = 0;
    [[nodiscard]] virtual std::string round_label() const = 0;
    virtual void to_menu() = 0;
};
