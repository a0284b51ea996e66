/*
 * Checks on real files that a save either puts the whole new content in place or leaves what was
 * there. Besides the content, the tests look at the mode and list the folder by name, since a
 * forgotten temporary is a failure too. Each test works in a scratch folder of its own and removes
 * it at the end. The helpers touch settings of the whole process, the umask and the file size
 * limit, and put them back.
 */
#include "engine/files/atomic_file.h"

#include <csignal>
#include <filesystem>
#include <set>

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include "engine/files/hostile_files.h"

namespace fs = std::filesystem;
using hostile_test::read_bytes;
using hostile_test::write_bytes;

namespace {

// A set, because a directory is listed in no fixed order.
std::set<std::string> names_in(const fs::path& dir) {
    std::set<std::string> out;
    for (const auto& e : fs::directory_iterator(dir)) out.insert(e.path().filename().string());
    return out;
}

// The mask drops the file type bits and keeps the permissions. Links are followed, so a link gives
// the mode of its file.
mode_t mode_of(const fs::path& path) {
    struct stat st {};
    EXPECT_EQ(::stat(path.c_str(), &st), 0);
    return st.st_mode & 07777;
}

mode_t current_umask() {
    // The umask can only be read by setting it, so it is put back at once.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    return mask;
}

// Writes beyond `bytes` fail with EFBIG (a full disk fails the same way) while it lives.
class FileSizeLimit {
public:
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &_old);
        // Going over the limit raises SIGXFSZ, which ends the process by default. Ignored, it lets
        // the write return an error instead, so this comes before the limit is set.
        _old_handler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit = _old;
        // Only the soft limit is lowered. The hard one stays, or an ordinary user could not raise
        // the limit again in the destructor.
        limit.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &_old);
        // Goes last, so the signal stays ignored until the limit is lifted.
        std::signal(SIGXFSZ, _old_handler);
    }

private:
    rlimit _old{};
    void (*_old_handler)(int) = nullptr;
};

}  // namespace

TEST(AtomicFile, ANewFileGetsTheUsualModeInANewFolder) {
    const fs::path dir = hostile_test::scratch("atomic_new");
    // Neither "deep" nor "er" exists yet; the save has to make both.
    const fs::path target = dir / "deep" / "er" / "p.cfg";
    ASSERT_TRUE(write_file_atomically(target.string(), "[a]\nb=1\n"));
    EXPECT_EQ(read_bytes(target.string()), "[a]\nb=1\n");
    // With a umask of 022 this is 0644, with 077 it is 0600.
    EXPECT_EQ(mode_of(target), 0644 & ~current_umask());
    EXPECT_EQ(names_in(target.parent_path()), std::set<std::string>{"p.cfg"}) << "no temporary is left";
    fs::remove_all(dir);
}

TEST(AtomicFile, ReplacingKeepsTheModeOfTheOldFile) {
    const fs::path dir = hostile_test::scratch("atomic_mode");
    const fs::path target = dir / "p.cfg";
    // 0600 is narrower and 0755 wider than what a new file gets, so a save that used the default
    // mode would show. 0444 has no write bit, yet the file is still replaced.
    for (const mode_t mode : {0600, 0640, 0444, 0755}) {
        SCOPED_TRACE(mode);
        write_bytes(target.string(), "old");
        ::chmod(target.c_str(), mode);
        ASSERT_TRUE(write_file_atomically(target.string(), "new"));
        EXPECT_EQ(read_bytes(target.string()), "new");
        EXPECT_EQ(mode_of(target), mode);
        EXPECT_EQ(names_in(dir), std::set<std::string>{"p.cfg"});
    }
    fs::remove_all(dir);
}

TEST(AtomicFile, AFailedSaveLeavesTheOldFileWhole) {
    const fs::path dir = hostile_test::scratch("atomic_fail");
    const fs::path target = dir / "p.cfg";
    write_bytes(target.string(), "[a]\nb=1\n");
    {
        // 4096 bytes cannot fit under 16. The inner block ends the limit before the rest of the
        // test writes files again.
        const FileSizeLimit limit(16);
        EXPECT_FALSE(write_file_atomically(target.string(), std::string(4096, 'x'))) << "the temporary cannot be written";
    }
    EXPECT_EQ(read_bytes(target.string()), "[a]\nb=1\n");
    EXPECT_EQ(names_in(dir), std::set<std::string>{"p.cfg"}) << "the broken temporary is gone";

    // A folder in the file's place is not replaced.
    fs::create_directories(dir / "folder.cfg" / "inside");
    EXPECT_FALSE(write_file_atomically((dir / "folder.cfg").string(), "x"));
    EXPECT_TRUE(fs::is_directory(dir / "folder.cfg" / "inside"));
    // An empty path is refused as well.
    EXPECT_FALSE(write_file_atomically("", "x"));
    fs::remove_all(dir);
}

