/*
 * Saves and loads player profiles in a temporary directory and checks both the fields in memory
 * and the file on disk. Load and save hold the fields to the same rules, so bad values are mended
 * whether they come from a file or from a screen. A file that exists but cannot be read is treated
 * differently from a missing one: it blocks later saves, while a missing one is created. Tests
 * without the directory cover the settings rows, the experience levels and the country taken from
 * the locale.
 */
#include "round/profile/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/os.h"
#include "engine/files/hostile_files.h"
#include "engine/files/ini_file.h"
#include "round/profile/profile_settings.h"

namespace {

// Gives each test its own empty directory. The profile path is only a name until the test writes
// or saves there.
class ProfileTest : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp fills in the six X characters in place, so this must be a writable array and not
        // a pointer to a literal.
        char tmpl[] = "/tmp/zibo_profile_XXXXXX";
        dir = mkdtemp(tmpl);
        path = dir + "/zibo_profil.cfg";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }
    // The temporary stream closes at the end of the statement, so the text is on disk before the
    // next load.
    void write(const std::string& text) { std::ofstream(path) << text; }

    std::string dir;
    std::string path;
};

}  // namespace

TEST_F(ProfileTest, MissingFileKeepsStartValues) {
    Profile p;
    EXPECT_FALSE(p.load(path));
    EXPECT_EQ(p.my_name, "TU");
    EXPECT_TRUE(p.googly_eyes);
    EXPECT_EQ(p.my_xp, 0);
}

TEST_F(ProfileTest, RoundTripKeepsEveryField) {
    Profile p;
    p.my_name = "ZIBO";
    p.my_color = 5;
    p.my_skin = 9;
    p.my_team = 2;
    p.googly_eyes = false;
    p.my_xp = 600;  // level 6
    // Save resets look values that the level has not unlocked, so these two survive the round trip
    // only because of the experience set above.
    p.my_look.set(LookKey::BODY, 3);
    p.my_look.set(LookKey::CC, 4);
    ASSERT_TRUE(p.save(path));
    Profile q;
    ASSERT_TRUE(q.load(path));
    EXPECT_EQ(q.my_name, "ZIBO");
    EXPECT_EQ(q.my_color, 5);
    EXPECT_EQ(q.my_skin, 9);
    EXPECT_EQ(q.my_team, 2);
    EXPECT_FALSE(q.googly_eyes);
    EXPECT_EQ(q.my_xp, 600);
    EXPECT_EQ(q.my_look, p.my_look);
}

TEST_F(ProfileTest, WritesTheWholeFileWithTheKeysInOrder) {
    // Whatever an older file held, of our section or another, is gone after a save.
    write("[altceva]\nx=1\n[profil]\nvechi=2\nxp=5\n");
    Profile p;
    ASSERT_TRUE(p.save(path));
    IniFile ini;
    ASSERT_EQ(ini.load(path), IniFile::LoadResult::OK);
    EXPECT_EQ(ini.sections(), (std::vector<std::string>{"profil"}));
    EXPECT_EQ(ini.keys("profil"),
              (std::vector<std::string>{"nume", "culoare", "ochi_haiosi", "skin", "echipa", "xp", "look"}));
    // The profile never loaded the old file, so its own 0 replaces the 5 that was there.
    EXPECT_EQ(ini.get_int("profil", "xp", -1), 0);
}

// Indexes outside a table wrap around instead of stopping at the edge: colour -1 becomes 11, skin
// 25 and team 7 both become 1. Negative experience stops at 0, and a switch that is neither true
// nor false keeps its default.
TEST_F(ProfileTest, CorruptValuesAreReducedOrIgnored) {
    write("[profil]\nnume=\"sh1t\"\nculoare=-1\nskin=25\nechipa=7\nxp=-40\nochi_haiosi=maybe\n"
          "look={\"h\": 0, \"gl\": 4, \"v\": 99}\n");
    Profile p;
    ASSERT_TRUE(p.load(path));
    EXPECT_EQ(p.my_name, "JELEU");
    EXPECT_EQ(p.my_color, 11);
    EXPECT_EQ(p.my_skin, 1);
    EXPECT_EQ(p.my_team, 1);
    EXPECT_EQ(p.my_xp, 0);
    EXPECT_TRUE(p.googly_eyes);
    // Level 1: locked height and glasses fall back; the voice is clamped to the last set.
    EXPECT_EQ(p.my_look.get(LookKey::H), 2);
    EXPECT_EQ(p.my_look.get(LookKey::GL), 0);
    EXPECT_EQ(p.my_look.get(LookKey::V), 4);
}

// Load still succeeds, since odd text is not an unreadable file. The section header is never
// closed, so the xp line after it does not count as a profile value.
TEST_F(ProfileTest, GarbageFileReadsAsDefaults) {
    write("\x01\x02 not an ini [[[\nnume\n=\n[profil\nxp=12");
    Profile p;
    EXPECT_TRUE(p.load(path));
    EXPECT_EQ(p.my_name, "TU");
    EXPECT_EQ(p.my_xp, 0);
}

TEST_F(ProfileTest, SaveHoldsTheLookToTheLevel) {
    Profile p;
    p.my_look.set(LookKey::GL, 4);
    ASSERT_TRUE(p.save(path));
    // Save corrects the profile in memory as well as the file, so the caller sees the values that
    // were written.
    EXPECT_EQ(p.my_look.get(LookKey::GL), 0);
}

