/*
 * Checks how whole files are read under a size cap, and that each failure gets its own result. The
 * first test walks the shared list of files that cannot be read as settings, the second uses small
 * plain files around the cap. A missing file must stay distinct from one that exists but cannot be
 * read, which exists_but_unreadable tells apart.
 */
#include "engine/files/file_bytes.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/files/hostile_files.h"

namespace fs = std::filesystem;
using hostile_test::write_bytes;

TEST(FileBytes, EveryHostileFileExistsButIsUnreadable) {
    const fs::path dir = hostile_test::scratch("bytes_hostile");
    for (const hostile_test::HostileFile& row : hostile_test::make_hostile_files(dir)) {
        SCOPED_TRACE(row.what);
        if (!row.skip.empty()) {
            std::printf("skipped row \"%s\": %s\n", row.what.c_str(), row.skip.c_str());
            continue;
        }
        // The cap must stay at 1 MiB, the one the expected results in the rows are stated for.
        const FileBytes file = read_file(row.path, 1024 * 1024);
        // Bytes need not be text: those rows read whole here.
        const FileRead want = row.text_read == FileRead::NOT_TEXT ? FileRead::OK : row.text_read;
        // Names are compared so that a failure prints words.
        EXPECT_EQ(file_read_name(file.result), file_read_name(want));
        EXPECT_EQ(exists_but_unreadable(file.result), want != FileRead::OK);
        if (file.result != FileRead::OK) {
            EXPECT_TRUE(file.bytes.empty());
        }
    }
    fs::remove_all(dir);
}

TEST(FileBytes, ReadsWholeFilesUpToTheCapAndTellsMissingApart) {
    const fs::path dir = hostile_test::scratch("bytes_plain");
    write_bytes((dir / "empty").string(), "");
    write_bytes((dir / "ten").string(), "0123456789");
    struct Case {
        std::string path;
        size_t cap;
        FileRead result;
        size_t size;
    };
    // The cap itself is allowed: ten bytes pass at 10 and are too big at 9, with no part handed
    // out. A path below a plain file counts as missing.
    const Case cases[] = {
        {(dir / "ten").string(), 10, FileRead::OK, 10},
        {(dir / "ten").string(), 9, FileRead::TOO_BIG, 0},
        {(dir / "empty").string(), 0, FileRead::OK, 0},
        {(dir / "none").string(), 10, FileRead::MISSING, 0},
        {(dir / "no_folder/none").string(), 10, FileRead::MISSING, 0},
        {(dir / "ten/below_a_file").string(), 10, FileRead::MISSING, 0},
        // Says it is empty, yet has text: read to the end all the same.
        {"/proc/self/status", 1 << 20, FileRead::OK, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " cap " + std::to_string(c.cap));
        const FileBytes file = read_file(c.path, c.cap);
        EXPECT_EQ(file_read_name(file.result), file_read_name(c.result));
        // The length of this file varies, so its size is only a lower bound.
        if (c.path.starts_with("/proc")) {
            EXPECT_GE(file.bytes.size(), c.size);
        } else {
            EXPECT_EQ(file.bytes.size(), c.size);
        }
    }
    // The empty fallback makes a failed read show as size 0 instead of opening an empty optional.
    EXPECT_EQ(read_file_bytes((dir / "ten").string(), 10).value_or(std::vector<uint8_t>{}).size(), 10u);
    EXPECT_FALSE(read_file_bytes((dir / "empty").string(), 10)) << "an empty font or sound is no file";
    EXPECT_FALSE(read_file_bytes((dir / "ten").string(), 9));
    EXPECT_FALSE(exists_but_unreadable(FileRead::MISSING));
    fs::remove_all(dir);
}
