/*
 * Checks the layer that loads a whole settings file, explains why it could not, and guards writes
 * to it. load() ends in OK, MISSING or UNREADABLE; write() lets a callback fill an IniFile and
 * then saves it, starting from the file's content when the file is shared and from nothing when
 * the writer owns it. Hostile files are made at the scratch path before each call, and a log
 * capture checks what is reported.
 */
#include "engine/files/settings_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/files/hostile_files.h"

namespace fs = std::filesystem;
using hostile_test::LogCapture;

namespace {

// The folder name comes from the running test, so this must be built inside a test body:
// GoogleTest has no current test elsewhere. The destructor clears the folder even when an ASSERT
// leaves the test early.
struct Scratch {
    Scratch() {
        dir = fs::temp_directory_path() /
              ("zibo_settings_file_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string file() const { return (dir / "zibo_setari.cfg").string(); }
    // Binary mode keeps the bytes exact, and truncation drops what an earlier call wrote. The
    // temporary stream closes at the end of the statement, before the file is read.
    void write(const std::string& bytes) const { std::ofstream(file(), std::ios::binary | std::ios::trunc) << bytes; }
    std::string read() const {
        std::ifstream in(file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

constexpr const char* GOOD = "[sunet]\nmuzica=false\n[joc]\nlimba=\"en\"\n";

}  // namespace

TEST(SettingsFile, ReadsTextFilesAndTellsMissingFromUnreadable) {
    Scratch s;
    SettingsFile f;
    EXPECT_EQ(f.load(s.file()), SettingsFile::State::MISSING);
    EXPECT_EQ(f.load(""), SettingsFile::State::MISSING);
    s.write(GOOD);
    ASSERT_EQ(f.load(s.file()), SettingsFile::State::OK);
    // The default is true, so only the stored false can pass this.
    EXPECT_FALSE(f.ini().get_bool("sunet", "muzica", true));
    EXPECT_EQ(f.why(), "");
    // The same object loads again, so the second result must replace the first and not mix with
    // it.
    s.write(std::string("\xEF\xBB\xBF") + GOOD);
    ASSERT_EQ(f.load(s.file()), SettingsFile::State::OK) << "a UTF-8 mark is still our text";
    EXPECT_EQ(f.ini().get_text("joc", "limba", ""), "en");
}

TEST(SettingsFile, HostileFilesAreUnreadableWithAReason) {
    Scratch s;
    for (const auto& h : hostile_test::hostile_files(GOOD)) {
        SCOPED_TRACE(h.what);
        hostile_test::make(h, s.file());
        // A new object for each file keeps one row's reason from passing for the next one's.
        SettingsFile f;
        EXPECT_EQ(f.load(s.file()), SettingsFile::State::UNREADABLE);
        EXPECT_NE(f.why(), "");
        EXPECT_TRUE(f.ini().sections().empty()) << "nothing half-read is kept";
    }
    SettingsFile f;
    // On Linux this opens as a regular file, but reading from offset 0 fails because nothing is
    // mapped there. It covers an error that comes during the read, not at the open.
    EXPECT_EQ(f.load("/proc/self/mem"), SettingsFile::State::UNREADABLE);
    EXPECT_EQ(f.why(), "it could not be read");
}

TEST(SettingsFile, TheReasonNamesTheTrouble) {
    Scratch s;
    const std::pair<const char*, std::string_view> cases[] = {
        {"a folder", "it is not a regular file"},
        {"UTF-16 text", "it is UTF-16 or UTF-32 text"},
        {"binary junk", "it holds binary data"},
    };
    const auto files = hostile_test::hostile_files(GOOD);
    for (const auto& [what, why] : cases) {
        SCOPED_TRACE(what);
        const auto h = std::find_if(files.begin(), files.end(), [&](const auto& f) { return std::string_view(f.what) == what; });
        // The iterator is used just below, so a renamed row must stop the test here and not be
        // dereferenced at the end.
        ASSERT_NE(h, files.end());
        hostile_test::make(*h, s.file());
        SettingsFile f;
        // The capture starts after the file is made, so the single line counted below comes from
        // load().
        LogCapture log;
        // The second argument is the tag in the log line, "[warn] audio:", which tells whose
        // settings were refused.
        EXPECT_EQ(f.load(s.file(), "audio"), SettingsFile::State::UNREADABLE);
        EXPECT_EQ(f.why(), why);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find("zibo_setari.cfg"), std::string::npos) << log.lines[0];
        EXPECT_NE(log.lines[0].find(why), std::string::npos) << log.lines[0];
        EXPECT_EQ(log.count("[warn] audio:"), 1u);
    }
}

TEST(SettingsFile, ASharedWriterKeepsTheOtherKeysAndAnOwnOneDropsThem) {
    Scratch s;
    s.write(GOOD);
    // The callback gets the file's present content and changes one key in it; muzica=false is
    // written back untouched.
    ASSERT_TRUE(SettingsFile::write(s.file(), SettingsShare::SHARED, "lang",
                                    [](IniFile& ini) { ini.set_text("joc", "limba", "ro"); }));
    SettingsFile f;
    ASSERT_EQ(f.load(s.file()), SettingsFile::State::OK);
    EXPECT_FALSE(f.ini().get_bool("sunet", "muzica", true));
    EXPECT_EQ(f.ini().get_text("joc", "limba", ""), "ro");

    // An owner starts from an empty IniFile, so [sunet] and [joc] are gone from the file
    // afterwards.
    ASSERT_TRUE(SettingsFile::write(s.file(), SettingsShare::OWN, "gfx",
                                    [](IniFile& ini) { ini.set_bool("grafica", "detaliata", false); }));
    EXPECT_EQ(s.read(), "[grafica]\n\ndetaliata=false\n");
}

TEST(SettingsFile, NoWriterWritesOverAFileItCannotRead) {
    Scratch s;
    for (const auto& h : hostile_test::hostile_files(GOOD)) {
        // An owner would replace the whole content anyway, yet it too must stop at a file it
        // cannot read.
        for (const SettingsShare share : {SettingsShare::SHARED, SettingsShare::OWN}) {
            SCOPED_TRACE(testing::Message() << h.what << (share == SettingsShare::OWN ? " own" : " shared"));
            // Made anew for each kind of writer, so damage done by the first cannot affect the
            // check of the second.
            hostile_test::make(h, s.file());
            LogCapture log;
            bool filled = false;
            EXPECT_FALSE(SettingsFile::write(s.file(), share, "audio", [&](IniFile&) { filled = true; }));
            // The refusal comes before the callback runs, so a caller's fill step cannot count on
            // being called.
            EXPECT_FALSE(filled);
            EXPECT_TRUE(hostile_test::untouched(h, s.file()));
            EXPECT_EQ(log.count("not writing over it"), 1u);
        }
    }
}

TEST(SettingsFile, AFailedWriteIsRefusedAndLogged) {
    Scratch s;
    // The folder the file would go in is a file.
    const std::string inside = (s.dir / "plain").string();
    // A path through a regular file fails for any user, whereas a write-protected folder would not
    // stop a privileged one.
    std::ofstream(inside) << "x";
    LogCapture log;
    EXPECT_FALSE(SettingsFile::write(inside + "/zibo_setari.cfg", SettingsShare::SHARED, "audio", [](IniFile& ini) {
        ini.set_bool("sunet", "muzica", true);
    }));
    EXPECT_EQ(log.count("could not write zibo_setari.cfg"), 1u);
    EXPECT_FALSE(SettingsFile::write("", SettingsShare::OWN, "audio", [](IniFile&) {}));
}
