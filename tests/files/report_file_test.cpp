// The report file: written beside its name and made the report only by a whole close; an
// earlier file of the name untouched until then and keeping what it was (mode, owner and
// group, other hard links); where only the earlier file itself can keep that, or the
// directory takes no new file, the report held and written over it at the close; the first
// failure (of the create, a write, the sync, the naming or the rename) asked about once and
// the report dropped. The file system's failures come through the program's seam for its
// calls, each as the real call would give it.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <linux/falloc.h>
#include <sys/resource.h>
#include <sys/statvfs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "child_driver.h"
#include "core/file_statements.h"
#include "report_dir.h"
#include "scenario.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

using testing::BLOCK;
using testing::bytesOf;
using testing::captionOf;
using testing::failingWith;
using testing::makesNewFile;
using testing::othersIn;
using testing::refusingOpen;
using testing::REPORT;
using testing::statOf;
using testing::writeReport;

// Ends a child with its word on standard error.
int sayAndEnd(const std::string& what, int code) {
    [[maybe_unused]] const ssize_t n = ::write(2, what.data(), what.size());
    return code;
}

// A platform that also notes, at every question, which files the directory holds then: a
// dropped report must be gone before the user is asked (a kill during the question then
// leaves nothing either).
struct WatchingPlatform : HeadlessPlatform {
    WatchingPlatform() : HeadlessPlatform({}) {}
    bool askYesNo(const std::string& caption, const std::string& text) override {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(fs::current_path()))
            names.push_back(entry.path().filename().string());
        seenAtQuestion.push_back(names);
        return HeadlessPlatform::askYesNo(caption, text);
    }
    std::vector<std::vector<std::string>> seenAtQuestion;
};

struct ReportBeside : ::testing::Test {
    testing::TempWorkDir dir;
    WatchingPlatform platform;
    Program p{platform};
    const std::string earlier = "earlier sheet, longer than the new one and than a line";

    void SetUp() override { dir.write("VERSION.TXT", "options"); }
    std::vector<std::string> others() { return othersIn(dir.path(), {"VERSION.TXT", "r.doc"}); }
    // A report that must go where the earlier file stands, arranged by `arrange`: written
    // there whole at the close, the same file then; until the close the earlier file is
    // untouched, and a report left without its close leaves it as it was.
    void expectWrittenWhereItStands(const std::string& what,
                                    const std::function<void(Program&, const fs::path&)>& arrange) {
        for (const bool closed : {true, false}) {
            for (const bool unnamedFiles : {true, false}) {
                SCOPED_TRACE(what + (closed ? ", closed" : ", left without its close") +
                             (unnamedFiles ? ", unnamed" : ", hidden name"));
                for (const char* name : {"r.doc", "other.doc"}) fs::remove(dir.path() / name);
                dir.write("r.doc", earlier);
                ::chmod((dir.path() / "r.doc").c_str(), 0604);
                WatchingPlatform watching;
                Program program(watching);
                arrange(program, dir.path());
                if (!unnamedFiles)
                    program.fileCalls.open = testing::withoutUnnamedFiles(program.fileCalls.open);
                const struct stat before = statOf(dir.path() / "r.doc");
                writeReport(program);
                writeToFile(program, 1, BLOCK, false);
                EXPECT_EQ(dir.read("r.doc"), earlier);
                if (closed)
                    closeFile(program);
                else
                    abandonFile(program);
                const struct stat after = statOf(dir.path() / "r.doc");
                EXPECT_EQ(dir.read("r.doc"), closed ? REPORT + BLOCK : earlier);
                EXPECT_EQ(after.st_ino, before.st_ino);
                EXPECT_EQ(after.st_uid, before.st_uid);
                EXPECT_EQ(after.st_mode & 07777, 0604u);
                EXPECT_EQ(after.st_nlink, before.st_nlink);
                if (before.st_nlink > 1) {
                    EXPECT_EQ(dir.read("other.doc"), dir.read("r.doc"));
                }
                EXPECT_TRUE(othersIn(dir.path(), {"VERSION.TXT", "r.doc", "other.doc"}).empty());
                EXPECT_TRUE(watching.dialogs().empty());
            }
        }
    }
};

TEST_F(ReportBeside, WrittenBesideItsNameAndRenamedOverItAtTheClose) {
    dir.write("r.doc", earlier);
    ::chmod((dir.path() / "r.doc").c_str(), 0640);
    const ino_t before = statOf(dir.path() / "r.doc").st_ino;
    writeReport(p);
    // Written and handed over, but not closed: the name still holds the earlier file, and
    // the report has no name yet (where the file system makes such files), so a kill now
    // would leave nothing.
    EXPECT_EQ(dir.read("r.doc"), earlier);
    EXPECT_EQ(others().size(), testing::unnamedFilesIn(dir.path()) ? 0u : 1u);
    closeFile(p);
    EXPECT_EQ(dir.read("r.doc"), REPORT);
    EXPECT_TRUE(others().empty());
    EXPECT_TRUE(platform.dialogs().empty());
    const struct stat after = statOf(dir.path() / "r.doc");
    EXPECT_NE(after.st_ino, before) << "written over the earlier file, not beside it";
    // A report that replaces a file keeps that file's permissions.
    EXPECT_EQ(after.st_mode & 07777, 0640u);
}

