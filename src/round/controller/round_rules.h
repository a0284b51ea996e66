#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "round/level/level_mode.h"

class Main;
class Racer;

// The end rules of the three modes, the ranking and the music choice of a round.
class RoundRules {
public:
    [[nodiscard]] static bool round_over(const Main& main);
    [[nodiscard]] static std::vector<Racer*> ranking(const Main& main);
    // Racers not out, or the level's own count when it offers one.
    [[nodiscard]] static int alive_n(const Main& main);
    [[nodiscard]] static std::string music_for(std::string_view level_id, std::optional<LevelMode> level_mode,
                                               bool cup, bool party);

private:
    [[nodiscard]] static bool race_over(const Main& main);
    [[nodiscard]] static bool survival_over(const Main& main);
    [[nodiscard]] static bool final_over(const Main& main);
};
