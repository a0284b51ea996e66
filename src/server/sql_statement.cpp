/*
 * Wraps one SQLite statement: reset, bind, step, then read columns while a row is current. A
 * failed prepare is logged once and leaves a null statement, on which binds do nothing and step
 * returns an error.
 */
#include "server/sql_statement.h"

#include <sqlite3.h>

#include "engine/core/log.h"

SqlStatement::SqlStatement(sqlite3* db, const char* sql) : _db(db) {
    if (sqlite3_prepare_v3(db, sql, -1, SQLITE_PREPARE_PERSISTENT, &_s, nullptr) != SQLITE_OK) {
        zlog::error("scores", std::string("cannot prepare: ") + sqlite3_errmsg(db));
        _s = nullptr;
    }
}

// Finalising null does nothing, so a failed prepare needs no special case.
SqlStatement::~SqlStatement() { sqlite3_finalize(_s); }

SqlStatement& SqlStatement::reset() {
    if (_s) {
        sqlite3_reset(_s);
        // sqlite3_reset keeps bound values, so they are cleared separately.
        sqlite3_clear_bindings(_s);
    }
    return *this;
}

SqlStatement& SqlStatement::text(int at, const std::string& v) {
    // SQLITE_TRANSIENT makes SQLite copy the bytes, so `v` may be a temporary.
    if (_s) sqlite3_bind_text(_s, at, v.data(), static_cast<int>(v.size()), SQLITE_TRANSIENT);
    return *this;
}

SqlStatement& SqlStatement::real(int at, double v) {
    if (_s) sqlite3_bind_double(_s, at, v);
    return *this;
}

SqlStatement& SqlStatement::whole(int at, int64_t v) {
    if (_s) sqlite3_bind_int64(_s, at, v);
    return *this;
}

int SqlStatement::step() {
    if (!_s) return SQLITE_ERROR;
    const int rc = sqlite3_step(_s);
    if (rc != SQLITE_ROW && rc != SQLITE_DONE) zlog::error("scores", std::string("query: ") + sqlite3_errmsg(_db));
    return rc;
}

bool SqlStatement::run() {
    int rc = step();
    while (rc == SQLITE_ROW) rc = step();
    return rc == SQLITE_DONE;
}

bool SqlStatement::is_null(int col) const { return sqlite3_column_type(_s, col) == SQLITE_NULL; }

double SqlStatement::real_at(int col) const { return sqlite3_column_double(_s, col); }

int64_t SqlStatement::whole_at(int col) const { return sqlite3_column_int64(_s, col); }

std::string SqlStatement::text_at(int col) const {
    // The text is fetched before its length, since the fetch may convert the value and change its
    // byte count. NULL reads as an empty string.
    const auto* p = sqlite3_column_text(_s, col);
    return p ? std::string(reinterpret_cast<const char*>(p), static_cast<size_t>(sqlite3_column_bytes(_s, col)))
             : std::string();
}
