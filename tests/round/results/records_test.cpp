/*
 * Runs Records against small hand-written files and checks how keys are built, when a finish
 * replaces the stored best, and which contents count as no record. Tests that touch the disk write
 * a file through TempFile, call submit or save, then load the key again, so the stored value is
 * checked apart from the line shown to the player. A lower time is the better one.
 */
#include "round/results/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>

#include "engine/files/ini_file.h"
#include "engine/ui/translator.h"
#include "round/table_translator.h"
#include "temp_path.h"

namespace {

// Creates the directory but not the file, so a test that skips write() starts with no records file
// at all.
struct TempFile {
    TempFile() {
        dir = temp_path(std::string("zibo_records_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        path = (dir / "zibo_record.cfg").string();
    }
    ~TempFile() { std::filesystem::remove_all(dir); }
    void write(const std::string& text) const { std::ofstream(path) << text; }
    std::filesystem::path dir;
    std::string path;
};

}  // namespace

TEST(Records, KeysAddTheWorldOnWorldLevels) {
    // For "race" the base key comes back unchanged, even with world 3. The other two modes append
    // the number, and 0 counts as a world like any other.
    EXPECT_EQ(Records::key("best", "race", 3), "best");
    EXPECT_EQ(Records::key("best_urs", "bear", 3), "best_urs_3");
    EXPECT_EQ(Records::key("best_curte", "curte", 0), "best_curte_0");
}

TEST(Records, ABetterTimeIsStoredAndShownRounded) {
    TempFile f;
    f.write("[zibo]\nbest=62.0\nbest_canion=80.5\n");
    const Records rec(f.path);
    // The table holds the format string, not the finished sentence, so a lookup made after filling
    // in 61.3 would find nothing.
    const round_test::TableTranslator tr({{"RECORD NOU: %.1f s!", "NEW RECORD: %.1f s!"}});
    const Records::Outcome out = rec.submit("best", 61.26, tr);
    EXPECT_TRUE(out.is_new);
    EXPECT_EQ(out.line, "NEW RECORD: 61.3 s!");  // translated, then filled in
    EXPECT_DOUBLE_EQ(rec.load("best"), 61.26);
    EXPECT_DOUBLE_EQ(rec.load("best_canion"), 80.5);  // other keys stay
}

TEST(Records, ASlowerTimeShowsTheBestAndChangesNothing) {
    TempFile f;
    f.write("[zibo]\nbest=62.0\n");
    const Records rec(f.path);
    const Records::Outcome out = rec.submit("best", 70.0, PASS_THROUGH_TRANSLATOR);
    EXPECT_FALSE(out.is_new);
    EXPECT_EQ(out.line, "Recordul tau: 62.0 s");
    EXPECT_DOUBLE_EQ(rec.load("best"), 62.0);
}

TEST(Records, MissingOrBrokenValuesCountAsNoRecord) {
    TempFile f;
    const Records rec(f.path);
    EXPECT_EQ(rec.load("best"), Records::NONE);  // no file
    // The "[alt]" case holds a good time in the wrong section, which must not be picked up.
    const char* bad[] = {"[zibo]\nbest=abc\n", "[zibo]\nbest=-5.0\n", "[zibo]\nbest=0\n", "[alt]\nbest=40.0\n", "garbage"};
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        f.write(text);
        EXPECT_EQ(rec.load("best"), Records::NONE);
    }
    // A first finish creates the file.
    std::filesystem::remove(f.path);
    EXPECT_TRUE(rec.submit("best", 55.0, PASS_THROUGH_TRANSLATOR).is_new);
    EXPECT_DOUBLE_EQ(rec.load("best"), 55.0);
}

TEST(Records, RefusesTimesThatAreNotTimes) {
    TempFile f;
    const Records rec(f.path);
    EXPECT_FALSE(rec.save("best", std::nan("")));
    EXPECT_FALSE(rec.save("best", -1.0));
    // With an empty path there is nowhere to store even a valid time, so save reports false.
    EXPECT_FALSE(Records("").save("best", 10.0));
}
