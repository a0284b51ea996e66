#pragma once

#include <string>
#include <string_view>
#include <vector>

class Os;

// Where the start goes before the menu builds anything, from the command line.
enum class StartRoute { MENU, TOPSHOT, DEDICATED, LOBBY, CUP, PARTY, SINGLE, SHOW };

struct StartDecision {
    StartRoute route = StartRoute::MENU;
    std::string level;  // SINGLE
    int world = -1;     // SINGLE: 0..9, or -1 for a random world
    int category = -1;  // SHOW: a category number, or -1 for a show drawn from every level
};

// The first row of the routing table that holds decides; without "--autotest" only the
// leaderboard picture and the dedicated server leave the menu.
[[nodiscard]] StartDecision decide_start(const Os& os, bool autotest);

// The built menu's pictures: which lists it opens before the picture and which picture it takes.
struct MenuShotPlan {
    bool settings = false;     // "--settingsshot": settings, then the language list over them
    bool levels = false;       // "--levelsshot": the category list, then each "--catopen=" in order
    std::vector<int> catopen;  // readable category numbers only
    bool menu = false;         // "--menushot"
    // "niveluri" with "--levelsshot", else "meniu" for the other two, else empty (no picture).
    std::string_view picture() const;
};

[[nodiscard]] MenuShotPlan menu_shots(const Os& os);
