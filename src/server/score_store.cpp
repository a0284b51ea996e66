/*
 * Keeps every post as a row and, in the same transaction, raises the name's best in each list the
 * post belongs to: four periods, each for all countries and for the post's own. A list is keyed by
 * a RankScope of period, start of period, board and country, and the same key leads to its bests
 * and its rank counts. Opening upgrades the schema before it prepares the statements, since these
 * name tables that the upgrade makes. Posting, listing and pruning then share those prepared
 * statements, so calls on one store must not overlap.
 */
#include "server/score_store.h"

#include <algorithm>
#include <array>

#include <sqlite3.h>

#include "engine/core/log.h"
#include "server/rank_counts.h"
#include "server/sql_statement.h"
#include "server/wal_checkpointer.h"

namespace {

// The first file kept every post and ranked by scanning them; the bests came later.
constexpr const char* POSTS =
    "CREATE TABLE IF NOT EXISTS posts ("
    " id INTEGER PRIMARY KEY, board TEXT NOT NULL, name TEXT NOT NULL, cc TEXT NOT NULL,"
    " value REAL NOT NULL, rank_key REAL NOT NULL, at INTEGER NOT NULL);";

// `best` marks the post that holds a name's best on its board for all time: pruning keeps it.
constexpr const char* BESTS =
    "ALTER TABLE posts ADD COLUMN best INTEGER NOT NULL DEFAULT 0;"
    "DROP INDEX IF EXISTS posts_board_name;"
    "DROP INDEX IF EXISTS posts_board_at;"
    "CREATE INDEX posts_old ON posts (at) WHERE best = 0;"
    "CREATE TABLE bests ("
    " period INTEGER NOT NULL, start INTEGER NOT NULL, board TEXT NOT NULL, cc TEXT NOT NULL, name TEXT NOT NULL,"
    " k REAL NOT NULL, bits INTEGER NOT NULL, first_at INTEGER NOT NULL, value REAL NOT NULL, name_cc TEXT NOT NULL,"
    " post_id INTEGER NOT NULL, PRIMARY KEY (period, start, board, cc, name)) WITHOUT ROWID;"
    "CREATE INDEX bests_order ON bests (period, start, board, cc, k, first_at, name);"
    "CREATE TABLE rank_counts ("
    " period INTEGER NOT NULL, start INTEGER NOT NULL, board TEXT NOT NULL, cc TEXT NOT NULL,"
    " level INTEGER NOT NULL, prefix INTEGER NOT NULL, n INTEGER NOT NULL,"
    " PRIMARY KEY (period, start, board, cc, level, prefix)) WITHOUT ROWID;";

using Period = UtcPeriods::Period;
// The enum's numbers are stored in the period column, and FILE_MARKS and FILE_COUNTS count on 0
// for all time and 1 for the day. Reordering the enum would make existing files be misread.
constexpr std::array<Period, 4> PERIODS = {Period::ALL, Period::DAY, Period::WEEK, Period::MONTH};
// The periods whose lists run out. The all-time list is left out, so pruning does not touch its
// bests.
constexpr std::array<Period, 3> ENDING = {Period::DAY, Period::WEEK, Period::MONTH};

// The start is part of the key, so two times within one day name the same day list, and the first
// post of a new day opens a new list without any reset of the old one.
RankScope scope(Period p, int64_t now, const std::string& board, const std::string& cc) {
    return RankScope{static_cast<int>(p), UtcPeriods::start(p, now), board, cc};
}

}  // namespace

// The statements are compiled once and reused; each use begins with reset(), which ends the
// previous run. They belong to the connection and must go before it is closed.
struct ScoreStore::Statements {
    explicit Statements(sqlite3* db)
        : insert_post(db,
                      "INSERT INTO posts (board, name, cc, value, rank_key, at, best) VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)"),
          mark(db, "UPDATE posts SET best = ?2 WHERE id = ?1"),
          find_best(db,
                    "SELECT k, bits, value, post_id FROM bests"
                    " WHERE period = ?1 AND start = ?2 AND board = ?3 AND cc = ?4 AND name = ?5"),
          put_best(db,
                   "INSERT OR REPLACE INTO bests (period, start, board, cc, name, k, bits, first_at, value, name_cc, post_id)"
                   " VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11)"),
          top(db,
              "SELECT name, name_cc, value FROM bests WHERE period = ?1 AND start = ?2 AND board = ?3 AND cc = ?4"
              " ORDER BY k, first_at, name LIMIT ?5"),
          prune_posts(db, "DELETE FROM posts WHERE id IN (SELECT id FROM posts WHERE best = 0 AND at < ?1 LIMIT ?2)"),
          old_bests(db, "SELECT start, board, cc, name FROM bests WHERE period = ?1 AND start < ?2 LIMIT ?3"),
          drop_best(db, "DELETE FROM bests WHERE period = ?1 AND start = ?2 AND board = ?3 AND cc = ?4 AND name = ?5"),
          count(db, "SELECT COUNT(*) FROM posts") {}

