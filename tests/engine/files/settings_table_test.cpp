/*
 * Checks a table of rows that ties the fields of a struct to keys in a settings file. defaults()
 * fills the struct from the rows, load() puts the file's values into it under each row's rules,
 * and save() writes the fields back in the way the table's share setting asks. An owning and a
 * shared table use the same rows, so differences between their results come from the share setting
 * alone. problem() checks the table itself and is tried on tables built with faults.
 */
#include "engine/files/settings_table.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>

#include "engine/files/hostile_files.h"

namespace fs = std::filesystem;

namespace {

// Both an int and an int64_t field are here because the integer rows have to serve the two widths.
struct Sample {
    std::string name;
    int color{};
    int64_t xp{};
    bool eyes{};
    double speed{};
    IniFile::IntDict look;
};

// Clearing first makes the loaded dictionary replace the old one instead of merging with it. Keys
// longer than two bytes are dropped, so {"h": 2, "long": 1} leaves only h.
void read_look(Sample& s, const IniFile::IntDict& d) {
    s.look.clear();
    for (const auto& [k, v] : d) {
        if (k.size() <= 2) s.look[k] = v;
    }
}

IniFile::IntDict write_look(const Sample& s) { return s.look; }

std::string upper(std::string_view s) {
    std::string out(s);
    for (char& c : out) c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    return out;
}

// Rows are written in this order, grouped by section. The look row comes after the one for "q" but
// still lands in [p], which already exists by then.
constexpr auto ROWS = std::to_array<SettingRow<Sample>>({
    text_setting("p", "nume", &Sample::name, "TU", 16, "name", nullptr, upper),
    int_setting("p", "culoare", &Sample::color, 0, 0, 11, OutOfRange::WRAP, "colour"),
    int_setting("p", "xp", &Sample::xp, 0, 0, 1'000'000'000, OutOfRange::CLAMP, "experience"),
    bool_setting("p", "ochi", &Sample::eyes, true, "eyes"),
    real_setting("q", "viteza", &Sample::speed, 1.0, 0.5, 2.0, OutOfRange::CLAMP, "speed"),
    dict_setting("p", "look", DictField<Sample>{read_look, write_look}, "look"),
});
constexpr SettingsTable<Sample> OWN{"zibo_test.cfg", SettingsShare::OWN, "test", ROWS};
constexpr SettingsTable<Sample> SHARED{"zibo_test.cfg", SettingsShare::SHARED, "test", ROWS};

// It can be built only while a test is running, since it takes the folder name from that test.
// Each test so gets a separate folder, removed when the object goes out of scope.
struct Scratch {
    Scratch() {
        dir = fs::temp_directory_path() /
              ("zibo_settings_table_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    ~Scratch() { fs::remove_all(dir); }
    std::string file() const { return (dir / "zibo_test.cfg").string(); }
    // The temporary stream has closed by the end of this statement, so the table reads the
    // complete text.
    void write(const std::string& text) const { std::ofstream(file(), std::ios::binary | std::ios::trunc) << text; }
    std::string read() const {
        std::ifstream in(file(), std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }
    fs::path dir;
};

}  // namespace

TEST(SettingsTable, DefaultsComeFromTheRows) {
    const Sample s = OWN.defaults();
    EXPECT_EQ(s.name, "TU");
    EXPECT_EQ(s.color, 0);
    EXPECT_TRUE(s.eyes);
    EXPECT_EQ(s.speed, 1.0);
    EXPECT_TRUE(s.look.empty());
    EXPECT_EQ(OWN.problem(), "");
}

TEST(SettingsTable, LoadingHoldsEveryFieldToItsRow) {
    Scratch f;
    // Each value breaks or bends its row's rule: the name is upper-cased, -1 wraps to 11, -40 is
    // clamped to 0, "maybe" gives the default true, and 7.5 is clamped to 2.0.
    f.write("[p]\nnume=\"ana\"\nculoare=-1\nxp=-40\nochi=maybe\nlook={\"h\": 2, \"long\": 1}\n[q]\nviteza=7.5\n");
    Sample s = OWN.defaults();
    ASSERT_EQ(OWN.load(f.file(), s), SettingsFile::State::OK);
    EXPECT_EQ(s.name, "ANA");
    EXPECT_EQ(s.color, 11);
    EXPECT_EQ(s.xp, 0);
    EXPECT_TRUE(s.eyes);
    EXPECT_EQ(s.speed, 2.0);
    EXPECT_EQ(s.look, (IniFile::IntDict{{"h", 2}}));
}

TEST(SettingsTable, AnOwnTableWritesTheFileAnewInRowOrder) {
    Scratch f;
    // No row knows these keys, and one of them sits in the table's own section [p]; the owning
    // table must drop both.
    f.write("[old]\nx=1\n[p]\nvechi=2\n");
    Sample s = OWN.defaults();
    s.name = "ZIBO";
    s.color = 5;
    s.look = {{"h", 3}};
    ASSERT_TRUE(OWN.save(f.file(), s));
    // The whole text is compared, so row order, blank lines and number forms are all fixed here. A
    // real keeps its decimal point: 1.0, not 1.
    EXPECT_EQ(f.read(),
              "[p]\n\nnume=\"ZIBO\"\nculoare=5\nxp=0\nochi=true\nlook={\"h\": 3}\n\n[q]\n\nviteza=1.0\n");
    // The defaults differ from what was saved, so the checks below pass only if load() fills the
    // fields.
    Sample back = OWN.defaults();
    ASSERT_EQ(OWN.load(f.file(), back), SettingsFile::State::OK);
    EXPECT_EQ(back.name, "ZIBO");
    EXPECT_EQ(back.color, 5);
    EXPECT_EQ(back.look, s.look);
}

TEST(SettingsTable, ASharedTableKeepsTheOtherWritersKeys) {
    Scratch f;
    // One foreign key has its own section and the other shares [p] with the rows, so keeping whole
    // sections would not be enough.
    f.write("[old]\nx=1\n[p]\nvechi=\"da\"\n");
    ASSERT_TRUE(SHARED.save(f.file(), SHARED.defaults()));
    IniFile ini;
    ASSERT_EQ(ini.load(f.file()), IniFile::LoadResult::OK);
    EXPECT_EQ(ini.get_int("old", "x", 0), 1);
    EXPECT_EQ(ini.get_text("p", "vechi", ""), "da");
    EXPECT_EQ(ini.get_text("p", "nume", ""), "TU");
}

TEST(SettingsTable, AFileThatCannotBeReadIsLeftAndTheFieldsKept) {
    Scratch f;
    // The embedded text has a valid xp=600, so a value that slipped through a refused load would
    // be seen in the field.
    for (const auto& h : hostile_test::hostile_files("[p]\nnume=\"ana\"\nxp=600\n")) {
        for (const SettingsTable<Sample>* table : {&OWN, &SHARED}) {
            SCOPED_TRACE(h.what);
            hostile_test::make(h, f.file());
            hostile_test::LogCapture log;
            Sample s = table->defaults();
            // 77 is neither the default 0 nor the 600 above, so it shows that load() neither
            // filled nor reset the field.
            s.xp = 77;
            EXPECT_EQ(table->load(f.file(), s), SettingsFile::State::UNREADABLE);
            EXPECT_EQ(s.xp, 77) << "the fields are left as they were";
            EXPECT_FALSE(table->save(f.file(), s));
            EXPECT_TRUE(hostile_test::untouched(h, f.file()));
            // One warning comes from the load and one from the refused save.
            EXPECT_EQ(log.count("[warn] test: zibo_test.cfg cannot be read"), 2u);
        }
    }
}

TEST(SettingsTable, FindsTheFaultsOfATable) {
    // Both rows are sound by themselves; the fault is that they claim the same section and key.
    const auto twice = std::to_array<SettingRow<Sample>>({
        bool_setting("p", "ochi", &Sample::eyes, true, "eyes"),
        bool_setting("p", "ochi", &Sample::eyes, false, "eyes again"),
    });
    const auto too_wide = std::to_array<SettingRow<Sample>>({
        int_setting("p", "culoare", &Sample::color, 0, 0, int64_t{1} << 40, OutOfRange::CLAMP, "wider than an int"),
    });
    auto mismatched = std::to_array<SettingRow<Sample>>({bool_setting("p", "ochi", &Sample::eyes, true, "eyes")});
    // The helper ties a bool row to a bool member, so the mismatch has to be made by hand: the row
    // still says bool, but the field is a string.
    mismatched[0].field = &Sample::name;
    const auto bad_default = std::to_array<SettingRow<Sample>>({
        int_setting("p", "xp", &Sample::xp, -1, 0, 10, OutOfRange::CLAMP, "below its range"),
    });
    // The arrays differ in length and so in type; as spans they can go through one loop.
    for (std::span<const SettingRow<Sample>> rows : {std::span<const SettingRow<Sample>>(twice), std::span<const SettingRow<Sample>>(too_wide),
                                                     std::span<const SettingRow<Sample>>(mismatched), std::span<const SettingRow<Sample>>(bad_default)}) {
        const SettingsTable<Sample> table{"zibo_test.cfg", SettingsShare::OWN, "test", rows};
        SCOPED_TRACE(rows[0].help);
        EXPECT_NE(table.problem(), "");
    }
}