TEST_F(ProfileTest, AFileThatCannotBeReadIsKeptAndNeverSavedOver) {
    for (const auto& h : hostile_test::hostile_files("[profil]\nnume=\"ANA\"\nxp=600\nskin=3\n")) {
        SCOPED_TRACE(h.what);
        hostile_test::make(h, path);
        // The capture starts before the load, so the one warning counted below covers the load and
        // the three refused saves together.
        hostile_test::LogCapture log;
        Profile p;
        EXPECT_FALSE(p.load(path));
        EXPECT_TRUE(p.is_file_kept());
        EXPECT_EQ(p.my_name, "TU") << "played on the defaults";
        EXPECT_EQ(p.my_xp, 0);
        // Every round's end saves: none of them replaces the file, and the cause is told once.
        for (int round = 0; round < 3; ++round) {
            (void)p.add_xp(50);
            EXPECT_FALSE(p.save(path));
        }
        EXPECT_EQ(p.my_xp, 150) << "experience still counts for this run";
        EXPECT_TRUE(hostile_test::untouched(h, path));
        ASSERT_EQ(log.count("[warn] profile:"), 1u);
        EXPECT_EQ(log.count("zibo_profil.cfg cannot be read"), 1u);
        // A profile that never read the file does not write over it either.
        Profile fresh;
        // This object has no memory of a failed load, so save has to look at the existing file
        // itself before replacing it.
        EXPECT_FALSE(fresh.save(path));
        EXPECT_TRUE(hostile_test::untouched(h, path));
    }
}

TEST_F(ProfileTest, AMissingFileIsToldAndThenCreated) {
    hostile_test::LogCapture log;
    Profile p;
    EXPECT_FALSE(p.load(path));
    // Load returns false for a missing file and for an unreadable one. This flag tells the two
    // apart.
    EXPECT_FALSE(p.is_file_kept());
    EXPECT_EQ(log.count("[info] profile: no profile file"), 1u);
    ASSERT_TRUE(p.save(path));
    EXPECT_TRUE(Profile().load(path));
}

TEST(ProfileSettings, TheRowsAreSoundAndTheDefaultsThoseOfANewPlayer) {
    EXPECT_EQ(PROFILE_SETTINGS.problem(), "");
    EXPECT_EQ(PROFILE_SETTINGS.file, "zibo_profil.cfg");
    EXPECT_EQ(PROFILE_SETTINGS.share, SettingsShare::OWN);
    for (const auto& row : PROFILE_SETTINGS.rows) {
        SCOPED_TRACE(row.key);
        EXPECT_EQ(row.section, "profil");
        EXPECT_FALSE(row.help.empty());
    }
    const Profile p;
    EXPECT_EQ(p.my_name, "TU");
    EXPECT_EQ(p.my_color, 0);
    EXPECT_TRUE(p.googly_eyes);
    EXPECT_EQ(p.my_skin, 0);
    EXPECT_EQ(p.my_team, 0);
    EXPECT_EQ(p.my_xp, 0);
    EXPECT_EQ(p.my_look, LookDict{});
}

TEST(ProfileXp, AddXpReturnsTheNewLevelOnlyWhenItRises) {
    Profile p;
    // Zero means that no level was gained. The next single point makes 50, which is level 2.
    EXPECT_EQ(p.add_xp(49), 0);
    EXPECT_EQ(p.add_xp(1), 2);
    EXPECT_EQ(p.add_xp(10), 0);
    // One call can cross several levels, and it returns the one reached: 60 + 2000 points go
    // straight from level 2 to 10.
    EXPECT_EQ(p.add_xp(2000), 10);
    EXPECT_EQ(p.my_level(), 10);
    // A loss never reports a level, and the total stops at 0 instead of going negative.
    EXPECT_EQ(p.add_xp(-1'000'000), 0);
    EXPECT_EQ(p.my_xp, 0);
}

// The region after the underscore decides, cut to two letters and put in capitals, so de_DEU gives
// DE. Without a region, en and C give GB, while ja gives an empty string.
TEST(ProfileCountry, FromTheLocale) {
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"ro_RO.UTF-8", "RO"}, {"en", "GB"}, {"pt_BR", "BR"},  {"ja", ""},
        {"uk_ua", "UA"},       {"C", "GB"},  {"de_DEU", "DE"},
    };
    for (const auto& [locale, cc] : cases) {
        SCOPED_TRACE(locale);
        Os os({}, {{"LANG", locale}});
        EXPECT_EQ(Profile::country(os), cc);
    }
}

TEST_F(ProfileTest, SavingHoldsEveryFieldToTheRulesOfTheFile) {
    // What a screen hands over is checked as strictly as a file that is read.
    Profile p;
    p.my_name = "  ana-maria22  ";
    p.my_color = -1;
    p.my_skin = 25;
    p.my_team = 7;
    p.my_xp = -40;
    p.my_look.set(LookKey::GL, 44);
    p.my_look.set(LookKey::V, -3);
    ASSERT_TRUE(p.save(path));
    EXPECT_EQ(p.my_name, "ANAMARIA");
    EXPECT_EQ(p.my_color, 11);
    EXPECT_EQ(p.my_skin, 1);
    EXPECT_EQ(p.my_team, 1);
    EXPECT_EQ(p.my_xp, 0);
    EXPECT_EQ(p.my_look.get(LookKey::GL), 0);
    // Only the lower bound is checked here; the comparison after the reload shows that the
    // corrected look is stable.
    EXPECT_GE(p.my_look.get(LookKey::V), 0);
    Profile q;
    ASSERT_TRUE(q.load(path));
    EXPECT_EQ(q.my_name, p.my_name);
    EXPECT_EQ(q.my_team, p.my_team);
    EXPECT_EQ(q.my_look, p.my_look);
}
