/*
 * Drives the on-screen name keyboard with simulated presses and checks the name, cursor,
 * highlight, outcome and sounds. The keyboard holds the highlight, while the name being edited is
 * passed in by the caller on each call. A press moves the highlight, activates the highlighted
 * key, deletes or confirms, and the returned outcome tells which result the caller must handle.
 * Keys are addressed by column 0..12 and row 0..2.
 */
#include "frontend/character/name_keyboard.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/translator.h"

namespace {

// Bundles a keyboard with the name it edits and a log of the sounds it asks for. The callback
// captures this, so a Rig must stay where it was built: a copy would still log into the original.
struct Rig {
    NameKeyboard kb{[this](std::string_view s) { sounds.emplace_back(s); }};
    NameEdit name;
    std::vector<std::string> sounds;

    NameKeyboard::Outcome press(NameKeyboard::Presses p) { return kb.handle(p, name); }
    void type(std::string_view text) {
        // Inserts directly, without moving the highlight, so a test can fill in a name and keep
        // its chosen key.
        for (char c : text) (void)kb._insert(name, c);
    }
};

NameKeyboard::Presses jump() {
    NameKeyboard::Presses p;
    p.jump = true;
    return p;
}

}  // namespace

TEST(NameKeyboard, KeysAreTheThreeRowsWithSpaceDeleteAndOkAfterTheDigits) {
    EXPECT_EQ(NameKeyboard::_key_value(0, 0).ch, 'A');
    EXPECT_EQ(NameKeyboard::_key_value(12, 0).ch, 'M');
    EXPECT_EQ(NameKeyboard::_key_value(12, 1).ch, 'Z');
    EXPECT_EQ(NameKeyboard::_key_value(9, 2).ch, '9');
    EXPECT_EQ(NameKeyboard::_key_value(10, 2).special, NameKeyboard::Special::SPACE);
    EXPECT_EQ(NameKeyboard::_key_value(11, 2).special, NameKeyboard::Special::DEL);
    EXPECT_EQ(NameKeyboard::_key_value(12, 2).special, NameKeyboard::Special::OK);
    EXPECT_EQ(NameKeyboard::label(10, 2), "_");
    EXPECT_EQ(NameKeyboard::label(11, 2), "<-");
    EXPECT_EQ(NameKeyboard::label(12, 2), "OK");
    EXPECT_EQ(NameKeyboard::label(3, 1), "Q");
}

TEST(NameKeyboard, TheHighlightWrapsAtEveryEdge) {
    Rig r;
    NameKeyboard::Presses right;
    right.right = true;
    r.kb.set_highlight(12, 0);
    EXPECT_EQ(r.press(right), NameKeyboard::Outcome::MOVED);
    EXPECT_EQ(r.kb.kx, 0);
    EXPECT_EQ(r.kb.ky, 0);
    NameKeyboard::Presses down;
    // back moves down a row and fwd, used below, moves up.
    down.back = true;
    r.kb.set_highlight(4, 2);
    r.press(down);
    EXPECT_EQ(r.kb.ky, 0) << "from the digit row down to the first";
    NameKeyboard::Presses up;
    up.fwd = true;
    r.kb.set_highlight(12, 2);
    r.press(up);
    EXPECT_EQ(NameKeyboard::_key_value(r.kb.kx, r.kb.ky).ch, 'Z');
    r.press(up);
    EXPECT_EQ(NameKeyboard::_key_value(r.kb.kx, r.kb.ky).ch, 'M');
    NameKeyboard::Presses diagonal;
    diagonal.left = true;
    diagonal.fwd = true;
    r.kb.set_highlight(0, 0);
    // Both axes wrap in the same press: column 0 goes left to 12 and row 0 goes up to 2.
    r.press(diagonal);
    EXPECT_EQ(r.kb.kx, 12);
    EXPECT_EQ(r.kb.ky, 2);
    EXPECT_EQ(r.sounds.back(), "tick");
}

