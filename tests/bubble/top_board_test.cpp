/*
 * Drives a TopBoard against a FakeServer that keeps each read and post with its done callback. A
 * test opens the board, then calls done itself, so it decides when an answer arrives and what is
 * in it. Until then the first row shows the loading text. Posts take the same path, but their
 * result goes to a text callback instead of the rows.
 */
#include "bubble/top_board.h"

#include <gtest/gtest.h>

#include "bubble/bubble_widgets.h"
#include "engine/core/node.h"
#include "engine/input/input.h"
#include "engine/ui/canvas_item.h"
#include "engine/ui/label.h"
#include "engine/ui/panel.h"
#include "screen_setup.h"

namespace {

using bubble_test::FakeServer;

// Declaration order matters: w and server are built before top is given them, and top is destroyed
// while both still exist.
struct Board {
    Node root;
    BubbleWidgets w{nullptr};
    FakeServer server;
    TopBoard top{w, &server, "20250105", "05.01", false};
    std::vector<std::string> sounds;
    // The lambda captures this, so a copied or moved Board would still write into the first one's
    // list. Tests therefore keep each Board where it was made.
    TopBoard::Sound sound = [this](std::string_view s) { sounds.emplace_back(s); };
};

TEST(TopBoard, OpensOnTheClassicBoardTodayAndLoads) {
    Board b;
    b.top.open(b.root, "bubble", "ANA");
    EXPECT_EQ(b.top.title_text(), "< Joc clasic >");
    EXPECT_EQ(b.top.info_text(), "Azi");
    EXPECT_EQ(b.top.row_text(0), "Se incarca...");
    // Opening sends one read at once. Its text is the board name followed by the period, here
    // "day" for period 0.
    ASSERT_EQ(b.server.reads.size(), 1u);
    EXPECT_EQ(b.server.reads[0].what, "bubble day");
}

// The daily board opens on period 2, and one step forward wraps to 0. The read still says "all"
// and the info text stays the same, whereas on the classic board period 0 asks for "day".
TEST(TopBoard, ADailyBoardAlwaysAsksForAllTimeWhateverThePeriod) {
    Board b;
    b.top.open(b.root, "bubble_d20250105", "ANA");
    EXPECT_EQ(b.top.period(), 2);
    EXPECT_EQ(b.top.title_text(), "< Provocarea zilei 05.01 >");
    EXPECT_EQ(b.top.info_text(), "Cine a facut cele mai multe puncte azi");
    b.top.press({-100.0f, -100.0f}, b.sound);  // a press elsewhere steps the period
    EXPECT_EQ(b.top.period(), 0);
    EXPECT_EQ(b.server.reads.back().what, "bubble_d20250105 all");
    EXPECT_EQ(b.top.info_text(), "Cine a facut cele mai multe puncte azi");
    // Each load cancels the read before it.
    EXPECT_EQ(b.server.cancelled, (std::vector<uint64_t>{1}));
    b.top.switch_board(b.sound);
    EXPECT_EQ(b.top.board(), "bubble");
    EXPECT_EQ(b.top.period(), 0);  // back on the classic board: "Azi"
    EXPECT_EQ(b.server.reads.back().what, "bubble day");
}

// Left from period 0 wraps back to 2. With both keys down the period goes from 2 to 0, which is a
// step right; a step left would have given 1.
TEST(TopBoard, PeriodKeysWrapAndRightWinsOverLeft) {
    Board b;
    Input in;
    in.add_action("move_left");
    in.add_action("move_right");
    in.add_action("move_fwd");
    in.add_action("move_back");
    in.add_action("jump");
    in.add_action("dive");
    b.top.open(b.root, "bubble", "ANA");
    in.press("move_left");
    b.top.keys(in, b.sound);
    EXPECT_EQ(b.top.period(), 2);
    EXPECT_EQ(b.server.reads.back().what, "bubble all");
    // The key is released and another frame begun before the next press, so that press counts as a
    // new one and not as a key still held.
    in.begin_frame();
    in.release("move_left");
    in.begin_frame();
    in.press("move_right");
    in.press("move_left");
    b.top.keys(in, b.sound);
    EXPECT_EQ(b.top.period(), 0);
    in.begin_frame();
    in.release("move_right");
    in.release("move_left");
    in.begin_frame();
    // The dive action closes the board instead of stepping the period.
    in.press("dive");
    b.top.keys(in, b.sound);
    EXPECT_FALSE(b.top.is_open());
}

// Points are grouped with a dot, so 12345 reads "12.345". An entry without a name shows "?" and
// one without points shows "0". An empty country still leaves the two spaces that separate it from
// the name.
TEST(TopBoard, RowsShowTheListAndTheRestEmpty) {
    Board b;
    b.top.open(b.root, "bubble", "ANA");
    b.server.reads[0].done({true, 200, R"({"top":[{"name":"ION","cc":"RO","points":12345},
        {"name":"ANA","cc":"","points":900},{"cc":"DE"}]})"});
    EXPECT_EQ(b.top.row_text(0), "1.  ION  RO");
    EXPECT_EQ(b.top.row_points(0), "12.345");
    EXPECT_EQ(b.top.row_text(1), "2.  ANA  ");
    EXPECT_EQ(b.top.row_text(2), "3.  ?  DE");
    EXPECT_EQ(b.top.row_points(2), "0");
    // The list fills rows 0 to 2, so rows 3 to 9 must be blank, without a place number.
    for (int i = 3; i < 10; ++i) EXPECT_EQ(b.top.row_text(i), "");
}

