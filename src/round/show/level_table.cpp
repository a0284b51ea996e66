/*
 * Answers lookups about levels by id, by pool and by menu-style category number. Pool lists are
 * derived from LEVEL_TABLE, while the categories are written out by hand in this code. Ids and
 * numbers that are not known give a null, empty or default result instead of an error.
 */
#include "round/show/level_table.h"

#include <algorithm>
#include <vector>

namespace {

struct Category {
    std::string_view title;
    std::span<const std::string_view> ids;
};

// These lists are independent of LEVEL_TABLE: a level added there joins a category only when its
// id is also written here.
constexpr std::array<std::string_view, 18> CAT_COURSES = {
    "race", "logs",  "maze",    "canyon",  "ice",     "space", "clock", "desert",    "toys",
    "neon", "steam", "crystal", "islands", "library", "cloth", "xmas",  "halloween", "candy",
};
constexpr std::array<std::string_view, 11> CAT_SURVIVAL = {
    "survival", "wave", "colors", "bombs", "forest", "sunken", "casino", "lab", "titan", "pirates", "final",
};
constexpr std::array<std::string_view, 1> CAT_LAVA = {"lava"};
constexpr std::array<std::string_view, 1> CAT_BEAR = {"bear"};
constexpr std::array<std::string_view, 1> CAT_HIDE = {"hide"};
constexpr std::array<std::string_view, 1> CAT_POTATO = {"potato"};
constexpr std::array<std::string_view, 1> CAT_TAG = {"tag"};
constexpr std::array<std::string_view, 1> CAT_ESCAPE = {"escape"};
constexpr std::array<std::string_view, 1> CAT_SHIFTMAZE = {"shiftmaze"};
constexpr std::array<std::string_view, 1> CAT_COARDA = {"coarda"};
constexpr std::array<std::string_view, 1> CAT_CURTE = {"curte"};
constexpr std::array<std::string_view, 4> CAT_TEAMS = {"team", "treasure", "puzzle", "bule"};

// The position in this array is the category number that category_title and category_ids take, so
// reordering rows changes what a stored number means.
constexpr std::array<Category, CATEGORY_COUNT> CATEGORIES = {{
    {"Curse cu obstacole", CAT_COURSES},
    {"Supravietuire", CAT_SURVIVAL},
    {"Podeaua e lava", CAT_LAVA},
    {"1, 2, 3, la perete stai!", CAT_BEAR},
    {"De-a v-ati ascunselea cu Dino", CAT_HIDE},
    {"Ghiuleaua fierbinte", CAT_POTATO},
    {"Leapsa cu mazga", CAT_TAG},
    {"Scapa din camera", CAT_ESCAPE},
    {"Labirintul fermecat", CAT_SHIFTMAZE},
    {"Coarda", CAT_COARDA},
    {"Curtea scolii", CAT_CURTE},
    {"Pe echipe", CAT_TEAMS},
}};

// Keeps the order of the table.
std::vector<std::string_view> collect_pool(LevelPool pool) {
    std::vector<std::string_view> out;
    for (const auto& row : LEVEL_TABLE) {
        if (row.pool == pool) out.push_back(row.id);
    }
    return out;
}

}  // namespace

// Returns a pointer into the table, or null for an unknown id, so callers must check it.
const LevelRow* find_level(std::string_view id) {
    for (const auto& row : LEVEL_TABLE) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

// Unknown levels and rows whose diff is zero or negative count as 2; a diff of 3 is returned
// unchanged.
int level_diff(std::string_view id) {
    const LevelRow* row = find_level(id);
    return row && row->diff > 0 ? row->diff : 2;
}

bool is_variant_level(std::string_view id) {
    return std::find(VARIANT_LEVELS.begin(), VARIANT_LEVELS.end(), id) != VARIANT_LEVELS.end();
}

// The lists are collected on the first call and kept until the program ends, so the returned spans
// stay valid between calls.
std::span<const std::string_view> pool_ids(LevelPool pool) {
    static const std::vector<std::string_view> courses = collect_pool(LevelPool::COURSE);
    static const std::vector<std::string_view> party = collect_pool(LevelPool::PARTY);
    static const std::vector<std::string_view> final_pool = collect_pool(LevelPool::FINAL);
    switch (pool) {
        case LevelPool::COURSE: return courses;
        case LevelPool::PARTY: return party;
        case LevelPool::FINAL: return final_pool;
    }
    return {};
}

std::string_view category_title(int cat) {
    // Checked before the cast, because -1 would turn into a huge index.
    if (cat < 0 || cat >= CATEGORY_COUNT) return "";
    return CATEGORIES[static_cast<size_t>(cat)].title;
}

std::span<const std::string_view> category_ids(int cat) {
    if (cat < 0 || cat >= CATEGORY_COUNT) return {};
    return CATEGORIES[static_cast<size_t>(cat)].ids;
}