// Where the file system makes no file without a name, the report waits under a hidden name
// no report can have, its owner's alone while it is written. A file without a name, which
// nobody can open, is made as the plain open makes a new file. Either way the report gets
// its final mode at the close: the earlier file's, or a new file's.
TEST_F(ReportBeside, HiddenFileIsPrivateWhileWrittenAndTheReportGetsItsModeAtTheClose) {
    for (const bool unnamedFiles : {true, false}) {
        for (const bool replaces : {true, false}) {
            SCOPED_TRACE(std::string(unnamedFiles ? "unnamed" : "hidden name") +
                         (replaces ? ", replaces a file" : ", a new file"));
            fs::remove(dir.path() / "r.doc");
            if (replaces) {
                dir.write("r.doc", earlier);
                ::chmod((dir.path() / "r.doc").c_str(), 0604);
            }
            WatchingPlatform watching;
            Program program(watching);
            std::vector<mode_t> created;
            program.fileCalls.open = [&created, unnamedFiles](int dir, const char* name, int flags, mode_t mode) {
                if (!unnamedFiles && (flags & O_TMPFILE) == O_TMPFILE) {
                    errno = EOPNOTSUPP;
                    return -1;
                }
                if (makesNewFile(name, flags)) created.push_back(mode);
                return systemOpen(dir, name, flags, mode);
            };
            const mode_t previous = ::umask(027);
            writeReport(program);
            std::vector<std::string> beside = others();
            if (unnamedFiles) {
                EXPECT_TRUE(beside.empty());
            } else {
                ASSERT_EQ(beside.size(), 1u);
                EXPECT_EQ(beside[0].rfind(".r.doc.", 0), 0u) << beside[0];
                EXPECT_EQ(beside[0].size(), std::string(".r.doc.XXXXXX.tmp").size()) << beside[0];
                EXPECT_EQ(beside[0].substr(beside[0].size() - 4), ".tmp") << beside[0];
                EXPECT_EQ(statOf(dir.path() / beside[0]).st_mode & 0777, 0600u);
            }
            ASSERT_FALSE(created.empty());
            for (const mode_t mode : created) EXPECT_EQ(mode, unnamedFiles ? 0666u : 0600u);
            closeFile(program);
            ::umask(previous);
            EXPECT_EQ(dir.read("r.doc"), REPORT);
            EXPECT_TRUE(others().empty());
            EXPECT_TRUE(watching.dialogs().empty());
            EXPECT_EQ(statOf(dir.path() / "r.doc").st_mode & 0777, replaces ? 0604u : 0640u);
        }
    }
}

// A name that is a link: the file it leads to is replaced (beside it, in its directory),
// and the link stays a link; a relative link leads on from its own folder, also along a
// chain of them inside a subfolder; a link to nothing yet makes the file it names.
TEST_F(ReportBeside, LinkedNameReplacesTheFileItLeadsTo) {
    fs::create_directories(dir.path() / "sub" / "deeper");
    dir.write("sub/deeper/real.doc", earlier);
    fs::create_symlink("sub/first.doc", dir.path() / "r.doc");
    fs::create_symlink("deeper/second.doc", dir.path() / "sub" / "first.doc");
    fs::create_symlink("real.doc", dir.path() / "sub" / "deeper" / "second.doc");
    fs::create_symlink("sub/new.doc", dir.path() / "n.doc");
    const ino_t before = statOf(dir.path() / "sub/deeper/real.doc").st_ino;
    for (const char* name : {"r.doc", "n.doc"}) {
        SCOPED_TRACE(name);
        openFile(p, name, FileMode::Output);
        writeToFile(p, 1, "new sheet", true);
        EXPECT_EQ(dir.read(name), std::string(name) == "r.doc" ? earlier : "");
        closeFile(p);
        EXPECT_TRUE(fs::is_symlink(dir.path() / name));
        EXPECT_EQ(dir.read(name), "new sheet\r\n");
    }
    EXPECT_TRUE(fs::is_symlink(dir.path() / "sub" / "first.doc"));
    EXPECT_TRUE(fs::is_symlink(dir.path() / "sub" / "deeper" / "second.doc"));
    EXPECT_NE(statOf(dir.path() / "sub/deeper/real.doc").st_ino, before)
        << "the file at the end of the links was written over, not replaced beside it";
    EXPECT_TRUE(othersIn(dir.path() / "sub" / "deeper", {"real.doc", "second.doc"}).empty());
    EXPECT_TRUE(platform.dialogs().empty());
}

