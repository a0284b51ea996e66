#include "app/room_host.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "app/app.h"
#include "engine/core/clock.h"
#include "engine/core/log.h"
#include "engine/net/loopback_hub.h"
#include "net/net_fixture.h"

namespace {

// What the stand-in rooms were opened with and how long each lives.
struct Script {
    VirtualClock clock;
    std::map<std::string, int> frames;     // code -> frames it runs before it ends (none: for ever)
    std::map<std::string, int> status;     // code -> its exit status
    std::map<std::string, double> period;  // code -> seconds from one frame to the next (1/30)
    std::map<std::string, double> work;    // code -> seconds a frame takes
    std::map<std::string, int> stepped;    // code -> frames run
    std::vector<std::vector<std::string>> opened;
    std::vector<std::string> console;
};

// The last match wins, and no match gives an empty string: "--code=1111" with the prefix "--code="
// gives "1111".
std::string arg(const std::vector<std::string>& args, std::string_view prefix) {
    std::string v;
    for (const std::string& a : args) {
        if (a.starts_with(prefix)) v = a.substr(prefix.size());
    }
    return v;
}

// Holds the Script by reference, so the Script must outlive the room. The fixture declares
// `script` before `_host` for this.
class FakeRoom final : public RoomHost::Room {
public:
    FakeRoom(Script& s, std::string code) : _s(s), _code(std::move(code)) {}
    // Acts out one frame by moving the shared clock on by the room's work time, so neighbours
    // stepped after it start later. With `frames` at 2 the first call gives 1 < 2 and goes on, and
    // the second gives 2 < 2 and ends the room.
    bool frame() override {
        const double start = _s.clock.now();
        _s.clock.advance(_s.work.count(_code) ? _s.work.at(_code) : 0.0);
        ++_s.stepped[_code];
        // Counted from the start of the frame, so the work time does not stretch the period.
        _due = start + (_s.period.count(_code) ? _s.period.at(_code) : 1.0 / 30.0);
        const auto it = _s.frames.find(_code);
        return it == _s.frames.end() || ++_frames < it->second;
    }
    int exit_status() const override { return _s.status.count(_code) ? _s.status.at(_code) : 0; }
    // Zero until the first frame, so a new room is due at once.
    double due() const override { return _due; }

private:
    Script& _s;
    std::string _code;
    int _frames = 0;
    double _due = 0.0;
};

void keep(std::string_view line, void* user) { static_cast<Script*>(user)->console.emplace_back(line); }

class RoomHostTest : public testing::Test {
protected:
    void SetUp() override {
        // Non-blocking, so that reading an empty pipe returns at once instead of hanging the test.
        ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
        zlog::set_sink(keep, &script);
    }
    void TearDown() override {
        zlog::set_sink(nullptr, nullptr);
        close(fds[0]);
        if (fds[1] >= 0) close(fds[1]);
    }
    // Built on first use, with room 1111 on port 47001 taken from the process's own switches.
    // Orders may be written before that, since the pipe holds them until they are read.
    RoomHost& host() {
        if (!_host) {
            Os os({"--dedicated", "--more-rooms", "--code=1111", "--ws-port=47001", "--autotest"}, {});
            _host = std::make_unique<RoomHost>(std::move(os), fds[0], [this](Os room) -> std::unique_ptr<RoomHost::Room> {
                script.opened.push_back(room.args());
                return std::make_unique<FakeRoom>(script, arg(room.args(), "--code="));
            });
        }
        return *_host;
    }
    void order(const std::string& text) {
        ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
        host().take_orders();
    }
    // Closing the write end is what the reader sees as end of input. The -1 keeps TearDown from
    // closing the same descriptor twice.
    void hang_up() {
        close(fds[1]);
        fds[1] = -1;
        host().take_orders();
    }
    // The next wake: when the first room is due (at once with none), as the host sleeps.
    bool frame() {
        const double due = host().next_due();
        // With no rooms the due time is not finite, and the clock must stay where it is.
        if (std::isfinite(due)) script.clock.sleep_until(due);
        return host().frame(script.clock, script.clock.now());
    }
    bool said(const std::string& line) const {
        return std::find(script.console.begin(), script.console.end(), line) != script.console.end();
    }

