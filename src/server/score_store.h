#pragma once

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "server/score_request.h"

struct sqlite3;
class RankCounts;
class WalCheckpointer;
class SqlStatement;
struct RankScope;

// The scores in SQLite, every statement with bound parameters. Each accepted post is kept with
// its time; a board lists one entry per name, its best in the period asked for (lowest time,
// most points), ties in the order they were reached. A name's place counts the names strictly
// ahead of it, so equal results share a place. Posts that can no longer count for any period
// (older than this week and this month, and not a name's best) are pruned.
//
// Each post updates the name's best per board, period and country in "bests", so a board's top
// is an index range and a place is counted in RankCounts: both cost the logarithm of the board.
class ScoreStore {
public:
    static constexpr int TOP_MAX = 10;
    static constexpr int SCHEMA_VERSION = 1;

    struct Reply {
        bool improved = false;
        int64_t place = 0;
        double best = 0.0;
        int64_t place_day = 0;
        int64_t place_cc = 0;
    };
    struct Row {
        std::string name;
        std::string cc;
        double value = 0.0;
    };

    // Opens (or creates) the file, bringing an older file's posts into the bests; null with the
    // reason in `error` when it cannot be used.
    [[nodiscard]] static std::unique_ptr<ScoreStore> open(const std::string& path, std::string* error);
    ~ScoreStore();
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    // Stores one post at `now` (Unix seconds); nothing when the database fails.
    [[nodiscard]] std::optional<Reply> post(const ScoreEntry& e, int64_t now);
    [[nodiscard]] std::optional<std::vector<Row>> top(const TopQuery& q, int64_t now);
    // Drops up to `limit` posts that no period can show any more, with the bests of periods
    // that are over; the number of posts dropped.
    int prune(int64_t now, int limit = std::numeric_limits<int>::max());
    // Whether the last prune stopped at its limit with more to drop.
    [[nodiscard]] bool prune_unfinished() const { return _prune_unfinished; }
    [[nodiscard]] int64_t post_count();

private:
    struct Statements;
    struct Best;
    struct Post;

    explicit ScoreStore(sqlite3* db);
    [[nodiscard]] bool _prepare();
    [[nodiscard]] bool _upgrade(int version);
    [[nodiscard]] bool _transaction(const char* sql);
    // Files the post in every list it belongs to; its reply.
    [[nodiscard]] std::optional<Reply> _record(const Post& p);
    [[nodiscard]] std::optional<Best> _best(const RankScope& s, const std::string& name);
    [[nodiscard]] bool _raise(const RankScope& s, const Post& p, int64_t id, bool counted);
    [[nodiscard]] std::optional<int64_t> _place(const RankScope& s, const std::string& name);
    // Up to `limit` bests of a period's lists that began before `start`; how many went.
    [[nodiscard]] std::optional<int> _drop_bests_before(int period, int64_t start, int limit);

    sqlite3* _db;
    std::unique_ptr<Statements> _sql;
    std::unique_ptr<RankCounts> _counts;
    std::unique_ptr<WalCheckpointer> _checkpoints;  // stopped first when the store goes
    bool _prune_unfinished = false;
};
