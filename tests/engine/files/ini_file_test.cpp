/*
 * Checks that settings survive the trip from setters through save or serialize and back through
 * load or parse, and that damaged text falls back to the caller's defaults. The file tests share a
 * fixture that gives each of them a folder of its own; the name and order tests work on text in
 * memory. Where a writer must preserve another's keys, the test loads the file first, changes one
 * key and then saves. Reading back is mostly done with a second object, so that values still held
 * in memory cannot hide a bad write.
 */
#include "engine/files/ini_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "temp_path.h"

namespace fs = std::filesystem;

namespace {

// The folder is named after the running test, so tests do not see each other's files. SetUp only
// clears it: a test that saves without calling write() first also relies on save to create the
// folder.
class IniFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        dir = temp_path(std::string("zibo_ini_") + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir);
    }
    void TearDown() override { fs::remove_all(dir); }
    std::string file(const std::string& name) const { return (dir / name).string(); }
    void write(const std::string& name, const std::string& text) const {
        fs::create_directories(dir);
        // The stream is a temporary, destroyed at the end of this statement, so the text is
        // flushed and closed before a test loads it.
        std::ofstream(file(name)) << text;
    }
    fs::path dir;
};

}  // namespace

TEST_F(IniFileTest, RoundTripOfEveryType) {
    IniFile out;
    out.set_bool("profil", "ochi", true);
    // This number does not fit in 32 bits, so a narrower type on the way out or in would change
    // it.
    out.set_int("profil", "xp", -1234567890123LL);
    // The quotes, the backslash and the newline need escaping: a raw newline would end the line in
    // the middle of the value.
    out.set_text("profil", "nume", "ANA \"X\" \\ ș\n");
    out.set_dict("profil", "look", {{"h", 2}, {"w", -1}, {"eye", 0}});
    // Values such as 0.1 and 1.0 / 3.0 have no exact short decimal form. Too few digits in the
    // file would give a neighbouring double, and the exact comparison below would fail.
    const double reals[] = {0.1, 1.0 / 3.0, 1e-300, -2.5e17, 63.749999999999993};
    for (size_t i = 0; i < std::size(reals); ++i) out.set_real("r", "k" + std::to_string(i), reals[i]);
    ASSERT_TRUE(out.save(file("a.cfg")));

    IniFile in;
    ASSERT_EQ(in.load(file("a.cfg")), IniFile::LoadResult::OK);
    EXPECT_TRUE(in.get_bool("profil", "ochi", false));
    EXPECT_EQ(in.get_int("profil", "xp", 0), -1234567890123LL);
    EXPECT_EQ(in.get_text("profil", "nume", ""), "ANA \"X\" \\ ș\n");
    EXPECT_EQ(in.get_dict("profil", "look"), (IniFile::IntDict{{"h", 2}, {"w", -1}, {"eye", 0}}));
    for (size_t i = 0; i < std::size(reals); ++i) {
        EXPECT_EQ(in.get_real("r", "k" + std::to_string(i), 0.0), reals[i]) << "reals read back exactly";
    }
    EXPECT_EQ(in.get_real("profil", "xp", 0.0), -1234567890123.0) << "an int reads as a real";
}

TEST_F(IniFileTest, WriterKeepsOtherKeys) {
    IniFile first;
    first.set_bool("sunet", "muzica", false);
    first.set_text("joc", "limba", "en");
    ASSERT_TRUE(first.save(file("s.cfg")));

    IniFile second;
    ASSERT_EQ(second.load(file("s.cfg")), IniFile::LoadResult::OK);
    // Only this key changes after the load; the [sunet] section has to come through the save by
    // itself.
    second.set_text("joc", "limba", "ro");
    ASSERT_TRUE(second.save(file("s.cfg")));

    IniFile check;
    ASSERT_EQ(check.load(file("s.cfg")), IniFile::LoadResult::OK);
    // The default is the opposite of the stored false, so a lost key would read as true and fail.
    EXPECT_FALSE(check.get_bool("sunet", "muzica", true));
    EXPECT_EQ(check.get_text("joc", "limba", ""), "ro");
}

