/*
 * Checks how the profile screen's state turns into text, with no drawing involved. build() takes a
 * State and returns the nine visible lines, the index of the top row, the help text and the swatch
 * flags. The tests cover scrolling, value names, level locks, name editing and state that is out
 * of range. Expected strings are in the source language because the translator returns its input
 * unchanged.
 */
#include "frontend/character/profile_rows.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/ui/translator.h"

namespace {

// Starts from level 10, high enough that locks do not interfere unless a test asks for a lower
// level.
ProfileRows::State state(int sel, bool voices = true, int level = 10) {
    ProfileRows::State s;
    s.rows = ProfileRows::rows(voices);
    s.sel = sel;
    s.level = level;
    s.name = "ANA";
    return s;
}

const Translator& TR = PASS_THROUGH_TRANSLATOR;

}  // namespace

TEST(ProfileRows, FifteenRowsWithVoicesAndFourteenWithout) {
    EXPECT_EQ(ProfileRows::rows(true).size(), 15u);
    const auto without = ProfileRows::rows(false);
    ASSERT_EQ(without.size(), 14u);
    EXPECT_EQ(std::count(without.begin(), without.end(), ProfileRow::V), 0);
    // Leaving out V shifts later rows, so code must look rows up by their value and not by a fixed
    // index.
    EXPECT_EQ(without[11], ProfileRow::EYES);
}

TEST(ProfileRows, TheWindowOfNineRowsAndItsMarkers) {
    const ProfileRows::Shown first = ProfileRows::build(state(0), TR);
    EXPECT_EQ(first.top, 0);
    EXPECT_EQ(first.lines[0].text, "> Nume:  ANA");
    EXPECT_EQ(first.lines[1].text, "  Culoare:  < Portocaliu >");
    EXPECT_EQ(first.lines[8].text, "...") << "rows follow below";
    // A marker line takes the place of a real row, and -1 says that no row can be picked there.
    EXPECT_EQ(first.lines[8].row, -1);
    const ProfileRows::Shown last = ProfileRows::build(state(14), TR);
    // The window puts the selection four lines down where it can: 14 - 4 = 10, limited to 15 - 9 =
    // 6 so that the list ends at the bottom line.
    EXPECT_EQ(last.top, 6);
    EXPECT_EQ(last.lines[0].text, "...");
    EXPECT_EQ(last.lines[8].text, "> Gata");
    EXPECT_EQ(last.lines[8].row, 14);
    EXPECT_EQ(last.lines[8].color, ProfileRows::YELLOW);
    // Row 12 also gives top 6, so the bottom line is the last row itself, here without the
    // selection mark.
    const ProfileRows::Shown lower = ProfileRows::build(state(12), TR);
    EXPECT_EQ(lower.lines[8].text, "  Gata") << "the last row needs no marker";
    for (int sel = 0; sel < 14; ++sel) {
        SCOPED_TRACE(sel);
        const int top = ProfileRows::build(state(sel, false), TR).top;
        // With 14 rows the limit is 14 - 9 = 5. Selection 7 gives 3, while 2 gives 0 and 13 gives
        // 5.
        EXPECT_EQ(top, std::clamp(sel - 4, 0, 5));
    }
}

TEST(ProfileRows, RowTextsFollowTheTablesAndWrap) {
    ProfileRows::State s = state(0);
    s.color_idx = 11;
    s.skin_idx = 9;
    s.googly = false;
    s.team = 2;
    s.look.set(LookKey::BODY, 3);
    EXPECT_EQ(ProfileRows::row_text(s, ProfileRow::COLOR, TR), "Culoare:  < Lime >");
    EXPECT_EQ(ProfileRows::row_text(s, ProfileRow::SKIN, TR), "Palarie:  < Caciula de Mos Craciun >");
    EXPECT_EQ(ProfileRows::row_text(s, ProfileRow::EYES, TR), "Ochi haiosi:  < NU >");
    EXPECT_EQ(ProfileRows::row_text(s, ProfileRow::TEAM, TR), "Echipa:  < Albastrii >");
    EXPECT_EQ(ProfileRows::row_text(s, ProfileRow::BODY, TR), "Sus:  < Vesta de salvare >");
    EXPECT_EQ(ProfileRows::row_text(s, ProfileRow::V, TR), "Voce:  < Lavri >");
    s.name.clear();
    EXPECT_EQ(ProfileRows::row_text(s, ProfileRow::NAME, TR), "Nume:  (fara nume)");
}

