/*
 * Runs a passive checkpoint about every EVERY_MS on a private connection until the destructor
 * stops the thread, joins it and closes the connection.
 */
#include "server/wal_checkpointer.h"

#include <chrono>

#include <sqlite3.h>

std::unique_ptr<WalCheckpointer> WalCheckpointer::start(const std::string& path) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        sqlite3_close(db);
        return nullptr;
    }
    sqlite3_busy_timeout(db, 100);
    return std::unique_ptr<WalCheckpointer>(new WalCheckpointer(db));
}

// The thread starts here, so `_thread` must stay the last member: _run uses the mutex, condition
// and flag at once.
WalCheckpointer::WalCheckpointer(sqlite3* db) : _db(db), _thread([this] { _run(); }) {}

WalCheckpointer::~WalCheckpointer() {
    {
        std::lock_guard<std::mutex> lock(_mutex);
        _stop = true;
    }
    _wake.notify_all();
    _thread.join();
    sqlite3_close(_db);
}

void WalCheckpointer::_run() {
    std::unique_lock<std::mutex> lock(_mutex);
    while (!_stop) {
        _wake.wait_for(lock, std::chrono::milliseconds(EVERY_MS), [this] { return _stop; });
        if (_stop) break;
        // Unlocked so the destructor can set `_stop` during a checkpoint.
        lock.unlock();
        // Passive: it copies what no reader still needs and never holds up the writer.
        (void)sqlite3_wal_checkpoint_v2(_db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        lock.lock();
    }
}
