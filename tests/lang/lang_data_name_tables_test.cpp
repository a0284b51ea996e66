#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/os.h"
#include "engine/files/data_dir.h"
#include "kit/look_table.h"
#include "kit/themes.h"
#include "lang/lang.h"
#include "lang/lang_data.h"
#include "lang/table_checks.h"
#include "round/services/keys.h"
#include "round/show/level_table.h"
#include "round/show/roster_tables.h"

// The name tables of the code hold source texts that reach the lookup by index, out of sight of
// the scan for looked-up literals; every one of them is a key of every table.
TEST(LangDataNameTables, EveryNameOfTheCodesTablesIsAKeyOfEveryTable) {
    struct Named {
        std::string table;
        std::string_view text;
    };
    std::vector<Named> names;
    for (const LevelRow& row : LEVEL_TABLE) names.push_back({"level title " + std::string(row.id), row.title});
    for (int cat = 0; cat < CATEGORY_COUNT; ++cat) names.push_back({"category", category_title(cat)});
    for (std::string_view theme : Themes::NAMES) names.push_back({"theme", theme});
    for (const PaletteColor& c : COLORS) names.push_back({"colour", c.name});
    for (std::string_view hat : SKINS) names.push_back({"hat", hat});
    for (std::string_view team : TEAM_PREF) names.push_back({"team", team});
    for (const LookOption& o : LOOK_OPTIONS) names.push_back({"look", o.label});
    ASSERT_GE(names.size(), 42u + 12u + 10u + 12u + 12u + 3u + 48u);
    for (const LangTable& table : table_checks::tables().tables()) {
        for (const Named& n : names) {
            EXPECT_FALSE(n.text.empty()) << n.table;
            EXPECT_NE(table.find(n.text), nullptr) << table.code() << ": " << n.table << " \"" << n.text << "\"";
        }
    }
}

// The key legend on the real tables: the English hint keeps its four spaces, and the pad names
// become the keyboard's or the touch layer's (those in English).
TEST(LangDataNameTables, TheKeyLegendRewritesTheEnglishHint) {
    char tmpl[] = "/tmp/zibo_legend_XXXXXX";
    const std::string dir = mkdtemp(tmpl);
    const DataDir data(dir);
    Lang lang(data);
    lang.start(Os({"--lang=en"}, {}, "Linux"));
    const std::string hint = lang.t("Start = inca o data    Select = meniu");
    ASSERT_TRUE(hint.starts_with("Start = ")) << hint;
    const std::string rest = hint.substr(std::string("Start = ").size());
    const size_t gap = rest.find("    Select = ");
    ASSERT_NE(gap, std::string::npos) << hint;
    const std::string again = rest.substr(0, gap);
    const std::string menu = rest.substr(gap + std::string("    Select = ").size());
    EXPECT_EQ(Keys::t(hint, KeyPlatform::KBD, lang), "Enter = " + again + "    M = " + menu);
    EXPECT_EQ(Keys::t(hint, KeyPlatform::TOUCH, lang), "START = " + again + "    MENU = " + menu);
    EXPECT_EQ(Keys::t(hint, KeyPlatform::PAD, lang), hint);
    std::filesystem::remove_all(dir);
}