TEST_F(IniFileTest, MissingAndCorruptFilesReadAsDefaults) {
    IniFile missing;
    EXPECT_EQ(missing.load(file("none.cfg")), IniFile::LoadResult::MISSING);
    EXPECT_EQ(missing.get_int("a", "b", 7), 7);

    // None of these gives [profil] a usable xp: its section header is not closed, it stands before
    // any section, or its value is no number. "12abc" is not read as 12, and 1e999 is beyond the
    // range of a double.
    const std::string corrupt[] = {
        "",
        "\x01\x02garbage",
        "[profil\nxp=5\n",
        "xp=5\n",
        "[profil]\nxp=\nnume=\"open\n",
        "[profil]\nxp=12abc\nlook={\"h\":1,\n",
        "[profil]\nxp=1e999\n",
    };
    for (const auto& text : corrupt) {
        SCOPED_TRACE(text);
        write("c.cfg", text);
        IniFile f;
        // Bad content is not a failed load: the file reads as OK and each lookup falls back by
        // itself.
        EXPECT_EQ(f.load(file("c.cfg")), IniFile::LoadResult::OK);
        EXPECT_EQ(f.get_int("profil", "xp", 42), 42);
        EXPECT_EQ(f.get_real("profil", "xp", 4.5), 4.5);
        EXPECT_EQ(f.get_text("profil", "nume", "def"), "def");
        EXPECT_TRUE(f.get_dict("profil", "look", {{"d", 1}}).count("d"));
    }
}

TEST_F(IniFileTest, WrongTypeReadsAsDefaultAndMalformedValueSurvivesSave) {
    write("m.cfg", "[profil]\nnume=\"ION\"\nxp=oops\nlook={bad}\n");
    IniFile f;
    ASSERT_EQ(f.load(file("m.cfg")), IniFile::LoadResult::OK);
    EXPECT_EQ(f.get_int("profil", "nume", 3), 3);
    EXPECT_FALSE(f.get_bool("profil", "nume", false));
    // Setting an unrelated key and saving makes the unreadable xp and look values pass through a
    // full rewrite.
    f.set_int("profil", "skin", 2);
    ASSERT_TRUE(f.save(file("m.cfg")));
    IniFile g;
    ASSERT_EQ(g.load(file("m.cfg")), IniFile::LoadResult::OK);
    EXPECT_EQ(g.get_text("profil", "nume", ""), "ION");
    EXPECT_EQ(g.get_int("profil", "skin", 0), 2);
    EXPECT_TRUE(g.has("profil", "xp")) << "a value we could not read is kept, not lost";
    EXPECT_TRUE(g.has("profil", "look"));
}

TEST_F(IniFileTest, SaveCreatesTheFolderAndLeavesNoTemporary) {
    // Neither "deep" nor "er" exists yet, so save has to create more than one level.
    const std::string target = file("deep/er/p.cfg");
    IniFile f;
    f.set_int("a", "b", 1);
    ASSERT_TRUE(f.save(target));
    // The second save covers replacing a file that is already there, not just creating one.
    f.set_int("a", "b", 2);
    ASSERT_TRUE(f.save(target));
    size_t entries = 0;
    // One entry means the folder holds p.cfg alone; a temporary left by either save would make it
    // two.
    for ([[maybe_unused]] const auto& e : fs::directory_iterator(fs::path(target).parent_path())) ++entries;
    EXPECT_EQ(entries, 1u);
    IniFile back;
    ASSERT_EQ(back.load(target), IniFile::LoadResult::OK);
    EXPECT_EQ(back.get_int("a", "b", 0), 2);
}

TEST_F(IniFileTest, TextsThatAreNotUtf8AreSavedAsText) {
    IniFile f;
    // The explicit length 5 keeps the embedded zero byte and the A after it; a plain literal would
    // end at the zero. On reading, the 0xFF has become U+FFFD (EF BF BD) and the zero byte is
    // gone.
    f.set_text("profil", "nume", std::string("A\xFFN\0A", 5));
    // Dictionary keys are repaired as text values are, while the section and key names in the next
    // two calls are refused outright.
    f.set_dict("profil", "look", {{std::string("h\xC0", 2), 1}});
    f.set_int(std::string("s\xFE", 2), "k", 1);
    f.set_int("profil", std::string("k\x80", 2), 1);
    EXPECT_EQ(f.get_text("profil", "nume", ""), "A\xEF\xBF\xBDNA");
    EXPECT_EQ(f.sections(), std::vector<std::string>{"profil"}) << "a name that is not text is refused";
    EXPECT_EQ(f.keys("profil"), (std::vector<std::string>{"nume", "look"}));
    ASSERT_TRUE(f.save(file("p.cfg")));
    IniFile back;
    ASSERT_EQ(back.load(file("p.cfg")), IniFile::LoadResult::OK) << "what we write we can read";
    EXPECT_EQ(back.get_text("profil", "nume", ""), "A\xEF\xBF\xBDNA");
    EXPECT_EQ(back.get_dict("profil", "look"), (IniFile::IntDict{{"h\xEF\xBF\xBD", 1}}));
}

