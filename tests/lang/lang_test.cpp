/*
 * Runs Lang against a temporary data folder and made-up Os values. The tests follow a language
 * from the choice made in start(), through lookups and switches with set_lang(), to the code kept
 * in the settings file. They read that file back themselves, as raw bytes or through IniFile, so
 * what was stored is checked apart from what Lang reports. Labels and filled texts are tested on
 * top of the same lookup.
 */
#include "lang/lang.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>

#include "engine/core/os.h"
#include "engine/files/data_dir.h"
#include "engine/files/hostile_files.h"
#include "engine/files/ini_file.h"
#include "engine/files/resources.h"
#include "engine/ui/font_cache.h"
#include "engine/ui/label.h"
#include "engine/ui/ui_context.h"
#include "lang/lang_settings.h"

namespace fs = std::filesystem;

namespace {

// Gives each test its own folder, removed afterwards, so no saved language carries over from one
// test to the next.
class LangTest : public testing::Test {
protected:
    void SetUp() override {
        char tmpl[] = "/tmp/zibo_lang_XXXXXX";
        dir = mkdtemp(tmpl);
    }
    void TearDown() override { fs::remove_all(dir); }

    // The tests prepare and inspect the settings under this name, so it has to be the one Lang
    // uses inside the data folder.
    std::string settings_path() const { return (fs::path(dir) / "zibo_setari.cfg").string(); }
    void write_settings(const std::string& text) const { std::ofstream(settings_path(), std::ios::binary) << text; }
    // Returns the bytes unparsed, so a rewrite that changes only the layout shows up too.
    std::string read_settings() const {
        std::ifstream in(settings_path(), std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    IniFile settings() const {
        IniFile ini;
        // EXPECT rather than ASSERT, since a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_EQ(ini.load(settings_path()), IniFile::LoadResult::OK);
        return ini;
    }

    // An empty locale leaves LANG unset instead of setting it to an empty string.
    static Os os_of(std::string platform, std::string locale, std::vector<std::string> args = {}) {
        std::map<std::string, std::string> env;
        if (!locale.empty()) env["LANG"] = locale;
        return Os(std::move(args), std::move(env), std::move(platform));
    }

    std::string dir;
};

}  // namespace

TEST_F(LangTest, StartUpChoosesSavedThenPlatformLanguageWithTheLastSwitchOverBoth) {
    struct Case {
        const char* name;
        std::optional<std::string> settings;  // none: no settings file
        const char* platform;
        const char* locale;
        std::vector<std::string> args;
        const char* expected;
    };
    // The last --lang switch wins, then the saved code, then the platform. Linux gives Romanian
    // whatever its locale; elsewhere the locale's language is used if offered, otherwise English.
    // A saved code that is unknown gives English, but one that is empty or not text counts as no
    // choice and falls through to the platform.
    const std::vector<Case> cases = {
        {"Linux desktop, German locale, no file", std::nullopt, "Linux", "de_DE.UTF-8", {}, "ro"},
        {"another platform, pt_BR", std::nullopt, "Android", "pt_BR.UTF-8", {}, "pt"},
        {"another platform, Japanese", std::nullopt, "Windows", "ja_JP", {}, "en"},
        {"macOS, French", std::nullopt, "macOS", "fr_FR", {}, "fr"},
        {"no locale at all", std::nullopt, "iOS", "", {}, "en"},
        {"saved choice on Linux", "[joc]\nlimba = \"it\"\n", "Linux", "de_DE", {}, "it"},
        {"saved choice beats the locale", "[joc]\nlimba = \"nl\"\n", "Android", "pt_BR", {}, "nl"},
        {"the switch beats the saved choice", "[joc]\nlimba = \"fr\"\n", "Linux", "", {"--lang=de"}, "de"},
        {"the last switch wins", std::nullopt, "Linux", "", {"--lang=es", "--hq", "--lang=it"}, "it"},
        {"an empty switch gives English", "[joc]\nlimba = \"fr\"\n", "Linux", "", {"--lang="}, "en"},
        {"a switch on another platform", std::nullopt, "Android", "pt_BR", {"--lang=nl"}, "nl"},
        {"an unknown saved code", "[joc]\nlimba = \"xx\"\n", "Linux", "", {}, "en"},
        {"codes are case-sensitive", "[joc]\nlimba = \"DE\"\n", "Linux", "", {}, "en"},
        {"an unknown switch code", std::nullopt, "Linux", "", {"--lang=EN"}, "en"},
        {"a file without the key", "[sunet]\nmuzica = false\n", "Linux", "fr_FR", {}, "ro"},
        {"an empty saved code", "[joc]\nlimba = \"\"\n", "Windows", "es_ES", {}, "es"},
        {"a saved value that is no text reads as no choice", "[joc]\nlimba = 5\n", "Linux", "", {}, "ro"},
        {"a switch needs its exact prefix", std::nullopt, "Linux", "", {"-lang=de", "--language=de"}, "ro"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one folder, so a file left by the previous case would act as a saved
        // choice in the next.
        fs::remove(settings_path());
        if (c.settings) write_settings(*c.settings);
        const DataDir data(dir);
        Lang lang(data);
        lang.start(os_of(c.platform, c.locale, c.args));
        EXPECT_EQ(lang.lang(), c.expected);
        // Start-up writes nothing: a forced language lasts one run.
        if (c.settings) {
            EXPECT_EQ(read_settings(), *c.settings);
        } else {
            EXPECT_FALSE(fs::exists(settings_path()));
        }
    }
}

TEST_F(LangTest, AnUnreadableSettingsFileLeavesTheChoiceToThePlatform) {
    // A folder at this path can be neither read nor written as a file, so loading and saving both
    // fail.
    fs::create_directories(settings_path());  // a folder where the file should be
    const DataDir data(dir);
    Lang lang(data);
    lang.start(os_of("Linux", "de_DE"));
    EXPECT_EQ(lang.lang(), "ro");
    lang.set_lang("de");
    EXPECT_EQ(lang.lang(), "de");  // applied for the run although it cannot be kept
    EXPECT_TRUE(fs::is_directory(settings_path()));
}

TEST_F(LangTest, SetLangKeepsTheSoundKeyAndTheSoundWriterKeepsTheLanguage) {
    write_settings("[sunet]\nmuzica = false\n");
    const DataDir data(dir);
    {
        // This Lang is gone before the file is read below, and the later one must learn the
        // language from disk.
        Lang lang(data);
        lang.start(os_of("Linux", ""));
        lang.set_lang("de");
        EXPECT_EQ(lang.lang(), "de");
        EXPECT_EQ(lang.t("Limba"), "Sprache");
    }
    IniFile after = settings();
    // The default is the opposite of the expected value, so a lost key fails the check as well.
    EXPECT_FALSE(after.get_bool("sunet", "muzica", true));
    EXPECT_EQ(after.get_text("joc", "limba", ""), "de");

    // The sound service writes the same way: load, change its key, save.
    after.set_bool("sunet", "muzica", true);
    // The file was loaded whole before the change, so saving it writes the language back along
    // with the sound key.
    ASSERT_TRUE(after.save(settings_path()));
    Lang restarted(data);
    restarted.start(os_of("Linux", ""));
    EXPECT_EQ(restarted.lang(), "de");
    EXPECT_TRUE(settings().get_bool("sunet", "muzica", false));
}

TEST_F(LangTest, SetLangWithACodeNotOfferedAppliesAndSavesEnglish) {
    const DataDir data(dir);
    Lang lang(data);
    lang.start(os_of("Linux", ""));
    ASSERT_EQ(lang.lang(), "ro");
    lang.set_lang("xx");
    EXPECT_EQ(lang.lang(), "en");
    // The language actually applied is saved, not the code that was asked for, so the file does
    // not keep "xx".
    EXPECT_EQ(settings().get_text("joc", "limba", ""), "en");
    lang.set_lang("");
    EXPECT_EQ(lang.lang(), "en");
}

TEST_F(LangTest, OffersTheEightLanguagesInMenuOrderWithTheirOwnNames) {
    const DataDir data(dir);
    Lang lang(data);
    lang.start(os_of("Linux", ""));
    // Menu order, which differs from the order of the tables in the data, where English comes
    // first.
    const std::vector<std::string> codes = {"ro", "en", "es", "de", "fr", "it", "pt", "nl"};
    EXPECT_EQ(lang.codes(), codes);
    const std::vector<std::string> names = {"Română",   "English",  "Español",   "Deutsch",
                                            "Français", "Italiano", "Português", "Nederlands"};
    // The two lists run in parallel, so a new language goes at the same index in both.
    for (size_t i = 0; i < codes.size(); ++i) EXPECT_EQ(Lang::name_of(codes[i]), names[i]);
    // A code without a name is shown as it is.
    EXPECT_EQ(Lang::name_of("xx"), "xx");
    EXPECT_EQ(Lang::name_of(""), "");
    // The menu's settings row in German.
    lang.set_lang("de");
    EXPECT_EQ(lang.t("Limba") + ": " + Lang::name_of(lang.lang()), "Sprache: Deutsch");
}

TEST_F(LangTest, BeforeStartUpTheLanguageIsRomanianAndNothingIsLookedUp) {
    const DataDir data(dir);
    Lang lang(data);
    EXPECT_EQ(lang.lang(), "ro");
    EXPECT_EQ(lang.codes(), std::vector<std::string>{"ro"});
    // With no table chosen yet, a lookup hands back the source text.
    EXPECT_EQ(lang.t("Inapoi"), "Inapoi");
    EXPECT_FALSE(lang.reopen_settings());
    // The flag starts false and can be set without start().
    lang.set_reopen_settings(true);
    EXPECT_TRUE(lang.reopen_settings());
}

TEST_F(LangTest, LookupAnswersFromTheCurrentTableAndLeavesOtherTextsAlone) {
    const DataDir data(dir);
    Lang lang(data);
    lang.start(os_of("Linux", "", {"--lang=en"}));
    struct Case {
        const char* lang;
        const char* text;
        const char* shown;
    };
    // A text that is not a key comes back unchanged. This lets player names, key names and texts
    // already translated pass through a lookup unharmed, and it is why "Petrecere (votați harta
    // următoare)" keeps its form in Romanian.
    const Case cases[] = {
        {"en", "Inapoi", "Back"},
        {"en", "Cursa aleatoare", "Random race"},
        {"en", "Camera %s pornește...", "Room %s is starting..."},
        {"en", "Camera %s porneste...", "Camera %s porneste..."},  // a plain s is no key
        {"en", "Back", "Back"},                                    // already translated
        {"en", "Shift", "Shift"},
        {"en", "Esc", "Esc"},
        {"en", "Deutsch", "Deutsch"},
        {"en", "race", "race"},
        {"en", "", ""},
        {"ro", "Tara dulciurilor", "Țara dulciurilor"},
        {"ro", "Camera %s pornește...", "Camera %s pornește..."},
        {"ro", "Petrecere (votati harta urmatoare)", "Petrecere (votați harta următoare)"},
        {"ro", "Petrecere (votați harta următoare)", "Petrecere (votați harta următoare)"},
        {"fr", "Joc creat pe %s\nJucatori: %d/8", "Partie créée sur %s\nJoueurs : %d/8"},
        {"de", "Limba", "Sprache"},
        {"pt", "LOCUL %d  +%d p", "%dº LUGAR  +%d pts"},
        {"es", " [color=#ff6a88]%dv[/color]", " [color=#ff6a88]%dV[/color]"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.lang) + ": " + c.text);
        // Each case sets its own language, so the rows can stand in any order.
        lang.set_lang(c.lang);
        EXPECT_EQ(lang.translate(c.text), c.shown);
        EXPECT_EQ(lang.t(c.text), c.shown);
        // The same lookup through the Translator interface must agree with the direct calls.
        const Translator& tr = lang;
        EXPECT_EQ(tr.t(c.text), c.shown);
    }
}

TEST_F(LangTest, TextsWithPlaceholdersAreLookedUpThenFilled) {
    const DataDir data(dir);
    Lang lang(data);
    lang.start(os_of("Linux", "", {"--lang=en"}));
    // With three lives left the live board shows 3 and the letter L inside the colour tag.
    EXPECT_EQ(trf(lang, " [color=#ff6a88]%dv[/color]", 3), " [color=#ff6a88]3L[/color]");
    // The lookup has to come before the filling: "LOCUL 2  +10 p" is not a key and would stay
    // Romanian.
    EXPECT_EQ(trf(lang, "LOCUL %d  +%d p", 2, 10), "PLACE 2  +10 pts");
    // The value is rounded to the one decimal the placeholder asks for, 41.26 to 41.3.
    EXPECT_EQ(trf(lang, "RECORD NOU: %.1f s!", 41.26), "NEW RECORD: 41.3 s!");
    lang.set_lang("pt");
    EXPECT_EQ(trf(lang, "LOCUL %d  +%d p", 2, 10), "2º LUGAR  +10 pts");
    EXPECT_EQ(trf(lang, "Salut, %s!"), "Oi, %s!");  // a missing value is never read
}

TEST_F(LangTest, LabelsFollowALanguageSwitchThroughTheRevision) {
    const DataDir data(dir);
    Lang lang(data);
    lang.start(os_of("Linux", "", {"--lang=en"}));
    FontCache fonts(Resources::locate(Os::from_process(0, nullptr)));
    UiContext ui(fonts);
    // The label needs both: the translator gives the text, and the revision tells that the
    // language has changed since.
    ui.set_translator(lang.translator(), lang.revision_source());
    Label back("Inapoi");
    Label name("ANA");
    EXPECT_EQ(back.shown_text(ui), "Back");
    const uint32_t before = lang.revision();
    lang.set_lang("de");
    // Only the change matters, not the size of the step.
    EXPECT_NE(lang.revision(), before);
    EXPECT_EQ(back.shown_text(ui), "Zurück");
    // "ANA" is not a key, so a name stays the same in every language tried here.
    EXPECT_EQ(name.shown_text(ui), "ANA");
    // The label keeps its source text and translates only what it shows. If it stored "Back", the
    // switch to German would have no key to look up.
    EXPECT_EQ(back.text(), "Inapoi");
}

TEST_F(LangTest, OnlyPlainCodesAreStored) {
    write_settings("[sunet]\nmuzica = false\n");
    const DataDir data(dir);
    const Lang lang(data);
    // Reading and saving the stored code work without start().
    EXPECT_EQ(lang.saved_language(), "");
    EXPECT_TRUE(lang.save_language("pt"));
    EXPECT_EQ(lang.saved_language(), "pt");
    // A line break, bracket or equals sign could alter the structure of the settings file. The
    // last code has 17 letters, one more than the longest accepted below.
    for (const char* bad : {"", "../x", "en\n[x]", "a=b", "abcdefghijklmnopq"}) {
        SCOPED_TRACE(bad);
        EXPECT_FALSE(lang.save_language(bad));
    }
    // A refused save leaves the earlier code in place.
    EXPECT_EQ(lang.saved_language(), "pt");
    // Saving the language kept the sound section that was already in the file.
    EXPECT_FALSE(settings().get_bool("sunet", "muzica", true));
}

TEST_F(LangTest, ASettingsFileThatCannotBeReadIsNeverWrittenOver) {
    DataDir data(dir);
    const Lang lang(data);
    for (const auto& h : hostile_test::hostile_files("[joc]\nlimba=\"en\"\n")) {
        SCOPED_TRACE(h.what);
        hostile_test::make(h, settings_path());
        EXPECT_EQ(lang.saved_language(), "");
        // Writing over a file that could not be read would lose whatever else it holds, so the
        // save is refused and reports false.
        EXPECT_FALSE(lang.save_language("ro"));
        EXPECT_TRUE(hostile_test::untouched(h, settings_path()));
    }
}

TEST_F(LangTest, StoredCodesReadBackOnlyWhenPlain) {
    EXPECT_EQ(LANGUAGE_SETTINGS.problem(), "");
    DataDir data(dir);
    const Lang lang(data);
    // Only the form of the code is checked here, not whether a table exists for it: "pt_BR" is
    // returned although no such language is offered. Sixteen letters pass and seventeen do not,
    // and a number reads as no code.
    const std::pair<const char*, std::string> cases[] = {
        {"limba=\"pt_BR\"", "pt_BR"}, {"limba=\"../x\"", ""}, {"limba=3", ""},
        {"limba=\"abcdefghijklmnopq\"", ""}, {"limba=\"abcdefghijklmnop\"", "abcdefghijklmnop"},
    };
    for (const auto& [line, code] : cases) {
        SCOPED_TRACE(line);
        write_settings(std::string("[joc]\n") + line + "\n");
        EXPECT_EQ(lang.saved_language(), code);
    }
}