TEST(ProfileRows, ClothColoursAreLockedBelowLevelFourEvenTheDefault) {
    for (int level = 1; level <= 10; ++level) {
        SCOPED_TRACE(level);
        ProfileRows::State s = state(6, true, level);
        const ProfileRows::Shown shown = ProfileRows::build(s, TR);
        const ProfileRows::Line& cc = shown.lines[4];  // rows 2..10 on screen
        ASSERT_EQ(cc.row, 6);
        // Level 3 is still locked and level 4 is open.
        EXPECT_EQ(cc.locked, level < 4);
        if (level < 4) {
            EXPECT_EQ(cc.text, "> Culoare haine:  < Rosu >  (nivelul 4)");
            // Being locked wins over being selected: the line is orange here, and yellow only once
            // it is unlocked.
            EXPECT_EQ(cc.color, ProfileRows::ORANGE);
        } else {
            EXPECT_EQ(cc.color, ProfileRows::YELLOW);
        }
        EXPECT_TRUE(shown.cloth_swatches);
        EXPECT_FALSE(shown.color_swatches);
    }
}

TEST(ProfileRows, ALockedValueShowsItsLevelAndTheUnlockHelp) {
    ProfileRows::State s = state(3, true, 5);
    // This value needs level 8 and the state has level 5, so it can be shown but is locked.
    s.look.set(LookKey::GL, 3);
    const ProfileRows::Shown shown = ProfileRows::build(s, TR);
    EXPECT_EQ(shown.lines[3].text, "> Ochelari:  < Inimioare >  (nivelul 8)");
    EXPECT_NE(shown.help.find("Se deblocheaza la nivelul 8"), std::string::npos);
    s.sel = 4;
    const ProfileRows::Shown other = ProfileRows::build(s, TR);
    EXPECT_EQ(other.lines[3].color, ProfileRows::GREY) << "locked and not selected";
}

TEST(ProfileRows, HelpLinesByRowAndTouch) {
    struct Case {
        int sel;
        const char* start;
    };
    const Case cases[] = {
        {0, "A = scrie numele"},  {1, "Stanga/Dreapta = culoarea"}, {2, "Stanga/Dreapta = alege palaria"},
        {4, "Stanga/Dreapta = schimba"}, {12, "Stanga/Dreapta = DA/NU"}, {13, "La modurile pe echipe"},
        {14, "A = salveaza"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sel);
        ProfileRows::State s = state(c.sel);
        s.platform = KeyPlatform::PAD;
        // rfind with position 0 matches only at the start, so this is a prefix test and the rest
        // of the help may vary.
        EXPECT_EQ(ProfileRows::build(s, TR).help.rfind(c.start, 0), 0u) << ProfileRows::build(s, TR).help;
    }
    ProfileRows::State t = state(3);
    t.touch = true;
    EXPECT_EQ(ProfileRows::build(t, TR).help.rfind("Atinge un rand", 0), 0u);
    // Editing takes priority over the touch help for the selected row.
    t.editing = true;
    EXPECT_EQ(ProfileRows::build(t, TR).help, "Atinge literele, apoi OK");
}

TEST(ProfileRows, EditingShowsOnlyTheNameAndColourRowsFromTheTop) {
    ProfileRows::State s = state(0);
    s.editing = true;
    // While editing, the prepared text with its cursor mark replaces the line made from the stored
    // name.
    s.name_shown = "Nume:  AN[_]";
    const ProfileRows::Shown shown = ProfileRows::build(s, TR);
    EXPECT_EQ(shown.top, 0);
    EXPECT_EQ(shown.lines[0].text, "> Nume:  AN[_]");
    for (int k = 0; k < 9; ++k) EXPECT_EQ(shown.lines[static_cast<size_t>(k)].visible, k < 2) << k;
}

TEST(ProfileRows, TheLevelLineNamesTheNextThresholdOrTheTop) {
    EXPECT_EQ(ProfileRows::level_line(0, 1, TR), "Nivelul 1   0 / 50 XP");
    // The second number is the total needed for the next level, not what is still missing: 300 of
    // 380.
    EXPECT_EQ(ProfileRows::level_line(300, 4, TR), "Nivelul 4   300 / 380 XP");
    EXPECT_EQ(ProfileRows::level_line(1700, 10, TR), "Nivelul 10   (maxim)");
}

TEST(ProfileRows, OutOfRangeStateStillBuilds) {
    // 999 - 4 is limited to 6, the same top as for the last valid row. The other indices only have
    // to build without failing.
    ProfileRows::State s = state(999);
    s.color_idx = -13;
    s.skin_idx = 1000;
    s.team = -1;
    const ProfileRows::Shown shown = ProfileRows::build(s, TR);
    EXPECT_EQ(shown.top, 6);
    // A default state has no rows, so selection 5 points at nothing and no line may be visible.
    ProfileRows::State empty;
    empty.sel = 5;
    const ProfileRows::Shown none = ProfileRows::build(empty, TR);
    for (const auto& line : none.lines) EXPECT_FALSE(line.visible);
}
