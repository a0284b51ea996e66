// Score posts and top-ten reads on a large board: the database is filled first (posts of
// distinct names over the last three weeks, in eight countries), then the store opens it and
// each post and read is timed alone. The argument is the board's size (1,000,000).
#include <sqlite3.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/core/log.h"
#include "server/game_server.h"
#include "server/score_store.h"

namespace {

constexpr int64_t NOW = 1798675200 + 12 * 3600;  // a Thursday noon, UTC
constexpr const char* COUNTRIES[] = {"RO", "DE", "FR", "IT", "ES", "PL", "NL", ""};
using Clock = std::chrono::steady_clock;

double ms_since(Clock::time_point t) { return std::chrono::duration<double, std::milli>(Clock::now() - t).count(); }

// A spread of times without a pattern the ranks could lean on.
double time_of(int64_t i) { return 20.0 + static_cast<double>((i * 2654435761u) % 4000000u) * 1e-5; }

bool fill(const std::string& path, int64_t n) {
    sqlite3* db = nullptr;
    if (sqlite3_open(path.c_str(), &db) != SQLITE_OK) return false;
    sqlite3_exec(db,
                 "CREATE TABLE posts (id INTEGER PRIMARY KEY, board TEXT NOT NULL, name TEXT NOT NULL, cc TEXT NOT NULL,"
                 " value REAL NOT NULL, rank_key REAL NOT NULL, at INTEGER NOT NULL); BEGIN",
                 nullptr, nullptr, nullptr);
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(db, "INSERT INTO posts (board, name, cc, value, rank_key, at) VALUES ('race', ?1, ?2, ?3, ?3, ?4)",
                       -1, &s, nullptr);
    for (int64_t i = 0; i < n; ++i) {
        const std::string name = "N" + std::to_string(i);
        sqlite3_bind_text(s, 1, name.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(s, 2, COUNTRIES[i % 8], -1, SQLITE_STATIC);
        sqlite3_bind_double(s, 3, time_of(i));
        sqlite3_bind_int64(s, 4, NOW - 21 * 86400 + i * (21 * 86400) / n);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    const bool ok = sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return ok;
}

struct Figures {
    double total = 0.0, worst = 0.0;
    int n = 0;
    void add(double ms) {
        total += ms;
        worst = std::max(worst, ms);
        ++n;
    }
};

}  // namespace

int main(int argc, char** argv) {
    zlog::set_sink([](std::string_view, void*) {}, nullptr);
    const int64_t n = argc > 1 ? std::max<int64_t>(1, std::atoll(argv[1])) : 1000000;
    const auto folder = std::filesystem::temp_directory_path() / ("zibo_board_bench_" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
    const std::string path = (folder / "scores.db").string();
    auto t = Clock::now();
    if (!fill(path, n)) return 1;
    std::printf("filled %lld posts of distinct names in %.0f ms\n", static_cast<long long>(n), ms_since(t));
    t = Clock::now();
    std::string why;
    auto store = ScoreStore::open(path, &why);
    if (!store) {
        std::fprintf(stderr, "cannot open: %s\n", why.c_str());
        return 1;
    }
    std::printf("opened the store in %.0f ms\n", ms_since(t));

    // New names and old names bettering themselves, until 200 posts or 20 seconds.
    Figures posts;
    const auto budget = Clock::now();
    for (int i = 0; i < 200 && (i < 3 || ms_since(budget) < 20000.0); ++i) {
        const std::string name = (i % 2 ? "N" : "NEW") + std::to_string(i % 2 ? (i * 7919) % n : i);
        const ScoreEntry e{"race", BoardNames::Kind::RACE, name, COUNTRIES[i % 8], 20.0 + i * 0.1};
        t = Clock::now();
        const auto r = store->post(e, NOW + i);
        posts.add(ms_since(t));
        if (!r) return 1;
    }
    std::printf("score post: %.3f ms mean, %.3f ms worst (%d posts)\n", posts.total / posts.n, posts.worst, posts.n);

    using P = UtcPeriods::Period;
    for (const char* cc : {"", "RO"}) {
        for (const P p : {P::ALL, P::DAY, P::WEEK, P::MONTH}) {
            Figures reads;
            const TopQuery q{"race", BoardNames::Kind::RACE, p, cc};
            for (int i = 0; i < 20 && (i < 2 || reads.total < 10000.0); ++i) {
                t = Clock::now();
                const auto rows = store->top(q, NOW + 300);
                reads.add(ms_since(t));
                if (!rows || rows->size() != 10) return 1;
            }
            std::printf("top ten %-5s %-2s: %.3f ms mean, %.3f ms worst\n", std::string(UtcPeriods::name(p)).c_str(), cc,
                        reads.total / reads.n, reads.worst);
        }
    }
    // The server prunes a batch a tick while there is more: the lists of the days and weeks over.
    Figures batches;
    for (int i = 0; i < 20; ++i) {
        t = Clock::now();
        (void)store->prune(NOW + 300, GameServer::PRUNE_BATCH);
        batches.add(ms_since(t));
        if (!store->prune_unfinished()) break;
    }
    std::printf("prune: %.3f ms mean, %.3f ms worst a batch of %d (%d batches)\n", batches.total / batches.n,
                batches.worst, GameServer::PRUNE_BATCH, batches.n);
    store.reset();
    std::filesystem::remove_all(folder);
    return 0;
}
