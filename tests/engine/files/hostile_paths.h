/*
 * Builds a folder of files that a settings reader must refuse, and lists them as rows with the
 * result expected for each. A test calls scratch for an empty folder, hands it to
 * make_hostile_files and goes through the rows, passing over those whose skip is filled. Two rows
 * point at system paths outside the folder, so only the folder itself may be cleaned up.
 */
#pragma once

// Files a player's folder may hold in place of a settings file, each made in a scratch folder,
// with what a text read capped at 1 MiB must say of it.
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files/file_bytes.h"

namespace files_test {

struct HostileFile {
    std::string what;
    std::string path;
    FileRead text_read;  // what reading it as text finds
    std::string skip;    // why this row cannot be made here; empty: run it
};

// The pid keeps test processes running side by side apart. A second call with the same name in one
// process wipes the first folder.
inline std::filesystem::path scratch(const std::string& name) {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() /
                                      ("zibo_files_" + name + "_" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

inline void write_bytes(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

inline std::string read_bytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

// The folder must exist and hold none of these names: create_symlink throws when its link is
// already there.
inline std::vector<HostileFile> make_hostile_files(const std::filesystem::path& dir) {
    std::vector<HostileFile> rows;
    // Returns a copy of the path, which stays good when later rows make the vector move its
    // elements.
    auto add = [&](std::string what, const std::string& name, FileRead read) {
        rows.push_back({std::move(what), (dir / name).string(), read, {}});
        return rows.back().path;
    };
    std::filesystem::create_directories(add("a folder", "folder.cfg", FileRead::NOT_A_FILE));
    // Opens fine, but reading starts at address 0, which is not mapped, so the read fails.
    rows.push_back({"a file whose every read fails", "/proc/self/mem", FileRead::READ_ERROR, {}});
    rows.push_back({"a device that never ends", "/dev/zero", FileRead::NOT_A_FILE, {}});
    ::mkfifo(add("a pipe nobody writes to", "pipe.cfg", FileRead::NOT_A_FILE).c_str(), 0644);

    const std::string locked = add("no read permission", "locked.cfg", FileRead::NO_ACCESS);
    // The text is good and written before the mode is taken away, so only the permission can be
    // the reason for refusal.
    write_bytes(locked, "[profil]\nxp=5\n");
    ::chmod(locked.c_str(), 0);
    // rows.back() is still the locked file here; a row added in between would get the skip
    // instead.
    if (::geteuid() == 0) rows.back().skip = "root reads files without read permission";

    // "5" stands in its own literal, or "\05" would be read as one octal escape.
    constexpr char UTF16[] = "\xFF\xFE[\0p\0]\0\n\0x\0p\0=\0" "5\0";
    // The length is passed because the text holds NULs. sizeof is 19 with the closing NUL: 18
    // bytes here, and 16 below without the two of the mark.
    write_bytes(add("UTF-16 with its byte-order mark", "utf16.cfg", FileRead::NOT_TEXT), std::string(UTF16, sizeof UTF16 - 1));
    write_bytes(add("UTF-16 without a mark", "utf16le.cfg", FileRead::NOT_TEXT), std::string(UTF16 + 2, sizeof UTF16 - 3));
    write_bytes(add("binary junk", "junk.cfg", FileRead::NOT_TEXT), "\x89PNG\r\n\x1a\n\x01\x02garbage\xff\xfe");
    write_bytes(add("zeros left by a crash", "zeros.cfg", FileRead::NOT_TEXT), std::string(4096, '\0'));
    // \xC8 opens a two-byte UTF-8 letter whose second byte is missing.
    write_bytes(add("text cut inside a letter", "cut.cfg", FileRead::NOT_TEXT), "[profil]\nnume=\"AN\xC8");

    // 4 GiB that take no disk space: the size alone must turn it away.
    const std::string huge = add("4 GiB sparse file", "huge.cfg", FileRead::TOO_BIG);
    const int fd = ::open(huge.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // ftruncate sets the size without writing data. Where that fails, the row is skipped, and this
    // too must run before the next add.
    if (fd < 0 || ::ftruncate(fd, off_t{4} << 30) != 0) rows.back().skip = "no sparse file here";
    if (fd >= 0) ::close(fd);
    // 4 bytes, then 1048572, then 1 make 1048577, one more than 1 MiB.
    write_bytes(add("one byte over 1 MiB of text", "over.cfg", FileRead::TOO_BIG),
                "[a]\n" + std::string(1024 * 1024 - 4, 'x') + "\n");

    // Only one end of the loop gets a row; it must read as an error, not as missing.
    const std::string loop_a = add("a loop of symbolic links", "loop_a.cfg", FileRead::READ_ERROR);
    std::filesystem::create_symlink("loop_b.cfg", loop_a);
    std::filesystem::create_symlink("loop_a.cfg", dir / "loop_b.cfg");
    return rows;
}

}  // namespace files_test
