/*
 * Runs RoomTable against a fake room program, with real processes and ports but a clock the test
 * moves itself. TableRig holds the table and calls its tick until a condition holds, so rooms
 * become ready, end or are given up only while a test pumps it. The tests follow how rooms are
 * spread over processes, and what happens to the rooms when a process ends and to the process when
 * its rooms end. Process ids are checked through /proc and signals, apart from what the table
 * says.
 */
#include "server/room_table.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <signal.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The lives are a comma-separated list taken in the order rooms join a process: with "1,60" the
// first room ends early and the second stays.
ServerSettings fake_settings(int per_process, const std::string& lives = "60", const char* mode = "ready") {
    ServerSettings s;
    s.game = ZIBO_FAKE_ROOM;
    s.rooms_per_process = per_process;
    s.room_args = {std::string("--fake=") + mode, "--fake-life=" + lives};
    return s;
}

// A table and its clock, which moves `step` seconds a round; each round also waits 1 ms for the
// room processes, and a round trip gives up after a bounded while.
struct TableRig {
    explicit TableRig(ServerSettings s) : settings(std::move(s)), table(settings, 7) {}
    // Two clocks run here: the table sees now, which grows by step, while the limit in seconds is
    // real time. A larger step lets the table's own timeouts pass in fewer rounds.
    bool until(const std::function<bool()>& done, double step = 0.001, double seconds = 10.0) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
        while (std::chrono::steady_clock::now() < end) {
            if (done()) return true;
            table.tick(now);
            now += step;
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    }
    // The code is returned even if the creation failed, so a test that expects a refusal calls
    // table.create itself.
    std::string create() {
        const RoomTable::Creation made = table.create(now);
        EXPECT_EQ(made.result, RoomTable::Made::OK);
        return made.code;
    }
    bool all_ready(const std::vector<std::string>& codes) {
        return until([&] {
            for (const std::string& c : codes) {
                // The comparison with true keeps an answer that is there but false from counting
                // as ready.
                if (table.ready(c) != true) return false;
            }
            return true;
        });
    }
    // Gives -1 for a code without a process. As kill takes -1 to mean every process it may signal,
    // ask for the id only after all_ready was asserted.
    pid_t pid(const std::string& code) const {
        const RoomProcess* p = table.process(code);
        return p ? p->pid() : -1;
    }

    // Must stay declared before table: members are built in this order, and the table is made from
    // this copy.
    ServerSettings settings;
    RoomTable table;
    double now = 0.0;
};

// What a room's own port answers to an upgrade request.
std::string upgrade_answer(uint16_t port) {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in at{};
    at.sin_family = AF_INET;
    at.sin_port = htons(port);
    at.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    std::string got;
    // If the connection fails, the answer stays empty and the caller's search for a header fails.
    if (connect(fd, reinterpret_cast<sockaddr*>(&at), sizeof at) == 0) {
        const std::string ask = "GET /ws HTTP/1.1\r\nUpgrade: websocket\r\n\r\n";
        EXPECT_EQ(send(fd, ask.data(), ask.size(), MSG_NOSIGNAL), static_cast<ssize_t>(ask.size()));
        pollfd p{fd, POLLIN, 0};
        // The answer may come in pieces, so it reads on until the blank line that ends the
        // headers, waiting up to 5 seconds for each piece.
        while (got.find("\r\n\r\n") == std::string::npos && poll(&p, 1, 5000) > 0) {
            char buffer[1024];
            const ssize_t n = recv(fd, buffer, sizeof buffer, 0);
            if (n <= 0) break;
            got.append(buffer, static_cast<size_t>(n));
        }
    }
    close(fd);
    return got;
}

std::string proc_text(pid_t pid, const char* what) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/" + what);
    // Reads to the end of the stream, since files in /proc don't tell their size beforehand. The
    // zero bytes between the arguments in cmdline are kept.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// A process that ended but was not waited for still answers signal 0, so ESRCH means that it was
// reaped too. errno is looked at only after kill failed.
bool reaped(pid_t pid) { return ::kill(pid, 0) != 0 && errno == ESRCH; }

}  // namespace

