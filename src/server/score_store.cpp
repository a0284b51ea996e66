#include "server/score_store.h"

#include <algorithm>

#include <sqlite3.h>

#include "engine/core/log.h"

namespace {

constexpr const char* SCHEMA =
    "CREATE TABLE IF NOT EXISTS posts ("
    " id INTEGER PRIMARY KEY, board TEXT NOT NULL, name TEXT NOT NULL, cc TEXT NOT NULL,"
    " value REAL NOT NULL, rank_key REAL NOT NULL, at INTEGER NOT NULL);"
    "CREATE INDEX IF NOT EXISTS posts_board_name ON posts (board, name, rank_key);"
    "CREATE INDEX IF NOT EXISTS posts_board_at ON posts (board, at);";

// One prepared statement, finalised when it goes; binds count from 1.
class Statement {
public:
    Statement(sqlite3* db, const char* sql) : _db(db) {
        if (sqlite3_prepare_v2(db, sql, -1, &_s, nullptr) != SQLITE_OK) {
            zlog::error("scores", std::string("cannot prepare: ") + sqlite3_errmsg(db));
            _s = nullptr;
        }
    }
    ~Statement() { sqlite3_finalize(_s); }
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    [[nodiscard]] bool ok() const { return _s != nullptr; }
    Statement& text(int at, const std::string& v) {
        if (_s) sqlite3_bind_text(_s, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
        return *this;
    }
    Statement& real(int at, double v) {
        if (_s) sqlite3_bind_double(_s, at, v);
        return *this;
    }
    Statement& whole(int at, int64_t v) {
        if (_s) sqlite3_bind_int64(_s, at, v);
        return *this;
    }
    // SQLITE_ROW, SQLITE_DONE or an error code.
    int step() {
        if (!_s) return SQLITE_ERROR;
        const int rc = sqlite3_step(_s);
        if (rc != SQLITE_ROW && rc != SQLITE_DONE) zlog::error("scores", std::string("query: ") + sqlite3_errmsg(_db));
        return rc;
    }
    [[nodiscard]] bool is_null(int col) const { return sqlite3_column_type(_s, col) == SQLITE_NULL; }
    [[nodiscard]] double real_at(int col) const { return sqlite3_column_double(_s, col); }
    [[nodiscard]] int64_t whole_at(int col) const { return sqlite3_column_int64(_s, col); }
    [[nodiscard]] std::string text_at(int col) const {
        const auto* p = sqlite3_column_text(_s, col);
        return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(_s, col)))
                 : std::string();
    }

private:
    sqlite3* _db;
    sqlite3_stmt* _s = nullptr;
};

// Each name's best in a period (optionally one country), with the moment it was first reached.
constexpr const char* BESTS =
    "SELECT p.name, p.cc, p.value, b.k, MIN(p.at) AS first_at FROM posts p"
    " JOIN (SELECT name, MIN(rank_key) AS k FROM posts WHERE board = ?1 AND at >= ?2 AND (?3 = '' OR cc = ?3)"
    "       GROUP BY name) b ON p.name = b.name AND p.rank_key = b.k"
    " WHERE p.board = ?1 AND p.at >= ?2 AND (?3 = '' OR p.cc = ?3)"
    " GROUP BY p.name";

}  // namespace

std::unique_ptr<ScoreStore> ScoreStore::open(const std::string& path, std::string* error) {
    sqlite3* db = nullptr;
    const int rc = sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX,
                                   nullptr);
    auto fail = [&](std::string why) {
        if (error) *error = why;
        sqlite3_close(db);
        return nullptr;
    };
    if (rc != SQLITE_OK) return fail("cannot open " + path + ": " + (db ? sqlite3_errmsg(db) : "out of memory"));
    sqlite3_busy_timeout(db, 2000);
    char* message = nullptr;
    if (sqlite3_exec(db, "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;", nullptr, nullptr, &message) != SQLITE_OK ||
        sqlite3_exec(db, SCHEMA, nullptr, nullptr, &message) != SQLITE_OK) {
        std::string why = message ? message : "unknown";
        sqlite3_free(message);
        return fail("cannot set up " + path + ": " + why);
    }
    return std::unique_ptr<ScoreStore>(new ScoreStore(db));
}

ScoreStore::~ScoreStore() { sqlite3_close(_db); }

double ScoreStore::_key(const ScoreEntry& e) { return e.kind == BoardNames::Kind::RACE ? e.value : -e.value; }

