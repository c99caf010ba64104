// The program at the file system's edge, run for real: the headless driver as a child
// process whose report files the system refuses (a file-size limit, a full device, a write
// the system forbids), and whose input files are not regular files. Every child runs under
// a time limit, so a program that waits for ever fails the test instead of holding it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "scenario.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

struct ChildResult {
    bool finished = false;  // ended by itself within the time limit
    int status = -1;        // its exit status when it did
    std::string screens;    // every screen it recorded
    std::string errors;     // its standard error: the dialogs
};

// Runs zel-headless in the current directory with its screens and dialogs taken through
// pipes (a file-size limit must not cut them short), under an optional file-size limit with
// SIGXFSZ ignored, so that a write past the limit fails the way a full disk does. A child
// still running after the time limit is killed.
ChildResult runDriver(const std::string& keys, const std::string& answer,
                      std::optional<rlim_t> fileSizeLimit = std::nullopt,
                      std::chrono::seconds timeLimit = std::chrono::seconds(60)) {
    int out[2], err[2];
    if (::pipe(out) != 0 || ::pipe(err) != 0) {
        ADD_FAILURE() << "pipe: " << std::strerror(errno);
        return {};
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(out[1], 1);
        ::dup2(err[1], 2);
        for (int fd : {out[0], out[1], err[0], err[1]}) ::close(fd);
        std::signal(SIGXFSZ, SIG_IGN);
        if (fileSizeLimit) {
            const rlimit limit{*fileSizeLimit, *fileSizeLimit};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(120);
        }
        ::execl(ZEL_HEADLESS, ZEL_HEADLESS, "--keys", keys.c_str(), "--timer", "3600", "--answer",
                answer.c_str(), "--screens", "/dev/stdout", static_cast<char*>(nullptr));
        ::_exit(121);
    }
    ::close(out[1]);
    ::close(err[1]);
    ChildResult result;
    const auto deadline = std::chrono::steady_clock::now() + timeLimit;
    pollfd fds[2] = {{out[0], POLLIN, 0}, {err[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.screens, &result.errors};
    int open = 2;
    bool overdue = false;
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            overdue = true;
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            char buf[65536];
            const ssize_t n = ::read(fds[i].fd, buf, sizeof buf);
            if (n > 0) {
                sinks[i]->append(buf, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
    if (overdue) ::kill(child, SIGKILL);
    int raw = 0;
    ::waitpid(child, &raw, 0);
    result.finished = !overdue && WIFEXITED(raw);
    if (result.finished) result.status = WEXITSTATUS(raw);
    return result;
}

// The dialogs of a run, "caption|message" each, from its standard error (four lines each:
// caption, "Line: ...", message, "Continue?").
std::vector<std::string> dialogs(const std::string& errors) {
    std::vector<std::string> lines, out;
    std::size_t start = 0;
    for (std::size_t nl; (nl = errors.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(errors.substr(start, nl - start));
    for (std::size_t i = 0; i + 3 < lines.size(); i += 4) {
        EXPECT_EQ(lines[i + 1].find("Line: "), 0u) << lines[i + 1];
        EXPECT_EQ(lines[i + 3], "Continue?");
        out.push_back(lines[i] + "|" + lines[i + 2]);
    }
    EXPECT_EQ(lines.size() % 4, 0u) << errors;
    return out;
}

// The last screen recorded shows the main menu.
bool endsAtMainMenu(const std::string& screens) {
    const std::size_t last = screens.rfind("--- screen ");
    if (last == std::string::npos) {
        ADD_FAILURE() << "no screen recorded: " << screens.size() << " bytes";
        return false;
    }
    const std::size_t row1 = screens.find('\n', last) + 1;
    const std::string title = "Z E L  R P G  U t i l i t i e s";
    return screens.compare(row1, 22 + title.size(), std::string(22, ' ') + title) == 0;
}

const std::string ACCESS_ERROR = "Unhandled Error #75|Path/File access error";
const std::string PERMISSION_DENIED = "Unhandled Error #70|Permission denied";
const std::string DEVICE_UNAVAILABLE = "Unhandled Error #68|Device unavailable";
const std::string BAD_FILE_NUMBER = "Unhandled Error #52|Bad file name or number";

struct Sheet {
    const char* what;
    const char* keys;
};
const Sheet SHEETS[] = {
    {"fast NPC sheet", "11777777{Enter}1MACA"},
    {"creature sheet", "31M2{Enter}H"},
};

// A sheet as it is written when nothing fails: its file name and its bytes.
struct Reference {
    std::string name, bytes;
};
Reference writeReference(const Sheet& sheet) {
    testing::TempWorkDir scratch;
    scratch.writeWorkdirFiles();
    const ChildResult run = runDriver(sheet.keys, "no");
    EXPECT_TRUE(run.finished && run.status == 0 && run.errors.empty()) << sheet.what;
    Reference ref;
    for (const auto& entry : fs::directory_iterator(scratch.path()))
        if (entry.path().extension() == ".doc") ref.name = entry.path().filename().string();
    ref.bytes = scratch.read(ref.name);
    // The cases below rely on a sheet longer than one block handed to the system.
    EXPECT_GT(ref.bytes.size(), 4096u + 1000u) << sheet.what;
    return ref;
}

struct RefusedReport : ::testing::Test {
    testing::TempWorkDir dir;
    void SetUp() override { dir.writeWorkdirFiles(); }
};

// A file-size limit refuses the sheet at some byte: in its middle (the first block handed
// over already fails) or only at its end (everything fits but the last byte, so only what
// the close hands over fails). The file keeps what the system took, the dialog says 75 at
// the failing step, No ends the run with status 3, Yes goes on to the main menu.
TEST_F(RefusedReport, FileSizeLimitRaisesTheErrorWhereTheSheetIsCut) {
    for (const Sheet& sheet : SHEETS) {
        const Reference ref = writeReference(sheet);
        struct Limit {
            const char* where;
            rlim_t bytes;
            bool onlyAtTheClose;
        } limits[] = {
            {"middle", 1000, false},
            {"close", ref.bytes.size() - 1, true},
        };
        for (const Limit& limit : limits) {
            SCOPED_TRACE(std::string(sheet.what) + ", cut in the " + limit.where);
            for (const char* answer : {"no", "yes"}) {
                SCOPED_TRACE(answer);
                fs::remove(dir.path() / ref.name);
                const ChildResult run = runDriver(sheet.keys, answer, limit.bytes);
                ASSERT_TRUE(run.finished);
                const std::vector<std::string> shown = dialogs(run.errors);
                ASSERT_FALSE(shown.empty()) << "a cut sheet passed as written";
                for (const std::string& d : shown) EXPECT_EQ(d, ACCESS_ERROR);
                EXPECT_EQ(dir.read(ref.name), ref.bytes.substr(0, limit.bytes));
                if (std::string(answer) == "no") {
                    EXPECT_EQ(run.status, 3);
                    EXPECT_EQ(shown.size(), 1u);  // the end after No asks nothing more
                } else {
                    EXPECT_EQ(run.status, 0);
                    EXPECT_TRUE(endsAtMainMenu(run.screens));
                    // Cut at the close, the one failure is the close's; cut in the middle,
                    // every later block and the close fail again.
                    if (limit.onlyAtTheClose) {
                        EXPECT_EQ(shown.size(), 1u);
                    } else {
                        EXPECT_GT(shown.size(), 1u);
                    }
                }
            }
        }
    }
}

// A full device refuses every byte: the sheet's name as a link to /dev/full.
TEST_F(RefusedReport, FullDeviceRaisesTheErrorAtTheFirstBlock) {
    for (const Sheet& sheet : SHEETS) {
        SCOPED_TRACE(sheet.what);
        const Reference ref = writeReference(sheet);
        fs::create_symlink("/dev/full", dir.path() / ref.name);
        for (const char* answer : {"no", "yes"}) {
            SCOPED_TRACE(answer);
            const ChildResult run = runDriver(sheet.keys, answer);
            ASSERT_TRUE(run.finished);
            const std::vector<std::string> shown = dialogs(run.errors);
            ASSERT_FALSE(shown.empty());
            for (const std::string& d : shown) EXPECT_EQ(d, ACCESS_ERROR);
            if (std::string(answer) == "no") {
                EXPECT_EQ(run.status, 3);
                EXPECT_EQ(shown.size(), 1u);
            } else {
                EXPECT_EQ(run.status, 0);
                EXPECT_TRUE(endsAtMainMenu(run.screens));
            }
        }
        fs::remove(dir.path() / ref.name);
    }
}

// A write the system forbids is 70: the sheet's name leads to a memory file sealed against
// writing, which opens for writing but refuses every write with EPERM.
TEST_F(RefusedReport, ForbiddenWriteIsPermissionDenied) {
    const Reference ref = writeReference(SHEETS[0]);
    const int sealed = ::memfd_create("sealed-sheet", MFD_ALLOW_SEALING);
    ASSERT_GE(sealed, 0) << std::strerror(errno);
    ASSERT_EQ(::fcntl(sealed, F_ADD_SEALS, F_SEAL_WRITE), 0) << std::strerror(errno);
    // The child inherits the descriptor and finds it under its own /proc/self.
    fs::create_symlink("/proc/self/fd/" + std::to_string(sealed), dir.path() / ref.name);
    const ChildResult run = runDriver(SHEETS[0].keys, "no");
    ::close(sealed);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(dialogs(run.errors), std::vector<std::string>{PERMISSION_DENIED});
}

// A FIFO under the sheet's name would wait for a reader for ever: the open is refused and
// the sheet goes on as for a file that could not be opened.
TEST_F(RefusedReport, SheetNameThatIsAFifoIsRefused) {
    for (const Sheet& sheet : SHEETS) {
        SCOPED_TRACE(sheet.what);
        const Reference ref = writeReference(sheet);
        ASSERT_EQ(::mkfifo((dir.path() / ref.name).c_str(), 0644), 0);
        for (const char* answer : {"no", "yes"}) {
            SCOPED_TRACE(answer);
            const ChildResult run =
                runDriver(sheet.keys, answer, std::nullopt, std::chrono::seconds(20));
            ASSERT_TRUE(run.finished) << "the program hung on the sheet's name";
            const std::vector<std::string> shown = dialogs(run.errors);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), ACCESS_ERROR);
            if (std::string(answer) == "no") {
                EXPECT_EQ(run.status, 3);
                EXPECT_EQ(shown.size(), 1u);
            } else {
                EXPECT_EQ(run.status, 0);
                for (std::size_t i = 1; i < shown.size(); ++i)
                    EXPECT_EQ(shown[i], BAD_FILE_NUMBER) << i;
                EXPECT_TRUE(endsAtMainMenu(run.screens));
            }
        }
        fs::remove(dir.path() / ref.name);
    }
}

// --- Inputs that are not regular files ----------------------------------------------------

struct InputFile : RefusedReport {};

// VERSION.TXT as a FIFO (no writer ever comes) or as a link to an endless device: refused
// without reading, then the four reads of the options fail as for a missing file, and the
// program reaches its main menu.
TEST_F(InputFile, OptionsFileThatIsNoRegularFileIsRefused) {
    struct Case {
        const char* what;
        void (*make)(const fs::path&);
        std::string refusal;
    } cases[] = {
        {"fifo", [](const fs::path& p) { ASSERT_EQ(::mkfifo(p.c_str(), 0644), 0); }, ACCESS_ERROR},
        {"link to /dev/zero", [](const fs::path& p) { fs::create_symlink("/dev/zero", p); },
         DEVICE_UNAVAILABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const fs::path options = dir.path() / "VERSION.TXT";
        fs::remove(options);
        c.make(options);
        const ChildResult run = runDriver("", "yes", std::nullopt, std::chrono::seconds(20));
        ASSERT_TRUE(run.finished) << "the program hung on its options file";
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(dialogs(run.errors),
                  (std::vector<std::string>{c.refusal, BAD_FILE_NUMBER, BAD_FILE_NUMBER,
                                            BAD_FILE_NUMBER, BAD_FILE_NUMBER}));
        EXPECT_TRUE(endsAtMainMenu(run.screens));
    }
}

// The own record as a FIFO: the database refuses it at once and goes on as for a record it
// cannot read, and the run comes back to the main menu.
TEST_F(InputFile, OwnRecordThatIsAFifoIsRefused) {
    fs::remove(dir.path() / "ZEL RPG Character.DAT");
    ASSERT_EQ(::mkfifo((dir.path() / "ZEL RPG Character.DAT").c_str(), 0644), 0);
    const ChildResult run = runDriver("2{Enter}", "yes", std::nullopt, std::chrono::seconds(20));
    ASSERT_TRUE(run.finished) << "the program hung on the own record";
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> shown = dialogs(run.errors);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), ACCESS_ERROR);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], BAD_FILE_NUMBER) << i;
    EXPECT_TRUE(endsAtMainMenu(run.screens));
    // Answering No to the refusal ends the run there.
    const ChildResult ended = runDriver("2{Enter}", "no", std::nullopt, std::chrono::seconds(20));
    ASSERT_TRUE(ended.finished);
    EXPECT_EQ(ended.status, 3);
    EXPECT_EQ(dialogs(ended.errors), std::vector<std::string>{ACCESS_ERROR});
}

}  // namespace
}  // namespace zel