    int fds[2] = {-1, -1};
    Script script;
    std::unique_ptr<RoomHost> _host;
};

TEST_F(RoomHostTest, OpensTheFirstRoomAndEachOrderedOneWithItsOwnCodeAndPort) {
    order("room 2222 47002\nroom 3333 47003\n");
    EXPECT_EQ(host().codes(), (std::vector<std::string>{"1111", "2222", "3333"}));
    ASSERT_EQ(script.opened.size(), 3u);
    EXPECT_EQ(script.opened[0],
              (std::vector<std::string>{"--dedicated", "--more-rooms", "--code=1111", "--ws-port=47001", "--autotest"}));
    // The process's other switches stay; only the code and port are the room's own.
    EXPECT_EQ(script.opened[2],
              (std::vector<std::string>{"--dedicated", "--more-rooms", "--autotest", "--code=3333", "--ws-port=47003"}));
    EXPECT_TRUE(frame());
    EXPECT_EQ(host().size(), 3u);
}

TEST_F(RoomHostTest, SaysEachRoomsEndAndKeepsItsNeighbours) {
    // Two frames: the room survives the first wake and ends in the second.
    script.frames["2222"] = 2;
    script.status["2222"] = 7;
    order("room 2222 47002\n");
    EXPECT_TRUE(frame());
    EXPECT_EQ(host().size(), 2u);
    EXPECT_TRUE(frame());
    EXPECT_EQ(host().codes(), std::vector<std::string>{"1111"});
    EXPECT_TRUE(said("ZIBO camera 2222 inchisa, stare 7"));
    // Its code may come back later, as a new room.
    order("room 2222 47009\n");
    EXPECT_EQ(host().size(), 2u);
    EXPECT_EQ(arg(script.opened.back(), "--ws-port="), "47009");
}

TEST_F(RoomHostTest, IgnoresGarbledOrdersAndRoomsItHoldsAlready) {
    // In turn: a code already held, a code of two digits, a word that is no room order, and a port
    // of zero.
    order("room 1111 47005\nroom 99 47006\nshutdown\nroom 4444 0\n");
    EXPECT_EQ(host().size(), 1u);
    EXPECT_EQ(script.opened.size(), 1u);
    // A live room is never said to have ended.
    for (const std::string& line : script.console) EXPECT_EQ(line.find("inchisa"), std::string::npos) << line;
}

TEST_F(RoomHostTest, RefusesRoomsPastSixteenBySayingTheyEnded) {
    std::string orders;
    // Sixteen orders, 2002 to 2017, come on top of room 1111. Codes up to 2016 fill the sixteen
    // places, and 2017 is the one refused.
    for (int i = 2; i <= 17; ++i) orders += "room " + std::to_string(2000 + i) + " " + std::to_string(47000 + i) + "\n";
    order(orders);
    EXPECT_EQ(host().size(), 16u);
    EXPECT_TRUE(said("ZIBO camera 2017 inchisa, stare 1"));
    EXPECT_FALSE(said("ZIBO camera 2016 inchisa, stare 1"));
}

TEST_F(RoomHostTest, EndsOnceTheInputIsClosedAndTheLastRoomEnded) {
    script.frames["1111"] = 1;
    host();
    // No room, but the game server may still order one.
    EXPECT_TRUE(frame());
    EXPECT_EQ(host().size(), 0u);
    EXPECT_TRUE(frame());
    script.frames["2222"] = 2;
    order("room 2222 47002\n");
    // From here no order can come, so the host runs on only for room 2222: its first frame returns
    // true, its second ends the room and the host with it.
    hang_up();
    EXPECT_TRUE(frame());
    EXPECT_FALSE(frame());
    EXPECT_TRUE(said("ZIBO camera 1111 inchisa, stare 0"));
    EXPECT_TRUE(said("ZIBO camera 2222 inchisa, stare 0"));
}

TEST_F(RoomHostTest, ARoomThatNeverStartedEndsAtItsFirstFrame) {
    // The first step already counts 1 < 0 as false, which stands for a room whose start failed.
    script.frames["2222"] = 0;
    script.status["2222"] = 1;
    order("room 2222 47002\n");
    EXPECT_TRUE(frame());
    EXPECT_EQ(host().codes(), std::vector<std::string>{"1111"});
    EXPECT_TRUE(said("ZIBO camera 2222 inchisa, stare 1"));
}

TEST_F(RoomHostTest, EachRoomKeepsItsOwnPaceOnTheSharedWakes) {
    // A lobby's pace beside a round's, and one due just after the round's wake.
    script.period["2222"] = 1.0 / 15.0;
    // Room 3333 falls due 4 ms after a wake and is stepped early with it. Its next period counts
    // from that wake, so the 4 ms never add up.
    script.period["3333"] = 1.0 / 30.0 + 0.004;
    order("room 2222 47002\nroom 3333 47003\n");
    for (int wake = 0; wake < 6; ++wake) EXPECT_TRUE(frame());
    // The wakes fall at 0, 1/30 and so on to 5/30 s. Room 2222, at 1/15 s, runs at the first,
    // third and fifth.
    EXPECT_EQ(script.stepped["1111"], 6);
    EXPECT_EQ(script.stepped["2222"], 3);
    EXPECT_EQ(script.stepped["3333"], 6) << "due within 5 ms of a wake, it goes along";
    EXPECT_NEAR(script.clock.now(), 5.0 / 30.0, 1e-9) << "no wake of its own for any room";
}

TEST_F(RoomHostTest, ARoomsPaceCountsFromTheWakeNotFromAfterItsNeighbours) {
    // The first room's frame takes 20 ms: the second starts late, yet stays on the first's wake.
    script.work["1111"] = 0.020;
    order("room 2222 47002\n");
    for (int wake = 0; wake < 5; ++wake) {
        EXPECT_TRUE(frame());
        EXPECT_NEAR(host().next_due(), (wake + 1) / 30.0, 1e-9) << wake;
    }
    // By its own count the second room would next be due at 0.020 + 1/30, about 0.053 s, too late
    // for the wake at 0.033 s. Five steps in five wakes show that the host measures the period
    // from the wake.
    EXPECT_EQ(script.stepped["2222"], 5);
}

TEST_F(RoomHostTest, NoRoomIsDueBeforeItsTime) {
    script.period["1111"] = 0.5;
    EXPECT_TRUE(frame());
    script.clock.advance(0.25);
    // Calls the host directly, because the fixture's frame() would first sleep until the room is
    // due. At 0.25 s a room due at 0.5 s must not be stepped.
    EXPECT_TRUE(host().frame(script.clock, script.clock.now()));
    EXPECT_EQ(script.stepped["1111"], 1);
    EXPECT_DOUBLE_EQ(host().next_due(), 0.5);
}

}  // namespace

