#pragma once

#include <cstdint>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement, kept for reuse and finalised when it goes; binds count from 1. Each
// use starts with `reset`, which clears the last run and its bindings.
class SqlStatement {
public:
    SqlStatement(sqlite3* db, const char* sql);
    ~SqlStatement();
    SqlStatement(const SqlStatement&) = delete;
    SqlStatement& operator=(const SqlStatement&) = delete;

    [[nodiscard]] bool ok() const { return _s != nullptr; }
    SqlStatement& reset();
    SqlStatement& text(int at, const std::string& v);
    SqlStatement& real(int at, double v);
    SqlStatement& whole(int at, int64_t v);
    // SQLITE_ROW, SQLITE_DONE or an error code (logged).
    int step();
    // Steps once more when the last step gave a row; true when the statement is done without error.
    [[nodiscard]] bool run();
    [[nodiscard]] bool is_null(int col) const;
    [[nodiscard]] double real_at(int col) const;
    [[nodiscard]] int64_t whole_at(int col) const;
    [[nodiscard]] std::string text_at(int col) const;

private:
    sqlite3* _db;
    sqlite3_stmt* _s = nullptr;
};
