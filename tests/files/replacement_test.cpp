// What a replaced sheet keeps and loses, as a plain write of its name would: the set-ID bits
// a write by this process clears, a file capability any write drops, the inode flags its
// owner set; a name that cannot be renamed over (a mount point) written where it stands;
// a link that came under the name while the report was written followed; another
// process's lock waited for a few seconds, and a stop signal in that wait ending the run.
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <poll.h>
#include <sched.h>
#include <sys/file.h>
#include <sys/ioctl.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/xattr.h>
#include <termios.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>

#include "child_driver.h"
#include "core/file_statements.h"
#include "report_dir.h"
#include "scenario.h"

namespace zel {
namespace {

namespace fs = std::filesystem;
using testing::failingWith;
using testing::othersIn;
using testing::refusingOpen;
using testing::REPORT;
using testing::statOf;
using testing::writeSheet;

struct Replacement : ::testing::Test {
    testing::TempWorkDir dir;
    const std::string earlier = "earlier sheet, longer than the new one and than a line";
    std::vector<std::string> others() { return othersIn(dir.path(), {"r.doc", "other.doc"}); }
};

// Who writes the sheet, in a child of the test's own.
enum class Writer { ThisProcess, Nobody, UserNamespace };

// Becomes `writer` in a child: 0, or why not (a status of its own).
int become(Writer writer) {
    if (writer == Writer::Nobody)
        return ::setgroups(0, nullptr) == 0 && ::setgid(testing::NOBODY) == 0 &&
                       ::setuid(testing::NOBODY) == 0
                   ? 0
                   : 10;
    if (writer == Writer::UserNamespace) {
        // Root of a namespace of its own that maps this user and group alone, as a rootless
        // container does: a file of another group is not wholly its own there.
        const uid_t uid = ::geteuid();
        const gid_t gid = ::getegid();
        if (::unshare(CLONE_NEWUSER) != 0) return 12;
        auto put = [](const char* file, const std::string& text) {
            std::ofstream out(file);
            out << text;
            return static_cast<bool>(out.flush());
        };
        if (!put("/proc/self/setgroups", "deny") ||
            !put("/proc/self/uid_map", "0 " + std::to_string(uid) + " 1") ||
            !put("/proc/self/gid_map", "0 " + std::to_string(gid) + " 1"))
            return 12;
    }
    return 0;
}

// The earlier sheet's mode after the report replaced it is what a plain write of it leaves,
// as the kernel decides it for the writer: root keeps the set-ID bits (it may), a user's
// write clears set-user-ID, and set-group-ID where group-execute is set, and so does the
// root of a user namespace for a file whose group the namespace does not map. Compared
// with a plain write of a copy, by the same writer in the same child, on both roads: the
// new file renamed over the earlier one, and written over it (another hard link).
TEST_F(Replacement, SetIdBitsAreWhatAPlainWriteLeaves) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to give the sheets to other owners";
    ASSERT_EQ(::chmod(dir.path().c_str(), 0777), 0);
    struct Setting {
        Writer writer;
        uid_t owner;
        gid_t group;
        const char* what;
    } settings[] = {
        {Writer::ThisProcess, 0, 0, "root"},
        {Writer::Nobody, testing::NOBODY, testing::NOBODY, "nobody"},
        {Writer::UserNamespace, 0, testing::NOBODY, "a user namespace, the group not mapped"},
        {Writer::UserNamespace, 0, 0, "a user namespace, owner and group mapped"},
    };
    const mode_t modes[] = {04755, 02775, 02664, 06775, 01644, 0640};
    const fs::path sheet = dir.path() / "r.doc", plain = dir.path() / "plain.doc";
    for (const Setting& setting : settings) {
        for (const bool linked : {false, true}) {
            for (const mode_t mode : modes) {
                SCOPED_TRACE(std::string(setting.what) + (linked ? ", hard-linked" : "") +
                             ", mode " + std::to_string(mode));
                for (const char* name : {"r.doc", "other.doc", "plain.doc"})
                    fs::remove(dir.path() / name);
                for (const fs::path& path : {sheet, plain}) {
                    dir.write(path.filename().string(), earlier);
                    ASSERT_EQ(::chown(path.c_str(), setting.owner, setting.group), 0);
                    ASSERT_EQ(::chmod(path.c_str(), mode), 0);
                }
                if (linked) fs::create_hard_link(sheet, dir.path() / "other.doc");
                const testing::ChildRun run = testing::runInChild([&] {
                    if (const int refused = become(setting.writer)) return refused;
                    const int fd = ::open(plain.c_str(), O_WRONLY | O_TRUNC);
                    if (fd < 0 || ::write(fd, REPORT.data(), REPORT.size()) !=
                                      static_cast<ssize_t>(REPORT.size()))
                        return 13;
                    ::close(fd);
                    return writeSheet().empty() ? 0 : 11;
                });
                ASSERT_TRUE(run.finished && run.signal == 0) << run.errors;
                if (run.status == 12)
                    GTEST_SKIP()
                        << "no user namespace can be made here (the kernel allows none, or "
                           "the process runs threads, as under ThreadSanitizer)";
                ASSERT_EQ(run.status, 0) << "10: could not become nobody, 11: a dialog, 13: the "
                                            "plain write failed";
                EXPECT_EQ(statOf(sheet).st_mode & 07777, statOf(plain).st_mode & 07777);
                EXPECT_EQ(dir.read("r.doc"), REPORT);
            }
        }
    }
    ::chmod(dir.path().c_str(), 0755);
}

// A file capability is dropped by any write, root's too: never carried to the new sheet.
TEST_F(Replacement, FileCapabilityIsNeverCarried) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can give a file a capability";
    // Version 2 of the kernel's value: CAP_NET_RAW permitted and effective.
    const std::uint32_t value[5] = {VFS_CAP_REVISION_2 | VFS_CAP_FLAGS_EFFECTIVE,
                                    std::uint32_t{1} << CAP_NET_RAW, 0, 0, 0};
    for (const bool linked : {false, true}) {
        SCOPED_TRACE(linked ? "written over (hard-linked)" : "replaced beside");
        for (const char* name : {"r.doc", "other.doc"}) fs::remove(dir.path() / name);
        dir.write("r.doc", earlier);
        if (linked) fs::create_hard_link(dir.path() / "r.doc", dir.path() / "other.doc");
        if (::setxattr((dir.path() / "r.doc").c_str(), "security.capability", value, sizeof value,
                       0) != 0)
            GTEST_SKIP() << "file capabilities cannot be set here: " << std::strerror(errno);
        EXPECT_TRUE(writeSheet().empty());
        EXPECT_LT(::getxattr((dir.path() / "r.doc").c_str(), "security.capability", nullptr, 0), 0)
            << "the capability was carried";
        EXPECT_EQ(dir.read("r.doc"), REPORT);
    }
}