// Every failure on the way to the disk is asked about once, the earlier file of the name
// stays as it was and nothing is left beside it; the report's later writes and its close
// go nowhere without a word. Only a failed sync of the directory comes after the rename:
// the report is under its name then, but not surely on the disk, and that is said.
TEST_F(ReportBeside, FirstFailureIsAskedOnceAndLeavesTheEarlierFile) {
    struct Case {
        const char* what;
        std::function<void(FileSystemCalls&)> inject;
        const char* caption;
        bool atTheClose;
        bool replaced;
        // Written over the earlier file at the close: the directory takes no new file.
        bool over;
    } cases[] = {
        {"write, input/output", [&](FileSystemCalls& c) { c.write = failingWith(EIO); },
         "Unhandled Error #75", false, false, false},
        // Held in memory for the earlier file's own blocks, which a plain write would have
        // used: the disk fails there too.
        {"write, disk full", [&](FileSystemCalls& c) { c.write = failingWith(ENOSPC); },
         "Unhandled Error #75", true, false, false},
        // A quota without room is a disk without room.
        {"write, quota", [&](FileSystemCalls& c) { c.write = failingWith(EDQUOT); },
         "Unhandled Error #75", true, false, false},
        {"write, forbidden", [&](FileSystemCalls& c) { c.write = failingWith(EPERM); },
         "Unhandled Error #70", false, false, false},
        {"sync, input/output", [&](FileSystemCalls& c) { c.sync = failingWith(EIO); },
         "Unhandled Error #75", true, false, false},
        {"sync, read-only", [&](FileSystemCalls& c) { c.sync = failingWith(EROFS); },
         "Unhandled Error #70", true, false, false},
        {"final mode, input/output", [&](FileSystemCalls& c) { c.changeMode = failingWith(EIO); },
         "Unhandled Error #75", true, false, false},
        {"rename, input/output", [&](FileSystemCalls& c) { c.rename = failingWith(EIO); },
         "Unhandled Error #75", true, false, false},
        {"directory sync, input/output",
         [&](FileSystemCalls& c) { c.syncDirectory = failingWith(EIO); }, "Unhandled Error #75",
         true, true, false},
        {"look at the name at the close, input/output",
         [&](FileSystemCalls& c) { c.openStatus = failingWith(EIO); }, "Unhandled Error #75", true,
         false, false},
        {"room, disk full", [&](FileSystemCalls& c) { c.reserve = failingWith(ENOSPC); },
         "Unhandled Error #75", true, false, true},
        {"room, quota", [&](FileSystemCalls& c) { c.reserve = failingWith(EDQUOT); },
         "Unhandled Error #75", true, false, true},
        {"lock, input/output", [&](FileSystemCalls& c) { c.lock = failingWith(EIO); },
         "Unhandled Error #75", true, false, true},
        {"seek, input/output", [&](FileSystemCalls& c) { c.seek = failingWith(EIO); },
         "Unhandled Error #75", true, false, true},
        {"write over, input/output", [&](FileSystemCalls& c) { c.write = failingWith(EIO); },
         "Unhandled Error #75", true, false, true},
        {"cut to length, input/output", [&](FileSystemCalls& c) { c.truncate = failingWith(EIO); },
         "Unhandled Error #75", true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("r.doc", earlier);
        const long descriptors = testing::openDescriptors();
        WatchingPlatform watching;
        Program program(watching);
        c.inject(program.fileCalls);
        if (c.over) program.fileCalls.open = refusingOpen(makesNewFile, EACCES);
        openFile(program, "r.doc", FileMode::Output);
        writeToFile(program, 1, BLOCK, true);
        ASSERT_EQ(watching.dialogs().size(), c.atTheClose ? 0u : 1u);
        for (int i = 0; i < 3; ++i) writeToFile(program, 1, BLOCK, true);
        closeFile(program);
        ASSERT_EQ(watching.dialogs().size(), 1u) << "asked again after the report was dropped";
        EXPECT_EQ(captionOf(watching.dialogs()[0]), c.caption);
        EXPECT_FALSE(program.file.open);
        std::string written;
        for (int i = 0; i < 4; ++i) written += BLOCK + "\r\n";
        EXPECT_EQ(dir.read("r.doc"), c.replaced ? written : earlier) << "the earlier file changed";
        EXPECT_TRUE(others().empty()) << others().front();
        // Gone before the question came.
        ASSERT_EQ(watching.seenAtQuestion.size(), 1u);
        EXPECT_EQ(watching.seenAtQuestion[0].size(), 2u) << "a file beside at the question";
        EXPECT_EQ(testing::openDescriptors(), descriptors) << "a descriptor left open";
    }
}

// A new file that cannot be made beside the name for any reason but the directory's
// permissions (no free inode, a quota, too many open files, a read-only file system, the
// disk failing) is the report's failure at its open, with the error the plain open would
// have given: nothing is written where a failure could cut the earlier file. Only a disk
// without a free inode or a quota, where an earlier file stands, still lets the plain write
// go over that file: so does the report, held until its close (ReportThatMustGo... below).
TEST_F(ReportBeside, NewFileThatCannotBeMadeIsTheReportsFailure) {
    struct Case {
        const char* what;
        int error;
        const char* caption;
        bool overEarlier;  // where an earlier file stands, held for it instead
    } cases[] = {
        {"no free inode", ENOSPC, "Unhandled Error #75", true},
        {"quota", EDQUOT, "Unhandled Error #75", true},
        {"too many open files", EMFILE, "Unhandled Error #75", false},
        {"input/output", EIO, "Unhandled Error #75", false},
        {"read-only file system", EROFS, "Unhandled Error #70", false},
    };
    for (const bool unnamedFiles : {true, false}) {
      for (const bool earlierFile : {true, false}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.what) + (unnamedFiles ? ", unnamed" : ", hidden name") +
                         (earlierFile ? ", earlier file" : ", new sheet"));
            fs::remove(dir.path() / "r.doc");
            if (earlierFile) dir.write("r.doc", earlier);
            const long descriptors = testing::openDescriptors();
            WatchingPlatform watching;
            Program program(watching);
            program.fileCalls.open = [&c, unnamedFiles](int dir, const char* name, int flags, mode_t mode) {
                if ((flags & O_TMPFILE) == O_TMPFILE) {
                    errno = unnamedFiles ? c.error : EOPNOTSUPP;
                    return -1;
                }
                if (makesNewFile(name, flags)) {
                    errno = c.error;
                    return -1;
                }
                return systemOpen(dir, name, flags, mode);
            };
            openFile(program, "r.doc", FileMode::Output);
            if (earlierFile && c.overEarlier) {
                EXPECT_TRUE(program.file.open);
                writeToFile(program, 1, "new sheet", false);
                closeFile(program);
                EXPECT_TRUE(watching.dialogs().empty());
                EXPECT_EQ(dir.read("r.doc"), "new sheet");
            } else {
                EXPECT_FALSE(program.file.open);
                ASSERT_EQ(watching.dialogs().size(), 1u);
                EXPECT_EQ(captionOf(watching.dialogs()[0]), c.caption);
                EXPECT_EQ(fs::exists(dir.path() / "r.doc"), earlierFile);
                if (earlierFile) {
                    EXPECT_EQ(dir.read("r.doc"), earlier);
                }
            }
            EXPECT_TRUE(others().empty());
            EXPECT_EQ(testing::openDescriptors(), descriptors) << "a descriptor left open";
        }
      }
    }
}

