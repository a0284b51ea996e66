/*
 * Answers lookups and list queries on the level table. Single lookups walk the rows on each call,
 * while the lists by pool, category, variant and board flag are gathered once, on first use, and
 * kept in function-local statics. Those lists hold views and pointers into LEVEL_TABLE, so they
 * depend on the table staying unchanged for the life of the program.
 */
#include <algorithm>
#include <vector>

#include "level_rows/level_rows.h"

namespace {

constexpr std::array<std::string_view, CATEGORY_COUNT> CATEGORY_TITLES = {
    "Curse cu obstacole",
    "Supravietuire",
    "Podeaua e lava",
    "1, 2, 3, la perete stai!",
    "De-a v-ati ascunselea cu Dino",
    "Ghiuleaua fierbinte",
    "Leapsa cu mazga",
    "Scapa din camera",
    "Labirintul fermecat",
    "Coarda",
    "Curtea scolii",
    "Pe echipe",
};

// Table order is kept, and the lists built here inherit it.
template <class Keep>
std::vector<std::string_view> collect(Keep keep) {
    std::vector<std::string_view> out;
    for (const auto& row : LEVEL_TABLE) {
        if (keep(row)) out.push_back(row.id);
    }
    return out;
}

// The final closes its category in the menu and in a cup.
std::array<std::vector<std::string_view>, CATEGORY_COUNT> collect_categories() {
    std::array<std::vector<std::string_view>, CATEGORY_COUNT> out;
    for (int cat = 0; cat < CATEGORY_COUNT; ++cat) {
        auto& ids = out[static_cast<size_t>(cat)];
        ids = collect([cat](const LevelRow& r) { return r.cat == cat && r.id != FINAL_LEVEL; });
        // The filter above leaves the final out and it is appended here, so its place in the table
        // does not matter: rows a, final, b of one category give a, b, final.
        const LevelRow* final_row = find_level(FINAL_LEVEL);
        if (final_row && final_row->cat == cat) ids.push_back(FINAL_LEVEL);
    }
    return out;
}

}  // namespace

const LevelRow* find_level(std::string_view id) {
    for (const auto& row : LEVEL_TABLE) {
        if (row.id == id) return &row;
    }
    return nullptr;
}

int level_diff(std::string_view id) {
    const LevelRow* row = find_level(id);
    // An unknown id and a row with diff 0 both give 2.
    return row && row->diff > 0 ? row->diff : 2;
}

bool is_variant_level(std::string_view id) {
    const LevelRow* row = find_level(id);
    return row && row->variant;
}

std::span<const std::string_view> variant_levels() {
    static const std::vector<std::string_view> ids = collect([](const LevelRow& r) { return r.variant; });
    return ids;
}

std::span<const std::string_view> pool_ids(LevelPool pool) {
    // The first call builds all three lists, whichever pool is asked for.
    static const std::vector<std::string_view> courses =
        collect([](const LevelRow& r) { return r.pool == LevelPool::COURSE; });
    static const std::vector<std::string_view> party =
        collect([](const LevelRow& r) { return r.pool == LevelPool::PARTY; });
    static const std::vector<std::string_view> final_pool =
        collect([](const LevelRow& r) { return r.pool == LevelPool::FINAL; });
    switch (pool) {
        case LevelPool::COURSE: return courses;
        case LevelPool::PARTY: return party;
        case LevelPool::FINAL: return final_pool;
    }
    return {};
}

std::string_view category_title(int cat) {
    // Checked before the cast, since -1 as size_t would be a huge index.
    if (cat < 0 || cat >= CATEGORY_COUNT) return "";
    return CATEGORY_TITLES[static_cast<size_t>(cat)];
}

std::span<const std::string_view> category_ids(int cat) {
    static const auto categories = collect_categories();
    if (cat < 0 || cat >= CATEGORY_COUNT) return {};
    return categories[static_cast<size_t>(cat)];
}

std::span<const LevelRow* const> board_levels() {
    static const std::vector<const LevelRow*> rows = [] {
        std::vector<const LevelRow*> out;
        // The reference matters: the address of a copy would dangle after the loop.
        for (const auto& row : LEVEL_TABLE) {
            if (row.board) out.push_back(&row);
        }
        return out;
    }();
    return rows;
}
