#include "lang/lang.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files/data_dir.h"
#include "engine/files/hostile_files.h"
#include "engine/files/ini_file.h"
#include "lang/lang_settings.h"

TEST(Lang, LookupGivesTheSourceTextBack) {
    EXPECT_EQ(Lang::t("Runda %d/%d"), "Runda %d/%d");
    EXPECT_EQ(tr(""), "");
}

TEST(Lang, SavingTheLanguageKeepsTheSoundKey) {
    char tmpl[] = "/tmp/zibo_lang_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    DataDir data(dir);
    IniFile ini;
    ini.set_bool("sunet", "muzica", false);
    ASSERT_TRUE(ini.save(data.path("zibo_setari.cfg")));

    Lang lang(data);
    EXPECT_EQ(lang.saved_language(), "");
    ASSERT_TRUE(lang.save_language("en"));
    EXPECT_EQ(lang.saved_language(), "en");
    EXPECT_FALSE(lang.save_language("../x"));
    EXPECT_FALSE(lang.save_language(""));

    IniFile back;
    ASSERT_EQ(back.load(data.path("zibo_setari.cfg")), IniFile::LoadResult::OK);
    EXPECT_FALSE(back.get_bool("sunet", "muzica", true));
    EXPECT_EQ(back.get_text("joc", "limba", ""), "en");
    std::filesystem::remove_all(dir);
}

TEST(Lang, ASettingsFileThatCannotBeReadIsNeverWrittenOver) {
    char tmpl[] = "/tmp/zibo_lang_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    DataDir data(dir);
    const Lang lang(data);
    for (const auto& h : hostile_test::hostile_files("[joc]\nlimba=\"en\"\n")) {
        SCOPED_TRACE(h.what);
        hostile_test::make(h, data.path("zibo_setari.cfg"));
        EXPECT_EQ(lang.saved_language(), "");
        EXPECT_FALSE(lang.save_language("ro"));
        EXPECT_TRUE(hostile_test::untouched(h, data.path("zibo_setari.cfg")));
    }
    std::filesystem::remove_all(dir);
}

TEST(Lang, StoredCodesReadBackOnlyWhenPlain) {
    EXPECT_EQ(LANGUAGE_SETTINGS.problem(), "");
    char tmpl[] = "/tmp/zibo_lang_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    DataDir data(dir);
    const Lang lang(data);
    const std::pair<const char*, std::string> cases[] = {
        {"limba=\"pt_BR\"", "pt_BR"}, {"limba=\"../x\"", ""}, {"limba=3", ""},
        {"limba=\"abcdefghijklmnopq\"", ""}, {"limba=\"abcdefghijklmnop\"", "abcdefghijklmnop"},
    };
    for (const auto& [line, code] : cases) {
        SCOPED_TRACE(line);
        std::ofstream(data.path("zibo_setari.cfg"), std::ios::trunc) << "[joc]\n" << line << "\n";
        EXPECT_EQ(lang.saved_language(), code);
    }
    std::filesystem::remove_all(dir);
}
