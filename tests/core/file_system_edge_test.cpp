// The program at the file system's edge, run for real: the headless driver as a child
// process whose report files the system refuses (a file-size limit, a full device, a write
// the system forbids), and whose input files are not regular files. Every child runs under
// a time limit, so a program that waits for ever fails the test instead of holding it.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/file.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "child_driver.h"
#include "files/report_dir.h"
#include "scenario.h"

namespace zel {
namespace {

namespace fs = std::filesystem;

// The driver with its screens and dialogs kept, under an optional file-size limit, as
// nobody when `unprivileged` (see runHeadlessChild), within the build's limit for a child.
testing::ChildRun runDriver(const std::string& keys, const std::string& answer,
                            std::optional<rlim_t> fileSizeLimit = std::nullopt,
                            bool unprivileged = false) {
    testing::ChildOptions options;
    options.answer = answer;
    options.keepScreens = true;
    options.fileSize = fileSizeLimit;
    options.unprivileged = unprivileged;
    return testing::runHeadlessChild(keys, options);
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

// The names in a directory that no run wrote on purpose: hidden ones, where a report waits
// beside its name until its close.
std::vector<std::string> hiddenFiles(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir))
        if (entry.path().filename().string().front() == '.')
            out.push_back(entry.path().filename().string());
    return out;
}

const std::string ACCESS_ERROR = "Unhandled Error #75|Path/File access error";
const std::string PERMISSION_DENIED = "Unhandled Error #70|Permission denied";
const std::string DEVICE_UNAVAILABLE = "Unhandled Error #68|Device unavailable";
const std::string BAD_FILE_NUMBER = "Unhandled Error #52|Bad file name or number";

// How a run goes on from its first dialog, `shown` being its dialogs, as that was answered:
// No ends the run there, with status 3 and no other dialog; Yes takes it on to the main menu
// with status 0, every later dialog the 52 of the sheet's file that is not open, and at
// least one of them where `laterRefused`.
void expectGoesOnAsAnswered(const testing::ChildRun& run, const std::vector<std::string>& shown,
                            const std::string& answer, bool laterRefused = false) {
    if (answer == "no") {
        EXPECT_EQ(run.status, 3);
        EXPECT_EQ(shown.size(), 1u);
        return;
    }
    EXPECT_EQ(run.status, 0);
    if (laterRefused) {
        EXPECT_GT(shown.size(), 1u);
    }
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], BAD_FILE_NUMBER) << i;
    EXPECT_TRUE(endsAtMainMenu(run.screens));
}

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
    const testing::ChildRun run = runDriver(sheet.keys, "no");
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
// the close hands over fails). The dialog says 75 at the failing step, once: the sheet is
// dropped, and the earlier sheet of that name stays byte for byte, nothing left beside it.
// No ends the run with status 3, Yes goes on to the main menu.
TEST_F(RefusedReport, FileSizeLimitRaisesTheErrorOnceAndKeepsTheEarlierSheet) {
    const std::string earlier = "An earlier sheet of this name.\r\n";
    for (const Sheet& sheet : SHEETS) {
        const Reference ref = writeReference(sheet);
        struct Limit {
            const char* where;
            rlim_t bytes;
        } limits[] = {
            {"middle", 1000},
            {"close", ref.bytes.size() - 1},
        };
        for (const Limit& limit : limits) {
            SCOPED_TRACE(std::string(sheet.what) + ", cut in the " + limit.where);
            for (const char* answer : {"no", "yes"}) {
                SCOPED_TRACE(answer);
                dir.write(ref.name, earlier);
                const testing::ChildRun run = runDriver(sheet.keys, answer, limit.bytes);
                ASSERT_TRUE(run.finished) << "the program did not end by itself (status "
                                          << run.status << ")";
                const std::vector<std::string> shown = testing::dialogsIn(run.errors);
                EXPECT_EQ(shown, std::vector<std::string>{ACCESS_ERROR});
                EXPECT_EQ(dir.read(ref.name), earlier);
                EXPECT_EQ(hiddenFiles(dir.path()), std::vector<std::string>{});
                expectGoesOnAsAnswered(run, shown, answer);
            }
        }
        fs::remove(dir.path() / ref.name);
    }
}

