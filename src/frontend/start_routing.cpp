#include "frontend/start_routing.h"

#include "engine/core/os.h"
#include "switches/game_switches.h"

StartDecision decide_start(const Os& os, bool autotest) {
    const GameSwitches& sw = GameSwitches::of(os);
    StartDecision d;
    if (sw.topshot) {
        d.route = StartRoute::TOPSHOT;
    } else if (sw.dedicated) {
        d.route = StartRoute::DEDICATED;
    } else if (autotest && sw.networked()) {
        d.route = StartRoute::LOBBY;
    } else if (autotest && sw.cup) {
        d.route = StartRoute::CUP;
    } else if (autotest && sw.party) {
        d.route = StartRoute::PARTY;
    } else if (autotest && sw.level) {
        d.route = StartRoute::SINGLE;
        d.level = *sw.level;
        // Worlds the switch table refused (outside 0..9, no number) draw a random world.
        d.world = sw.variant.value_or(-1);
    } else if (autotest && sw.showcat) {
        d.route = StartRoute::SHOW;
        d.category = *sw.showcat;
    } else if (autotest) {
        d.route = StartRoute::SHOW;
    }
    return d;
}

std::string_view MenuShotPlan::picture() const {
    if (levels) return "niveluri";
    if (settings || menu) return "meniu";
    return "";
}

MenuShotPlan menu_shots(const Os& os) {
    const GameSwitches& sw = GameSwitches::of(os);
    MenuShotPlan p;
    p.settings = sw.settingsshot;
    p.levels = sw.levelsshot;
    p.menu = sw.menushot;
    // Numbers outside the table open nothing; text that is no number was refused by the switch table.
    if (p.levels) p.catopen = sw.catopen;
    return p;
}
