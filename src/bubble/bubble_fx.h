#pragma once

#include <optional>
#include <string>
#include <string_view>

#include <glm/glm.hpp>

#include "bubble/bubble_tuning.h"
#include "bubble/hex_grid.h"

// What the rules show and play: the scene, its effects and the sounds follow these calls. Every
// hook does nothing by default, so the rules run headless with no scene at all.
class BubbleFx {
public:
    virtual ~BubbleFx() = default;

    virtual void sound(std::string_view /*name*/, float /*db*/, float /*pitch*/) {}
    // The player's own voice line, marked important.
    virtual void player_voice(std::string_view /*event*/) {}

    // Board balls. A put with `from` starts there and eases into its cell.
    virtual void ball_put(Cell /*k*/, BallKind /*kind*/, int /*col*/, std::optional<glm::vec3> /*from*/) {}
    virtual void ball_squashed(Cell /*k*/) {}
    // Burst in a removal: `order` counts from 0 within it.
    virtual void ball_popped(Cell /*k*/, BallKind /*kind*/, int /*col*/, int /*order*/) {}
    virtual void ball_fell(Cell /*k*/) {}
    // Taken off without any effect.
    virtual void ball_freed(Cell /*k*/) {}
    virtual void board_cleared() {}
    // Every ball one row down (after a new row's parity flip).
    virtual void board_shifted() {}

    // The loaded and next balls changed (or the selected power): rebuild them.
    virtual void loaded_changed() {}
    // After a swap the new loaded ball starts small.
    virtual void loaded_swapped() {}
    // The loaded ball leaves the cannon and flies; it moves with the shot until it lands.
    virtual void shot_launched() {}
    virtual void shot_moved(glm::vec3 /*pos*/) {}
    virtual void shot_ended() {}

    virtual void spark(glm::vec3 /*pos*/, glm::vec3 /*color*/, int /*n*/) {}
    virtual void popup(std::string /*text*/, glm::vec3 /*pos*/, glm::vec3 /*color*/, int /*px*/) {}
    // Jellies: a hit (big or not), a won level, the sad pose, the player's launch squash.
    virtual void cheer(bool /*big*/) {}
    virtual void celebrate() {}
    virtual void set_sad(bool /*on*/) {}
    virtual void player_squash() {}
};

// How a level ended, for the screen that saves, shows and posts it.
struct LevelEnd {
    bool won = false;
    std::string why;  // the lost panel's title
    int bonus = 0;
    int stars = 0;
    int xp = 0;  // experience a won level gives the profile
};

// The screen's side of the rules: the HUD and the end of a level.
class BubbleFlow {
public:
    virtual ~BubbleFlow() = default;
    virtual void hud_changed() {}
    // A level's board stands: menus close, the mode line follows the mode.
    virtual void level_started() {}
    virtual void level_ended(const LevelEnd& /*end*/) {}
};