// The flags the sheet's owner set on it (nodump, noatime) stay with the new sheet; where a
// flag cannot be given to the new file, the report is written over the earlier one, which
// keeps them all.
TEST_F(Replacement, InodeFlagsAreKept) {
    const int flags = FS_NODUMP_FL | FS_NOATIME_FL;
    {
        dir.write("probe", "");
        const int fd = ::open((dir.path() / "probe").c_str(), O_RDONLY);
        int probe = flags;
        const bool settable = ::ioctl(fd, FS_IOC_SETFLAGS, &probe) == 0;
        ::close(fd);
        fs::remove(dir.path() / "probe");
        if (!settable) GTEST_SKIP() << "the temporary directory's file system keeps no inode flags";
    }
    auto flagsOf = [](const fs::path& path) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        int got = 0;
        ::ioctl(fd, FS_IOC_GETFLAGS, &got);
        ::close(fd);
        return got;
    };
    for (const bool refused : {false, true}) {
        SCOPED_TRACE(refused ? "a flag that cannot be given" : "flags given");
        fs::remove(dir.path() / "r.doc");
        dir.write("r.doc", earlier);
        {
            const int fd = ::open((dir.path() / "r.doc").c_str(), O_RDONLY);
            int set = flagsOf(dir.path() / "r.doc") | flags;
            ASSERT_EQ(::ioctl(fd, FS_IOC_SETFLAGS, &set), 0);
            ::close(fd);
        }
        const ino_t before = statOf(dir.path() / "r.doc").st_ino;
        EXPECT_TRUE(writeSheet({.arrange = [refused](FileSystemCalls& calls) {
                        if (refused) calls.setFileFlags = failingWith(EPERM);
                    }}).empty());
        EXPECT_EQ(flagsOf(dir.path() / "r.doc") & flags, flags);
        EXPECT_EQ(statOf(dir.path() / "r.doc").st_ino == before, refused)
            << (refused ? "not written over the earlier file" : "not replaced beside");
        EXPECT_EQ(dir.read("r.doc"), REPORT);
        EXPECT_TRUE(others().empty());
    }
}

