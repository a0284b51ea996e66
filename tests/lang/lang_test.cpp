#include "lang/lang.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "engine/files/data_dir.h"
#include "engine/files/ini_file.h"

TEST(Lang, LookupGivesTheSourceTextBack) {
    const DataDir data("");
    const Lang lang(data);
    const Translator& tr = lang;
    EXPECT_EQ(tr.t("Runda %d/%d"), "Runda %d/%d");
    EXPECT_EQ(tr.t(""), "");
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