// Takes every block of the current directory's volume into a file "filler", then gives
// `room` bytes of them back: false where that could not be done.
bool fillLeaving(off_t room) {
    const int filler = ::open("filler", O_CREAT | O_WRONLY | O_APPEND | O_CLOEXEC, 0600);
    const std::string chunk(1024, 'f');
    while (filler >= 0 && ::write(filler, chunk.data(), chunk.size()) > 0) {
    }
    const off_t filled = filler < 0 ? -1 : ::lseek(filler, 0, SEEK_END);
    const bool done = filled >= 0 && ::ftruncate(filler, std::max<off_t>(0, filled - room)) == 0 &&
                      ::fsync(filler) == 0;
    if (filler >= 0) ::close(filler);
    return done;
}

// Writes `sheet` as "r.doc" in the current directory, its bytes from `head` to `tailFrom` a
// hole (none where they meet): false where that could not be done.
bool writeWithHole(const std::string& sheet, off_t head, off_t tailFrom) {
    const int fd = ::open("r.doc", O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0644);
    const auto size = static_cast<off_t>(sheet.size());
    const auto count = [](off_t n) { return static_cast<std::size_t>(n); };
    const bool written = fd >= 0 && ::pwrite(fd, sheet.data(), count(head), 0) == head &&
                         ::pwrite(fd, sheet.data() + tailFrom, count(size - tailFrom), tailFrom) ==
                             size - tailFrom &&
                         ::ftruncate(fd, size) == 0;
    return fd >= 0 && ::close(fd) == 0 && written;
}

// The same on a real file system without a free inode or block (a small one of its own, in a
// child process with a mount namespace of its own, so nothing outlives the test). A plain
// write would still go over the earlier sheet's own blocks, and so does the report, held
// until its close: a report those blocks hold is written whole, with no dialog; a longer
// one is said once, at the close, and the earlier sheet stays byte for byte.
TEST_F(ReportBeside, NoFreeInodeOnARealFileSystemWritesOverTheEarlierFileOrLeavesIt) {
    for (const std::size_t size : {5000u, 9000u}) {
        const bool fits = size <= 8192;  // the earlier sheet's two pages
        SCOPED_TRACE(fits ? "the report fits the earlier sheet's blocks" : "it does not");
        const fs::path volume = dir.path() / "volume";
        const std::string skipped = testing::runInOwnVolume(
            volume,
            [&volume] {
                return ::mount("zel-test", volume.c_str(), "tmpfs", 0, "size=64k,nr_inodes=4") == 0;
            },
            [&] {
                if (::chdir(volume.c_str()) != 0) return sayAndEnd("cannot enter the volume", 1);
                const std::string sheet(8000, 's');
                if (!writeWithHole(sheet, 8000, 8000))
                    return sayAndEnd("cannot write the earlier sheet", 1);
                // Every inode (the first one "filler") and every block taken.
                for (int i = 0; ::open(("filler" + (i > 0 ? std::to_string(i) : "")).c_str(),
                                       O_CREAT | O_WRONLY, 0600) >= 0;
                     ++i) {
                }
                if (!fillLeaving(0)) return sayAndEnd("cannot fill the volume", 1);
                const std::string report(size, 'n');
                WatchingPlatform watching;
                Program program(watching);
                openFile(program, "r.doc", FileMode::Output);
                EXPECT_TRUE(watching.dialogs().empty()) << "a dialog at the open";
                writeToFile(program, 1, report, false);
                closeFile(program);
                const std::string after = bytesOf("r.doc");
                EXPECT_TRUE(after == (fits ? report : sheet))
                    << "the sheet is not what it should be: " << after.size() << " bytes";
                EXPECT_EQ(testing::captionsOf(watching.dialogs()),
                          fits ? std::vector<std::string>{}
                               : std::vector<std::string>{"Unhandled Error #75"});
                for (const auto& entry : fs::directory_iterator("."))
                    EXPECT_NE(entry.path().filename().string().front(), '.')
                        << "a file left beside: " << entry.path();
                return 0;
            });
        if (!skipped.empty()) GTEST_SKIP() << skipped;
    }
}