// A link that came under the name while the report was written is followed at the close,
// as the plain open would follow it then: the report goes where it leads (a file there
// replaced or written, a missing one made), the link itself stays a link. Something else
// that is no file keeps its dialog.
TEST_F(Replacement, LinkMadeMeanwhileIsFollowed) {
    fs::create_directory(dir.path() / "elsewhere");
    struct Case {
        const char* what;
        const char* leadsTo;  // relative to the directory
        bool targetExists;
    } cases[] = {
        {"to a file beside", "target.doc", true},
        {"to a missing file beside", "target.doc", false},
        {"to a file in another directory", "elsewhere/target.doc", true},
        {"to a missing file in another directory", "elsewhere/target.doc", false},
    };
    for (const bool unnamed : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (unnamed ? ", unnamed" : ", hidden name"));
            for (const char* n : {"r.doc", "target.doc", "elsewhere/target.doc"})
                fs::remove(dir.path() / n);
            dir.write("r.doc", earlier);
            if (c.targetExists) dir.write(c.leadsTo, "the link's own file");
            const auto captions =
                writeSheet({.unnamedFiles = unnamed, .meanwhile = [&] {
                                fs::remove(dir.path() / "r.doc");
                                fs::create_symlink(c.leadsTo, dir.path() / "r.doc");
                            }});
            EXPECT_TRUE(captions.empty()) << captions.front();
            EXPECT_TRUE(fs::is_symlink(dir.path() / "r.doc"));
            EXPECT_EQ(dir.read(c.leadsTo), REPORT);
            EXPECT_TRUE(othersIn(dir.path(), {"r.doc", "target.doc", "elsewhere"}).empty());
            EXPECT_TRUE(othersIn(dir.path() / "elsewhere", {"target.doc"}).empty());
        }
    }
    // A link that leads round in a circle: the plain open's own failure, nothing left.
    fs::remove(dir.path() / "r.doc");
    dir.write("r.doc", earlier);
    const auto captions = writeSheet({.meanwhile = [&] {
        fs::remove(dir.path() / "r.doc");
        fs::create_symlink("r.doc", dir.path() / "r.doc");
    }});
    EXPECT_EQ(captions, std::vector<std::string>{"Unhandled Error #75"});
    EXPECT_TRUE(fs::is_symlink(dir.path() / "r.doc"));
}

// Another process's lock on a sheet that must be written over (it has another hard link):
// held through the whole wait, the report is refused ("Permission denied") and the sheet
// stays as it was; a stop signal during the wait drops the report and ends the run, with
// no dialog and nothing left.
TEST_F(Replacement, LockOfAnotherProcessIsWaitedForAFewSecondsOnly) {
    for (const bool stop : {false, true}) {
        SCOPED_TRACE(stop ? "stop signal in the wait" : "lock held through the wait");
        for (const char* name : {"r.doc", "other.doc"}) fs::remove(dir.path() / name);
        dir.write("r.doc", earlier);
        fs::create_hard_link(dir.path() / "r.doc", dir.path() / "other.doc");
        const int other = ::open((dir.path() / "other.doc").c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(other, LOCK_EX), 0);
        int pauses = 0;
        HeadlessPlatform quiet({});
        Program program(quiet);
        program.fileCalls.pause = [&](int) { ++pauses; };
        program.fileCalls.stopAsked = [&] { return stop && pauses == 2; };
        openFile(program, "r.doc", FileMode::Output);
        writeToFile(program, 1, REPORT, false);
        if (stop) {
            EXPECT_THROW(closeFile(program), EndRun);
            EXPECT_TRUE(quiet.dialogs().empty());
        } else {
            closeFile(program);
            ASSERT_EQ(quiet.dialogs().size(), 1u);
            EXPECT_EQ(testing::captionOf(quiet.dialogs()[0]), "Unhandled Error #70");
        }
        ::close(other);
        EXPECT_FALSE(program.file.open);
        EXPECT_EQ(dir.read("r.doc"), earlier);
        EXPECT_TRUE(others().empty());
    }
}

// The opens of the report's own name that write what stands there (not the new file beside
// it, nor its directory).
bool writesTheName(const char* name, int flags) {
    return std::string(name).ends_with("r.doc") && (flags & O_ACCMODE) == O_WRONLY &&
           !(flags & O_CREAT);
}

