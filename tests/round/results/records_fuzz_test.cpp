// Records files that were edited by hand or damaged: a best time reads as a positive finite
// number or as none, and storing one time keeps every other key the file could read.
#include "round/results/records.h"

#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>
#include <random>

#include <sys/stat.h>

#include "engine/files/ini_file.h"
#include "engine/files/text_file.h"
#include "engine/ui/translator.h"
#include "temp_path.h"

namespace {

// The directory is named after the running test, so two tests never share a records file. Clearing
// it first drops what an aborted run left behind. current_test_info() is null outside a test, so
// build this only inside a test body.
struct TempDir {
    TempDir() {
        const std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
        path = temp_path("zibo_records_fuzz_" + test);
        std::filesystem::remove_all(path);
        std::filesystem::create_directories(path);
    }
    ~TempDir() { std::filesystem::remove_all(path); }
    std::string file() const { return (path / "zibo_record.cfg").string(); }
    std::filesystem::path path;
};

// Real keys sit beside near misses: an empty key, a leading space, a stray "=" or "]", and a
// newline that splits the entry over two lines. The first test also looks all of them up.
const char* const KEYS[] = {"best", "best_urs_3", "best_urs", "x", "", " best", "best=", "a]b", "\n"};
// The numbers sit at the edges: 1e999 overflows a double, 4.9e-324 is the smallest positive one,
// and the twenty nines exceed any 64-bit integer.
const char* const VALUES[] = {"48.25", "12", "-3.5", "0", "0.0", "nan", "inf", "-inf", "1e999", "1e308",
                              "4.9e-324", "\"48.2\"", "true", "{\"a\": 1}", "", "abc", "99999999999999999999"};

// Builds 0 to 15 lines, of which about one in six is a section line, one in six raw bytes and the
// rest key=value pairs. Keys drawn before any header belong to no section.
std::string random_file(std::mt19937& gen) {
    std::string text;
    const int lines = static_cast<int>(gen() % 16);
    for (int i = 0; i < lines; ++i) {
        switch (gen() % 6) {
            // Roughly two thirds of these are the proper header, a sixth another section and a
            // sixth a header with no closing bracket.
            case 0: text += gen() % 3 ? "[zibo]" : (gen() % 2 ? "[other]" : "[zibo"); break;
            case 1: {
                // Up to 29 bytes of any value, so NUL and newline can turn up and the file may
                // stop being text.
                std::string junk(gen() % 30, '\0');
                for (char& c : junk) c = static_cast<char>(gen());
                text += junk;
                break;
            }
            default: text += std::string(KEYS[gen() % std::size(KEYS)]) + "=" + VALUES[gen() % std::size(VALUES)];
        }
        text += "\n";
    }
    return text;
}

}  // namespace

TEST(RecordsFuzz, ABestTimeIsPositiveAndFiniteOrNone) {
    TempDir dir;
    const Records records(dir.file());
    std::mt19937 gen(808);
    for (int n = 0; n < 400; ++n) {
        SCOPED_TRACE(n);
        // The temporary stream closes at the end of this statement, so the bytes are on disk
        // before load opens the file.
        std::ofstream(dir.file(), std::ios::binary | std::ios::trunc) << random_file(gen);
        for (const char* key : KEYS) {
            const double best = records.load(key);
            EXPECT_TRUE(best == Records::NONE || (std::isfinite(best) && best > 0.0)) << key << " " << best;
        }
        // The seed is fixed, so the traced n is enough to find the failing file again; later
        // rounds would only add noise.
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(RecordsFuzz, StoringOneTimeKeepsEveryOtherKey) {
    TempDir dir;
    const Records records(dir.file());
    std::mt19937 gen(909);
    // The first three are valid, with 1e-300 and 1e300 testing how far the written form reaches;
    // the other four must be refused.
    const double times[] = {48.25, 1e-300, 1e300, 0.0, -1.0, std::numeric_limits<double>::quiet_NaN(),
                            std::numeric_limits<double>::infinity()};
    for (int n = 0; n < 300; ++n) {
        SCOPED_TRACE(n);
        // Mostly junk inside text; now and then junk that is no text at all, which is refused
        // whole and never saved over.
        const std::string raw = random_file(gen);
        // About three in four files pass through to_text. The rest stay raw, yet may still be text
        // if no harmful bytes were drawn.
        const std::string text = gen() % 4 ? to_text(raw) : raw;
        std::ofstream(dir.file(), std::ios::binary | std::ios::trunc) << text;
        const bool binary = !is_text(text);
        if (binary) {
            EXPECT_FALSE(records.save("best", 48.25));
            std::ifstream in(dir.file(), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
            continue;
        }
        IniFile before;
        // This snapshot has to be taken before the save, as it is what the rewritten file is
        // measured against.
        ASSERT_EQ(before.load(dir.file()), IniFile::LoadResult::OK);
        const std::string key = gen() % 2 ? "best" : "best_urs_" + std::to_string(gen() % 10);
        const double time = times[gen() % std::size(times)];
        const bool valid = std::isfinite(time) && time > 0.0;
        EXPECT_EQ(records.save(key, time), valid && !binary);
        if (valid && !binary) {
            // Compared exactly, so the written number needs enough digits to give the same double
            // back; 1e-300 in fixed decimals would return as 0.
            EXPECT_EQ(records.load(key), time);
        }
        if (binary) {
            std::ifstream in(dir.file(), std::ios::binary);
            EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), text);
        }
        IniFile after;
        ASSERT_EQ(after.load(dir.file()), IniFile::LoadResult::OK);
        for (const std::string& s : before.sections()) {
            for (const std::string& k : before.keys(s)) {
                // Only the key just stored may differ. After a refused time nothing is skipped, so
                // even that key must hold its old value.
                if (s == Records::SECTION && k == key && valid && !binary) continue;
                SCOPED_TRACE("[" + s + "] " + k);
                // Presence comes first, because a lost key read through the defaults -2.0 or "?"
                // could look equal to one that was there.
                ASSERT_TRUE(after.has(s, k));
                EXPECT_EQ(after.get_real(s, k, -2.0), before.get_real(s, k, -2.0));
                EXPECT_EQ(after.get_text(s, k, "?"), before.get_text(s, k, "?"));
            }
        }
        if (::testing::Test::HasFailure()) break;
    }
}

TEST(RecordsFuzz, AFileThatCannotBeReadIsNotWrittenOver) {
    TempDir dir;
    // Not a regular file: it reads as unreadable, and a rename would replace it.
    ASSERT_EQ(::mkfifo(dir.file().c_str(), 0600), 0);
    const Records records(dir.file());
    // A pipe with no writer blocks a plain open for reading, so a load that did not look at the
    // file type first would hang here.
    EXPECT_EQ(records.load("best"), Records::NONE);
    EXPECT_FALSE(records.save("best", 30.0));
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file())) << "what was there is still there";
    // The outcome is new although nothing can be stored: with no readable best, 30.0 beats NONE.
    // is_new therefore does not promise that the time reached the disk.
    const Records::Outcome out = records.submit("best", 30.0, PASS_THROUGH_TRANSLATOR);
    EXPECT_TRUE(std::filesystem::is_fifo(dir.file()));
    EXPECT_TRUE(out.is_new);
}