// Two outcomes are told apart. A reply that failed, has a status other than 200 or does not parse
// to a JSON object counts as no connection. An object whose "top" is missing, empty or not a list
// counts as a board with nobody on it.
TEST(TopBoard, FailedEmptyAndMalformedAnswersSayWhatHappened) {
    struct Case {
        ServerReply reply;
        std::string first_row;
    };
    const std::vector<Case> cases = {
        {{false, 0, ""}, "Nu ma pot conecta la server."},
        {{true, 500, R"({"top":[]})"}, "Nu ma pot conecta la server."},
        {{true, 200, R"({"top":[]})"}, "Inca nu e nimeni aici. Fii primul!"},
        {{true, 200, R"({})"}, "Inca nu e nimeni aici. Fii primul!"},
        {{true, 200, R"({"top":"many"})"}, "Inca nu e nimeni aici. Fii primul!"},
        {{true, 200, R"([1,2,3])"}, "Nu ma pot conecta la server."},
        {{true, 200, "not json"}, "Nu ma pot conecta la server."},
        {{true, 200, ""}, "Nu ma pot conecta la server."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.reply.body);
        // A fresh board for each case, so a text left by the case before cannot satisfy the check.
        Board b;
        b.top.open(b.root, "bubble", "ANA");
        b.server.reads[0].done(c.reply);
        EXPECT_EQ(b.top.row_text(0), c.first_row);
    }
}

// Names are cut to 24 characters and countries to 3, and -7 points become 0. The JSON escapes
// decode to control characters, which are dropped, leaving "ABC". A name that is a number shows
// "?", and an entry that is no object still takes its row, so the numbering runs on to 4.
TEST(TopBoard, HostileEntriesAreCutAndClamped) {
    Board b;
    b.top.open(b.root, "bubble", "ANA");
    const std::string long_name(500, 'X');
    b.server.reads[0].done({true, 200, R"({"top":[{"name":")" + long_name + R"(","cc":"ROMANIA","points":-7},
        {"name":"A\nB\u0001C","points":1e40},{"name":5,"points":"many"}, 7]})"});
    EXPECT_EQ(b.top.row_text(0), "1.  " + std::string(24, 'X') + "  ROM");
    EXPECT_EQ(b.top.row_points(0), "0");
    EXPECT_EQ(b.top.row_text(1), "2.  ABC  ");
    EXPECT_EQ(b.top.row_text(2), "3.  ?  ");
    EXPECT_EQ(b.top.row_text(3), "4.  ?  ");
}

TEST(TopBoard, AnAnswerAfterTheCloseOrAStaleOneIsIgnored) {
    Board b;
    b.top.open(b.root, "bubble", "ANA");
    // The callback is copied before switch_board adds a second read, then called as a late answer
    // to the first. The row must go on showing the loading text of the second.
    auto first = b.server.reads[0].done;
    b.top.switch_board(b.sound);
    first({true, 200, R"({"top":[{"name":"OLD","points":1}]})"});
    EXPECT_EQ(b.top.row_text(0), "Se incarca...");
    b.top.close();
    // An answer that comes after close must not open the panel again.
    b.server.reads.back().done({true, 200, R"({"top":[{"name":"LATE","points":1}]})"});
    EXPECT_FALSE(b.top.is_open());
}

