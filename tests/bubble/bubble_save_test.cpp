/*
 * Checks how best scores and levels are kept in an INI file, by writing real files in a temporary
 * folder. BubbleSave::record merges a result into the file and BubbleSave::read returns the
 * records for a given day. Some tests open the file with IniFile as well, to pin section and key
 * names apart from BubbleSave's own reading. The rest feed it absent, malformed or oversize files
 * and bad day keys.
 */
#include "bubble/bubble_save.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/files/ini_file.h"
#include "screen_setup.h"

namespace {

// Gives each test its own folder, named after the running test, and removes it at the end. The
// path is built from the folder, so the folder must be declared first. Cleanup uses the error_code
// overload because an exception leaving a destructor would end the program.
struct SaveFile {
    std::string folder = bubble_test::temp_folder("save_" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::string path = folder + "/zibo_bule.cfg";
    ~SaveFile() {
        std::error_code ec;
        std::filesystem::remove_all(folder, ec);
    }
    // Binary mode keeps the bytes as given, with no newline translation on Windows.
    void write(const std::string& text) const { std::ofstream(path, std::ios::binary) << text; }
};

TEST(BubbleSave, AMissingFileReadsAsZeros) {
    SaveFile f;
    const BubbleSave::Best b = BubbleSave::read(f.path, "20250105");
    EXPECT_EQ(b.score, 0);
    EXPECT_EQ(b.level, 0);
    EXPECT_EQ(b.today, 0);
}

// Score and level are raised separately: the second call loses on score but lifts the level to 5.
// Daily results go under their own day, so 1200 leaves the classic best at 900.
TEST(BubbleSave, RecordsReadBackAndOnlyRaiseWhatTheyBeat) {
    SaveFile f;
    ASSERT_TRUE(BubbleSave::record(f.path, false, "20250105", 900, 3));
    ASSERT_TRUE(BubbleSave::record(f.path, false, "20250105", 400, 5));
    ASSERT_TRUE(BubbleSave::record(f.path, true, "20250105", 1200, 4));
    ASSERT_TRUE(BubbleSave::record(f.path, true, "20250105", 800, 4));
    ASSERT_TRUE(BubbleSave::record(f.path, true, "20250106", 300, 4));
    const BubbleSave::Best b = BubbleSave::read(f.path, "20250105");
    EXPECT_EQ(b.score, 900);
    EXPECT_EQ(b.level, 5);
    EXPECT_EQ(b.today, 1200);
    EXPECT_EQ(BubbleSave::read(f.path, "20250106").today, 300);  // past days stay
    IniFile ini;
    ASSERT_EQ(ini.load(f.path), IniFile::LoadResult::OK);
    EXPECT_EQ(ini.get_int("bule", "scor", -1), 900);
    EXPECT_EQ(ini.get_int("bule", "nivel", -1), 5);
    EXPECT_EQ(ini.get_int("zi", "20250105", -1), 1200);
}

TEST(BubbleSave, ADailyScoreOfZeroAddsNoKeyButTheFileIsStillWritten) {
    SaveFile f;
    ASSERT_TRUE(BubbleSave::record(f.path, true, "20250105", 0, 4));
    IniFile ini;
    ASSERT_EQ(ini.load(f.path), IniFile::LoadResult::OK);
    EXPECT_FALSE(ini.has("zi", "20250105"));
}

// record has to load the file and change its own keys in it; writing a new file from its own
// values would drop the foreign section.
TEST(BubbleSave, KeysOfOtherWritersSurvive) {
    SaveFile f;
    f.write("[altceva]\ncheie = 7\n[bule]\nscor = 10\n");
    ASSERT_TRUE(BubbleSave::record(f.path, false, "20250105", 50, 1));
    IniFile ini;
    ASSERT_EQ(ini.load(f.path), IniFile::LoadResult::OK);
    EXPECT_EQ(ini.get_int("altceva", "cheie", 0), 7);
    EXPECT_EQ(ini.get_int("bule", "scor", 0), 50);
}

// A value that is no usable whole number reads as 0, not as the nearest valid one: negatives are
// not taken over and 12.5 is not cut to 12. The largest 64-bit integer parses, yet is still
// refused as a level. Keys outside their section are not found.
TEST(BubbleSave, HostileFilesReadAsDefaults) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"garbage", "\x01\x02\xff\xfe not an ini file at all ]]]["},
        {"text values", "[bule]\nscor = \"multe\"\nnivel = true\n[zi]\n20250105 = {a = 1}\n"},
        {"negative", "[bule]\nscor = -500\nnivel = -3\n[zi]\n20250105 = -1\n"},
        {"huge", "[bule]\nscor = 99999999999999999999\nnivel = 9223372036854775807\n[zi]\n20250105 = 1e300\n"},
        {"reals", "[bule]\nscor = 12.5\nnivel = nan\n"},
        {"no sections", "scor = 100\nnivel = 4\n"},
    };
    for (const auto& [what, text] : cases) {
        SCOPED_TRACE(what);
        // Built inside the loop, so each case starts with an empty folder and removes it before
        // the next.
        SaveFile f;
        f.write(text);
        const BubbleSave::Best b = BubbleSave::read(f.path, "20250105");
        EXPECT_EQ(b.score, 0);
        EXPECT_EQ(b.level, 0);
        EXPECT_EQ(b.today, 0);
    }
}

TEST(BubbleSave, AnOversizeFileIsNeitherReadNorOverwritten) {
    SaveFile f;
    // The filler alone is 2 MiB, so the header line puts the file just over that.
    f.write("[bule]\nscor = 100\n" + std::string(2u << 20, '#'));
    EXPECT_EQ(BubbleSave::read(f.path, "20250105").score, 0);
    // record must give up here: saving after a refused load would replace the contents with almost
    // nothing.
    EXPECT_FALSE(BubbleSave::record(f.path, false, "20250105", 500, 2));
    EXPECT_GT(std::filesystem::file_size(f.path), 2u << 20);
}

// The day becomes a key in the file, and a bracket or line break in it could start another section
// or entry. record still reports success for such a day, but reading it back gives 0.
TEST(BubbleSave, DayKeysAreEightDigits) {
    SaveFile f;
    EXPECT_TRUE(BubbleSave::is_day_id("20250105"));
    for (const char* bad : {"", "2025015", "202501050", "2025O105", "zi]\nx=1"}) EXPECT_FALSE(BubbleSave::is_day_id(bad)) << bad;
    ASSERT_TRUE(BubbleSave::record(f.path, true, "zi]\nx=1", 50, 4));
    EXPECT_EQ(BubbleSave::read(f.path, "zi]\nx=1").today, 0);
}

}  // namespace