// A No to that question ends the run, and the report is gone all the same.
TEST_F(ReportBeside, NoAnswerToTheFailureLeavesTheEarlierFile) {
    dir.write("r.doc", earlier);
    testing::Run ending{"", 0, false};
    ending.program.fileCalls.sync = failingWith(EIO);
    openFile(ending.program, "r.doc", FileMode::Output);
    writeToFile(ending.program, 1, "new sheet", true);
    EXPECT_THROW(closeFile(ending.program), EndRun);
    EXPECT_EQ(ending.platform.dialogs().size(), 1u);
    EXPECT_EQ(dir.read("r.doc"), earlier);
    EXPECT_TRUE(others().empty());
}

// An arrangement where the new file beside the earlier one may grow to `room` bytes and no
// further (testing::fillingUp), the next write refused with `error`; the earlier file's own
// blocks take any write.
std::function<void(Program&, const fs::path&)> fullBeside(off_t room, int error) {
    return [room, error](Program& program, const fs::path& d) {
        const ino_t earlierFile = statOf(d / "r.doc").st_ino;
        program.fileCalls.write = testing::fillingUp(room, error, [earlierFile](int fd) {
            struct stat st {};
            return ::fstat(fd, &st) == 0 && st.st_ino != earlierFile;
        });
    };
}

// Where the report must go where the earlier file stands (the directory takes no new file,
// the file has another name, its owner cannot be given to a new file, the directory
// refuses the rename, the disk or a quota has no room for a copy beside, not even for the
// rest of a write it took in part), it is written there whole at the close, the same file
// then; until the close the earlier file is untouched, and a report left without its close
// leaves it as it was.
TEST_F(ReportBeside, ReportThatMustGoWhereTheEarlierFileStandsIsWrittenThereAtTheClose) {
    struct Case {
        const char* what;
        std::function<void(Program&, const fs::path&)> arrange;
    } cases[] = {
        {"directory takes no new file",
         [](Program& program, const fs::path&) {
             program.fileCalls.open = refusingOpen(makesNewFile, EACCES);
         }},
        {"directory lets nothing change (immutable)",
         [](Program& program, const fs::path&) {
             program.fileCalls.open = refusingOpen(makesNewFile, EPERM);
         }},
        {"another hard link",
         [](Program&, const fs::path& d) { fs::create_hard_link(d / "r.doc", d / "other.doc"); }},
        {"rename refused",
         [](Program& program, const fs::path&) {
             program.fileCalls.rename = failingWith(EPERM);
         }},
        {"name is a mount point (a bind-mounted file)",
         [](Program& program, const fs::path&) {
             program.fileCalls.rename = failingWith(EBUSY);
         }},
        {"name on another mount",
         [](Program& program, const fs::path&) {
             program.fileCalls.rename = failingWith(EXDEV);
         }},
        {"directory made read-only meanwhile",
         [](Program& program, const fs::path&) {
             program.fileCalls.linkDescriptor = failingWith(EACCES);
             program.fileCalls.rename = failingWith(EACCES);
         }},
        {"directory without room for another entry",
         [](Program& program, const fs::path&) {
             program.fileCalls.linkDescriptor = failingWith(ENOSPC);
             program.fileCalls.rename = failingWith(ENOSPC);
         }},
        {"directory without room for another entry under the quota",
         [](Program& program, const fs::path&) {
             program.fileCalls.linkDescriptor = failingWith(EDQUOT);
             program.fileCalls.rename = failingWith(EDQUOT);
         }},
        // The new file takes nothing; the earlier file's own blocks take the report.
        {"no room for the copy beside", fullBeside(0, ENOSPC)},
        {"no room under the quota for the copy beside", fullBeside(0, EDQUOT)},
        // The disk fills up within a write beside, which takes part of its bytes: the
        // report goes on in memory with each of its bytes once.
        {"disk full within the first write beside", fullBeside(1000, ENOSPC)},
        {"disk full within a later write beside", fullBeside(6000, ENOSPC)},
    };
    const long descriptors = testing::openDescriptors();
    for (const Case& c : cases) expectWrittenWhereItStands(c.what, c.arrange);
    EXPECT_EQ(testing::openDescriptors(), descriptors) << "a descriptor left open";
}

// The same where the earlier file's owner cannot be given to the new file: another user's
// file (only root can make one here), and giving a file away refused as it is to anyone
// but root.
TEST_F(ReportBeside, ReportWhoseOwnerCannotBeKeptIsWrittenWhereTheEarlierFileStands) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user's";
    expectWrittenWhereItStands("owner not to be kept", [](Program& program, const fs::path& d) {
        ::chown((d / "r.doc").c_str(), 1234, ::getegid());
        program.fileCalls.changeOwner = failingWith(EPERM);
    });
}

