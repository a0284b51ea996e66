#pragma once

#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

struct sqlite3;

// Copies the scores' write-ahead log into the database file on a thread of its own, through a
// connection of its own, so that no post on the server's loop waits for a checkpoint (which
// writes and syncs thousands of pages at once). The loop's connection then never checkpoints.
class WalCheckpointer {
public:
    static constexpr int EVERY_MS = 500;

    // Null when the file cannot be opened a second time; the loop's connection then keeps
    // checkpointing itself.
    [[nodiscard]] static std::unique_ptr<WalCheckpointer> start(const std::string& path);
    ~WalCheckpointer();
    WalCheckpointer(const WalCheckpointer&) = delete;
    WalCheckpointer& operator=(const WalCheckpointer&) = delete;

private:
    explicit WalCheckpointer(sqlite3* db);
    void _run();

    sqlite3* _db;
    std::mutex _mutex;
    std::condition_variable _wake;
    bool _stop = false;
    std::thread _thread;
};
