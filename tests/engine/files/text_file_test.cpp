/*
 * Writes files into a scratch directory and reads them back through read_text_file, then checks
 * is_text and to_text on raw byte strings. The read tests look at both halves of the returned
 * FileText, its result and its text. The last test needs no files: a table pairs bytes with the
 * verdict and the repaired string.
 */
#include "engine/files/text_file.h"

#include <filesystem>

#include <gtest/gtest.h>

#include "engine/files/hostile_files.h"

namespace fs = std::filesystem;
using hostile_test::write_bytes;

TEST(TextFile, EveryHostileFileExistsButIsUnreadable) {
    const fs::path dir = hostile_test::scratch("text_hostile");
    for (const hostile_test::HostileFile& row : hostile_test::make_hostile_files(dir)) {
        SCOPED_TRACE(row.what);
        // A row with a skip reason is passed over by itself; GTEST_SKIP here would end the whole
        // test and leave the later rows unchecked.
        if (!row.skip.empty()) {
            std::printf("skipped row \"%s\": %s\n", row.what.c_str(), row.skip.c_str());
            continue;
        }
        const FileText file = read_text_file(row.path, 1024 * 1024);
        EXPECT_EQ(file_read_name(file.result), file_read_name(row.text_read));
        EXPECT_TRUE(exists_but_unreadable(file.result));
        EXPECT_TRUE(file.text.empty());
    }
    fs::remove_all(dir);
}

TEST(TextFile, Utf8TextReadsAsWritten) {
    const fs::path dir = hostile_test::scratch("text_ok");
    const std::string texts[] = {
        "",
        "[profil]\nnume=\"ANA\"\n",
        "\xEF\xBB\xBF[profil]\r\nnume=\"\xC8\x99tefan \xF0\x9F\x98\x80\"\r\n",
        "[a]\n" + std::string(1024 * 1024 - 5, 'x') + "\n",  // exactly 1 MiB
    };
    for (const std::string& text : texts) {
        SCOPED_TRACE(text.substr(0, 40));
        const std::string path = (dir / "p.cfg").string();
        write_bytes(path, text);
        // The longest text is 4 + 1048571 + 1 = 1048576 bytes, the same as the limit given here,
        // so a file of just the limit must still be read.
        const FileText file = read_text_file(path, 1024 * 1024);
        EXPECT_EQ(file.result, FileRead::OK);
        // Byte for byte: the BOM and the CRLF line ends must survive the read.
        EXPECT_EQ(file.text, text);
    }
    EXPECT_EQ(read_text_file((dir / "none.cfg").string(), 100).result, FileRead::MISSING);
    fs::remove_all(dir);
}

TEST(TextFile, OnlyWellFormedUtf8WithoutNulIsText) {
    struct Case {
        std::string bytes;
        bool text;
        // What to_text must return: a NUL vanishes, while a malformed byte becomes one U+FFFD, so
        // the cut-off "a\xE2\x82" gives 'a' and two of them.
        std::string made_text;
    };
    const Case cases[] = {
        {"plain = 1", true, "plain = 1"},
        {"\xC8\x99 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF", true, "\xC8\x99 \xE2\x82\xAC \xF0\x9F\x98\x80 \xF4\x8F\xBF\xBF"},
        {"\xEF\xBB\xBF", true, "\xEF\xBB\xBF"},
        {std::string("a\0b", 3), false, "ab"},
        {"\xC0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},          // overlong NUL
        {"\xE0\x80\xAF", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // overlong '/'
        {"\xED\xA0\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // a UTF-16 surrogate
        {"\xF4\x90\x80\x80", false, "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"},  // past U+10FFFF
        {"a\x80z", false, "a\xEF\xBF\xBDz"},
        {"a\xE2\x82", false, "a\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"\xFF\xFE", false, "\xEF\xBF\xBD\xEF\xBF\xBD"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.made_text);
        EXPECT_EQ(is_text(c.bytes), c.text);
        EXPECT_EQ(to_text(c.bytes), c.made_text);
        // Holds for the rejected rows too: repaired output must pass the same check its input
        // failed.
        EXPECT_TRUE(is_text(to_text(c.bytes)));
    }
}
