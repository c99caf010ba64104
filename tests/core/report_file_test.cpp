// The report file: written beside its name and made the report only by a whole close; an
// earlier file of the name untouched until then; the first failure (of a write, the sync or
// the rename) asked about once and the report dropped. The file system's failures come
// through the program's seam for its calls, each as the real call would give it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <string>
#include <vector>

#include "core/files.h"
#include "scenario.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// The entries of a directory other than the given names.
std::vector<std::string> othersIn(const fs::path& dir, const std::vector<std::string>& known) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
    }
    return out;
}

// The error the failing call of a case gives: one case at a time.
int injectedError = 0;

ssize_t failingWrite(int, const void*, std::size_t) {
    errno = injectedError;
    return -1;
}
int failingSync(int) {
    errno = injectedError;
    return -1;
}
int failingRename(const char*, const char*) {
    errno = injectedError;
    return -1;
}
std::FILE* noNewFile(const char* name, const char* mode) {
    if (std::string(mode).find('x') == std::string::npos) return std::fopen(name, mode);
    errno = EACCES;
    return nullptr;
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
    const std::string block = std::string(OwnedFile::BLOCK_SIZE, 'x');

    void SetUp() override { dir.write("VERSION.TXT", "options"); }
    std::vector<std::string> others() { return othersIn(dir.path(), {"VERSION.TXT", "r.doc"}); }
};

