#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include "server/sql_statement.h"

struct sqlite3;

// One list of bests that places are counted in: a board, a period from its first second, and
// a country ("" for all).
struct RankScope {
    int period = 0;
    int64_t start = 0;
    std::string board;
    std::string cc;
};

// Counts of rank keys per scope in a radix tree kept in SQLite, so that the number of keys below
// one is a handful of short index ranges whatever the size of the board: each level splits
// the key's order-preserving 64 bits by another byte, and the last bits are counted in the
// bests themselves. Rows live in "rank_counts"; the bests in "bests" (see ScoreStore).
class RankCounts {
public:
    static constexpr int LEVELS = 6;  // bytes of the key counted here; the rest from the bests

    explicit RankCounts(sqlite3* db);
    [[nodiscard]] bool ok() const;

    // The rank key as bits whose signed order is the key's order (-0 is 0).
    [[nodiscard]] static int64_t bits_of(double key);
    [[nodiscard]] static double key_of(int64_t bits);

    // The key's first `level` bytes in its unsigned order.
    [[nodiscard]] static int64_t prefix_of(int64_t bits, int level);

    // A key of the scope changes from `old` (none: a new key) to `now`; only the counts of the
    // bytes that differ are touched.
    [[nodiscard]] bool move(const RankScope& s, std::optional<int64_t> old, int64_t now);
    // How many keys of the scope are strictly below `bits`.
    [[nodiscard]] std::optional<int64_t> below(const RankScope& s, int64_t bits);
    // Drops up to `limit` counts of a period's scopes that began before `start`; how many went.
    [[nodiscard]] std::optional<int> drop_before(int period, int64_t start, int limit);

private:
    [[nodiscard]] bool _bump_one(const RankScope& s, int level, int64_t prefix, int delta);

    SqlStatement _bump;
    SqlStatement _sum;
    SqlStatement _old;
    SqlStatement _drop;
};
