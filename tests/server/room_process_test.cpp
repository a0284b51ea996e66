/*
 * Starts ordinary system programs as children through RoomProcess and checks how it builds their
 * environment, feeds them lines and reports their end. The environment cases compare plain lists
 * and start no process. The others go through the local spawn helper or RoomProcess::spawn, then
 * poll with a time limit, because a child runs at its own pace and nothing it does can be expected
 * at once.
 */
#include "server/room_process.h"

#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

namespace {

// Waits a bounded while for something a child does.
bool within(const std::function<bool()>& done, double seconds = 10.0) {
    // The steady clock keeps the limit right even if the system time is changed meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    // One last look, so that a condition that came true during the final sleep still counts.
    return done();
}

// A failure is recorded here with its reason but does not stop the test, so callers assert the
// pointer before they use it.
std::unique_ptr<RoomProcess> spawn(const std::string& program, RoomProcess::Input input) {
    std::string why;
    auto p = RoomProcess::spawn(program, {}, &why, input);
    EXPECT_TRUE(p) << why;
    return p;
}

struct EnvCase {
    const char* name;
    // Listed without the closing null pointer, which the test body adds.
    std::vector<const char*> env;
    std::vector<std::string> want;
};

class RoomEnvironment : public testing::TestWithParam<EnvCase> {};

TEST_P(RoomEnvironment, AsksForTheHeapOnBigPagesUnlessTheOperatorSaysHow) {
    const EnvCase& c = GetParam();
    std::vector<const char*> env = c.env;
    // The list is passed as a bare pointer with no length, so a null entry has to mark its end.
    env.push_back(nullptr);
    EXPECT_EQ(RoomProcess::environment(env.data()), c.want) << c.name;
}

// The setting is added as a new last entry, joined with a colon to tunables already there, or left
// out if hugetlb is already given, even as 0.
INSTANTIATE_TEST_SUITE_P(
    Cases, RoomEnvironment,
    testing::Values(
        EnvCase{"none set", {"HOME=/srv", "PATH=/usr/bin"},
                {"HOME=/srv", "PATH=/usr/bin", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
        EnvCase{"other tunables kept", {"GLIBC_TUNABLES=glibc.malloc.check=3", "HOME=/srv"},
                {"GLIBC_TUNABLES=glibc.malloc.check=3:glibc.malloc.hugetlb=1", "HOME=/srv"}},
        EnvCase{"empty tunables", {"GLIBC_TUNABLES="}, {"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
        EnvCase{"the operator's own choice stands", {"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"},
                {"GLIBC_TUNABLES=glibc.malloc.hugetlb=0"}},
        EnvCase{"a name that only starts alike", {"GLIBC_TUNABLES_X=1"},
                {"GLIBC_TUNABLES_X=1", "GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}},
        EnvCase{"empty environment", {}, {"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"}}),
    [](const testing::TestParamInfo<EnvCase>& i) {
        // GoogleTest takes only letters, digits and underscores in these names, so "none set"
        // becomes "none_set".
        std::string n = i.param.name;
        for (char& ch : n) {
            if (ch == ' ' || ch == '\'') ch = '_';
        }
        return n;
    });

TEST(RoomEnvironment, NoEnvironmentAtAll) {
    EXPECT_EQ(RoomProcess::environment(nullptr), std::vector<std::string>{"GLIBC_TUNABLES=glibc.malloc.hugetlb=1"});
}

TEST(RoomProcess, LinesSentToItsInputArriveWholeAndEndOfInputEndsIt) {
    auto cat = spawn("/bin/cat", RoomProcess::Input::PIPE);
    ASSERT_TRUE(cat);
    ASSERT_TRUE(cat->has_input());
    EXPECT_TRUE(cat->send_line("room 0042 47001"));
    EXPECT_TRUE(cat->send_line("room 1234 47002"));
    std::vector<std::string> got;
    // The echoed lines may come back over several reads, so got collects them across rounds until
    // both are there.
    EXPECT_TRUE(within([&] {
        cat->read_lines([&](std::string_view line) { got.emplace_back(line); });
        return got.size() >= 2;
    }));
    EXPECT_EQ(got, (std::vector<std::string>{"room 0042 47001", "room 1234 47002"}));
    // With the write end closed cat reads end of file and exits with status 0.
    cat->close_input();
    EXPECT_FALSE(cat->has_input());
    EXPECT_FALSE(cat->send_line("room 5678 47003")) << "nothing goes after the input was closed";
    EXPECT_TRUE(within([&] { return cat->exited().has_value(); }));
    EXPECT_EQ(cat->exited(), 0);
}

TEST(RoomProcess, LinesTooLongOrWithAControlCharacterAreRefused) {
    auto cat = spawn("/bin/cat", RoomProcess::Input::PIPE);
    ASSERT_TRUE(cat);
    // The explicit length 3 keeps the zero byte and the b after it; built from the literal alone,
    // the string would be a plain "a". The 129 characters are one more than the longest line
    // accepted below.
    const std::string refused[] = {"room 0042\n47001", "room\r", std::string("a\0b", 3), std::string(129, 'a'), "\n"};
    for (const std::string& line : refused) EXPECT_FALSE(cat->send_line(line)) << line;
    EXPECT_TRUE(cat->has_input()) << "a refused line leaves the input open";
    EXPECT_TRUE(cat->send_line(std::string(128, 'b')));
    std::vector<std::string> got;
    EXPECT_TRUE(within([&] {
        cat->read_lines([&](std::string_view line) { got.emplace_back(line); });
        return !got.empty();
    }));
    EXPECT_EQ(got, std::vector<std::string>{std::string(128, 'b')}) << "only the line that was taken arrived";
}

TEST(RoomProcess, AChildWithoutAnInputPipeTakesNoLine) {
    auto cat = spawn("/bin/cat", RoomProcess::Input::NONE);
    ASSERT_TRUE(cat);
    EXPECT_FALSE(cat->has_input());
    EXPECT_FALSE(cat->send_line("room 0042 47001"));
    EXPECT_TRUE(within([&] { return cat->exited().has_value(); })) << "its input is /dev/null: it ends at once";
    EXPECT_EQ(cat->exited(), 0);
}

TEST(RoomProcess, AFullPipeRefusesWithoutBlockingAndTheInputStaysOpen) {
    std::string why;
    // sleep never reads its input, so what is sent stays in the pipe. At 15 characters a line,
    // 100000 lines would be 1.5 MB, far more than a pipe holds by default.
    auto sleeper = RoomProcess::spawn("/bin/sleep", {"30"}, &why, RoomProcess::Input::PIPE);
    ASSERT_TRUE(sleeper) << why;
    int taken = 0;
    while (taken < 100000 && sleeper->send_line("room 0042 47001")) ++taken;
    EXPECT_GT(taken, 0);
    EXPECT_LT(taken, 100000) << "a child that reads nothing fills its pipe";
    EXPECT_TRUE(sleeper->has_input());
}

TEST(RoomProcess, AChildGoneClosesTheInputWithoutSigpipe) {
    // The test keeps SIGPIPE's default action: a raised one would end it.
    struct sigaction before{};
    struct sigaction plain{};
    plain.sa_handler = SIG_DFL;
    sigaction(SIGPIPE, &plain, &before);
    auto done = spawn("/bin/true", RoomProcess::Input::PIPE);
    ASSERT_TRUE(done);
    // Waiting for the exit first makes sure that the pipe has no reader left when the line is
    // sent.
    EXPECT_TRUE(within([&] { return done->exited().has_value(); }));
    EXPECT_FALSE(done->send_line("room 0042 47001"));
    EXPECT_FALSE(done->has_input());
    // A SIGPIPE that was blocked during the write would not end the test but stay pending, so that
    // is checked too.
    sigset_t pending;
    sigpending(&pending);
    EXPECT_EQ(sigismember(&pending, SIGPIPE), 0) << "no SIGPIPE is left waiting";
    sigaction(SIGPIPE, &before, nullptr);
}

}  // namespace