TEST_F(ReportBeside, WrittenBesideItsNameAndRenamedOverItAtTheClose) {
    dir.write("r.doc", "earlier sheet");
    ::chmod((dir.path() / "r.doc").c_str(), 0640);
    openFile(p, "r.doc", FileMode::Output);
    writeToFile(p, 1, block, true);
    writeToFile(p, 1, "last line", false);
    // Written and handed over, but not closed: the name still holds the earlier file, the
    // report waits beside it under a hidden name no report can have.
    EXPECT_EQ(dir.read("r.doc"), "earlier sheet");
    const std::vector<std::string> beside = others();
    ASSERT_EQ(beside.size(), 1u);
    EXPECT_EQ(beside[0].rfind(".r.doc.", 0), 0u) << beside[0];
    EXPECT_EQ(beside[0].size(), std::string(".r.doc.XXXXXX.tmp").size()) << beside[0];
    EXPECT_EQ(beside[0].substr(beside[0].size() - 4), ".tmp") << beside[0];
    closeFile(p);
    EXPECT_EQ(dir.read("r.doc"), block + "\r\nlast line");
    EXPECT_TRUE(others().empty());
    EXPECT_TRUE(platform.dialogs().empty());
    // A report that replaces a file keeps that file's permissions.
    EXPECT_EQ(fs::status(dir.path() / "r.doc").permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
}

TEST_F(ReportBeside, NewReportHasThePermissionsOfAnyNewFile) {
    const mode_t previous = ::umask(027);
    openFile(p, "r.doc", FileMode::Output);
    writeToFile(p, 1, "x", true);
    closeFile(p);
    ::umask(previous);
    struct stat st{};
    ASSERT_EQ(::stat((dir.path() / "r.doc").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0666u & ~027u);
}

// A name that is a link: the file it leads to is replaced (beside it, in its directory),
// and the link stays a link; a link to nothing yet makes the file it names.
TEST_F(ReportBeside, LinkedNameReplacesTheFileItLeadsTo) {
    fs::create_directory(dir.path() / "sub");
    dir.write("sub/real.doc", "earlier sheet");
    fs::create_symlink("sub/real.doc", dir.path() / "r.doc");
    fs::create_symlink("sub/new.doc", dir.path() / "n.doc");
    for (const char* name : {"r.doc", "n.doc"}) {
        SCOPED_TRACE(name);
        openFile(p, name, FileMode::Output);
        writeToFile(p, 1, "new sheet", true);
        EXPECT_TRUE(othersIn(dir.path() / "sub", {"real.doc", "new.doc"}).size() == 1u);
        closeFile(p);
        EXPECT_TRUE(fs::is_symlink(dir.path() / name));
        EXPECT_EQ(dir.read(name), "new sheet\r\n");
        EXPECT_TRUE(othersIn(dir.path() / "sub", {"real.doc", "new.doc"}).empty());
    }
    EXPECT_TRUE(platform.dialogs().empty());
}

// Every failure on the way to the disk is asked about once, the earlier file of the name
// stays as it was and no temporary file is left; the report's later writes and its close
// go nowhere without a word. Only a failed sync of the directory comes after the rename:
// the report is under its name then, but not surely on the disk, and that is said.
TEST_F(ReportBeside, FirstFailureIsAskedOnceAndLeavesTheEarlierFile) {
    struct Case {
        const char* what;
        void (*inject)(FileSystemCalls&);
        int error;
        const char* caption;
        bool atTheClose;
        bool replaced;
    } cases[] = {
        {"write, input/output", [](FileSystemCalls& c) { c.write = failingWrite; }, EIO,
         "Unhandled Error #75", false, false},
        {"write, disk full", [](FileSystemCalls& c) { c.write = failingWrite; }, ENOSPC,
         "Unhandled Error #75", false, false},
        {"write, forbidden", [](FileSystemCalls& c) { c.write = failingWrite; }, EPERM,
         "Unhandled Error #70", false, false},
        {"sync, input/output", [](FileSystemCalls& c) { c.sync = failingSync; }, EIO,
         "Unhandled Error #75", true, false},
        {"sync, read-only", [](FileSystemCalls& c) { c.sync = failingSync; }, EROFS,
         "Unhandled Error #70", true, false},
        {"rename, other device", [](FileSystemCalls& c) { c.rename = failingRename; }, EXDEV,
         "Unhandled Error #75", true, false},
        {"rename, forbidden", [](FileSystemCalls& c) { c.rename = failingRename; }, EACCES,
         "Unhandled Error #70", true, false},
        {"directory sync, input/output",
         [](FileSystemCalls& c) { c.syncDirectory = failingSync; }, EIO, "Unhandled Error #75",
         true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        dir.write("r.doc", "earlier sheet");
        WatchingPlatform watching;
        Program program(watching);
        c.inject(program.fileCalls);
        injectedError = c.error;
        openFile(program, "r.doc", FileMode::Output);
        writeToFile(program, 1, block, true);
        ASSERT_EQ(watching.dialogs().size(), c.atTheClose ? 0u : 1u);
        for (int i = 0; i < 3; ++i) writeToFile(program, 1, block, true);
        closeFile(program);
        ASSERT_EQ(watching.dialogs().size(), 1u) << "asked again after the report was dropped";
        EXPECT_EQ(watching.dialogs()[0].substr(0, watching.dialogs()[0].find('|')), c.caption);
        EXPECT_FALSE(program.file.open);
        std::string written;
        for (int i = 0; i < 4; ++i) written += block + "\r\n";
        EXPECT_EQ(dir.read("r.doc"), c.replaced ? written : "earlier sheet")
            << "the earlier file changed";
        EXPECT_TRUE(others().empty()) << others().front();
        // Gone before the question came.
        ASSERT_EQ(watching.seenAtQuestion.size(), 1u);
        EXPECT_EQ(watching.seenAtQuestion[0].size(), 2u) << "a temporary file at the question";
    }
}

// A No to that question ends the run, and the report is gone all the same.
TEST_F(ReportBeside, NoAnswerToTheFailureLeavesTheEarlierFile) {
    dir.write("r.doc", "earlier sheet");
    testing::Run ending{"", 0, false};
    ending.program.fileCalls.sync = failingSync;
    injectedError = EIO;
    openFile(ending.program, "r.doc", FileMode::Output);
    writeToFile(ending.program, 1, "new sheet", true);
    EXPECT_THROW(closeFile(ending.program), EndRun);
    EXPECT_EQ(ending.platform.dialogs().size(), 1u);
    EXPECT_EQ(dir.read("r.doc"), "earlier sheet");
    EXPECT_TRUE(others().empty());
}

// Where no new file can be made beside the name but the name itself can be written, the
// report is written where it stands, as it always was.
TEST_F(ReportBeside, NoRoomBesideWritesInPlace) {
    dir.write("r.doc", "earlier sheet, longer than the new one");
    p.fileCalls.open = noNewFile;
    openFile(p, "r.doc", FileMode::Output);
    writeToFile(p, 1, "new sheet", true);
    closeFile(p);
    EXPECT_EQ(dir.read("r.doc"), "new sheet\r\n");
    EXPECT_TRUE(others().empty());
    EXPECT_TRUE(platform.dialogs().empty());
}

// A run that leaves its report without the close (a No answer elsewhere, a closed window,
// a signal, memory run out: abandonFile; an exception or the program simply going away:
// the file's own end) leaves the earlier file and no temporary one.
TEST_F(ReportBeside, ReportLeftWithoutItsCloseLeavesNothing) {
    dir.write("r.doc", "earlier sheet");
    openFile(p, "r.doc", FileMode::Output);
    writeToFile(p, 1, block, true);
    abandonFile(p);
    EXPECT_FALSE(p.file.open);
    EXPECT_EQ(dir.read("r.doc"), "earlier sheet");
    EXPECT_TRUE(others().empty());
    {
        testing::Run gone{""};
        openFile(gone.program, "r.doc", FileMode::Output);
        writeToFile(gone.program, 1, block, true);
        EXPECT_EQ(others().size(), 1u);
    }
    EXPECT_EQ(dir.read("r.doc"), "earlier sheet");
    EXPECT_TRUE(others().empty());
}

}  // namespace
}  // namespace zel