TEST(RoomTable, TwoRoomsShareOneProcessEachReadyOnItsOwnPort) {
    TableRig rig(fake_settings(4));
    const std::string a = rig.create();
    const std::string b = rig.create();
    ASSERT_TRUE(rig.all_ready({a, b}));
    EXPECT_EQ(rig.table.processes(), 1u);
    EXPECT_EQ(rig.table.process(a), rig.table.process(b));
    EXPECT_EQ(rig.pid(a), rig.pid(b));
    ASSERT_TRUE(rig.table.port(a) && rig.table.port(b));
    EXPECT_NE(*rig.table.port(a), *rig.table.port(b));
    // The fake room names its own code in this header, which proves that the port leads to this
    // room and not to its neighbour.
    EXPECT_NE(upgrade_answer(*rig.table.port(a)).find("X-Seen-Room: " + a + "\r\n"), std::string::npos);
    EXPECT_NE(upgrade_answer(*rig.table.port(b)).find("X-Seen-Room: " + b + "\r\n"), std::string::npos);
    const std::string cmdline = proc_text(rig.pid(a), "cmdline");
    // Length 13 takes in the zero byte after the 12 characters, so the whole end of the argument
    // must match, not just the start of a longer one.
    EXPECT_NE(cmdline.find(std::string("--more-rooms\0", 13)), std::string::npos);
}

TEST(RoomTable, ARoomThatEndsFreesItsCodeWhileItsNeighbourStays) {
    TableRig rig(fake_settings(4, "1,60"));
    const std::string a = rig.create();
    const std::string b = rig.create();
    ASSERT_TRUE(rig.all_ready({a, b}));
    const pid_t pid = rig.pid(a);
    ASSERT_TRUE(rig.until([&] { return !rig.table.ready(a); }));
    EXPECT_EQ(rig.table.size(), 1u);
    EXPECT_EQ(rig.table.ready(b), true);
    EXPECT_EQ(rig.pid(b), pid);
    EXPECT_FALSE(rig.table.process(b)->exited());
    EXPECT_NE(upgrade_answer(*rig.table.port(b)).find("X-Seen-Room: " + b + "\r\n"), std::string::npos);
}

TEST(RoomTable, TheProcessIsReapedOnceItsLastRoomEnded) {
    TableRig rig(fake_settings(4, "0.5,1"));
    const std::string a = rig.create();
    const std::string b = rig.create();
    ASSERT_TRUE(rig.all_ready({a, b}));
    // Taken while the room exists, because the code no longer leads to a process once the room has
    // ended.
    const pid_t pid = rig.pid(a);
    ASSERT_TRUE(rig.until([&] { return rig.table.size() == 0; }));
    EXPECT_TRUE(rig.until([&] { return rig.table.processes() == 0; })) << "its input closed, the process ended";
    EXPECT_TRUE(reaped(pid));
}

TEST(RoomTable, AProcessThatHangsEndsAllItsRoomsAtOnce) {
    ServerSettings s = fake_settings(4);
    // Short probe times let the clock pass several probes before 1.0, so the first wait shows that
    // a process which answers keeps its rooms.
    s.probe_every = 0.2;
    s.probe_timeout = 0.3;
    s.probe_misses = 2;
    TableRig rig(s);
    const std::string a = rig.create();
    const std::string b = rig.create();
    ASSERT_TRUE(rig.all_ready({a, b}));
    const pid_t pid = rig.pid(a);
    ASSERT_TRUE(rig.until([&] { return rig.now > 1.0; }, 0.002)) << "answered probes end nothing";
    EXPECT_EQ(rig.table.size(), 2u);
    // A stopped process still exists and has no exit status, so it can be noticed only by its
    // silence.
    ASSERT_EQ(::kill(pid, SIGSTOP), 0);
    ASSERT_TRUE(rig.until([&] { return !rig.table.ready(a) || !rig.table.ready(b); }, 0.01));
    // No tick runs between the wait and these checks, so both rooms must have gone in the same
    // round.
    EXPECT_FALSE(rig.table.ready(a));
    EXPECT_FALSE(rig.table.ready(b));
    EXPECT_EQ(rig.table.processes(), 0u);
    EXPECT_TRUE(reaped(pid));
}

TEST(RoomTable, AProcessThatDiesEndsAllItsRoomsAtOnce) {
    TableRig rig(fake_settings(4));
    const std::string a = rig.create();
    const std::string b = rig.create();
    ASSERT_TRUE(rig.all_ready({a, b}));
    ASSERT_EQ(::kill(rig.pid(a), SIGKILL), 0);
    ASSERT_TRUE(rig.until([&] { return !rig.table.ready(a) || !rig.table.ready(b); }));
    EXPECT_EQ(rig.table.size(), 0u);
    EXPECT_EQ(rig.table.processes(), 0u);
}