// With a null server both open and post give the connection text right away. The rank callback
// runs before post returns, since the text is checked on the next line.
TEST(TopBoard, WithoutAServerNothingStartsAndThePanelSaysSo) {
    Node root;
    BubbleWidgets w(nullptr);
    TopBoard top(w, nullptr, "20250105", "05.01", true);
    top.open(root, "bubble", "ANA");
    EXPECT_EQ(top.row_text(0), "Nu ma pot conecta la server.");
    std::string said;
    top.post("bubble", "ANA", 100, "RO", false, [&said](const std::string& t) { said = t; });
    EXPECT_EQ(said, "Nu ma pot conecta la server.");
}

// With the flag true the line names one place; with false it names the place today and the place
// of all time. A reply without "place_day" counts it as 0, hence "Locul 0 azi".
TEST(TopBoard, PostAnswersWriteThePlacesByMode) {
    Board b;
    std::string said;
    auto rank = [&said](const std::string& t) { said = t; };
    b.top.post("bubble_d20250105", "ANA", 100, "RO", true, rank);
    b.server.posts.back().done({true, 200, R"({"place":4,"place_day":4})"});
    EXPECT_EQ(said, "Locul 4 azi in provocare!");
    b.top.post("bubble", "ANA", 100, "RO", false, rank);
    b.server.posts.back().done({true, 200, R"({"place":12})"});
    EXPECT_EQ(said, "Locul 0 azi, locul 12 din toate timpurile");
    b.top.post("bubble", "ANA", 100, "RO", false, rank);
    b.server.posts.back().done({true, 404, ""});
    EXPECT_EQ(said, "Fara internet: scorul n-a fost trimis.");
    // The first two bodies are valid JSON, a list and a bare string, but neither is an object, so
    // they end like text that does not parse.
    for (const std::string body : {"[1,2]", "\"place\"", "not json", ""}) {
        SCOPED_TRACE(body);
        // The line is put back to its sending text first, so a reply that left it untouched would
        // fail the check.
        said = "Se trimite scorul...";
        b.top.post("bubble", "ANA", 100, "RO", false, rank);
        b.server.posts.back().done({true, 200, body});
        EXPECT_EQ(said, "Fara internet: scorul n-a fost trimis.") << "a reply that is no object clears the line";
    }
    // A server that refuses the post gives its text at once, with no done call, and the text
    // differs from that of a failed reply.
    b.server.refuse = true;
    b.top.post("bubble", "ANA", 100, "RO", false, rank);
    EXPECT_EQ(said, "Nu ma pot conecta la server.");
}

// The body is read back with the board's own parser. The quote in the name must be escaped for
// that to work, and an empty country is still sent as a key, not left out.
TEST(TopBoard, ThePostBodyIsAnObjectWithTheFiveKeys) {
    const auto body = TopBoard::parse_object(TopBoard::post_body("bubble", "A\"B", 1234, "zibo-net-16", ""));
    ASSERT_TRUE(body);
    EXPECT_EQ(*(*body)["name"].as_text(), "A\"B");
    EXPECT_EQ((*body)["points"].as_int(), 1234);
    EXPECT_EQ(*(*body)["cc"].as_text(), "");
    EXPECT_EQ(body->size(), 5u);
}

// The server lives outside the inner block, so it outlives the board. Leaving the block destroys
// top, which must cancel both the read and the post. The stored callback is then called with its
// board gone and must not reach into it.
TEST(TopBoard, ClosingTheScreenCancelsWhatIsInFlight) {
    FakeServer server;
    {
        Node root;
        BubbleWidgets w(nullptr);
        TopBoard top(w, &server, "20250105", "05.01", false);
        top.open(root, "bubble", "ANA");
        top.post("bubble", "ANA", 1, "", false, [](const std::string&) {});
    }
    EXPECT_EQ(server.cancelled.size(), 2u);
    server.posts[0].done({true, 200, R"({"place":1})"});  // after the end: nothing to touch
}

}  // namespace