// Real room servers, each on an in-process hub of its own, in one host.
namespace {

// The declaration order matters: the links are built on the hub and the air, and the app on the
// links, and they are torn down the other way round.
class HubRoom final : public RoomHost::Room {
public:
    explicit HubRoom(Os os)
        : _links(_hub, _air, "127.0.0.1"), _app(std::move(os), "", 41, &_links) { _started = _app.start(); }
    // A failed start ends the room at its first frame without ever stepping the app.
    bool frame() override { return _started && _app.frame(); }
    int exit_status() const override { return _app.exit_status(); }
    double due() const override { return _app.frame_due(); }

private:
    LoopbackHub _hub;
    net_test::Air _air;
    net_test::HubLinks _links;
    App _app;
    bool _started = false;
};

TEST(RoomHostApps, EveryRoomOfTheProcessOpensOnItsOwnCodeAndPort) {
    Script script;
    zlog::set_sink(keep, &script);
    int fds[2];
    ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
    const std::string data = testing::TempDir() + "zibo_room_host_" + std::to_string(getpid());
    Os os({"--dedicated", "--more-rooms", "--code=1111", "--ws-port=47001"}, {{"XDG_DATA_HOME", data}, {"HOME", data}});
    if (const char* root = std::getenv("ZIBO_ROOT")) os.set_env("ZIBO_ROOT", root);
    {
        // The inner scope destroys the host and its apps while the sink, the Script and the pipe
        // are still there.
        RoomHost host(os, fds[0], [](Os room) -> std::unique_ptr<RoomHost::Room> { return std::make_unique<HubRoom>(std::move(room)); });
        const std::string order = "room 2222 47002\n";
        ASSERT_EQ(write(fds[1], order.data(), order.size()), static_cast<ssize_t>(order.size()));
        host.take_orders();
        RealClock clock;
        for (int i = 0; i < 3; ++i) EXPECT_TRUE(host.frame(clock, clock.now()));
        EXPECT_EQ(host.size(), 2u);
    }
    zlog::set_sink(nullptr, nullptr);
    close(fds[0]);
    close(fds[1]);
    std::filesystem::remove_all(data);
    // Counts instead of searching, so a ready line printed twice for one room fails as well.
    auto said = [&](const std::string& line) { return std::count(script.console.begin(), script.console.end(), line); };
    EXPECT_EQ(said("ZIBO dedicat gata, camera 1111 port 47001"), 1);
    EXPECT_EQ(said("ZIBO dedicat gata, camera 2222 port 47002"), 1);
}

}  // namespace