// A sheet the system will not let be written (immutable: EPERM; read-only to this user:
// EACCES; a read-only file system: EROFS) is refused at the open with "Permission denied",
// as the plain open is; other refusals keep their own errors. The sheet stays as it was.
TEST_F(Replacement, SheetThatCannotBeWrittenIsRefusedAtTheOpen) {
    struct Case {
        int error;
        const char* caption;
    } cases[] = {
        {EPERM, "Unhandled Error #70"},   {EACCES, "Unhandled Error #70"},
        {EROFS, "Unhandled Error #70"},   {ENXIO, "Unhandled Error #68"},
        {ETXTBSY, "Unhandled Error #75"}, {ENAMETOOLONG, "Unhandled Error #64"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::strerror(c.error));
        dir.write("r.doc", earlier);
        const auto captions = writeSheet({.arrange = [&c](FileSystemCalls& calls) {
            calls.open = refusingOpen(writesTheName, c.error);
        }});
        ASSERT_FALSE(captions.empty());
        EXPECT_EQ(captions.front(), c.caption);
        EXPECT_EQ(dir.read("r.doc"), earlier);
        EXPECT_TRUE(others().empty());
    }
}

// The same for a real immutable sheet (chattr +i, which only root may set).
TEST_F(Replacement, ImmutableSheetIsPermissionDenied) {
    dir.write("r.doc", earlier);
    const fs::path sheet = dir.path() / "r.doc";
    const int fd = ::open(sheet.c_str(), O_RDONLY);
    int flags = 0;
    const bool made = ::ioctl(fd, FS_IOC_GETFLAGS, &flags) == 0 &&
                      (flags |= FS_IMMUTABLE_FL, ::ioctl(fd, FS_IOC_SETFLAGS, &flags) == 0);
    if (!made) {
        ::close(fd);
        GTEST_SKIP() << "the sheet cannot be made immutable here (root and an ext4 or tmpfs)";
    }
    const auto captions = writeSheet();
    flags &= ~FS_IMMUTABLE_FL;
    ::ioctl(fd, FS_IOC_SETFLAGS, &flags);
    ::close(fd);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "Unhandled Error #70");
    EXPECT_EQ(dir.read("r.doc"), earlier);
}

// What stands under the name cannot be looked at when the report closes (the sheet made
// read-only meanwhile, for a user who is not root): that is the close's failure, with the
// error the plain open would give then, never taken for an empty name that the report may
// take. The sheet stays as it was, and nothing is left beside it.
TEST_F(Replacement, EarlierFileThatCannotBeLookedAtIsTheClosesFailure) {
    for (const bool unnamed : {true, false}) {
        SCOPED_TRACE(unnamed ? "unnamed" : "hidden name");
        dir.write("r.doc", earlier);
        bool closing = false;
        const auto captions =
            writeSheet({.unnamedFiles = unnamed,
                        .arrange =
                            [&](FileSystemCalls& calls) {
                                calls.open = refusingOpen(
                                    [&](const char* name, int flags) {
                                        return closing && writesTheName(name, flags);
                                    },
                                    EACCES, calls.open);
                            },
                        .meanwhile = [&] { closing = true; }});
        EXPECT_EQ(captions, std::vector<std::string>{"Unhandled Error #70"});
        EXPECT_EQ(dir.read("r.doc"), earlier);
        EXPECT_TRUE(others().empty());
    }
}

// A directory that keeps every entry (append-only), as the file system says it: seen here
// through the seam, so that a test needs neither root nor chattr.
void keepEveryEntry(FileSystemCalls& calls) {
    calls.fileFlags = [](int fd, int* flags) {
        struct stat st {};
        if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode)) {
            *flags = FS_APPEND_FL;
            return 0;
        }
        return systemFileFlags(fd, flags);
    };
}

// In such a directory a new sheet, where no file without a name can be made, is held and
// made under its name at the close: with the access a plain open gives a new file there,
// not a hidden file's private one.
TEST_F(Replacement, NewSheetHeldForAnAppendOnlyDirectoryGetsWhatThePlainOpenGives) {
    const mode_t previous = ::umask(022);
    const auto captions = writeSheet(
        {.unnamedFiles = false, .arrange = [](FileSystemCalls& calls) { keepEveryEntry(calls); }});
    ::umask(previous);
    EXPECT_TRUE(captions.empty());
    EXPECT_EQ(dir.read("r.doc"), REPORT);
    EXPECT_EQ(statOf(dir.path() / "r.doc").st_mode & 07777, 0644u);
    EXPECT_TRUE(others().empty());
}