    [[nodiscard]] bool ok() const {
        return insert_post.ok() && mark.ok() && find_best.ok() && put_best.ok() && top.ok() && prune_posts.ok() &&
               old_bests.ok() && drop_best.ok() && count.ok();
    }

    SqlStatement insert_post, mark, find_best, put_best, top, prune_posts, old_bests, drop_best, count;
};

struct ScoreStore::Best {
    double k = 0.0;
    // The form in which the rank counts know this result; _raise hands it over as the old position
    // when the name improves.
    int64_t bits = 0;
    double value = 0.0;
    // The post this best came from, needed to clear its mark once a better one arrives.
    int64_t post_id = 0;
};

struct ScoreStore::Post {
    std::string board, name, cc;
    double value = 0.0;
    double key = 0.0;  // lower is better on every board
    int64_t at = 0;
};

ScoreStore::ScoreStore(sqlite3* db) : _db(db) {}

std::unique_ptr<ScoreStore> ScoreStore::open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    // NOMUTEX leaves out SQLite's own lock on the connection, so two threads must not use it at
    // the same time.
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    auto fail = [&](std::string why) {
        if (error) *error = why;
        // SQLite usually hands out a connection even when opening fails, and it must be closed all
        // the same; closing null does nothing.
        sqlite3_close(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail("cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
    // A lock held by another connection is waited for up to two seconds before a statement fails
    // as busy.
    sqlite3_busy_timeout(db, 2000);
    char* message = nullptr;
    // A negative cache size counts KiB, so the cache is 64 MiB; the memory map is 256 MiB. With
    // WAL, synchronous=NORMAL can lose the latest commits in a power cut but does not corrupt the
    // file.
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL; PRAGMA cache_size=-65536;"
                                 " PRAGMA mmap_size=268435456; PRAGMA temp_store=MEMORY;", nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(db, POSTS, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message ? message : "unknown";
        sqlite3_free(message);
        return fail("cannot set up " + path + ": " + why);
    }
    int version = 0;
    sqlite3_stmt* v = nullptr;
    // A new file reports version 0, so it takes the same way through _upgrade as an older one,
    // only with no posts to file.
    if (sqlite3_prepare_v2(db, "PRAGMA user_version", -1, &v, nullptr) == SQLITE_OK && sqlite3_step(v) == SQLITE_ROW) {
        version = sqlite3_column_int(v, 0);
    }
    sqlite3_finalize(v);
    if (version > SCHEMA_VERSION) return fail(path + " is from a newer server (version " + std::to_string(version) + ")");
    // From here the store owns the connection and its destructor closes it. The failure path below
    // must therefore not use fail, which would close it a second time.
    std::unique_ptr<ScoreStore> store(new ScoreStore(db));
    if (!store->_upgrade(version) || !store->_prepare()) {
        if (error) *error = "cannot set up " + path + ": " + sqlite3_errmsg(db);
        return nullptr;
    }
    store->_checkpoints = WalCheckpointer::start(path);
    // SQLite's own checkpoints are turned off only when the checkpointer did start; otherwise
    // nothing would be left to keep the WAL from growing.
    if (store->_checkpoints) sqlite3_wal_autocheckpoint(db, 0);
    return store;
}

// Statements must be finalized before the close: sqlite3_close refuses a connection that still has
// some and would leave it open.
ScoreStore::~ScoreStore() {
    _checkpoints.reset();
    _sql.reset();
    _counts.reset();
    sqlite3_close(_db);
}

bool ScoreStore::_prepare() {
    _sql = std::make_unique<Statements>(_db);
    _counts = std::make_unique<RankCounts>(_db);
    return _sql->ok() && _counts->ok();
}

bool ScoreStore::_transaction(const char* sql) { return sqlite3_exec(_db, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }

namespace {

// The functions the filing of an older file's posts needs, on this connection.
void rank_bits_fn(sqlite3_context* c, int, sqlite3_value** v) {
    sqlite3_result_int64(c, RankCounts::bits_of(sqlite3_value_double(v[0])));
}

void rank_prefix_fn(sqlite3_context* c, int, sqlite3_value** v) {
    sqlite3_result_int64(c, RankCounts::prefix_of(sqlite3_value_int64(v[0]), sqlite3_value_int(v[1])));
}

void period_start_fn(sqlite3_context* c, int, sqlite3_value** v) {
    // Keeps the cast within the four periods, whatever number the SQL passes.
    const int p = std::clamp(sqlite3_value_int(v[0]), 0, 3);
    sqlite3_result_int64(c, UtcPeriods::start(static_cast<Period>(p), sqlite3_value_int64(v[1])));
}

// Each name's best per period and country, its first post of that result, in one statement per
// period and country: `?1` is the period, the country part is either none or the post's own.
constexpr const char* FILE_BESTS[] = {
    "INSERT INTO bests SELECT ?1, s, board, '', name, rank_key, rank_bits(rank_key), at, value, cc, id FROM ("
    " SELECT *, period_start(?1, at) AS s, ROW_NUMBER() OVER (PARTITION BY period_start(?1, at), board, name"
    " ORDER BY rank_key, at, id) AS r FROM posts) WHERE r = 1",
    "INSERT INTO bests SELECT ?1, s, board, cc, name, rank_key, rank_bits(rank_key), at, value, cc, id FROM ("
    " SELECT *, period_start(?1, at) AS s, ROW_NUMBER() OVER (PARTITION BY period_start(?1, at), board, cc, name"
    " ORDER BY rank_key, at, id) AS r FROM posts WHERE cc != '') WHERE r = 1",
};
// Marks the posts behind the all-time bests over all countries, the same rule by which _record
// sets the mark on new posts.
constexpr const char* FILE_MARKS = "UPDATE posts SET best = 1 WHERE id IN (SELECT post_id FROM bests WHERE period = 0 AND cc = '')";
// The condition must choose the same lists as `counted` in _record; otherwise later moves would
// work on counts that were never filled.
constexpr const char* FILE_COUNTS =
    "INSERT INTO rank_counts SELECT period, start, board, cc, ?1, rank_prefix(bits, ?1), COUNT(*) FROM bests"
    " WHERE period = 0 OR (period = 1 AND cc = '') GROUP BY period, start, board, cc, rank_prefix(bits, ?1)";

}  // namespace

// An older file's posts are filed into the bests in one transaction.
bool ScoreStore::_upgrade(int version) {
    if (version >= SCHEMA_VERSION) return true;
    // The functions exist on this connection only, so the filing statements can run nowhere else.
    // Each result depends on the arguments alone, as SQLITE_DETERMINISTIC promises.
    const int flags = SQLITE_UTF8 | SQLITE_DETERMINISTIC;
    sqlite3_create_function_v2(_db, "rank_bits", 1, flags, nullptr, rank_bits_fn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(_db, "rank_prefix", 2, flags, nullptr, rank_prefix_fn, nullptr, nullptr, nullptr);
    sqlite3_create_function_v2(_db, "period_start", 2, flags, nullptr, period_start_fn, nullptr, nullptr, nullptr);
    if (!_transaction("BEGIN IMMEDIATE")) return false;
    bool ok = sqlite3_exec(_db, BESTS, nullptr, nullptr, nullptr) == SQLITE_OK;
    for (const Period period : PERIODS) {
        for (const char* sql : FILE_BESTS) {
            SqlStatement file(_db, sql);
            ok = ok && file.whole(1, static_cast<int>(period)).run();
        }
    }
    ok = ok && sqlite3_exec(_db, FILE_MARKS, nullptr, nullptr, nullptr) == SQLITE_OK;
    // Each pass groups the bests by their prefix at one level, so every level of the counts is
    // built from the finished bests table.
    for (int level = 1; ok && level <= RankCounts::LEVELS; ++level) {
        SqlStatement count(_db, FILE_COUNTS);
        ok = count.whole(1, level).run();
    }
    // The version is written inside the transaction, as are the new tables. After a failure the
    // file is still at its old version and the next open starts the upgrade afresh.
    ok = ok && sqlite3_exec(_db, "PRAGMA user_version = 1", nullptr, nullptr, nullptr) == SQLITE_OK;
    if (!ok) {
        (void)_transaction("ROLLBACK");
        return false;
    }
    return _transaction("COMMIT");
}

std::optional<ScoreStore::Best> ScoreStore::_best(const RankScope& s, const std::string& name) {
    SqlStatement& q = _sql->find_best.reset();
    // These five values are the whole primary key of bests, so at most one row can match.
    q.whole(1, s.period).whole(2, s.start).text(3, s.board).text(4, s.cc).text(5, name);
    if (q.step() != SQLITE_ROW) return std::nullopt;
    return Best{q.real_at(0), q.whole_at(1), q.real_at(2), q.whole_at(3)};
}

// Puts the post into one list if it beats the name's entry there. True also means that nothing had
// to change; false means the database failed, and the caller must roll back.
bool ScoreStore::_raise(const RankScope& s, const Post& p, int64_t id, bool counted) {
    const auto old = _best(s, p.name);
    // An equal result keeps the older row and its first_at, so the name does not fall behind
    // others with the same result.
    if (old && !(p.key < old->k)) return true;
    const int64_t bits = RankCounts::bits_of(p.key);
    SqlStatement& put = _sql->put_best.reset();
    put.whole(1, s.period).whole(2, s.start).text(3, s.board).text(4, s.cc).text(5, p.name).real(6, p.key);
    if (!put.whole(7, bits).whole(8, p.at).real(9, p.value).text(10, p.cc).whole(11, id).run()) return false;
    // The old bits were read before the row was replaced. For a name new to the list there are
    // none to take away.
    return !counted || _counts->move(s, old ? std::optional<int64_t>(old->bits) : std::nullopt, bits);
}

// One more than the names strictly ahead: times 10, 12, 12 and 15 get places 1, 2, 2 and 4. A name
// without an entry in the list gets 0, while nothing means the count failed.
std::optional<int64_t> ScoreStore::_place(const RankScope& s, const std::string& name) {
    const auto mine = _best(s, name);
    if (!mine) return 0;
    const auto ahead = _counts->below(s, mine->bits);
    if (!ahead) return std::nullopt;
    return *ahead + 1;
}

// Must run inside the transaction that post opens, since a failure halfway leaves rows that only a
// rollback removes.
std::optional<ScoreStore::Reply> ScoreStore::_record(const Post& p) {
    const RankScope all = scope(Period::ALL, p.at, p.board, "");
    // Read before any list is raised; afterwards the row would already hold this post, and it
    // could not be told whether the name improved.
    const auto before = _best(all, p.name);
    Reply r;
    r.improved = !before || p.key < before->k;
    SqlStatement& insert = _sql->insert_post.reset();
    insert.text(1, p.board).text(2, p.name).text(3, p.cc).real(4, p.value).real(5, p.key).whole(6, p.at);
    if (!insert.whole(7, r.improved ? 1 : 0).run()) return std::nullopt;
    const int64_t id = sqlite3_last_insert_rowid(_db);
    // The mark moves from the beaten post to the new one, so a name keeps one marked post per
    // board and the old one can be pruned in time.
    if (r.improved && before && !_sql->mark.reset().whole(1, before->post_id).whole(2, 0).run()) return std::nullopt;
    const std::string* const countries[] = {&all.cc, &p.cc};
    for (const Period period : PERIODS) {
        for (const std::string* cc : countries) {
            // Compares addresses, not texts: only the pass for the post's own country is skipped
            // when it is empty, as it would name the worldwide list again. A post with a country
            // goes through eight lists, one without through four.
            if (cc == &p.cc && p.cc.empty()) continue;
            // Counts are kept only for the lists whose places the reply gives: all time, all time
            // in the country, and today worldwide. Any further place needs its list counted here
            // and in FILE_COUNTS.
            const bool counted = period == Period::ALL || (period == Period::DAY && cc->empty());
            if (!_raise(scope(period, p.at, p.board, *cc), p, id, counted)) return std::nullopt;
        }
    }
    // Without an improvement `before` is surely set. After a best of 41.2, a race post of 45.0
    // replies with 41.2.
    r.best = r.improved ? p.value : before->value;
    // Places are taken after the lists were raised and belong to the name's best, not to this post
    // if it was slower.
    const auto place = _place(all, p.name);
    const auto day = _place(scope(Period::DAY, p.at, p.board, ""), p.name);
    const auto in_cc = p.cc.empty() ? std::optional<int64_t>(0) : _place(scope(Period::ALL, p.at, p.board, p.cc), p.name);
    if (!place || !day || !in_cc) return std::nullopt;
    r.place = *place;
    r.place_day = *day;
    r.place_cc = *in_cc;
    return r;
}

std::optional<ScoreStore::Reply> ScoreStore::post(const ScoreEntry& e, int64_t now) {
    // Negated points let one ascending order serve both kinds: 700 points become -700 and sort
    // ahead of -500.
    const double key = e.kind == BoardNames::Kind::RACE ? e.value : -e.value;
    // IMMEDIATE takes the write lock before the first read, so no other connection can change a
    // best between its reading and its replacement.
    if (!_transaction("BEGIN IMMEDIATE")) return std::nullopt;
    const auto r = _record(Post{e.board, e.name, e.cc, e.value, key, now});
    // A failed COMMIT can leave the transaction open, and then the next BEGIN would fail; hence
    // the rollback in both cases.
    if (!r || !_transaction("COMMIT")) {
        (void)_transaction("ROLLBACK");
        return std::nullopt;
    }
    return r;
}

std::optional<std::vector<ScoreStore::Row>> ScoreStore::top(const TopQuery& q, int64_t now) {
    const RankScope s = scope(q.period, now, q.board, q.cc);
    SqlStatement& t = _sql->top.reset();
    t.whole(1, s.period).whole(2, s.start).text(3, s.board).text(4, s.cc).whole(5, TOP_MAX);
    std::vector<Row> rows;
    for (int rc = t.step(); rc != SQLITE_DONE; rc = t.step()) {
        // An error midway drops the rows read so far, so a caller does not take a cut list for the
        // whole board.
        if (rc != SQLITE_ROW) return std::nullopt;
        rows.push_back(Row{t.text_at(0), t.text_at(1), t.real_at(2)});
    }
    return rows;
}

int ScoreStore::prune(int64_t now, int limit) {
    // Either start can be the earlier one: when a month begins midweek, its first day lies in a
    // week that began before it, while by the 20th the month began first. The day needs no look,
    // as it lies within the month.
    const int64_t keep_from = std::min(UtcPeriods::start(Period::WEEK, now), UtcPeriods::start(Period::MONTH, now));
    _prune_unfinished = false;
    if (!_transaction("BEGIN IMMEDIATE")) return 0;
    bool ok = _sql->prune_posts.reset().whole(1, keep_from).whole(2, limit).run();
    // Must be read right after the delete, since the next DELETE overwrites the number.
    const int dropped = ok ? sqlite3_changes(_db) : 0;
    // Reaching the limit exactly counts as unfinished: with a limit of 500 and just 500 old posts,
    // one more call finds nothing and clears the flag.
    _prune_unfinished = dropped >= limit;
    // The lists of periods that are over: no query can reach them.
    for (const Period period : ENDING) {
        const int p = static_cast<int>(period);
        const int64_t start = UtcPeriods::start(period, now);
        // A failure runs down the chain: no bests gives no counts, ok turns false, and the
        // remaining periods are skipped. The limit holds for each period's bests separately, not
        // for the whole call.
        const auto bests = ok ? _drop_bests_before(p, start, limit) : std::nullopt;
        const auto counts = bests ? _counts->drop_before(p, start, limit) : std::nullopt;
        ok = counts.has_value();
        _prune_unfinished = _prune_unfinished || (ok && (*bests >= limit || *counts >= limit));
    }
    if (!ok || !_transaction("COMMIT")) {
        (void)_transaction("ROLLBACK");
        return 0;
    }
    return dropped;
}

// Keys first, then each row by its key: a delete by a list of keys would scan the table.
std::optional<int> ScoreStore::_drop_bests_before(int period, int64_t start, int limit) {
    struct Key {
        // Kept per row, because the picked rows may come from several past periods, each with its
        // own start.
        int64_t start;
        std::string board, cc, name;
    };
    std::vector<Key> keys;
    SqlStatement& pick = _sql->old_bests.reset();
    pick.whole(1, period).whole(2, start).whole(3, limit);
    int rc = pick.step();
    // All keys are collected before the first delete, so the SELECT is not walking the table while
    // its rows vanish.
    for (; rc == SQLITE_ROW; rc = pick.step()) keys.push_back({pick.whole_at(0), pick.text_at(1), pick.text_at(2), pick.text_at(3)});
    if (rc != SQLITE_DONE) return std::nullopt;
    for (const Key& k : keys) {
        SqlStatement& drop = _sql->drop_best.reset();
        if (!drop.whole(1, period).whole(2, k.start).text(3, k.board).text(4, k.cc).text(5, k.name).run()) return std::nullopt;
    }
    return static_cast<int>(keys.size());
}

// Counts marked and unmarked posts by a scan, so the cost grows with the table. A failed read also
// gives 0.
int64_t ScoreStore::post_count() {
    SqlStatement& s = _sql->count.reset();
    return s.step() == SQLITE_ROW ? s.whole_at(0) : 0;
}