// A full device refuses every byte: the sheet's name as a link to /dev/full, written where
// it stands, as a device is. One dialog for the sheet.
TEST_F(RefusedReport, FullDeviceRaisesTheErrorAtTheFirstBlock) {
    for (const Sheet& sheet : SHEETS) {
        SCOPED_TRACE(sheet.what);
        const Reference ref = writeReference(sheet);
        fs::create_symlink("/dev/full", dir.path() / ref.name);
        for (const char* answer : {"no", "yes"}) {
            SCOPED_TRACE(answer);
            const testing::ChildRun run = runDriver(sheet.keys, answer);
            ASSERT_TRUE(run.finished);
            const std::vector<std::string> shown = testing::dialogsIn(run.errors);
            EXPECT_EQ(shown, std::vector<std::string>{ACCESS_ERROR});
            EXPECT_TRUE(fs::is_symlink(dir.path() / ref.name));
            expectGoesOnAsAnswered(run, shown, answer);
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
    const testing::ChildRun run = runDriver(SHEETS[0].keys, "no");
    ::close(sealed);
    ASSERT_TRUE(run.finished);
    EXPECT_EQ(run.status, 3);
    EXPECT_EQ(testing::dialogsIn(run.errors), std::vector<std::string>{PERMISSION_DENIED});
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
            const testing::ChildRun run = runDriver(sheet.keys, answer);
            ASSERT_TRUE(run.finished) << "the program hung on the sheet's name";
            const std::vector<std::string> shown = testing::dialogsIn(run.errors);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), ACCESS_ERROR);
            expectGoesOnAsAnswered(run, shown, answer);
        }
        fs::remove(dir.path() / ref.name);
    }
}

// Permissions: a report whose directory takes no new file but whose file may be written is
// written where it stands, whole, as it always was; where the plain open is refused (a
// read-only file, a closed directory without the file) the refusal is that open's, 70, and
// every later write of the sheet is the 52 of a file not open, the earlier file untouched.
TEST_F(RefusedReport, PermissionsDecideAsThePlainOpenDid) {
    const Sheet& sheet = SHEETS[0];
    const Reference ref = writeReference(sheet);
    const std::string earlier = "An earlier sheet of this name.\r\n";
    const bool root = ::geteuid() == 0;
    // Closed: no new file for the driver (as nobody when the test runs as root); open: new
    // files welcome.
    const fs::perms closed = root ? fs::perms(0755) : fs::perms(0555);
    const fs::perms open = fs::perms(0777);
    struct Case {
        const char* what;
        fs::perms directory;
        std::optional<fs::perms> file;  // nothing: no earlier file
        bool written;
    } cases[] = {
        {"writable file, closed directory", closed, fs::perms(0666), true},
        {"read-only file, open directory", open, fs::perms(0444), false},
        {"no file, closed directory", closed, std::nullopt, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* answer : {"no", "yes"}) {
            SCOPED_TRACE(answer);
            fs::permissions(dir.path(), open);
            fs::remove(dir.path() / ref.name);
            if (c.file) {
                dir.write(ref.name, earlier);
                fs::permissions(dir.path() / ref.name, *c.file);
            }
            fs::permissions(dir.path(), c.directory);
            const testing::ChildRun run = runDriver(sheet.keys, answer, std::nullopt, true);
            fs::permissions(dir.path(), open);
            ASSERT_TRUE(run.startFailure.empty() && run.finished);
            EXPECT_EQ(hiddenFiles(dir.path()), std::vector<std::string>{});
            if (c.written) {
                EXPECT_EQ(run.status, 0);
                EXPECT_EQ(run.errors, "");
                EXPECT_EQ(dir.read(ref.name), ref.bytes);
                continue;
            }
            const std::vector<std::string> shown = testing::dialogsIn(run.errors);
            ASSERT_FALSE(shown.empty());
            EXPECT_EQ(shown.front(), PERMISSION_DENIED);
            expectGoesOnAsAnswered(run, shown, answer, true);
            if (c.file)
                EXPECT_EQ(dir.read(ref.name), earlier);
            else
                EXPECT_FALSE(fs::exists(dir.path() / ref.name));
        }
    }
    fs::permissions(dir.path(), fs::perms(0755));
}