// A report held for the earlier file that fails at its close: the room for its bytes is
// asked for first, and a write refused at once leaves the earlier file as it was. Once
// asked, and nothing left beside.
TEST_F(ReportBeside, HeldReportFailingAtItsCloseLeavesTheEarlierFile) {
    dir.write("r.doc", earlier);
    p.fileCalls.open = refusingOpen(makesNewFile, EACCES);
    p.fileCalls.write = failingWith(EIO);
    writeReport(p);
    EXPECT_TRUE(platform.dialogs().empty());
    closeFile(p);
    ASSERT_EQ(platform.dialogs().size(), 1u);
    EXPECT_EQ(captionOf(platform.dialogs()[0]), "Unhandled Error #75");
    EXPECT_EQ(dir.read("r.doc"), earlier);
    EXPECT_TRUE(others().empty());
}

// The same under a real file-size limit, in a child process of its own (the limit is the
// process's): a report of exactly the limit is written whole; one byte more and the
// earlier file is untouched, the failure said once.
TEST_F(ReportBeside, HeldReportMeetsTheFileSizeLimitBeforeItsFirstByte) {
    for (const std::size_t over : {0u, 1u}) {
        SCOPED_TRACE(over == 0 ? "exactly the limit" : "one byte beyond it");
        dir.write("r.doc", earlier);
        const testing::ChildRun run = testing::runInChild([&] {
            ::signal(SIGXFSZ, SIG_IGN);
            const rlim_t size = REPORT.size() - over;
            const rlimit limit{size, size};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
            WatchingPlatform watching;
            Program program(watching);
            program.fileCalls.open = refusingOpen(makesNewFile, EACCES);
            writeReport(program);
            closeFile(program);
            const std::vector<std::string> expected =
                over == 0 ? std::vector<std::string>{} : std::vector<std::string>{"Unhandled Error #75"};
            return testing::captionsOf(watching.dialogs()) == expected ? 0 : 11;
        });
        ASSERT_TRUE(run.finished && run.signal == 0) << "signal " << run.signal << "; " << run.errors;
        EXPECT_EQ(run.status, 0) << "not the dialogs expected";
        EXPECT_EQ(dir.read("r.doc"), over == 0 ? REPORT : earlier);
        EXPECT_TRUE(others().empty());
    }
}

