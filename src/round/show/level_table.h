#pragma once

#include <array>
#include <span>
#include <string_view>

// The 42 levels with their titles, difficulty, show pool, category and world flag, and the
// tables a show plans from. Ids only: the round screen maps an id to its level.

enum class LevelPool : int { COURSE = 1, PARTY = 2, FINAL = 3 };

struct LevelRow {
    std::string_view id;
    std::string_view title;  // untranslated
    int diff;                // 1 to 3; 0 = none (counts as 2)
    LevelPool pool;
    int cat;                 // the category the level belongs to
    bool variant;            // built in one of ten worlds
};

inline constexpr std::array<LevelRow, 42> LEVEL_TABLE = {{
    {"race", "Cursa Zibo", 1, LevelPool::COURSE, 0, false},
    {"logs", "Busteni la vale", 1, LevelPool::COURSE, 0, false},
    {"maze", "Labirintul periculos", 2, LevelPool::COURSE, 0, false},
    {"canyon", "Canionul de foc", 2, LevelPool::COURSE, 0, false},
    {"ice", "Catacombele inghetate", 1, LevelPool::COURSE, 0, false},
    {"survival", "Insula", 1, LevelPool::PARTY, 1, false},
    {"wave", "Valul de blocuri", 1, LevelPool::PARTY, 1, false},
    {"colors", "Culoarea norocoasa", 1, LevelPool::PARTY, 1, false},
    {"bombs", "Ploaia de bombe", 2, LevelPool::PARTY, 1, false},
    {"forest", "Padurea", 2, LevelPool::PARTY, 1, false},
    {"final", "Podeaua de jeleu", 0, LevelPool::FINAL, 1, false},
    {"space", "Statia spatiala", 3, LevelPool::COURSE, 0, false},
    {"clock", "Mecanismul ceasului", 2, LevelPool::COURSE, 0, false},
    {"desert", "Desertul de sticla", 2, LevelPool::COURSE, 0, false},
    {"toys", "Lumea de jucarie", 1, LevelPool::COURSE, 0, false},
    {"sunken", "Orasul scufundat", 3, LevelPool::PARTY, 1, false},
    {"casino", "Cazinoul", 2, LevelPool::PARTY, 1, false},
    {"lab", "Laboratorul", 3, LevelPool::PARTY, 1, false},
    {"neon", "Metropola neon", 2, LevelPool::COURSE, 0, false},
    {"steam", "Mahalaua din nori", 2, LevelPool::COURSE, 0, false},
    {"crystal", "Metropola de cristal", 2, LevelPool::COURSE, 0, false},
    {"islands", "Arhipelagul plutitor", 1, LevelPool::COURSE, 0, false},
    {"library", "Biblioteca", 2, LevelPool::COURSE, 0, false},
    {"cloth", "Lumea de panza", 1, LevelPool::COURSE, 0, false},
    {"titan", "Interiorul titanului", 3, LevelPool::PARTY, 1, false},
    {"xmas", "Satul lui Mos Craciun", 1, LevelPool::COURSE, 0, false},
    {"halloween", "Castelul bantuit", 2, LevelPool::COURSE, 0, false},
    {"candy", "Tara dulciurilor", 2, LevelPool::COURSE, 0, false},
    {"pirates", "Corabia piratilor", 2, LevelPool::PARTY, 1, false},
    {"bear", "Ursul somnoros", 1, LevelPool::COURSE, 3, true},
    {"tag", "Leapsa cu mazga", 1, LevelPool::PARTY, 6, true},
    {"potato", "Ghiuleaua fierbinte", 1, LevelPool::PARTY, 5, true},
    {"team", "Atelierul de echipa", 2, LevelPool::COURSE, 11, true},
    {"hide", "Ascunselea cu Dino", 2, LevelPool::PARTY, 4, true},
    {"shiftmaze", "Labirintul fermecat", 2, LevelPool::COURSE, 8, true},
    {"treasure", "Comoara piratilor", 1, LevelPool::PARTY, 11, true},
    {"puzzle", "Tabloul fermecat", 1, LevelPool::PARTY, 11, true},
    {"escape", "Scapa din camera", 2, LevelPool::COURSE, 7, true},
    {"lava", "Podeaua e lava", 2, LevelPool::PARTY, 2, true},
    {"coarda", "Coarda", 1, LevelPool::PARTY, 9, true},
    {"curte", "Curtea scolii", 1, LevelPool::COURSE, 10, true},
    {"bule", "Bule", 1, LevelPool::PARTY, 11, true},
}};

inline constexpr std::string_view FINAL_LEVEL = "final";

// The 13 world levels in their own order.
inline constexpr std::array<std::string_view, 13> VARIANT_LEVELS = {
    "bear", "team", "shiftmaze", "escape", "tag", "potato", "hide",
    "treasure", "puzzle", "lava", "coarda", "curte", "bule",
};

inline constexpr int VARIANTS = 10;  // worlds 0 to 9

// The three rounds of a knockout show: the pool they draw from and how many qualify.
struct ShowRound {
    LevelPool pool;
    int q;
};

inline constexpr std::array<ShowRound, 3> ROUNDS = {{
    {LevelPool::COURSE, 5},
    {LevelPool::PARTY, 3},
    {LevelPool::FINAL, 1},
}};

inline constexpr int CATEGORY_COUNT = 12;
inline constexpr int CUP_ROUNDS = 5;
inline constexpr std::array<int, 8> CUP_POINTS = {10, 8, 6, 5, 4, 3, 2, 1};
inline constexpr int PARTY_ROUNDS = 6;

// The row of an id, or null for an id outside the table.
const LevelRow* find_level(std::string_view id);
// Difficulty, 2 for "final" and for unknown ids.
int level_diff(std::string_view id);
bool is_variant_level(std::string_view id);
// Ids of a pool in table order.
std::span<const std::string_view> pool_ids(LevelPool pool);
// Untranslated title and ids of a category; empty for an index outside 0 to 11.
std::string_view category_title(int cat);
std::span<const std::string_view> category_ids(int cat);