// And a file that came under the name while a new sheet was written there is written over
// where it stands: a hidden name for the new file would stay in the directory for ever.
TEST_F(Replacement, FileThatCameMeanwhileInAnAppendOnlyDirectoryIsWrittenOver) {
    fs::remove(dir.path() / "r.doc");
    ino_t inode = 0;
    int namings = 0;
    const auto captions = writeSheet(
        {.arrange =
             [&namings](FileSystemCalls& calls) {
                 keepEveryEntry(calls);
                 calls.linkDescriptor = [&namings](int fd, int dir, const char* name) {
                     ++namings;
                     return systemLinkDescriptor(fd, dir, name);
                 };
             },
         .meanwhile =
             [&] {
                 dir.write("r.doc", "someone else's sheet, longer than a line of the report");
                 inode = statOf(dir.path() / "r.doc").st_ino;
             }});
    EXPECT_TRUE(captions.empty());
    EXPECT_EQ(dir.read("r.doc"), REPORT);
    EXPECT_EQ(statOf(dir.path() / "r.doc").st_ino, inode) << "not written where it stood";
    EXPECT_EQ(namings, 0) << "the new file was given a name";
    EXPECT_TRUE(others().empty());
}

// A FIFO that comes under the name between the open's first look (which saw a device,
// say) and the open itself is refused as one seen at once, without waiting for a reader.
TEST_F(Replacement, FifoThatCameBeforeTheOpenDoesNotHoldIt) {
    ASSERT_EQ(::mkfifo((dir.path() / "r.doc").c_str(), 0666), 0);
    int looks = 0;
    const auto captions = writeSheet({.arrange = [&looks](FileSystemCalls& calls) {
        // The first look finds a device there; the FIFO comes right after it.
        calls.status = [&looks](const char* name, struct stat* st) {
            const int result = ::stat(name, st);
            if (result == 0 && ++looks == 1) st->st_mode = (st->st_mode & ~S_IFMT) | S_IFCHR;
            return result;
        };
    }});
    EXPECT_GE(looks, 1);
    ASSERT_FALSE(captions.empty());
    EXPECT_EQ(captions.front(), "Unhandled Error #75");
    EXPECT_TRUE(fs::is_fifo(dir.path() / "r.doc"));
}

// A FIFO that comes under the name while the report is written, nobody reading it: the
// close's look at the name does not wait for a reader (the program would hang for ever),
// and the run goes on with the close's dialog; the FIFO stays, nothing is left beside it.
// In a child of its own, whose time limit ends a close that waits.
TEST_F(Replacement, FifoThatComesBeforeTheCloseIsNotWaitedOn) {
    const testing::ChildRun run = testing::runInChild([&] {
        for (const bool earlierFile : {true, false}) {
            for (const bool unnamed : {true, false}) {
                SCOPED_TRACE(std::string(earlierFile ? "earlier file" : "new sheet") +
                             (unnamed ? ", unnamed" : ", hidden name"));
                fs::remove(dir.path() / "r.doc");
                if (earlierFile) dir.write("r.doc", earlier);
                const auto captions =
                    writeSheet({.unnamedFiles = unnamed, .meanwhile = [&] {
                                    fs::remove(dir.path() / "r.doc");
                                    ::mkfifo((dir.path() / "r.doc").c_str(), 0666);
                                }});
                EXPECT_EQ(captions, std::vector<std::string>{"Unhandled Error #75"});
                EXPECT_TRUE(fs::is_fifo(dir.path() / "r.doc"));
                EXPECT_TRUE(others().empty());
            }
        }
        return 0;
    });
    ASSERT_TRUE(run.finished) << "the close waited on the FIFO";
    EXPECT_EQ(run.signal, 0);
    EXPECT_EQ(run.status, 0) << run.errors;
}