TEST(AtomicFile, TemporariesOfDeadRunsAreRemovedAtTheNextSave) {
    const fs::path dir = hostile_test::scratch("atomic_stale");
    const std::string own = std::to_string(::getpid());
    // Pids past the kernel's largest are never alive; pid 1 always is.
    const std::set<std::string> stale = {"p.cfg.tmp-999999999-1", "p.cfg.tmp-999999998-42", "p.cfg.tmp-" + own + "-7"};
    // Near misses that must stay: the temporary of a live pid, those of other targets, and names
    // whose pid or number is missing, not a number or followed by more. "p.cfg" is listed because
    // the save replaces it.
    const std::set<std::string> kept = {"p.cfg",           "p.cfg.tmp-1-3",          "other.cfg.tmp-999999999-1",
                                        "p.cfg.tmp-abc-1", "p.cfg.tmp-999999999-",   "p.cfg.tmp-999999999",
                                        "p.cfg.bak",       "xp.cfg.tmp-999999999-1", "p.cfg.tmp-999999999-1x"};
    for (const auto& name : stale) write_bytes((dir / name).string(), "half a file");
    for (const auto& name : kept) write_bytes((dir / name).string(), "someone else's");
    ASSERT_TRUE(write_file_atomically((dir / "p.cfg").string(), "new"));
    // Equal sets catch a stale file left, a wrong one removed and the save's own temporary alike.
    EXPECT_EQ(names_in(dir), kept);
    EXPECT_EQ(read_bytes((dir / "p.cfg").string()), "new");
    EXPECT_EQ(read_bytes((dir / "p.cfg.tmp-1-3").string()), "someone else's") << "a running writer's temporary stays";
    fs::remove_all(dir);
}

TEST(AtomicFile, ASymbolicLinkStaysAndTheFileItNamesIsReplaced) {
    const fs::path dir = hostile_test::scratch("atomic_link");
    fs::create_directories(dir / "real");
    write_bytes((dir / "real" / "p.cfg").string(), "old");
    ::chmod((dir / "real" / "p.cfg").c_str(), 0600);
    // A relative link counts from the folder it lies in, so this one names real/p.cfg under the
    // scratch folder, whatever the working directory.
    fs::create_symlink("real/p.cfg", dir / "p.cfg");
    fs::create_symlink(dir / "p.cfg", dir / "chain.cfg");  // a link to the link, absolute
    // Its file does not exist yet; saving through the link creates it.
    fs::create_symlink("real/later.cfg", dir / "dangling.cfg");
    struct Case {
        const char* link;
        const char* file;
    };
    const Case cases[] = {{"p.cfg", "real/p.cfg"}, {"chain.cfg", "real/p.cfg"}, {"dangling.cfg", "real/later.cfg"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.link);
        // Two links end at the same file, so each writes its own text to prove that its save
        // arrived.
        const std::string content = std::string("through ") + c.link;
        ASSERT_TRUE(write_file_atomically((dir / c.link).string(), content));
        EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / c.link)));
        EXPECT_EQ(read_bytes((dir / c.file).string()), content);
    }
    EXPECT_EQ(fs::read_symlink(dir / "p.cfg"), "real/p.cfg");
    EXPECT_EQ(mode_of(dir / "real" / "p.cfg"), 0600u);
    // Neither the links' folder nor the files' folder may keep a temporary.
    EXPECT_EQ(names_in(dir / "real"), (std::set<std::string>{"later.cfg", "p.cfg"}));
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"chain.cfg", "dangling.cfg", "p.cfg", "real"}));

    fs::create_symlink("loop_b.cfg", dir / "loop_a.cfg");
    fs::create_symlink("loop_a.cfg", dir / "loop_b.cfg");
    // A loop never reaches a file, so the save fails and the links stay.
    EXPECT_FALSE(write_file_atomically((dir / "loop_a.cfg").string(), "x"));
    EXPECT_TRUE(fs::is_symlink(fs::symlink_status(dir / "loop_a.cfg")));
    fs::remove_all(dir);
}