// A directory that takes no new file, where the earlier sheet may be written: the sheet is
// kept until its close and written over the earlier one in one go, so a file-size limit
// below the sheet (in its middle, or at its last byte) refuses it before the earlier sheet
// changes: 75 once, the earlier sheet byte for byte, nothing beside it.
TEST_F(RefusedReport, ClosedDirectoryUnderAFileSizeLimitKeepsTheEarlierSheet) {
    const Sheet& sheet = SHEETS[0];
    const Reference ref = writeReference(sheet);
    const std::string earlier = "An earlier sheet of this name.\r\n";
    const bool root = ::geteuid() == 0;
    for (const rlim_t limit : {rlim_t{1000}, static_cast<rlim_t>(ref.bytes.size() - 1)}) {
        for (const char* answer : {"no", "yes"}) {
            SCOPED_TRACE(std::to_string(limit) + " bytes, " + answer);
            fs::permissions(dir.path(), fs::perms(0777));
            dir.write(ref.name, earlier);
            fs::permissions(dir.path() / ref.name, fs::perms(0666));
            fs::permissions(dir.path(), root ? fs::perms(0755) : fs::perms(0555));
            const testing::ChildRun run = runDriver(sheet.keys, answer, limit, true);
            fs::permissions(dir.path(), fs::perms(0755));
            ASSERT_TRUE(run.startFailure.empty()) << run.startFailure;
            ASSERT_TRUE(run.finished);
            EXPECT_EQ(testing::dialogsIn(run.errors), std::vector<std::string>{ACCESS_ERROR});
            EXPECT_EQ(run.status, std::string(answer) == "no" ? 3 : 0);
            EXPECT_EQ(dir.read(ref.name), earlier);
            EXPECT_EQ(hiddenFiles(dir.path()), std::vector<std::string>{});
        }
    }
}

// --- Runs that hold their report open -------------------------------------------------

// zel-headless with --hold-report, run in the current directory: its first report waits
// before its first block until the test releases it or a signal ends the run, and the
// driver says on standard error when it waits, so the test acts while the report is open
// for sure.
testing::ChildOptions holding(double timer) {
    testing::ChildOptions options;
    options.timer = timer;
    options.holdReport = true;
    return options;
}

struct HeldReport : RefusedReport {};

// Two runs writing the same sheet at once (two windows in one directory): each writes
// beside the name, so the name ends up holding one whole sheet, that of the run that
// closed last, and nothing else is left. Both orders of closing.
TEST_F(HeldReport, TwoRunsWritingOneNameLeaveTheSheetOfTheLastClose) {
    const Sheet& sheet = SHEETS[0];
    const Reference first = writeReference(sheet);
    // The same sheet at another clock: the same name, other bytes.
    Reference second;
    {
        testing::TempWorkDir scratch;
        scratch.writeWorkdirFiles();
        testing::ChildDriver alone(sheet.keys, holding(7200));
        alone.release();
        ASSERT_TRUE(alone.awaitEnd().finished);
        second.bytes = scratch.read(first.name);
    }
    ASSERT_NE(first.bytes, second.bytes) << "the two clocks gave the same sheet";
    for (const bool firstClosesLast : {true, false}) {
        SCOPED_TRACE(firstClosesLast ? "first closes last" : "second closes last");
        fs::remove(dir.path() / first.name);
        testing::ChildDriver a(sheet.keys, holding(3600)), b(sheet.keys, holding(7200));
        ASSERT_TRUE(a.awaitHeld());
        ASSERT_TRUE(b.awaitHeld());
        testing::ChildDriver& early = firstClosesLast ? b : a;
        testing::ChildDriver& late = firstClosesLast ? a : b;
        early.release();
        const testing::ChildRun earlyEnd = early.awaitEnd();
        ASSERT_TRUE(earlyEnd.finished && earlyEnd.status == 0);
        EXPECT_EQ(dir.read(first.name), firstClosesLast ? second.bytes : first.bytes);
        late.release();
        const testing::ChildRun lateEnd = late.awaitEnd();
        ASSERT_TRUE(lateEnd.finished && lateEnd.status == 0);
        EXPECT_EQ(dir.read(first.name), firstClosesLast ? first.bytes : second.bytes);
        EXPECT_EQ(hiddenFiles(dir.path()), std::vector<std::string>{});
        EXPECT_EQ(a.errors() + b.errors(), "zel-headless: report held\nzel-headless: report held\n");
    }
}