std::optional<double> ScoreStore::_best_key(const std::string& board, const std::string& name) {
    Statement s(_db, "SELECT MIN(rank_key) FROM posts WHERE board = ?1 AND name = ?2");
    s.text(1, board).text(2, name);
    if (s.step() != SQLITE_ROW || s.is_null(0)) return std::nullopt;
    return s.real_at(0);
}

std::optional<int64_t> ScoreStore::_place(const std::string& board, const std::string& name, int64_t since,
                                          const std::string& cc) {
    Statement mine(_db,
                   "SELECT MIN(rank_key) FROM posts WHERE board = ?1 AND name = ?2 AND at >= ?3 AND (?4 = '' OR cc = ?4)");
    mine.text(1, board).text(2, name).whole(3, since).text(4, cc);
    if (mine.step() != SQLITE_ROW) return std::nullopt;
    if (mine.is_null(0)) return 0;
    Statement ahead(_db,
                    "SELECT COUNT(*) FROM (SELECT name FROM posts WHERE board = ?1 AND at >= ?2 AND (?3 = '' OR cc = ?3)"
                    " GROUP BY name HAVING MIN(rank_key) < ?4)");
    ahead.text(1, board).whole(2, since).text(3, cc).real(4, mine.real_at(0));
    if (ahead.step() != SQLITE_ROW) return std::nullopt;
    return ahead.whole_at(0) + 1;
}

std::optional<ScoreStore::Reply> ScoreStore::post(const ScoreEntry& e, int64_t now) {
    const auto before = _best_key(e.board, e.name);
    Statement insert(_db, "INSERT INTO posts (board, name, cc, value, rank_key, at) VALUES (?1, ?2, ?3, ?4, ?5, ?6)");
    insert.text(1, e.board).text(2, e.name).text(3, e.cc).real(4, e.value).real(5, _key(e)).whole(6, now);
    if (insert.step() != SQLITE_DONE) return std::nullopt;
    Reply r;
    r.improved = !before || _key(e) < *before;
    const double best_key = before ? std::min(*before, _key(e)) : _key(e);
    r.best = e.kind == BoardNames::Kind::RACE ? best_key : -best_key;
    const auto place = _place(e.board, e.name, 0, "");
    const auto day = _place(e.board, e.name, UtcPeriods::start(UtcPeriods::Period::DAY, now), "");
    const auto in_cc = e.cc.empty() ? std::optional<int64_t>(0) : _place(e.board, e.name, 0, e.cc);
    if (!place || !day || !in_cc) return std::nullopt;
    r.place = *place;
    r.place_day = *day;
    r.place_cc = *in_cc;
    return r;
}

std::optional<std::vector<ScoreStore::Row>> ScoreStore::top(const TopQuery& q, int64_t now) {
    const std::string sql = std::string(BESTS) + " ORDER BY b.k, first_at, p.name LIMIT ?4";
    Statement s(_db, sql.c_str());
    s.text(1, q.board).whole(2, UtcPeriods::start(q.period, now)).text(3, q.cc).whole(4, TOP_MAX);
    std::vector<Row> rows;
    for (int rc = s.step(); rc != SQLITE_DONE; rc = s.step()) {
        if (rc != SQLITE_ROW) return std::nullopt;
        rows.push_back(Row{s.text_at(0), s.text_at(1), s.real_at(2)});
    }
    return rows;
}

int ScoreStore::prune(int64_t now) {
    const int64_t keep_from = std::min(UtcPeriods::start(UtcPeriods::Period::WEEK, now),
                                       UtcPeriods::start(UtcPeriods::Period::MONTH, now));
    Statement s(_db,
                "DELETE FROM posts WHERE at < ?1 AND id NOT IN ("
                " SELECT MIN(p.id) FROM posts p JOIN (SELECT board, name, MIN(rank_key) AS k FROM posts GROUP BY board, name) b"
                " ON p.board = b.board AND p.name = b.name AND p.rank_key = b.k GROUP BY p.board, p.name)");
    s.whole(1, keep_from);
    if (s.step() != SQLITE_DONE) return 0;
    return sqlite3_changes(_db);
}

int64_t ScoreStore::post_count() {
    Statement s(_db, "SELECT COUNT(*) FROM posts");
    return s.step() == SQLITE_ROW ? s.whole_at(0) : 0;
}
