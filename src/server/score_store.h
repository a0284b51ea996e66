#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "server/score_request.h"

struct sqlite3;

// The scores in SQLite, every statement with bound parameters. Each accepted post is kept with
// its time; a board lists one entry per name, its best in the period asked for (lowest time,
// most points), ties in the order they were reached. A name's place counts the names strictly
// ahead of it, so equal results share a place. Posts that can no longer count for any period
// (older than this week and this month, and not a name's best) are pruned.
class ScoreStore {
public:
    static constexpr int TOP_MAX = 10;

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

    // Opens (or creates) the file; null with the reason in `error` when it cannot be used.
    [[nodiscard]] static std::unique_ptr<ScoreStore> open(const std::string& path, std::string* error);
    ~ScoreStore();
    ScoreStore(const ScoreStore&) = delete;
    ScoreStore& operator=(const ScoreStore&) = delete;

    // Stores one post at `now` (Unix seconds); nothing when the database fails.
    [[nodiscard]] std::optional<Reply> post(const ScoreEntry& e, int64_t now);
    [[nodiscard]] std::optional<std::vector<Row>> top(const TopQuery& q, int64_t now);
    // Drops what no period can show any more; the number of posts dropped.
    int prune(int64_t now);
    [[nodiscard]] int64_t post_count();

private:
    explicit ScoreStore(sqlite3* db) : _db(db) {}
    // The rank key: lower is better on every board.
    [[nodiscard]] static double _key(const ScoreEntry& e);
    [[nodiscard]] std::optional<double> _best_key(const std::string& board, const std::string& name);
    [[nodiscard]] std::optional<int64_t> _place(const std::string& board, const std::string& name, int64_t since,
                                                const std::string& cc);

    sqlite3* _db;
};
