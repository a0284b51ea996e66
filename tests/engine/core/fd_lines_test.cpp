/*
 * Writes text into a pipe and checks how FdLines cuts what arrives into lines. put and hang_up
 * play the writer; read hands over the lines completed so far and returns whether the stream is
 * still open. got keeps collecting through a whole test, so later checks see earlier lines too.
 */
#include "engine/core/fd_lines.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

class FdLinesTest : public testing::Test {
protected:
    void SetUp() override {
        // Without O_NONBLOCK a read from the empty pipe would wait forever, as the test itself is
        // the only writer.
        ASSERT_EQ(pipe2(fds, O_NONBLOCK | O_CLOEXEC), 0);
        lines = std::make_unique<FdLines>(fds[0]);
    }
    void TearDown() override {
        close(fds[0]);
        if (fds[1] >= 0) close(fds[1]);
    }
    void put(const std::string& text) { ASSERT_EQ(write(fds[1], text.data(), text.size()), static_cast<ssize_t>(text.size())); }
    void hang_up() {
        close(fds[1]);
        // Marks the end as closed, so TearDown does not close the number a second time.
        fds[1] = -1;
    }
    bool read() {
        return lines->read([this](std::string_view l) { got.emplace_back(l); });
    }

    int fds[2] = {-1, -1};
    std::unique_ptr<FdLines> lines;
    std::vector<std::string> got;
};

TEST_F(FdLinesTest, GivesWholeLinesAsTheyComplete) {
    EXPECT_TRUE(read());  // nothing there yet: still open
    put("room 1234 ");
    EXPECT_TRUE(read());
    EXPECT_TRUE(got.empty());
    put("40000\nroom 2345 40001\n\nroom 3");
    EXPECT_TRUE(read());
    // The blank line arrives as an empty string, and "room 3" waits for its line end.
    EXPECT_EQ(got, (std::vector<std::string>{"room 1234 40000", "room 2345 40001", ""}));
    EXPECT_TRUE(lines->is_open());
}

TEST_F(FdLinesTest, DropsAnOverlongLineWholeAndReadsOn) {
    put(std::string(5000, 'x'));
    EXPECT_TRUE(read());
    // These 100 bytes still belong to the overlong line; dropping only the first 5000 would pass
    // them on as a line of their own.
    put(std::string(100, 'x') + "\nroom 1234 40000\n");
    EXPECT_TRUE(read());
    EXPECT_EQ(got, std::vector<std::string>{"room 1234 40000"});
    // A line of exactly the bound still counts.
    put(std::string(1024, 'y') + "\n");
    EXPECT_TRUE(read());
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[1].size(), 1024u);
}

TEST_F(FdLinesTest, EndsWhenTheWriterHangsUp) {
    put("room 1234 40000\nroom 23");
    hang_up();
    EXPECT_FALSE(read());
    EXPECT_FALSE(lines->is_open());
    // The unfinished line goes with the writer; later reads touch nothing.
    EXPECT_EQ(got, std::vector<std::string>{"room 1234 40000"});
    EXPECT_FALSE(read());
    EXPECT_EQ(got.size(), 1u);
}

}  // namespace