// Only the run's first report is held: a run that writes two sheets waits once, and both
// sheets come out as they do without the hold.
TEST_F(HeldReport, OnlyTheRunsFirstReportIsHeld) {
    const Reference npc = writeReference(SHEETS[0]);
    const Reference creature = writeReference(SHEETS[1]);
    for (const Reference& ref : {npc, creature}) fs::remove(dir.path() / ref.name);
    testing::ChildDriver run(std::string(SHEETS[0].keys) + SHEETS[1].keys, holding(3600));
    ASSERT_TRUE(run.awaitHeld());
    run.release();
    const testing::ChildRun end = run.awaitEnd();
    ASSERT_TRUE(end.finished && end.status == 0) << end.errors;
    EXPECT_EQ(end.errors, "zel-headless: report held\n");
    EXPECT_EQ(dir.read(npc.name), npc.bytes);
    EXPECT_EQ(dir.read(creature.name), creature.bytes);
}

// A signal that asks the run to end while its report is open ends it as a closed window
// does: the report is dropped (the earlier sheet of its name stays byte for byte, nothing
// is left beside it), no dialog, and the program ends by that same signal, so that whoever
// started it learns how it ended. A kill, which the program never sees, leaves nothing
// either: the report had no name yet.
TEST_F(HeldReport, StopSignalDropsTheReportAndEndsTheRun) {
    const std::string earlier = "An earlier sheet of this name.\r\n";
    for (const Sheet& sheet : SHEETS) {
        const Reference ref = writeReference(sheet);
        for (const int s : {SIGTERM, SIGINT, SIGHUP, SIGKILL}) {
            SCOPED_TRACE(std::string(sheet.what) + ", " + strsignal(s));
            dir.write(ref.name, earlier);
            testing::ChildDriver run(sheet.keys, holding(3600));
            ASSERT_TRUE(run.awaitHeld());
            // Where the file system makes no file without a name, the report waits under a
            // hidden one, which only a kill can leave behind.
            const std::size_t waiting = testing::unnamedFilesIn(dir.path()) ? 0u : 1u;
            EXPECT_EQ(hiddenFiles(dir.path()).size(), waiting);
            run.signal(s);
            const testing::ChildRun end = run.awaitEnd();
            ASSERT_TRUE(end.finished) << "the signal did not end the run";
            EXPECT_EQ(end.signal, s) << "status " << end.status;
            EXPECT_EQ(end.errors, "zel-headless: report held\n");
            EXPECT_EQ(dir.read(ref.name), earlier);
            EXPECT_EQ(hiddenFiles(dir.path()).size(), s == SIGKILL ? waiting : 0u);
            for (const std::string& left : hiddenFiles(dir.path())) fs::remove(dir.path() / left);
        }
        fs::remove(dir.path() / ref.name);
    }
}

