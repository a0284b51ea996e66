// Reading settings files that are odd but not ours to lose: hostile files, the size cap,
// byte-order marks and dictionary keys with separators in them.
#include "engine/files/ini_file.h"

#include <filesystem>
#include <fstream>

#include <gtest/gtest.h>

#include "engine/files/hostile_files.h"
#include "temp_path.h"

namespace fs = std::filesystem;

namespace {

// Any folder left by an earlier run goes first, so a test starts from an empty one. Each test
// passes its own name and removes the folder as its last step.
fs::path scratch(const std::string& name) {
    const fs::path dir = temp_path("zibo_ini_read_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(IniFileRead, WhatCannotBeReadIsUnreadableNotEmpty) {
    const fs::path dir = scratch("unreadable");
    for (const hostile_test::HostileFile& row : hostile_test::make_hostile_files(dir)) {
        SCOPED_TRACE(row.what);
        // A row with a skip reason is printed and passed over, so its absence shows in the test
        // output.
        if (!row.skip.empty()) {
            std::printf("skipped row \"%s\": %s\n", row.what.c_str(), row.skip.c_str());
            continue;
        }
        IniFile f;
        // This key shows that a failed load clears what the object held before: the lookup below
        // gives its default 5, not the 1 set here.
        f.set_int("old", "k", 1);
        EXPECT_EQ(f.load(row.path), IniFile::LoadResult::UNREADABLE);
        EXPECT_TRUE(f.sections().empty()) << "nothing of a failed read is kept";
        EXPECT_EQ(f.get_int("old", "k", 5), 5);
    }
    fs::remove_all(dir);
}

TEST(IniFileRead, TheSizeCapIsOneMebibyte) {
    const fs::path dir = scratch("cap");
    const std::string path = (dir / "p.cfg").string();
    const std::string head = "[a]\nk=1\n";
    // The head is 8 bytes, so 1048576 - 8 - 1 = 1048567 semicolons and the final newline make
    // exactly 1048576 bytes, the largest size that loads.
    hostile_test::write_bytes(path, head + std::string(1024 * 1024 - head.size() - 1, ';') + "\n");
    IniFile f;
    ASSERT_EQ(f.load(path), IniFile::LoadResult::OK);
    EXPECT_EQ(f.get_int("a", "k", 0), 1);
    // One semicolon more gives 1048577 bytes, the first size that is refused.
    hostile_test::write_bytes(path, head + std::string(1024 * 1024 - head.size(), ';') + "\n");
    EXPECT_EQ(f.load(path), IniFile::LoadResult::UNREADABLE);
    fs::remove_all(dir);
}

TEST(IniFileRead, AByteOrderMarkDoesNotHideTheFirstSection) {
    const fs::path dir = scratch("bom");
    const std::string path = (dir / "zibo_profil.cfg").string();
    // Binary mode puts the three mark bytes and the CR LF line ends on disk as written here.
    std::ofstream(path, std::ios::binary) << "\xEF\xBB\xBF[profil]\r\nnume=\"ANA\"\r\nxp=40\r\n";
    IniFile f;
    ASSERT_EQ(f.load(path), IniFile::LoadResult::OK);
    EXPECT_EQ(f.get_text("profil", "nume", ""), "ANA");
    EXPECT_EQ(f.get_int("profil", "xp", 0), 40);
    // A writer keeps those keys, and the mark is not written back.
    f.set_int("profil", "skin", 3);
    ASSERT_TRUE(f.save(path));
    std::ifstream in(path, std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Searching backwards from position 0 can match only at the very start, so a mark before the
    // section would fail this.
    EXPECT_EQ(text.rfind("[profil]", 0), 0u);
    IniFile back;
    ASSERT_EQ(back.load(path), IniFile::LoadResult::OK);
    EXPECT_EQ(back.get_text("profil", "nume", ""), "ANA");
    EXPECT_EQ(back.get_int("profil", "skin", 0), 3);
    fs::remove_all(dir);
}

TEST(IniFileRead, DictionaryKeysWithSeparatorsRoundTrip) {
    const IniFile::IntDict dicts[] = {
        {{"a:b", 1}},
        {{"c,d", -2}, {"e", 3}},
        {{"q\"uote", 4}, {"back\\slash", 5}},
        {{"", 0}, {" spaced ", 7}},
        {{"}", 8}, {"{", 9}},
    };
    for (const auto& dict : dicts) {
        IniFile out;
        out.set_dict("profil", "look", dict);
        SCOPED_TRACE(out.serialize());
        IniFile in;
        in.parse(out.serialize());
        // No dictionary above has the key "fallback", so a failed parse cannot pass for a good
        // one.
        EXPECT_EQ(in.get_dict("profil", "look", {{"fallback", 1}}), dict);
    }
}

TEST(IniFileRead, MalformedDictionariesReadAsTheDefault) {
    // The faults in order: bare key, no colon, no value, trailing comma, unclosed key, no comma
    // between entries, stray quote after the key.
    const char* texts[] = {
        "{h: 1}", "{\"h\" 1}", "{\"h\": }", "{\"h\": 1,}", "{\"h: 1}", "{\"h\": 1 \"w\": 2}", "{\"h\"\": 1}",
    };
    for (const char* value : texts) {
        SCOPED_TRACE(value);
        IniFile f;
        f.parse(std::string("[profil]\nlook=") + value + "\n");
        EXPECT_EQ(f.get_dict("profil", "look", {{"d", 1}}), (IniFile::IntDict{{"d", 1}}));
        EXPECT_TRUE(f.has("profil", "look")) << "kept as written for the next save";
    }
}
