// Profile files edited by hand or damaged: every field comes out inside its table, and what was
// read is written back and read again unchanged.
#include "round/profile/profile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <random>

#include "engine/core/os.h"
#include "engine/files/text_file.h"
#include "kit/look.h"
#include "round/profile/name_filter.h"
#include "round/show/roster_tables.h"

namespace {

class ProfileFuzz : public ::testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zibo_profile_fuzz_XXXXXX";
        dir = mkdtemp(tmpl);
        path = dir + "/zibo_profil.cfg";
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    std::string dir;
    std::string path;
};

const char* const KEYS[] = {"nume", "culoare", "ochi_haiosi", "skin", "echipa", "xp", "look", "alta"};
const char* const VALUES[] = {
    "0", "1", "-1", "11", "12", "-9223372036854775808", "9223372036854775807", "99999999999999999999", "1e999",
    "nan", "-inf", "2.5", "true", "false", "maybe", "\"\"", "\"ANA\"", "\"  \"", "\"sh1t\"", "\"a\\nb\"",
    "\"\xC4\x83\xC8\x99 ion\"", "\"\xFF\xFE\xC0\"", "{}", "{\"h\": 4, \"gl\": 4, \"v\": 99}",
    "{\"h\": -9223372036854775808, \"w\": 9223372036854775807}", "{\"nope\": 1}", "{\"h\": 1,}", "\"unclosed",
    "1000000000", "1000000001", "600",
};

std::string random_value(std::mt19937& gen) {
    switch (gen() % 8) {
        case 0: {
            std::string junk(gen() % 20, '\0');
            for (char& c : junk) c = static_cast<char>(gen());
            return junk;
        }
        case 1: return IniFile::encode(std::string(gen() % 3 ? 10 : 5000, static_cast<char>('A' + gen() % 26)));
        case 2: return std::to_string(static_cast<int64_t>(static_cast<uint64_t>(gen()) << 32 | gen()));
        default: return VALUES[gen() % std::size(VALUES)];
    }
}

void expect_in_tables(const Profile& p) {
    EXPECT_EQ(NameFilter::clean_name(p.my_name), p.my_name) << "the name is a clean one";
    EXPECT_FALSE(p.my_name.empty());
    EXPECT_LE(p.my_name.size(), 8u);  // upper-case letters, at most eight
    EXPECT_GE(p.my_color, 0);
    EXPECT_LT(p.my_color, COLOR_COUNT);
    EXPECT_GE(p.my_skin, 0);
    EXPECT_LT(p.my_skin, SKIN_COUNT);
    EXPECT_GE(p.my_team, 0);
    EXPECT_LT(p.my_team, TEAM_PREF_COUNT);
    EXPECT_GE(p.my_xp, 0);
    EXPECT_LE(p.my_xp, Profile::XP_MAX);
    EXPECT_EQ(Look::allowed(p.my_look, p.my_level()), p.my_look) << "every look value is known and unlocked";
}

}  // namespace

TEST_F(ProfileFuzz, AnyFileGivesFieldsInsideTheirTables) {
    std::mt19937 gen(1118);
    for (int n = 0; n < 600; ++n) {
        SCOPED_TRACE(n);
        std::string text = gen() % 4 ? "[profil]\n" : "";
        const int lines = static_cast<int>(gen() % 12);
        for (int i = 0; i < lines; ++i) {
            if (gen() % 10 == 0) text += gen() % 2 ? "[profil]\n" : "[altceva]\n";
            text += std::string(KEYS[gen() % std::size(KEYS)]) + (gen() % 2 ? "=" : " = ") + random_value(gen) + "\n";
        }
        // Junk inside text is mended to text; a file with a NUL byte is no text at all, refused whole.
        const bool binary = text.find('\0') != std::string::npos;
        if (!binary) text = to_text(text);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        Profile p;
        if (binary) {
            // A NUL byte makes it no text file of ours: played on the defaults and never saved over.
            EXPECT_FALSE(p.load(path));
            expect_in_tables(p);
            EXPECT_EQ(p.my_name, "TU");
            EXPECT_EQ(p.my_xp, 0);
            EXPECT_FALSE(p.save(path));
            std::ifstream in(path, std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
            continue;
        }
        ASSERT_TRUE(p.load(path));
        expect_in_tables(p);
        // Written and read again, nothing changes.
        const Profile first = p;
        ASSERT_TRUE(p.save(path));
        Profile q;
        ASSERT_TRUE(q.load(path));
        EXPECT_EQ(q.my_name, first.my_name);
        EXPECT_EQ(q.my_color, first.my_color);
        EXPECT_EQ(q.my_skin, first.my_skin);
        EXPECT_EQ(q.my_team, first.my_team);
        EXPECT_EQ(q.googly_eyes, first.googly_eyes);
        EXPECT_EQ(q.my_xp, first.my_xp);
        EXPECT_EQ(q.my_look, first.my_look);
        if (::testing::Test::HasFailure()) break;
    }
}

TEST_F(ProfileFuzz, GoodKeysAmongJunkAreStillRead) {
    std::mt19937 gen(7);
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(n);
        std::string text = "[profil]\n";
        for (int i = static_cast<int>(gen() % 8); i > 0; --i) {
            std::string junk(gen() % 25, '\0');
            for (char& c : junk) c = static_cast<char>(gen() % 2 ? gen() : '\n');
            // Junk that opens a header of its own would rightly hide what follows, and a NUL byte
            // makes the whole file binary; keep it a line of text.
            std::erase(junk, '[');
            std::erase(junk, '\0');
            text += junk + "\n";
        }
        text += "nume=\"ZIBO\"\nxp=600\nskin=3\n";
        // Junk inside text: a file that is not text at all is refused whole, never read.
        std::ofstream(path, std::ios::binary | std::ios::trunc) << to_text(text);
        Profile p;
        ASSERT_TRUE(p.load(path));
        EXPECT_EQ(p.my_name, "ZIBO");
        EXPECT_EQ(p.my_xp, 600);
        EXPECT_EQ(p.my_skin, 3);
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(ProfileFuzzCountry, AnyLocaleGivesTwoCapitalsOrNothing) {
    std::mt19937 gen(3);
    for (int n = 0; n < 2000; ++n) {
        std::string loc(gen() % 12, '\0');
        for (char& c : loc) c = static_cast<char>(gen() % 3 ? 'a' + gen() % 26 : gen() % 2 ? '_' : gen());
        SCOPED_TRACE(loc);
        const std::string cc = Profile::country(Os({}, {{"LANG", loc}}));
        if (cc.empty()) continue;
        ASSERT_EQ(cc.size(), 2u);
        EXPECT_TRUE(cc[0] >= 'A' && cc[0] <= 'Z' && cc[1] >= 'A' && cc[1] <= 'Z');
    }
}
