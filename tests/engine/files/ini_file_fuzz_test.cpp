// Settings files written by hand, cut off by a crash or filled with junk: the reader keeps what it
// can read, the getters give the fallback for the rest, and a save keeps every key it read.
#include "engine/files/ini_file.h"

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <random>

#include <gtest/gtest.h>

#include "engine/files/text_file.h"
#include "temp_path.h"

namespace fs = std::filesystem;

namespace {

// Fixed seeds and only the engine's raw output, so every run sees the same cases.
struct Dice {
    explicit Dice(uint32_t seed) : gen(seed) {}
    // Gives 0 to n - 1; n is the divisor and must not be 0.
    uint32_t below(uint32_t n) { return static_cast<uint32_t>(gen() % n); }
    // True about once in one_in draws, and for 1 each time.
    bool chance(uint32_t one_in) { return below(one_in) == 0; }
    // max_len is included: bytes(6) gives 0 to 6 bytes. They can be NULs, line breaks or quotes,
    // and each one costs a draw, so a change here shifts all cases that follow.
    std::string bytes(size_t max_len) {
        std::string s(below(static_cast<uint32_t>(max_len) + 1), '\0');
        for (char& c : s) c = static_cast<char>(below(256));
        return s;
    }
    template <class T, size_t N>
    const T& pick(const T (&table)[N]) {
        // N comes from the table's type, so the index stays inside it.
        return table[below(N)];
    }
    std::mt19937 gen;
};

// Non-finite and overflowing numbers, the limits of int64_t, half-open quotes, broken dictionaries
// and stray spaces. The last one is split because "1" would otherwise be taken as part of the hex
// escape.
const char* const ODD_VALUES[] = {
    "nan", "-nan", "NaN", "inf", "-inf", "infinity", "1e999", "-1e999", "1e-999", "99999999999999999999",
    "-99999999999999999999", "9223372036854775807", "-9223372036854775808", "0x1F", "+5", "5.", ".5", "1e",
    "--1", "1 2", "true", "false", "TRUE", "\"", "\"abc", "abc\"", "\"a\\\"", "\"a\\q\"", "\"\"", "\"x\"y\"",
    "{", "}", "{}", "{\"a\": 1,}", "{\"a\" 1}", "{\"a\": nan}", "{\"a\": 1e999}", "{\"a\": 1, \"b\": 2}",
    "{a: 1}", "{\"a\": 99999999999999999999}", "[1, 2]", "", " ", "=", "==", "\"\\n\\r\\t\"", "-0", "-0.0",
    "1.7976931348623157e308", "4.9e-324", "12abc", "\xEF\xBB\xBF" "1",
};

// Empty names and names with characters that mean something in the file: brackets, comment signs,
// "=", a byte-order mark.
const char* const ODD_NAMES[] = {
    "a", "b", "k", "profil", "zibo", "", " ", "a b", "a]b", "[a", ";c", "#c", "a=b", "\xEF\xBB\xBF", "x\ty",
};

// One line of a settings file: mostly plausible, sometimes junk.
std::string random_line(Dice& d) {
    // Cases 0 to 6 come up once in ten each; the default takes the other three in ten, so odd
    // names with odd values are the commonest line.
    switch (d.below(10)) {
        case 0: return "[" + std::string(d.pick(ODD_NAMES)) + "]";
        // The bytes may hold a line break, so one call can yield several lines.
        case 1: return d.bytes(40);
        case 2: return std::string(d.chance(2) ? "; " : "# ") + d.bytes(10);
        case 3: return "[" + d.bytes(6) + (d.chance(2) ? "]" : "");
        case 4: return std::string(d.pick(ODD_NAMES)) + "=" + d.bytes(12);
        case 5: return std::string(d.pick(ODD_NAMES)) + " = " + IniFile::encode(d.bytes(20));
        // A 32-bit draw moved up by 20 bits stays under 2^52: too large for a 32-bit int, yet
        // exact as a double.
        case 6: return std::string(d.pick(ODD_NAMES)) + "=" + std::to_string(static_cast<int64_t>(d.gen()) << 20);
        default: return std::string(d.pick(ODD_NAMES)) + "=" + d.pick(ODD_VALUES);
    }
}

std::string random_text(Dice& d) {
    std::string text = d.chance(8) ? "\xEF\xBB\xBF" : "";
    // 0 to 23 lines, so an empty text comes up too.
    const uint32_t lines = d.below(24);
    for (uint32_t i = 0; i < lines; ++i) {
        text += random_line(d);
        // Both line endings are mixed within one text.
        text += d.chance(6) ? "\r\n" : "\n";
    }
    if (d.chance(10)) text += std::string(70'000, 'x');  // a very long last line, no line break
    return text;
}

// Everything a reader can get out of one key, for comparing two files.
void expect_same_key(const IniFile& a, const IniFile& b, const std::string& s, const std::string& k) {
    SCOPED_TRACE("[" + s + "] " + k);
    // ASSERT leaves only this helper, not the test that called it, which is why the loops below
    // ask HasFailure themselves.
    ASSERT_TRUE(b.has(s, k));
    EXPECT_EQ(a.get_bool(s, k, false), b.get_bool(s, k, false));
    // Asked with both fallbacks: a value that is no bool gives false, then true, while a real one
    // gives the same answer twice.
    EXPECT_EQ(a.get_bool(s, k, true), b.get_bool(s, k, true));
    EXPECT_EQ(a.get_int(s, k, -7), b.get_int(s, k, -7));
    const double ra = a.get_real(s, k, -7.5);
    const double rb = b.get_real(s, k, -7.5);
    EXPECT_TRUE(std::isfinite(ra));
    // Compares the bits, since == would let -0.0 pass for 0.0.
    EXPECT_EQ(std::memcmp(&ra, &rb, sizeof ra), 0) << ra << " vs " << rb;
    EXPECT_EQ(a.get_text(s, k, "?"), b.get_text(s, k, "?"));
    EXPECT_EQ(a.get_dict(s, k, {{"fb", 1}}), b.get_dict(s, k, {{"fb", 1}}));
}

// Goes one way only: what a holds must be in b, but b may hold more. The save test at the end
// relies on this for its added key.
void expect_same_file(const IniFile& a, const IniFile& b) {
    for (const std::string& s : a.sections()) {
        for (const std::string& k : a.keys(s)) expect_same_key(a, b, s, k);
    }
}

fs::path scratch(const std::string& name) {
    const fs::path dir = temp_path("zibo_ini_fuzz_" + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

}  // namespace

TEST(IniFileFuzz, JunkReadsBackTheSameAfterAWrite) {
    Dice d(20240611);
    for (int n = 0; n < 1500; ++n) {
        SCOPED_TRACE(n);
        const std::string text = random_text(d);
        IniFile a;
        a.parse(text);
        const std::string written = a.serialize();
        IniFile b;
        b.parse(written);
        // The junk itself cannot be compared with, as parsing may drop part of it. The first
        // written form is the measure, and a second round must not change it.
        ASSERT_EQ(b.serialize(), written) << "a written file reads back as written";
        expect_same_file(a, b);
        ASSERT_EQ(a.sections(), b.sections());
        // One bad round is enough; its number is in the trace.
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(IniFileFuzz, OddValuesReadAsTheFallbackOrAsWritten) {
    struct Case {
        const char* raw;
        int64_t as_int;  // -7: the fallback
        double as_real;  // -7.5: the fallback
    };
    // The fallbacks -7 and -7.5 are no row's real value, so they cannot be mistaken for one.
    // Twenty nines overflow int64_t but still read as the real 1e20, while both int64_t limits are
    // kept exactly. A quoted "5" is text, not a number, and 2.5 is not cut down to 2.
    const Case cases[] = {
        {"nan", -7, -7.5},
        {"-nan", -7, -7.5},
        {"inf", -7, -7.5},
        {"-infinity", -7, -7.5},
        {"1e999", -7, -7.5},
        {"-1e999", -7, -7.5},
        {"99999999999999999999", -7, 1e20},
        {"9223372036854775807", std::numeric_limits<int64_t>::max(), 9223372036854775807.0},
        {"-9223372036854775808", std::numeric_limits<int64_t>::min(), -9223372036854775808.0},
        {"0x1F", -7, -7.5},
        {"+5", -7, -7.5},
        {"12abc", -7, -7.5},
        {"1 2", -7, -7.5},
        {"\"5\"", -7, -7.5},
        {"true", -7, -7.5},
        {"{\"a\": 1}", -7, -7.5},
        {"  42  ", 42, 42.0},
        {"2.5", -7, 2.5},
        {"-0", 0, 0.0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.raw);
        IniFile f;
        f.parse(std::string("[s]\nk=") + c.raw + "\n");
        // A value that fits no number still counts as present.
        EXPECT_TRUE(f.has("s", "k"));
        EXPECT_EQ(f.get_int("s", "k", -7), c.as_int);
        EXPECT_EQ(f.get_real("s", "k", -7.5), c.as_real);
    }
    // Embedded NUL bytes neither end the line nor the file.
    IniFile f;
    // The length is given because a plain literal would end at the NUL: 4 bytes for the section, 8
    // for t and 4 for k make 16.
    f.parse(std::string("[s]\nt=\"a\0b\"\nk=3\n", 16));
    EXPECT_EQ(f.get_text("s", "t", ""), std::string("a\0b", 3));
    EXPECT_EQ(f.get_int("s", "k", 0), 3);
}

TEST(IniFileFuzz, NonFiniteRealsAreNeverHandedOut) {
    const double odd[] = {std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                          -std::numeric_limits<double>::infinity()};
    for (double v : odd) {
        SCOPED_TRACE(v);
        IniFile f;
        f.set_real("s", "k", v);
        EXPECT_EQ(f.get_real("s", "k", 1.5), 1.5) << "in memory";
        IniFile back;
        back.parse(f.serialize());
        // Asks only for a finite number, so either the fallback or a finite value written in its
        // place passes.
        EXPECT_TRUE(std::isfinite(back.get_real("s", "k", 1.5))) << "after a write";
    }
}

TEST(IniFileFuzz, AnyNameAndValueIsRefusedOrReadsBack) {
    Dice d(77);
    for (int n = 0; n < 1500; ++n) {
        SCOPED_TRACE(n);
        std::string section = d.chance(3) ? d.bytes(6) : std::string(d.pick(ODD_NAMES));
        std::string key = d.chance(3) ? d.bytes(6) : std::string(d.pick(ODD_NAMES));
        IniFile f;
        // A witness key: a name with a line break or a bracket, written as it is, could start a
        // line of its own and disturb this one.
        f.set_int("keep", "me", 1);
        IniFile::Value value;
        switch (d.below(5)) {
            case 0: value = d.chance(2); break;
            // Two 32-bit draws fill all 64 bits, so negative numbers come up as well.
            case 1: value = static_cast<int64_t>(static_cast<uint64_t>(d.gen()) << 32 | d.gen()); break;
            case 2: {
                // Random bits reach tiny and huge doubles alike. About one pattern in 2048 is NaN
                // or infinite and becomes 0.25, as such values have their own test.
                const uint64_t bits = static_cast<uint64_t>(d.gen()) << 32 | d.gen();
                double r = 0;
                std::memcpy(&r, &bits, sizeof r);
                value = std::isfinite(r) ? r : 0.25;
                break;
            }
            case 3: value = d.bytes(d.chance(20) ? 5000 : 30); break;
            default: {
                IniFile::IntDict dict;
                // 0 to 4 entries; equal keys overwrite each other, so the dictionary can end up
                // smaller.
                for (uint32_t i = d.below(5); i > 0; --i) dict[d.bytes(5)] = static_cast<int32_t>(d.gen());
                value = dict;
            }
        }
        f.set(section, key, value);
        IniFile back;
        back.parse(f.serialize());
        EXPECT_EQ(back.get_int("keep", "me", 0), 1) << "no name breaks into another key";
        ASSERT_EQ(back.sections(), f.sections());
        // set may refuse a name. Then there is no key to compare, and the checks above show that
        // nothing else was harmed.
        if (f.has(section, key)) {
            expect_same_key(f, back, section, key);
            // An equal count shows that the value did not spill over into further keys.
            EXPECT_EQ(back.keys(section).size(), f.keys(section).size());
        }
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(IniFileFuzz, ACutOffFileKeepsEveryWholeLine) {
    IniFile full;
    full.set_text("profil", "nume", "ANA \"B\" \\ C");
    full.set_int("profil", "xp", 123456789);
    full.set_real("zibo", "race_1", 48.25);
    full.set_bool("zibo", "on", false);
    // The last key holds the signs that separate entries, so it survives only if the writer quotes
    // it.
    full.set_dict("profil", "look", {{"h", 2}, {"w", -3}, {"a,b: c", 4}});
    const std::string text = full.serialize();
    // Tries each length from nothing to the whole file.
    for (size_t cut = 0; cut <= text.size(); ++cut) {
        SCOPED_TRACE(cut);
        IniFile part;
        part.parse(text.substr(0, cut));
        // Each line that ends before the cut reads as it did in the whole file.
        std::string section;
        for (size_t pos = 0; pos < cut;) {
            const size_t end = text.find('\n', pos);
            // The line break must lie before the cut as well. In "[s]\nk=3\n" a cut at 7 keeps
            // "k=3" but not its break at 7, so that line is not checked; a cut at 8 checks it.
            if (end == std::string::npos || end >= cut) break;
            const std::string line = text.substr(pos, end - pos);
            pos = end + 1;
            if (line.empty()) continue;
            if (line.front() == '[') {
                // Drops the two brackets.
                section = line.substr(1, line.size() - 2);
                continue;
            }
            // The names set above hold no "=", so the first one ends the key.
            const std::string key = line.substr(0, line.find('='));
            expect_same_key(full, part, section, key);
        }
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(IniFileFuzz, ACorruptFileOnDiskLosesNoReadableKeyOnSave) {
    const fs::path dir = scratch("disk");
    const std::string path = (dir / "zibo_record.cfg").string();
    Dice d(4242);
    for (int n = 0; n < 200; ++n) {
        SCOPED_TRACE(n);
        // Mostly junk that is still text; now and then bytes that are not.
        const std::string raw = random_text(d);
        // One text in four stays raw and may fail is_text; the others go through to_text, so the
        // ASSERT on OK below holds for them.
        const std::string text = d.chance(4) ? raw : to_text(raw);
        std::ofstream(path, std::ios::binary | std::ios::trunc) << text;
        IniFile before;
        if (!is_text(text)) {
            EXPECT_EQ(before.load(path), IniFile::LoadResult::UNREADABLE) << "not text: left alone, not read";
            continue;
        }
        ASSERT_EQ(before.load(path), IniFile::LoadResult::OK);
        // A second reading of the same file, so that before keeps the state without the new key to
        // compare with.
        IniFile writer;
        ASSERT_EQ(writer.load(path), IniFile::LoadResult::OK);
        writer.set_real("zibo", "new_key", 12.5);
        ASSERT_TRUE(writer.save(path));
        IniFile after;
        ASSERT_EQ(after.load(path), IniFile::LoadResult::OK);
        // Looks up what was readable before the save in the file after it; the added key is
        // checked on its own.
        expect_same_file(before, after);
        EXPECT_EQ(after.get_real("zibo", "new_key", 0.0), 12.5);
        if (::testing::Test::HasFailure()) break;
    }
    fs::remove_all(dir);
}