// A link that came under the name while the report was written, into another file system
// (a tmpfs mounted in a mount namespace of the test's own, which only root may make): the
// new file beside cannot be named there, so the report goes on from memory and is written
// where the link leads, whole, a file there or none. In a child of its own.
TEST_F(Replacement, LinkMadeMeanwhileIntoAnotherFileSystemIsWrittenFromMemory) {
    const fs::path elsewhere = dir.path() / "elsewhere";
    const std::string skipped = testing::runInOwnVolume(
        elsewhere,
        [&] { return ::mount("zel-test", elsewhere.c_str(), "tmpfs", 0, "size=1m") == 0; },
        [&] {
            struct stat here {
            }, there{};
            EXPECT_EQ(::stat(dir.path().c_str(), &here), 0);
            EXPECT_EQ(::stat(elsewhere.c_str(), &there), 0);
            EXPECT_NE(here.st_dev, there.st_dev) << "the volume is not another file system";
            for (const bool targetExists : {true, false}) {
                for (const bool unnamed : {true, false}) {
                    SCOPED_TRACE(std::string(targetExists ? "a file there" : "none there") +
                                 (unnamed ? ", unnamed" : ", hidden name"));
                    for (const fs::path& n : {dir.path() / "r.doc", elsewhere / "target.doc"})
                        fs::remove(n);
                    dir.write("r.doc", earlier);
                    if (targetExists) dir.write("elsewhere/target.doc", "the link's own file");
                    const auto captions = writeSheet({.unnamedFiles = unnamed, .meanwhile = [&] {
                                                          fs::remove(dir.path() / "r.doc");
                                                          fs::create_symlink("elsewhere/target.doc",
                                                                             dir.path() / "r.doc");
                                                      }});
                    EXPECT_TRUE(captions.empty()) << captions.front();
                    EXPECT_TRUE(fs::is_symlink(dir.path() / "r.doc"));
                    EXPECT_EQ(dir.read("elsewhere/target.doc"), REPORT);
                    EXPECT_TRUE(othersIn(dir.path(), {"r.doc", "elsewhere"}).empty());
                    EXPECT_TRUE(othersIn(elsewhere, {"target.doc"}).empty());
                }
            }
            return 0;
        });
    if (!skipped.empty()) GTEST_SKIP() << skipped;
}

// A terminal under the report's name (a link to it): opened without waiting, as every name
// is, then written waiting for room, as the plain write does. A reader slower than the
// report gets all of it, never a refusal because the terminal's buffer was full for a
// moment. Here the reader starts only once the program waits for room (in its write or
// in a poll), so a write that does not wait meets a full buffer for certain.
TEST_F(Replacement, TerminalIsWrittenWaitingForItsReader) {
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    if (master < 0 || ::grantpt(master) != 0 || ::unlockpt(master) != 0 || !::ptsname(master))
        GTEST_SKIP() << "no terminal can be made here: " << std::strerror(errno);
    const std::string terminal = ::ptsname(master);
    // Raw, so the bytes pass as they are; kept open, so the terminal stays while it is read.
    const int own = ::open(terminal.c_str(), O_RDWR | O_NOCTTY | O_CLOEXEC);
    termios raw{};
    ASSERT_GE(own, 0) << std::strerror(errno);
    ASSERT_EQ(::tcgetattr(own, &raw), 0);
    ::cfmakeraw(&raw);
    ASSERT_EQ(::tcsetattr(own, TCSANOW, &raw), 0);
    const pid_t writer = static_cast<pid_t>(::syscall(SYS_gettid));
    if (!testing::systemCallOf(writer))
        GTEST_SKIP() << "the kernel does not show what a thread waits in here";
    fs::create_symlink(terminal, dir.path() / "r.doc");
    // Far more than a terminal's buffer holds.
    std::string report;
    for (int row = 0; report.size() < (512u << 10); ++row)
        report += "row " + std::to_string(row) + " of the report\r\n";

    std::atomic<bool> done{false}, failed{false};
    std::string read;
    std::thread reader([&] {
        const auto until = std::chrono::steady_clock::now() + testing::TEST_TIME_LIMIT / 2;
        auto waits = [&] {
            const std::optional<long> call = testing::systemCallOf(writer);
            return call == SYS_write || call == SYS_ppoll
#ifdef SYS_poll
                   || call == SYS_poll
#endif
                ;
        };
        while (!done && !waits() && std::chrono::steady_clock::now() < until)
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        char buffer[65536];
        while (read.size() < report.size() && !failed && std::chrono::steady_clock::now() < until) {
            pollfd ready{master, POLLIN, 0};
            if (::poll(&ready, 1, 10) <= 0) continue;
            const ssize_t n = ::read(master, buffer, sizeof buffer);
            if (n > 0) read.append(buffer, static_cast<std::size_t>(n));
        }
    });
    HeadlessPlatform quiet({});
    Program program(quiet);
    openFile(program, "r.doc", FileMode::Output);
    writeToFile(program, 1, report, false);
    closeFile(program);
    failed = !quiet.dialogs().empty();
    done = true;
    reader.join();
    ::close(own);
    ::close(master);
    EXPECT_EQ(testing::captionsOf(quiet.dialogs()), std::vector<std::string>{});
    EXPECT_TRUE(read == report) << read.size() << " of " << report.size() << " bytes read";
}

}  // namespace
}  // namespace zel