TEST(IniFileNames, NamesThatWouldNotReadBackAreNotWritten) {
    struct Case {
        const char* section;
        const char* key;
    };
    // Written as they stand, these would read back as something else. The first would end its line
    // early and add a [profil] section with xp=9; "a=b" would split at the equals sign, and
    // "zi]bo" would close its header too soon.
    const Case cases[] = {{"zibo", "best\n[profil]\nxp"}, {"zibo", "a=b"}, {"zibo", ""}, {"zibo", " padded"},
                          {"zibo", "#comment"},           {"zi]bo", "best"}, {"zibo\n[joc]", "best"}, {"", "best"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        IniFile ini;
        // One good key gives the text read back a known content, so anything a bad name adds shows
        // up in the two lists.
        ini.set_real("zibo", "kept", 1.5);
        ini.set_real(c.section, c.key, 9.0);
        IniFile back;
        back.parse(ini.serialize());
        EXPECT_EQ(back.sections(), std::vector<std::string>{"zibo"});
        EXPECT_EQ(back.keys("zibo"), std::vector<std::string>{"kept"});
        // The bad name is refused when it is set, not just left out when the text is written.
        EXPECT_FALSE(ini.has(c.section, c.key));
    }
}

// Lookups go through an index: repeated keys, erasing and copies must keep the file order.
TEST(IniFileOrder, RepeatsErasesAndCopiesKeepTheFileOrder) {
    IniFile ini;
    // The second x takes the place after y, and the second [a] adds w to the first one instead of
    // starting a new section.
    ini.parse("[a]\nx=1\ny=2\nx=3\n[b]\nz=4\n[a]\nw=5\n");
    EXPECT_EQ(ini.keys("a"), (std::vector<std::string>{"y", "x", "w"})) << "a repeated key keeps its last place";
    EXPECT_EQ(ini.get_int("a", "x", 0), 3);
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"a", "b"}));

    ini.erase("a", "y");
    ini.erase("a", "missing");
    // The erase above gave up the place of y, so setting it again appends it, while x below is
    // changed where it stands.
    ini.set_int("a", "y", 6);
    ini.set_int("a", "x", 7);
    EXPECT_EQ(ini.keys("a"), (std::vector<std::string>{"x", "w", "y"})) << "a set key stays, an erased one comes back last";
    EXPECT_FALSE(ini.has("a", "missing"));

    for (int i = 0; i < 100; ++i) ini.set_int("c", "k" + std::to_string(i), i);
    // Erasing the even numbers leaves 50 keys, k1 to k99, with gaps between them that the lookups
    // must still get right.
    for (int i = 0; i < 100; i += 2) ini.erase("c", "k" + std::to_string(i));
    // The copy is taken before k1 changes, so any state shared between the two objects would show
    // as -1 in the copy.
    const IniFile copy = ini;
    ini.set_int("c", "k1", -1);
    const std::vector<std::string> left = copy.keys("c");
    ASSERT_EQ(left.size(), 50u);
    for (size_t i = 0; i < left.size(); ++i) {
        // Position i holds the odd number 2 * i + 1: k1 at 0, k99 at 49.
        EXPECT_EQ(left[i], "k" + std::to_string(2 * i + 1));
        EXPECT_EQ(copy.get_int("c", left[i], -9), static_cast<int64_t>(2 * i + 1));
    }
    EXPECT_EQ(ini.get_int("c", "k1", 0), -1);
    EXPECT_EQ(copy.get_int("c", "k1", 0), 1) << "a copy has lookups of its own";
    EXPECT_EQ(copy.serialize().find("k0="), std::string::npos);
}
