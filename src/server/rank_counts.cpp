/*
 * Keeps, for each scope, how many keys start with a given run of bytes, and adds those counts up
 * to find a place. bits_of() turns a double into an integer that sorts the same way, move() keeps
 * the counts in step as a key changes, and below() sums one range per level plus a short range of
 * the bests. The counts are right only if move() is called for each change to the bests, with the
 * key that was really there as `old`.
 */
#include "server/rank_counts.h"

#include <cstring>
#include <string>
#include <vector>

#include <sqlite3.h>

namespace {

constexpr uint64_t TOP_BIT = uint64_t{1} << 63;

// The unsigned order of the key: the sign bit set for positives, all bits flipped for negatives.
uint64_t ordered(int64_t bits) { return static_cast<uint64_t>(bits) ^ TOP_BIT; }

// The key's first `level` bytes.
int64_t prefix(uint64_t u, int level) { return static_cast<int64_t>(u >> (64 - 8 * level)); }

// One statement for a place: per level the siblings before the key's byte under the same parent
// (?5 + 2l and ?6 + 2l), then the keys that share every counted byte (?5 + 2 LEVELS, ?6 + ...).
std::string below_sql() {
    const std::string scope = "period = ?1 AND start = ?2 AND board = ?3 AND cc = ?4";
    std::string sql = "SELECT 0";
    for (int level = 1; level <= RankCounts::LEVELS; ++level) {
        // The numbers run on after the four of the scope: level 1 takes ?5 and ?6, level 6 takes
        // ?15 and ?16, the bests ?17 and ?18. below() binds by the same sums.
        const std::string lo = "?" + std::to_string(3 + 2 * level), hi = "?" + std::to_string(4 + 2 * level);
        sql += " + (SELECT COALESCE(SUM(n), 0) FROM rank_counts WHERE " + scope + " AND level = " +
               std::to_string(level) + " AND prefix >= " + lo + " AND prefix < " + hi + ")";
    }
    const std::string lo = "?" + std::to_string(5 + 2 * RankCounts::LEVELS);
    const std::string hi = "?" + std::to_string(6 + 2 * RankCounts::LEVELS);
    return sql + " + (SELECT COUNT(*) FROM bests WHERE " + scope + " AND k >= " + lo + " AND k < " + hi + ")";
}

}  // namespace

RankCounts::RankCounts(sqlite3* db)
    : _bump(db,
            "INSERT INTO rank_counts (period, start, board, cc, level, prefix, n) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"
            " ON CONFLICT (period, start, board, cc, level, prefix) DO UPDATE SET n = n + excluded.n"),
      _sum(db, below_sql().c_str()),
      _old(db,
           "SELECT start, board, cc, level, prefix FROM rank_counts WHERE period = ?1 AND start < ?2 LIMIT ?3"),
      _drop(db,
            "DELETE FROM rank_counts WHERE period = ?1 AND start = ?2 AND board = ?3 AND cc = ?4 AND level = ?5"
            " AND prefix = ?6") {}

bool RankCounts::ok() const { return _bump.ok() && _sum.ok() && _old.ok() && _drop.ok(); }

int64_t RankCounts::bits_of(double key) {
    const double k = key + 0.0;  // -0 becomes 0
    uint64_t u = 0;
    std::memcpy(&u, &k, sizeof u);
    // Flipping a negative's bits reverses their order, as a larger magnitude means a smaller
    // number; setting the top bit puts the other keys above them.
    u = (u & TOP_BIT) ? ~u : (u | TOP_BIT);
    // Turns unsigned order into signed order: key 0 gives 0, a negative key a negative number.
    return static_cast<int64_t>(u ^ TOP_BIT);
}

double RankCounts::key_of(int64_t bits) {
    uint64_t u = ordered(bits);
    u = (u & TOP_BIT) ? (u & ~TOP_BIT) : ~u;
    double k = 0.0;
    std::memcpy(&k, &u, sizeof k);
    return k;
}

int64_t RankCounts::prefix_of(int64_t bits, int level) { return prefix(ordered(bits), level); }

bool RankCounts::_bump_one(const RankScope& s, int level, int64_t at, int delta) {
    _bump.reset().whole(1, s.period).whole(2, s.start).text(3, s.board).text(4, s.cc);
    return _bump.whole(5, level).whole(6, at).whole(7, delta).run();
}

bool RankCounts::move(const RankScope& s, std::optional<int64_t> old, int64_t now) {
    for (int level = 1; level <= LEVELS; ++level) {
        const int64_t to = prefix_of(now, level);
        if (old && prefix_of(*old, level) == to) continue;
        // When a statement fails, the levels before it may already have changed; only a rollback
        // by the caller undoes those.
        if (old && !_bump_one(s, level, prefix_of(*old, level), -1)) return false;
        if (!_bump_one(s, level, to, 1)) return false;
    }
    return true;
}

std::optional<int64_t> RankCounts::below(const RankScope& s, int64_t bits) {
    const uint64_t u = ordered(bits);
    _sum.reset().whole(1, s.period).whole(2, s.start).text(3, s.board).text(4, s.cc);
    for (int level = 1; level <= LEVELS; ++level) {
        // With the bytes 12 34 (hex), level 1 counts prefixes 00 to 11 and level 2 counts 1200 to
        // 1233, so no key is counted twice. Level 1 has no parent: prefix(u, 0) would shift by 64
        // bits, which C++ leaves undefined.
        const int64_t first = level == 1 ? 0 : prefix(u, level - 1) << 8;
        _sum.whole(3 + 2 * level, first).whole(4 + 2 * level, prefix(u, level));
    }
    // Keys that share all counted bytes: few, all but equal.
    const int tail_bits = 64 - 8 * LEVELS;
    // Clears the low 16 bits, which gives the smallest key with the same six counted bytes. Keys
    // from there up to `bits`, itself left out, are counted in the bests.
    const uint64_t floor = (u >> tail_bits) << tail_bits;
    _sum.real(5 + 2 * LEVELS, key_of(static_cast<int64_t>(floor ^ TOP_BIT))).real(6 + 2 * LEVELS, key_of(bits));
    // The sums give one row even for an empty scope, so no row means that the statement failed.
    if (_sum.step() != SQLITE_ROW) return std::nullopt;
    return _sum.whole_at(0);
}

std::optional<int> RankCounts::drop_before(int period, int64_t start, int limit) {
    struct Key {
        int64_t start;
        std::string board, cc;
        int64_t level, prefix;
    };
    // The keys are gathered until the SELECT is done, so that no row is deleted under an open read
    // of the same table. A result under `limit` means that nothing older was left.
    std::vector<Key> keys;
    _old.reset().whole(1, period).whole(2, start).whole(3, limit);
    int rc = _old.step();
    for (; rc == SQLITE_ROW; rc = _old.step()) {
        keys.push_back({_old.whole_at(0), _old.text_at(1), _old.text_at(2), _old.whole_at(3), _old.whole_at(4)});
    }
    if (rc != SQLITE_DONE) return std::nullopt;
    for (const Key& k : keys) {
        _drop.reset().whole(1, period).whole(2, k.start).text(3, k.board).text(4, k.cc).whole(5, k.level);
        if (!_drop.whole(6, k.prefix).run()) return std::nullopt;
    }
    return static_cast<int>(keys.size());
}