// Whether the process `pid` came to sleep in a system call that waits (a pause, or a lock
// it waits for) within the child's time limit: read from what the kernel says the process
// is doing, never guessed from time.
bool awaitSleep(pid_t pid) {
    const auto until = std::chrono::steady_clock::now() + testing::CHILD_TIME_LIMIT;
    while (std::chrono::steady_clock::now() < until) {
        const std::optional<long> call = testing::systemCallOf(pid);
        if (!call) return false;
        if (call == SYS_clock_nanosleep || call == SYS_nanosleep || call == SYS_flock) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

// The shortest the program's wait for another process's lock can last: 60 pauses of 50 ms
// (write_over.cpp), each at least as long as asked, and only a signal cuts one short.
constexpr auto LOCK_WAIT_AT_LEAST = std::chrono::seconds(3);

// A sheet that must be written over (it has another hard link) while another process holds
// its lock: the driver waits at its close, and a stop signal in that wait ends the run as
// at any other moment: by that signal, the sheet as it was under both names, nothing left
// and no dialog. The wait has a bound (LOCK_WAIT_AT_LEAST); a test held up longer than that
// between the driver's release and its signal (a starved machine) may find the bound's own
// outcome instead, which is checked (the report refused with "Permission denied", the sheet
// as it was, nothing left), and tries again. A signal sent sooner came within the wait, for
// certain, whatever the machine's speed: the refusal then is the program's fault.
TEST_F(HeldReport, StopSignalEndsTheWaitForAnotherProcesssLock) {
    if (const std::string& hidden = testing::systemCallsHidden(); !hidden.empty())
        GTEST_SKIP() << hidden;
    const Sheet& sheet = SHEETS[0];
    const Reference ref = writeReference(sheet);
    const std::string earlier = "An earlier sheet of this name.\r\n";
    constexpr int TRIES = 3;
    for (int attempt = 1; attempt <= TRIES; ++attempt) {
        SCOPED_TRACE("try " + std::to_string(attempt));
        for (const std::string& name : {ref.name, std::string("other.doc")})
            fs::remove(dir.path() / name);
        dir.write(ref.name, earlier);
        fs::create_hard_link(dir.path() / ref.name, dir.path() / "other.doc");
        testing::ChildDriver run(sheet.keys, holding(3600));
        ASSERT_TRUE(run.awaitHeld());
        const int lock = ::open((dir.path() / ref.name).c_str(), O_RDONLY | O_CLOEXEC);
        ASSERT_EQ(::flock(lock, LOCK_EX), 0);
        // The wait begins after the driver has the line, so after this moment.
        const auto released = std::chrono::steady_clock::now();
        run.release();
        const bool waiting = awaitSleep(run.pid());
        const auto signalled = std::chrono::steady_clock::now();
        run.signal(SIGTERM);
        const testing::ChildRun end = run.awaitEnd();
        ::close(lock);
        ASSERT_TRUE(end.finished) << "the run did not end";
        EXPECT_EQ(dir.read(ref.name), earlier);
        EXPECT_EQ(dir.read("other.doc"), earlier);
        EXPECT_EQ(hiddenFiles(dir.path()), std::vector<std::string>{});
        if (end.errors.find("Permission denied") != std::string::npos) {
            ASSERT_GE(signalled - released, LOCK_WAIT_AT_LEAST)
                << "the signal came within the wait, and the wait went on to its end";
            // The bound passed first: the report was refused, and the run went on to its
            // end, or to the signal if that came before it.
            EXPECT_EQ(end.errors,
                      "zel-headless: report held\nUnhandled Error #70\nLine: 69 (in main module)\n"
                      "Permission denied\nContinue?\n");
            EXPECT_TRUE((end.signal == 0 && end.status == 0) || end.signal == SIGTERM)
                << "status " << end.status << ", signal " << end.signal;
            continue;
        }
        ASSERT_TRUE(waiting) << "the driver never waited for the lock";
        EXPECT_EQ(end.signal, SIGTERM) << "status " << end.status;
        EXPECT_EQ(end.errors, "zel-headless: report held\n");
        return;
    }
    GTEST_SKIP() << "in " << TRIES << " tries the driver's wait for the lock (a few seconds) "
                 << "always ended before the test's signal came: the machine is too busy; the "
                 << "refusal at the wait's end was checked";
}

// In a directory that takes no new file the sheet reaches the disk only at its close, in one
// write: a stop signal that comes while the run writes the sheet leaves the earlier sheet
// (the run ends before the close), and one that comes during that last write lets it
// finish: either way no cut sheet, and the program ends by the signal.
TEST_F(HeldReport, StopSignalInAClosedDirectoryLeavesNoCutSheet) {
    const Sheet& sheet = SHEETS[0];
    const Reference ref = writeReference(sheet);
    const std::string earlier = "An earlier sheet of this name.\r\n";
    const bool root = ::geteuid() == 0;
    fs::permissions(dir.path(), fs::perms(0777));
    dir.write(ref.name, earlier);
    fs::permissions(dir.path() / ref.name, fs::perms(0666));
    fs::permissions(dir.path(), root ? fs::perms(0755) : fs::perms(0555));
    testing::ChildOptions options = holding(3600);
    options.unprivileged = true;
    testing::ChildDriver run(sheet.keys, options);
    // The hold comes at the close's one write: the whole sheet was made in memory by then,
    // and the earlier sheet is still untouched.
    const bool held = run.awaitHeld();
    EXPECT_EQ(dir.read(ref.name), earlier);
    run.signal(SIGTERM);
    const testing::ChildRun end = run.awaitEnd();
    fs::permissions(dir.path(), fs::perms(0755));
    ASSERT_TRUE(held) << end.startFailure;
    ASSERT_TRUE(end.finished);
    EXPECT_EQ(end.signal, SIGTERM);
    EXPECT_EQ(dir.read(ref.name), ref.bytes);
    EXPECT_EQ(hiddenFiles(dir.path()), std::vector<std::string>{});
}

// A stop signal that whoever started the program ignored (nohup, a shell's background job)
// stays ignored: the run goes on through it and writes its sheet whole.
TEST_F(HeldReport, StopSignalIgnoredAtTheStartStaysIgnored) {
    const Sheet& sheet = SHEETS[0];
    const Reference ref = writeReference(sheet);
    for (const int s : {SIGHUP, SIGTERM, SIGINT}) {
        SCOPED_TRACE(strsignal(s));
        fs::remove(dir.path() / ref.name);
        // Ignored here, and so in the driver, which inherits it across its start.
        struct sigaction ignore{}, previous{};
        ignore.sa_handler = SIG_IGN;
        ::sigaction(s, &ignore, &previous);
        testing::ChildDriver run(sheet.keys, holding(3600));
        ::sigaction(s, &previous, nullptr);
        ASSERT_TRUE(run.awaitHeld());
        // Ignored, the signal is gone the moment it is sent.
        run.signal(s);
        run.release();
        const testing::ChildRun end = run.awaitEnd();
        ASSERT_TRUE(end.finished);
        EXPECT_EQ(end.signal, 0);
        EXPECT_EQ(end.status, 0);
        EXPECT_EQ(dir.read(ref.name), ref.bytes);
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
        const testing::ChildRun run = runDriver("", "yes");
        ASSERT_TRUE(run.finished) << "the program hung on its options file";
        EXPECT_EQ(run.status, 0);
        EXPECT_EQ(testing::dialogsIn(run.errors),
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
    const testing::ChildRun run = runDriver("2{Enter}", "yes");
    ASSERT_TRUE(run.finished) << "the program hung on the own record";
    EXPECT_EQ(run.status, 0);
    const std::vector<std::string> shown = testing::dialogsIn(run.errors);
    ASSERT_FALSE(shown.empty());
    EXPECT_EQ(shown.front(), ACCESS_ERROR);
    for (std::size_t i = 1; i < shown.size(); ++i) EXPECT_EQ(shown[i], BAD_FILE_NUMBER) << i;
    EXPECT_TRUE(endsAtMainMenu(run.screens));
    // Answering No to the refusal ends the run there.
    const testing::ChildRun ended = runDriver("2{Enter}", "no");
    ASSERT_TRUE(ended.finished);
    EXPECT_EQ(ended.status, 3);
    EXPECT_EQ(testing::dialogsIn(ended.errors), std::vector<std::string>{ACCESS_ERROR});
}

}  // namespace
}  // namespace zel