// A file system that cannot reserve room (ext2, as some network and FAT file systems), full,
// and a sheet that must be written over the earlier one (it has another hard link, and the
// directory takes no new file, so the sheet is held until its close): the earlier sheet
// stays byte for byte, whole, under both names, and the failure is said once. Also where
// the earlier sheet has holes (a copy made by a tool that keeps them, or one made longer
// without writing, its last part a hole), which need blocks of their own before the report
// may go over them; with room for them, the report is whole. Run on a small ext2 volume of
// its own, in a child with a mount namespace of its own.
TEST_F(ReportBeside, FullDiskWithoutReservationLeavesTheHardLinkedSheet) {
    const fs::path image = dir.path() / "ext2.img";
    {
        std::ofstream(image).close();
        fs::resize_file(image, 1 << 20);
    }
    if (!testing::runCommand("mkfs.ext2 -q -F " + testing::quoted(image) + " >/dev/null 2>&1"))
        GTEST_SKIP() << "mkfs.ext2 cannot make a small volume here";
    // The earlier sheet: 6000 bytes written, or its first 8192 bytes written (so that a
    // write from the start changes them before it meets a hole) and then a hole, with 2000
    // bytes after it or none.
    enum class Earlier { Whole, HoleInside, HoleAtItsEnd };
    const off_t hole = 20480;
    struct Case {
        const char* what;
        Earlier earlier;
        long roomLeft;  // blocks of 1024 bytes left free before the report
        bool fits;
    } cases[] = {
        {"whole earlier sheet, disk full", Earlier::Whole, 0, false},
        {"sparse earlier sheet, disk full", Earlier::HoleInside, 0, false},
        {"sparse earlier sheet, room for the holes alone", Earlier::HoleInside, 24, true},
        {"earlier sheet ending in a hole, disk full", Earlier::HoleAtItsEnd, 0, false},
        {"earlier sheet ending in a hole, room for it", Earlier::HoleAtItsEnd, 24, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path volume = dir.path() / "volume";
        const std::string skipped = testing::runInOwnVolume(
            volume,
            [&] {
                return testing::runCommand("mount -o loop -t ext2 " + testing::quoted(image) + " " +
                                           testing::quoted(volume) + " >/dev/null 2>&1");
            },
            [&] {
                if (::chdir(volume.c_str()) != 0) return sayAndEnd("cannot enter the volume", 1);
                for (const char* name : {"r.doc", "other.doc", "filler"}) ::unlink(name);
                std::string sheet(6000, 's');
                // A report as long as the sheet where it has holes: it covers them all, and
                // none of it goes beyond the sheet's end, where a full disk would refuse it
                // before any hole is looked at.
                std::string report(20000, 'n');
                off_t head = 6000, tailFrom = 6000;
                if (c.earlier != Earlier::Whole) {
                    const off_t tail = c.earlier == Earlier::HoleInside ? 2000 : 0;
                    sheet = std::string(8192, 's') + std::string(hole - 8192, '\0') +
                            std::string(tail, 't');
                    report = std::string(sheet.size(), 'n');
                    head = 8192;
                    tailFrom = hole;
                }
                if (!writeWithHole(sheet, head, tailFrom))
                    return sayAndEnd("cannot write the earlier sheet", 1);
                if (::link("r.doc", "other.doc") != 0)
                    return sayAndEnd("cannot link the earlier sheet", 1);
                // Every block taken, then as many given back as the case leaves free.
                if (!fillLeaving(c.roomLeft * 1024)) return sayAndEnd("cannot give room back", 1);
                WatchingPlatform watching;
                Program program(watching);
                program.fileCalls.open = refusingOpen(makesNewFile, EACCES);
                openFile(program, "r.doc", FileMode::Output);
                writeToFile(program, 1, report, false);
                closeFile(program);
                const std::string expected = c.fits ? report : sheet;
                for (const char* name : {"r.doc", "other.doc"}) {
                    const std::string after = bytesOf(name);
                    EXPECT_TRUE(after == expected)
                        << name << " is not what it should be: " << after.size() << " bytes";
                }
                EXPECT_EQ(testing::captionsOf(watching.dialogs()),
                          c.fits ? std::vector<std::string>{}
                                 : std::vector<std::string>{"Unhandled Error #75"});
                return 0;
            });
        if (!skipped.empty()) GTEST_SKIP() << skipped;
    }
}

// Where the file system cannot reserve room but can punch holes (a small tmpfs, its
// reservation refused through the seam), a report that does not fit over a sheet with holes
// leaves the disk as it found it: the blocks taken for the holes before the report was
// refused are given back, so the disk's free room and the sheet's own blocks are what they
// were, not only its bytes. Otherwise each such refusal would leave the disk fuller. In a
// child with a mount namespace of its own.
TEST_F(ReportBeside, RoomTakenForAReportThatDoesNotFitIsGivenBack) {
    struct Case {
        const char* what;
        bool holeAtItsEnd;
    } cases[] = {
        {"a hole inside the earlier sheet", false},
        {"the earlier sheet ending in a hole", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path volume = dir.path() / "volume";
        const std::string skipped = testing::runInOwnVolume(
            volume,
            [&volume] { return ::mount("zel-test", volume.c_str(), "tmpfs", 0, "size=256k") == 0; },
            [&] {
                if (::chdir(volume.c_str()) != 0) return sayAndEnd("cannot enter the volume", 1);
                // Two pages written, a hole of eight, and a page written after it or none.
                const off_t page = 4096, end = 11 * page;
                const off_t tailFrom = c.holeAtItsEnd ? end : end - page;
                std::string sheet = std::string(2 * page, 's') +
                                    std::string(tailFrom - 2 * page, '\0') +
                                    std::string(end - tailFrom, 't');
                if (!writeWithHole(sheet, 2 * page, tailFrom))
                    return sayAndEnd("cannot write the earlier sheet", 1);
                // Room for two pages: fewer than the hole needs.
                if (!fillLeaving(2 * page)) return sayAndEnd("cannot give room back", 1);
                struct Disk {
                    fsblkcnt_t free;
                    blkcnt_t sheet;
                };
                const auto disk = [] {
                    struct statvfs volume {};
                    struct stat sheet {};
                    EXPECT_EQ(::statvfs(".", &volume), 0);
                    EXPECT_EQ(::stat("r.doc", &sheet), 0);
                    return Disk{volume.f_bfree, sheet.st_blocks};
                };
                const Disk before = disk();
                EXPECT_GT(before.free, 0u) << "no room to take and give back";
                WatchingPlatform watching;
                Program program(watching);
                program.fileCalls.open = refusingOpen(makesNewFile, EACCES);
                program.fileCalls.reserve = [](int fd, int mode, off_t offset, off_t length) {
                    if (mode & FALLOC_FL_PUNCH_HOLE) return ::fallocate(fd, mode, offset, length);
                    errno = EOPNOTSUPP;
                    return -1;
                };
                openFile(program, "r.doc", FileMode::Output);
                writeToFile(program, 1, std::string(static_cast<std::size_t>(end), 'n'), false);
                closeFile(program);
                EXPECT_EQ(testing::captionsOf(watching.dialogs()),
                          std::vector<std::string>{"Unhandled Error #75"});
                EXPECT_TRUE(bytesOf("r.doc") == sheet) << "the earlier sheet changed";
                const Disk after = disk();
                EXPECT_EQ(after.free, before.free) << "blocks of the disk kept";
                EXPECT_EQ(after.sheet, before.sheet) << "blocks kept in the sheet";
                return 0;
            });
        if (!skipped.empty()) GTEST_SKIP() << skipped;
    }
}

// A sheet that is a file bind-mounted over its name (as containers do): nothing can be
// renamed over a mount point, and the plain write goes into the mounted file; so does the
// report, whole, with no dialog. In a child with a mount namespace of its own.
TEST_F(ReportBeside, BindMountedSheetIsWrittenWhereItStands) {
    dir.write("r.doc", earlier);
    dir.write("mounted.doc", "the file mounted over the name");
    const testing::ChildRun run = testing::runInChild([&] {
        const auto say = sayAndEnd;
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount((dir.path() / "mounted.doc").c_str(), (dir.path() / "r.doc").c_str(), nullptr,
                    MS_BIND, nullptr) != 0)
            return say(std::string("cannot bind-mount a file here: ") + std::strerror(errno), 2);
        WatchingPlatform watching;
        Program program(watching);
        writeReport(program);
        closeFile(program);
        if (!watching.dialogs().empty()) return say(watching.dialogs()[0], 1);
        return 0;
    });
    ASSERT_TRUE(run.finished && run.signal == 0) << "signal " << run.signal << "; " << run.errors;
    if (run.status == 2) GTEST_SKIP() << run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    EXPECT_EQ(dir.read("mounted.doc"), REPORT);
    EXPECT_EQ(dir.read("r.doc"), earlier) << "the file under the mount changed";
    EXPECT_TRUE(othersIn(dir.path(), {"VERSION.TXT", "r.doc", "mounted.doc"}).empty());
}

// Root replacing another user's sheet gives the new one that user and group, and the
// earlier mode: its owner can still read it.
TEST_F(ReportBeside, ReplacedFileKeepsItsOwnerGroupAndMode) {
    if (::geteuid() != 0) GTEST_SKIP() << "only root can make a file of another user's";
    struct Case {
        uid_t owner;
        gid_t group;
        mode_t mode;
    } cases[] = {{65534, 65534, 0600}, {1234, 4321, 0640}, {0, 4321, 0660}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.owner) + ":" + std::to_string(c.group));
        dir.write("r.doc", earlier);
        ASSERT_EQ(::chown((dir.path() / "r.doc").c_str(), c.owner, c.group), 0);
        ASSERT_EQ(::chmod((dir.path() / "r.doc").c_str(), c.mode), 0);
        const ino_t before = statOf(dir.path() / "r.doc").st_ino;
        writeReport(p);
        closeFile(p);
        const struct stat after = statOf(dir.path() / "r.doc");
        EXPECT_NE(after.st_ino, before) << "replaced beside, not written over";
        EXPECT_EQ(after.st_uid, c.owner);
        EXPECT_EQ(after.st_gid, c.group);
        EXPECT_EQ(after.st_mode & 07777, c.mode);
        EXPECT_EQ(dir.read("r.doc"), REPORT);
    }
    EXPECT_TRUE(platform.dialogs().empty());
}