TEST(RoomTable, AFifthRoomAtFourAProcessStartsASecondProcess) {
    TableRig rig(fake_settings(4));
    std::vector<std::string> codes;
    for (int i = 0; i < 5; ++i) codes.push_back(rig.create());
    ASSERT_TRUE(rig.all_ready(codes));
    for (int i = 1; i < 4; ++i) EXPECT_EQ(rig.pid(codes[i]), rig.pid(codes[0])) << i;
    EXPECT_NE(rig.pid(codes[4]), rig.pid(codes[0]));
    EXPECT_EQ(rig.table.processes(), 2u);
    EXPECT_EQ(rig.table.size(), 5u);
}

TEST(RoomTable, ANewRoomGoesToTheFullestProcessThatTakesMore) {
    // Three a process: the first process's second room ends early.
    TableRig rig(fake_settings(3, "60,0.5,60"));
    // The first three rooms fill one process and d starts another. Once b has ended, the first
    // holds a and c and the second only d, so e has to join a.
    const std::string a = rig.create();
    const std::string b = rig.create();
    const std::string c = rig.create();
    const std::string d = rig.create();
    ASSERT_TRUE(rig.all_ready({a, b, c, d}));
    ASSERT_NE(rig.pid(d), rig.pid(a));
    ASSERT_TRUE(rig.until([&] { return !rig.table.ready(b); }));
    const std::string e = rig.create();
    EXPECT_EQ(rig.pid(e), rig.pid(a)) << "two rooms there, one in the other";
    EXPECT_TRUE(rig.all_ready({a, c, d, e}));
    EXPECT_EQ(rig.table.processes(), 2u);
}

TEST(RoomTable, AtOneAProcessEachRoomHasItsOwnWithNoInput) {
    TableRig rig(fake_settings(1));
    std::vector<std::string> codes;
    for (int i = 0; i < 3; ++i) codes.push_back(rig.create());
    ASSERT_TRUE(rig.all_ready(codes));
    std::set<pid_t> pids;
    for (const std::string& c : codes) pids.insert(rig.pid(c));
    EXPECT_EQ(pids.size(), 3u);
    EXPECT_EQ(rig.table.processes(), 3u);
    for (const pid_t pid : pids) {
        char target[256] = {};
        const std::string fd0 = "/proc/" + std::to_string(pid) + "/fd/0";
        // readlink writes no closing zero; the zeroed buffer and the size less one leave room for
        // it.
        EXPECT_GT(readlink(fd0.c_str(), target, sizeof target - 1), 0);
        EXPECT_STREQ(target, "/dev/null");
        EXPECT_EQ(proc_text(pid, "cmdline").find("--more-rooms"), std::string::npos);
    }
}

TEST(RoomTable, AProcessStillRunningAfterItsLastRoomIsEnded) {
    ServerSettings s = fake_settings(4, "0.3", "linger");
    s.room_start = 1.0;
    TableRig rig(s);
    const std::string a = rig.create();
    ASSERT_TRUE(rig.all_ready({a}));
    const pid_t pid = rig.pid(a);
    ASSERT_TRUE(rig.until([&] { return rig.table.size() == 0; }));
    EXPECT_EQ(rig.table.processes(), 1u) << "a moment to end by itself";
    // Steps of 0.05 bring the table's clock past the one-second limit in a few dozen rounds
    // instead of about a thousand.
    EXPECT_TRUE(rig.until([&] { return rig.table.processes() == 0; }, 0.05));
    EXPECT_GT(rig.now, 1.0);
    EXPECT_TRUE(reaped(pid));
}

TEST(RoomTable, TheRoomCapCountsRoomsNotProcesses) {
    ServerSettings s = fake_settings(4);
    s.rooms = 2;
    TableRig rig(s);
    (void)rig.create();
    (void)rig.create();
    // The process could take four rooms, yet the third is refused, because the cap of two counts
    // rooms.
    EXPECT_EQ(rig.table.create(rig.now).result, RoomTable::Made::FULL);
    EXPECT_EQ(rig.table.processes(), 1u);
}
