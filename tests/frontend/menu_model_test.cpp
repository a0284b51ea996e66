/*
 * Checks the menu's list logic without a screen: the selection, the twelve-line window over a long
 * list, the stack of lists and the touch gesture. reset() starts over with one list, push() and
 * pop() go into and out of sub-lists, and a gesture runs through tap_line(), drag() and release(),
 * whose result says whether to activate the selected row.
 */
#include "frontend/menu_model.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

MenuList rows(int n) {
    MenuList out;
    for (int i = 0; i < n; ++i) out.push_back({"row " + std::to_string(i), "id" + std::to_string(i)});
    return out;
}

// The lines as one text: the row index per line, "." for a marker and "-" for an empty line,
// with the selected line in brackets.
std::string window(const MenuModel& m) {
    std::string out;
    for (const MenuModel::Line& l : m.lines()) {
        // A marker line has a row index too, that of the row it hides, so the flag decides what is
        // printed for it.
        std::string cell = l.row < 0 ? "-" : (l.marker ? "." : std::to_string(l.row));
        if (l.selected) cell = "[" + cell + "]";
        out += (out.empty() ? "" : " ") + cell;
    }
    return out;
}

}  // namespace

TEST(MenuModel, TheTwelveLineWindowKeepsTheSelectionOnTheSeventhLineAndMarksHiddenRows) {
    struct Case {
        int n;
        int sel;
        int top;
        const char* lines;
    };
    // The top row is the selection less 6, kept between 0 and the row count less 12. With 20 rows
    // and row 11 selected it is 5, and markers hide rows 5 and 16; with row 19 selected, 13 is cut
    // to 8 and there is no bottom marker.
    const Case cases[] = {
        {10, 9, 0, "0 1 2 3 4 5 6 7 8 [9] - -"},
        {12, 11, 0, "0 1 2 3 4 5 6 7 8 9 10 [11]"},
        {13, 0, 0, "[0] 1 2 3 4 5 6 7 8 9 10 ."},
        {13, 6, 0, "0 1 2 3 4 5 [6] 7 8 9 10 ."},
        {13, 7, 1, ". 2 3 4 5 6 [7] 8 9 10 11 12"},
        {13, 12, 1, ". 2 3 4 5 6 7 8 9 10 11 [12]"},
        {20, 11, 5, ". 6 7 8 9 10 [11] 12 13 14 15 ."},
        {20, 19, 8, ". 9 10 11 12 13 14 15 16 17 18 [19]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.n) + " rows, row " + std::to_string(c.sel));
        MenuModel m;
        m.reset(rows(c.n), c.sel);
        EXPECT_EQ(m.top(), c.top);
        EXPECT_EQ(window(m), c.lines);
    }
}

TEST(MenuModel, KeysWrapRoundTheList) {
    MenuModel m;
    m.reset(rows(10), 9);
    m.step(1);
    EXPECT_EQ(m.sel(), 0);
    m.step(-1);
    EXPECT_EQ(m.sel(), 9);
}

TEST(MenuModel, ListsStackWithTheirSelectionAndBackFromTheBottomDoesNothing) {
    MenuModel m;
    m.reset(rows(10), 4);
    m.push(rows(13), 2);
    m.push(rows(20));
    // The depth counts the lists beneath the one on screen, so the bottom list alone has depth 0.
    EXPECT_EQ(m.depth(), 2u);
    EXPECT_EQ(m.items().size(), 20u);
    EXPECT_TRUE(m.pop());
    EXPECT_EQ(m.items().size(), 13u);
    EXPECT_EQ(m.sel(), 2);
    EXPECT_TRUE(m.pop());
    EXPECT_EQ(m.sel(), 4);
    EXPECT_FALSE(m.pop());
    EXPECT_EQ(m.items().size(), 10u);
}

TEST(MenuModel, ADragMovesOneRowPer22PixelsAndStopsAtTheEnds) {
    struct Case {
        std::vector<float> moves;
        int start;
        int sel;
    };
    // Moving the finger up moves the selection down. Movement adds up between calls, so two moves
    // of 11 px make one row, and 30 px make one row as well. From row 5, 500 px would be 22 rows,
    // but the last row stops it at 19. NaN and infinity are ignored.
    const Case cases[] = {
        {{-21.0f}, 5, 5},
        {{-22.0f}, 5, 6},
        {{-66.0f}, 5, 8},
        {{-11.0f, -11.0f}, 5, 6},
        {{30.0f}, 5, 4},
        {{-500.0f}, 5, 19},
        {{500.0f}, 5, 0},
        {{NAN, INFINITY}, 5, 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.moves.front());
        MenuModel m;
        m.reset(rows(20), c.start);
        // Starts the gesture on no line, because landing on a row would select it and lose the
        // start row.
        m.tap_line(-1);
        for (float d : c.moves) m.drag(d);
        EXPECT_EQ(m.sel(), c.sel);
    }
}

TEST(MenuModel, ATapSelectsAtOnceAndTheLiftActivatesOnlyAnUnmovedTapOnARow) {
    MenuModel m;
    m.reset(rows(20));
    ASSERT_TRUE(m.tap_line(3));
    EXPECT_EQ(m.sel(), 3);
    EXPECT_TRUE(m.release(false));
    ASSERT_TRUE(m.tap_line(3));
    EXPECT_FALSE(m.release(true)) << "a finger that strayed activates nothing";
    // The bottom marker of a 20-row list selects the twelfth row and moves the window.
    m.reset(rows(20));
    ASSERT_TRUE(m.tap_line(11));
    EXPECT_EQ(m.press_i(), MenuModel::MARKER_PRESS);
    EXPECT_EQ(m.sel(), 11);
    EXPECT_EQ(window(m), ". 6 7 8 9 10 [11] 12 13 14 15 .");
    EXPECT_FALSE(m.release(false));
    EXPECT_EQ(m.press_i(), MenuModel::NO_PRESS);
    // A drag after the landing activates nothing.
    ASSERT_TRUE(m.tap_line(6));
    m.drag(-22.0f);
    EXPECT_FALSE(m.release(false));
    // No row on the line.
    m.reset(rows(4));
    EXPECT_FALSE(m.tap_line(7));
    EXPECT_FALSE(m.tap_line(-3));
    EXPECT_FALSE(m.tap_line(40));
    EXPECT_FALSE(m.release(false));
}

TEST(MenuModel, AnEmptyListStaysValid) {
    MenuModel m;
    m.reset({});
    // Wrapping and scrolling must cope with a row count of zero, and there is no selected row to
    // point to.
    m.step(1);
    m.drag(-100.0f);
    EXPECT_FALSE(m.tap_line(0));
    EXPECT_EQ(m.selected_row(), nullptr);
    EXPECT_EQ(window(m), "- - - - - - - - - - - -");
}