// A user replacing a sheet in a shared directory with the sticky bit (like /tmp), where the
// earlier sheet is another user's and writable to all: the plain write wrote it, and so
// does the report, whole, the owner kept. Run as nobody in a child process of its own.
TEST_F(ReportBeside, SheetOfAnotherUserInAStickyDirectoryIsWritten) {
    if (::geteuid() != 0) GTEST_SKIP() << "needs root to act as two users";
    dir.write("r.doc", earlier);
    ASSERT_EQ(::chmod((dir.path() / "r.doc").c_str(), 0666), 0);
    ASSERT_EQ(::chmod(dir.path().c_str(), 01777), 0);
    const testing::ChildRun run = testing::runInChild([&] {
        if (::setgroups(0, nullptr) != 0 || ::setgid(65534) != 0 || ::setuid(65534) != 0) return 10;
        WatchingPlatform watching;
        Program program(watching);
        writeReport(program);
        closeFile(program);
        return watching.dialogs().empty() ? 0 : 11;
    });
    ::chmod(dir.path().c_str(), 0755);
    ASSERT_TRUE(run.finished && run.signal == 0) << "signal " << run.signal << "; " << run.errors;
    EXPECT_EQ(run.status, 0) << "a dialog where the plain write worked";
    EXPECT_EQ(dir.read("r.doc"), REPORT);
    EXPECT_EQ(statOf(dir.path() / "r.doc").st_uid, 0u);
    EXPECT_TRUE(others().empty());
}

// A directory the program may write but not read cannot be synced after the rename: the
// report stands under its name as durable as the system makes it, and that is no failure.
// (Such a directory opens only as a place, O_PATH, as the system lets it.)
TEST_F(ReportBeside, DirectoryThatCannotBeOpenedIsNotSynced) {
    bool synced = false;
    p.fileCalls.open = refusingOpen(
        [](const char*, int flags) {
            return (flags & O_DIRECTORY) && !(flags & O_PATH) && (flags & O_TMPFILE) != O_TMPFILE;
        },
        EACCES);
    p.fileCalls.syncDirectory = [&synced](int fd) {
        synced = true;
        return ::fsync(fd);
    };
    writeReport(p);
    closeFile(p);
    EXPECT_TRUE(platform.dialogs().empty());
    EXPECT_FALSE(synced);
    EXPECT_EQ(dir.read("r.doc"), REPORT);
}

// A run that leaves its report without the close (a No answer elsewhere, a closed window,
// a signal, memory run out: abandonFile; an exception or the program simply going away:
// the file's own end) leaves the earlier file and nothing beside it.
TEST_F(ReportBeside, ReportLeftWithoutItsCloseLeavesNothing) {
    dir.write("r.doc", earlier);
    writeReport(p);
    abandonFile(p);
    EXPECT_FALSE(p.file.open);
    EXPECT_EQ(dir.read("r.doc"), earlier);
    EXPECT_TRUE(others().empty());
    {
        testing::Run gone{""};
        gone.program.fileCalls.open = testing::withoutUnnamedFiles();
        writeReport(gone.program);
        EXPECT_EQ(others().size(), 1u) << "no hidden file while written";
    }
    EXPECT_EQ(dir.read("r.doc"), earlier);
    EXPECT_TRUE(others().empty());
}

}  // namespace
}  // namespace zel
