/*
 * Pairs each level's id with a function that makes the level, and hands both to the registry. The
 * classes come from two folders, courses and party, but share one list. A new level needs its
 * header above and a line in the function below; with the header alone the program still builds,
 * yet this function does not register the level.
 */
#include "app/level_catalogue.h"

#include "levels/courses/bear/level_bear.h"
#include "levels/courses/candy/level_candy.h"
#include "levels/courses/canyon/level_canyon.h"
#include "levels/courses/clock/level_clock.h"
#include "levels/courses/cloth/level_cloth.h"
#include "levels/courses/crystal/level_crystal.h"
#include "levels/courses/curte/level_curte.h"
#include "levels/courses/desert/level_desert.h"
#include "levels/courses/escape/level_escape.h"
#include "levels/courses/halloween/level_halloween.h"
#include "levels/courses/ice/level_ice.h"
#include "levels/courses/islands/level_islands.h"
#include "levels/courses/level.h"
#include "levels/courses/library/level_library.h"
#include "levels/courses/logs/level_logs.h"
#include "levels/courses/maze/level_maze.h"
#include "levels/courses/space/level_space.h"
#include "levels/courses/team/level_team.h"
#include "levels/courses/steam/level_steam.h"
#include "levels/courses/neon/level_neon.h"
#include "levels/courses/shiftmaze/level_shift_maze.h"
#include "levels/courses/toys/level_toys.h"
#include "levels/courses/xmas/level_xmas.h"
#include "levels/party/bombs/level_bombs.h"
#include "levels/party/bule/level_bule.h"
#include "levels/party/casino/level_casino.h"
#include "levels/party/coarda/level_coarda.h"
#include "levels/party/colors/level_colors.h"
#include "levels/party/final/level_final.h"
#include "levels/party/hide/level_hide.h"
#include "levels/party/forest/level_forest.h"
#include "levels/party/lab/level_lab.h"
#include "levels/party/puzzle/level_puzzle.h"
#include "levels/party/lava/level_lava.h"
#include "levels/party/pirates/level_pirates.h"
#include "levels/party/potato/level_potato.h"
#include "levels/party/sunken/level_sunken.h"
#include "levels/party/survival/level_survival.h"
#include "levels/party/treasure/level_treasure.h"
#include "levels/party/titan/level_titan.h"
#include "levels/party/tag/level_tag.h"
#include "levels/party/wave/level_wave.h"
#include "round/level/level_registry.h"

// The ids come from the level classes themselves, so a changed id needs no edit here. The
// factories are lambdas without captures: they hold nothing from this call and stay valid after it
// returns. A level is made only when its lambda is called. Id and factory are matched by hand on
// each line, so check both halves when copying one.
void register_levels(LevelRegistry& registry) {
    // `Level` is the race course here, in spite of its general name: its id goes with
    // make_level_race.
    registry.add(Level::ID, [] { return make_level_race(); });
    // This and the next entry are party levels in between courses, so the position in the list
    // does not tell a level's folder.
    registry.add(LevelSurvival::ID, [] { return make_level_survival(); });
    registry.add(LevelFinal::ID, [] { return make_level_final(); });
    registry.add(LevelLogs::ID, [] { return make_level_logs(); });
    registry.add(LevelCanyon::ID, [] { return make_level_canyon(); });
    registry.add(LevelHalloween::ID, [] { return make_level_halloween(); });
    registry.add(LevelBear::ID, [] { return make_level_bear(); });
    registry.add(LevelCurte::ID, [] { return make_level_curte(); });
    registry.add(LevelClock::ID, [] { return make_level_clock(); });
    registry.add(LevelDesert::ID, [] { return make_level_desert(); });
    registry.add(LevelCandy::ID, [] { return make_level_candy(); });
    registry.add(LevelCloth::ID, [] { return make_level_cloth(); });
    registry.add(LevelCrystal::ID, [] { return make_level_crystal(); });
    registry.add(LevelToys::ID, [] { return make_level_toys(); });
    registry.add(LevelPirates::ID, [] { return make_level_pirates(); });
    registry.add(LevelXmas::ID, [] { return make_level_xmas(); });
    registry.add(LevelNeon::ID, [] { return make_level_neon(); });
    registry.add(LevelIce::ID, [] { return make_level_ice(); });
    // A run of party levels starts here and lasts through LevelTag.
    registry.add(LevelBombs::ID, [] { return make_level_bombs(); });
    registry.add(LevelColors::ID, [] { return make_level_colors(); });
    registry.add(LevelWave::ID, [] { return make_level_wave(); });
    registry.add(LevelCasino::ID, [] { return make_level_casino(); });
    registry.add(LevelSunken::ID, [] { return make_level_sunken(); });
    registry.add(LevelLab::ID, [] { return make_level_lab(); });
    registry.add(LevelForest::ID, [] { return make_level_forest(); });
    registry.add(LevelTag::ID, [] { return make_level_tag(); });
    registry.add(LevelSpace::ID, [] { return make_level_space(); });
    registry.add(LevelLibrary::ID, [] { return make_level_library(); });
    registry.add(LevelPotato::ID, [] { return make_level_potato(); });
    registry.add(LevelHide::ID, [] { return make_level_hide(); });
    registry.add(LevelPuzzle::ID, [] { return make_level_puzzle(); });
    registry.add(LevelTreasure::ID, [] { return make_level_treasure(); });
    registry.add(LevelCoarda::ID, [] { return make_level_coarda(); });
    registry.add(LevelTitan::ID, [] { return make_level_titan(); });
    registry.add(LevelLava::ID, [] { return make_level_lava(); });
    // LevelMaze and LevelShiftMaze, the last entry, are separate levels with their own ids and
    // factories; take care not to cross them.
    registry.add(LevelMaze::ID, [] { return make_level_maze(); });
    // This party level is played through the registry like the others. The bubble screen, whose
    // program name also contains "bule", is a start screen of its own and is not registered here.
    registry.add(LevelBule::ID, [] { return make_level_bule(); });
    registry.add(LevelIslands::ID, [] { return make_level_islands(); });
    registry.add(LevelTeam::ID, [] { return make_level_team(); });
    registry.add(LevelEscape::ID, [] { return make_level_escape(); });
    registry.add(LevelSteam::ID, [] { return make_level_steam(); });
    // The factory writes "shiftmaze" as one word, while the class and its header split it.
    registry.add(LevelShiftMaze::ID, [] { return make_level_shiftmaze(); });
}
