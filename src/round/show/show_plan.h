/*
 * Adapts a Show to the RoundPlan interface, so the round controller can work without knowing the
 * Show class.
 */
#pragma once

#include "round/show/round_plan.h"

// A declaration is enough here, as only a reference is stored.
class Show;

// The show as the round controller sees it.
class ShowPlan final : public RoundPlan {
public:
    explicit ShowPlan(Show& show) : _show(show) {}

    bool autotest() const override;
    std::span<const RosterEntry> roster() const override;
    std::span<const int> alive() const override;
    void new_roster() override;
    std::string_view level_id() const override;
    int world() const override;
    int pick_world() override;
    uint32_t level_seed() const override;
    int qualify_count() const override;
    std::string display_name(const RosterEntry& entry) const override;
    double skill_bonus() const override;
    bool is_cup() const override;
    bool party() const override;
    int64_t round_no() const override;
    std::string round_label() const override;
    void to_menu() override;

private:
    // Not owned: the show must outlive this object.
    Show& _show;
};