TEST(NameKeyboard, ANinthCharacterAddsNothingAndMakesNoSound) {
    Rig r;
    r.type("ABCDEFGH");
    ASSERT_EQ(r.name.text(), "ABCDEFGH");
    // Clears what typing may have logged, so the check below sees only the ninth press.
    r.sounds.clear();
    // The highlight is on A, a key that would normally add a letter, so only the limit of eight
    // can stop it.
    r.kb.set_highlight(0, 0);
    EXPECT_EQ(r.press(jump()), NameKeyboard::Outcome::NONE);
    EXPECT_EQ(r.name.text(), "ABCDEFGH");
    EXPECT_TRUE(r.sounds.empty());
}

TEST(NameKeyboard, SpaceNeedsANameAndCountsTowardTheLimit) {
    Rig r;
    r.kb.set_highlight(10, 2);
    r.press(jump());
    EXPECT_EQ(r.name.text(), "") << "no blank at the start";
    r.type("AB");
    r.press(jump());
    EXPECT_EQ(r.name.text(), "AB ");
    // The cursor moves past the added space, so the space counts as a character like any other.
    EXPECT_EQ(r.name.cursor, 3u);
}

TEST(NameKeyboard, DeleteRemovesTheLastCharacterAndPopsEvenWhenEmpty) {
    Rig r;
    NameKeyboard::Presses b;
    // dive deletes from wherever the highlight is, whereas jump deletes only on the DEL key.
    b.dive = true;
    r.press(b);
    EXPECT_EQ(r.sounds, std::vector<std::string>{"pop"});
    r.type("ANA");
    r.kb.set_highlight(11, 2);
    r.press(jump());
    EXPECT_EQ(r.name.text(), "AN");
    EXPECT_EQ(r.name.cursor, 2u);
    // With nothing before the cursor, deletion takes the character after it, so "AN" becomes "N".
    r.name.cursor = 0;
    r.kb._delete(r.name);
    EXPECT_EQ(r.name.text(), "N") << "at the start the character at the cursor goes";
}

TEST(NameKeyboard, ConfirmingTrimsTheNameFromOkStartOrSelect) {
    struct Case {
        const char* what;
        NameKeyboard::Presses p;
        bool on_ok;
    };
    NameKeyboard::Presses start, select;
    start.restart = true;
    select.menu = true;
    const Case cases[] = {{"ok", jump(), true}, {"start", start, false}, {"select", select, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Rig r;
        // Blanks at both ends and a cursor in the middle show that confirming trims both sides and
        // then puts the cursor at the end of "AB".
        r.name.chars = {' ', 'A', 'B', ' '};
        r.name.cursor = 1;
        // Start and select confirm from any key, so the highlight is moved to OK only for the jump
        // case.
        if (c.on_ok) r.kb.set_highlight(12, 2);
        EXPECT_EQ(r.press(c.p), NameKeyboard::Outcome::CONFIRMED);
        EXPECT_EQ(r.name.text(), "AB");
        EXPECT_EQ(r.name.cursor, 2u);
        EXPECT_EQ(r.sounds.back(), "select");
    }
}

TEST(NameKeyboard, TheNameTextBlinksItsCursorMark) {
    NameEdit e;
    e.chars = {'Z', 'O'};
    e.cursor = 2;
    // The mark is three characters wide in both phases, so the text keeps its length while it
    // blinks.
    EXPECT_EQ(NameKeyboard::_name_text(e, 0.1, PASS_THROUGH_TRANSLATOR), "Nume:  ZO[_]");
    EXPECT_EQ(NameKeyboard::_name_text(e, 0.5, PASS_THROUGH_TRANSLATOR), "Nume:  ZO _ ");
}

TEST(NameKeyboard, EveryPressAtOnceLeavesAValidState) {
    Rig r;
    NameKeyboard::Presses all{true, true, true, true, true, true, true, true};
    for (int i = 0; i < 200; ++i) {
        // The values run far past the 13 by 3 grid, up to 1393 and 597, so the keyboard has to
        // bring them back into range itself.
        r.kb.set_highlight(i * 7, i * 3);
        (void)r.press(all);
        ASSERT_GE(r.kb.kx, 0);
        ASSERT_LT(r.kb.kx, 13);
        ASSERT_GE(r.kb.ky, 0);
        ASSERT_LT(r.kb.ky, 3);
        ASSERT_LE(r.name.chars.size(), 8u);
        ASSERT_LE(r.name.cursor, r.name.chars.size());
    }
}
