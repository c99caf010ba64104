#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "child_driver.h"
#include "console/cp437.h"
#include "scenario.h"

namespace zel {
namespace {

// A word for the shell, in single quotes whatever it holds: a path with a space, a quote or
// a "$" in it stays the one word it is.
std::string shellWord(const std::string& word) {
    std::string quoted = "'";
    for (const char c : word) quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

// Where the driver's standard output goes.
enum class StandardOutput { File, Full, Closed };

// zel-headless started with the arguments, as the shell starts it, in the current directory:
// its standard error to stderr.txt (or closed), its standard output to stdout.txt (or to a
// full device, or closed).
class HeadlessRun {
public:
    explicit HeadlessRun(const std::vector<std::string>& args,
                         StandardOutput output = StandardOutput::File, bool errorsClosed = false)
        : child_("the driver", testing::CHILD_TIME_LIMIT) {
        // exec: the driver takes the shell's place, so that the runner's kill at the time
        // limit reaches it.
        command_ = "exec " + shellWord(ZEL_HEADLESS);
        for (const std::string& arg : args) command_ += " " + shellWord(arg);
        switch (output) {
            case StandardOutput::File:
                command_ += " >" + shellWord("stdout.txt");
                break;
            case StandardOutput::Full:
                command_ += " >" + shellWord("/dev/full");
                break;
            case StandardOutput::Closed:
                command_ += " >&-";
                break;
        }
        command_ += errorsClosed ? " 2>&-" : " 2>" + shellWord("stderr.txt");
        const std::string cannotRun = "cannot run /bin/sh: ";
        child_.start(false, false, [&](int told) {
            ::execl("/bin/sh", "sh", "-c", command_.c_str(), static_cast<char*>(nullptr));
            const char* why = std::strerror(errno);
            [[maybe_unused]] ssize_t n = ::write(told, cannotRun.data(), cannotRun.size());
            n = ::write(told, why, std::strlen(why));
            ::_exit(127);
        });
    }

    pid_t pid() const { return child_.pid(); }
    void signal(int s) { child_.signal(s); }
    // The whole run, for a test that ended the driver itself.
    testing::ChildRun awaitEnd() { return child_.awaitEnd(); }

    // The driver's exit status, or -1 when it did not end by itself within the child
    // runner's time limit (a failure of its own).
    int awaitStatus() {
        const testing::ChildRun run = child_.awaitEnd();
        EXPECT_TRUE(run.finished) << command_ << " did not end within "
                                  << testing::CHILD_TIME_LIMIT.count() << " s";
        return run.finished && run.signal == 0 ? run.status : -1;
    }

private:
    std::string command_;
    testing::ChildProcess child_;
};

// Runs zel-headless (see HeadlessRun) to its end; returns its exit status, or -1.
int headless(const std::vector<std::string>& args, StandardOutput output = StandardOutput::File) {
    return HeadlessRun(args, output).awaitStatus();
}

// The driver's words after a wrong argument: the argument named, then how it is called.
std::string wrongArgumentSaid(const std::string& named) {
    return "zel-headless: " + named +
           "\nusage: zel-headless [--keys TEXT] [--timer SECONDS] [--answer yes|no] "
           "[--screens FILE]\nzel-headless --help tells more.\n";
}

struct Driver : ::testing::Test {
    testing::TempWorkDir dir;
    void SetUp() override { dir.writeDefaultOptions(); }
};

TEST_F(Driver, ScreensFileHoldsEveryScreenAsUtf8) {
    EXPECT_EQ(headless({"--keys", "0", "--timer", "1234.5", "--screens", "screens.txt"}), 0);
    const std::string s = dir.read("screens.txt");
    // Before the one key, after the restart (when the keys have run out) and at the end.
    EXPECT_EQ(s.find("--- screen 1 ---\n"), 0u);
    EXPECT_NE(s.find("--- screen 2 ---\n"), std::string::npos);
    EXPECT_EQ(s.find("--- screen 3 ---"), std::string::npos);
    const std::string first = s.substr(17, 81 * 25);
    EXPECT_EQ(first.substr(0, 81), std::string(22, ' ') + "Z E L  R P G  U t i l i t i e s" +
                                       std::string(27, ' ') + "\n");
}

TEST(Cp437, ScreenDumpsShowTheGlyphs) {
    EXPECT_EQ(cp437ToUtf8("\xB3\xDA\xC4\xBF\x84"
                          "a\x01"),
              "│┌─┐äa☺");
    EXPECT_EQ(cp437ToUtf8(std::string(1, '\0')), " ");
}

TEST(Cp437, EveryUpperByteComesBackFromItsGlyph) {
    for (int b = 128; b < 256; ++b) {
        const std::string byte(1, static_cast<char>(b));
        EXPECT_EQ(cp437FromUtf8(cp437ToUtf8(byte)), byte) << b;
    }
    EXPECT_EQ(cp437FromUtf8("a│€"), "a\xB3?");
}

TEST_F(Driver, NoAnswerEndsWithStatus3AndDialogsGoToStandardError) {
    std::filesystem::remove(dir.path() / "VERSION.TXT");
    EXPECT_EQ(headless({"--answer", "no"}), 3);
    const std::string err = dir.read("stderr.txt");
    EXPECT_EQ(err.find("Unhandled Error #53\nLine: "), 0u);
    EXPECT_NE(err.find("(in main module)\nFile not found\nContinue?"), std::string::npos);
    EXPECT_EQ(headless({"--answer", "yes"}), 0);
    EXPECT_NE(dir.read("stderr.txt").find("Unhandled Error #52"), std::string::npos);
}

// A driver started without standard error (2>&-) keeps its dialogs out of the screens file,
// which would otherwise take the free descriptor 2: they go nowhere, as the shell asked.
TEST_F(Driver, DialogsWithoutStandardErrorNeverLandInTheScreens) {
    std::filesystem::remove(dir.path() / "VERSION.TXT");
    HeadlessRun run({"--answer", "yes", "--screens", "screens.txt"}, StandardOutput::File, true);
    EXPECT_EQ(run.awaitStatus(), 0);
    const std::string screens = dir.read("screens.txt");
    EXPECT_EQ(screens.find("--- screen 1 ---\n"), 0u);
    EXPECT_EQ(screens.find("Unhandled Error"), std::string::npos) << screens.substr(0, 200);
}

// A wrong argument is named on standard error, before the usage, with the status 2; nothing
// runs, and the screens' file named before it is not made.
TEST_F(Driver, AWrongArgumentIsNamedAndNothingRuns) {
    const std::string notAClock = " is not a number of seconds in a day";
    const struct {
        std::vector<std::string> args;
        std::string named;
    } cases[] = {
        {{"--bogus"}, "unknown option '--bogus'"},
        {{"--screens", "screens.txt", "--bogus", "1"}, "unknown option '--bogus'"},
        {{"-h"}, "unknown option '-h'"},
        {{"--keys", "0", "stray"}, "unexpected argument 'stray'"},
        {{"--keys"}, "--keys needs a value"},
        {{"--timer"}, "--timer needs a value"},
        {{"--answer"}, "--answer needs a value"},
        {{"--screens"}, "--screens needs a value"},
        {{"--timer", "abc"}, "--timer 'abc'" + notAClock},
        {{"--timer", ""}, "--timer ''" + notAClock},
        {{"--timer", "12x"}, "--timer '12x'" + notAClock},
        {{"--timer", "nan"}, "--timer 'nan'" + notAClock},
        {{"--timer", "inf"}, "--timer 'inf'" + notAClock},
        {{"--timer", "1e300"}, "--timer '1e300'" + notAClock},
        {{"--timer", "86400"}, "--timer '86400'" + notAClock},
        {{"--timer", "-1"}, "--timer '-1'" + notAClock},
        // The seed is taken from the clock's bits, and no clock shows a negative zero.
        {{"--timer", "-0"}, "--timer '-0'" + notAClock},
        {{"--answer", "maybe"}, "--answer 'maybe' is not yes or no"},
        {{"--answer", "YES"}, "--answer 'YES' is not yes or no"},
        {{"--screens", "screens.txt", "--keys", "a{Foo}b"}, "unknown key name '{Foo}' in --keys"},
        {{"--keys", "{Enter}{enter}"}, "unknown key name '{enter}' in --keys"},
        {{"--keys", "ab{Enter"}, "unclosed brace '{Enter' in --keys"},
        {{"--screens", ""}, "--screens '' names no file"},
    };
    for (const auto& c : cases) {
        std::string args;
        for (const std::string& arg : c.args) args += " " + shellWord(arg);
        EXPECT_EQ(headless(c.args), 2) << args;
        EXPECT_EQ(dir.read("stderr.txt"), wrongArgumentSaid(c.named)) << args;
        EXPECT_EQ(dir.read("stdout.txt"), "") << args;
        EXPECT_FALSE(std::filesystem::exists("screens.txt")) << args;
    }
}

// The clock's range runs up to the last moment of the day.
TEST_F(Driver, AnyClockOfTheDayIsTaken) {
    for (const char* clock : {"0", "86399.9"}) {
        EXPECT_EQ(headless({"--keys", "0", "--timer", clock}), 0) << clock;
        EXPECT_EQ(dir.read("stderr.txt"), "") << clock;
    }
}

// The lines under a heading of the help, up to the next blank line (or the end), each after
// its newline.
std::string helpSection(const std::string& help, const std::string& heading) {
    const size_t start = help.find("\n" + heading + "\n");
    if (start == std::string::npos) return "";
    const size_t body = start + heading.size() + 1;
    return help.substr(body, help.find("\n\n", body) - body);
}

TEST_F(Driver, HelpGoesToStandardOutputAndRunsNothing) {
    // Whatever stands before it, --help shows the help and runs nothing: no screen is kept.
    ASSERT_EQ(headless({"--keys", "0", "--screens", "screens.txt", "--help"}), 0);
    EXPECT_EQ(dir.read("stderr.txt"), "");
    EXPECT_FALSE(std::filesystem::exists("screens.txt"));
    const std::string help = dir.read("stdout.txt");
    EXPECT_EQ(help.find("usage: zel-headless [--keys TEXT] [--timer SECONDS] [--answer yes|no] "
                        "[--screens FILE]\n"),
              0u);

    // Each option on a line of its own with its meaning; the test hook under its own heading.
    const std::string options = helpSection(help, "Options:");
    for (const char* option :
         {"--keys TEXT ", "--timer SECONDS ", "--answer yes|no ", "--screens FILE ", "--help "})
        EXPECT_NE(options.find("\n  " + std::string(option)), std::string::npos) << option;
    EXPECT_EQ(options.find("--hold-report"), std::string::npos);
    EXPECT_EQ(helpSection(help, "For tests only:").find("\n  --hold-report "), 0u);

    // Every key name that --keys takes, and nothing it refuses.
    const std::string keys = helpSection(help, "Key names in --keys:");
    std::vector<std::string> expected = {
        "{Enter}", "{Backspace}", "{Tab}",  "{Esc}",  "{Up}",  "{Down}", "{Left}",  "{Right}",
        "{Home}",  "{End}",       "{PgUp}", "{PgDn}", "{Ins}", "{Del}",  "{Close}", "{{"};
    for (int f = 1; f <= 12; ++f) expected.push_back("{F" + std::to_string(f) + "}");
    for (const std::string& name : expected) {
        EXPECT_NE(keys.find(name), std::string::npos) << name;
        EXPECT_TRUE(parseKeyScript(name)) << name;
    }
    std::istringstream words(keys);
    for (std::string word; words >> word;) {
        if (word.size() > 2 && word.front() == '{' && word.back() == '}') {
            EXPECT_TRUE(parseKeyScript(word)) << word << " is in the help but --keys refuses it";
        }
    }

    const std::string statuses = helpSection(help, "Exit status:");
    for (const char* status :
         {"  0  the run ended\n", "  1  memory ran out (\"Critical Error #1\")\n",
          "  2  wrong arguments\n", "  3  a No answer to an error dialog ended the run\n",
          "  4  the screens, or this help, could not all be written (said on standard error)\n",
          "4 stands before 1 and 3", "SIGTERM, SIGINT or SIGHUP ends the run"})
        EXPECT_NE(statuses.find(status), std::string::npos) << status;
}

// A screens file that cannot be opened for appending is a wrong argument, said before the
// run begins (the run would show the dialog of the missing option file first).
TEST_F(Driver, ScreensFileThatCannotBeOpenedIsAWrongArgument) {
    std::filesystem::remove(dir.path() / "VERSION.TXT");
    std::filesystem::create_directory("folder");
    const struct {
        const char* file;
        int error;
    } cases[] = {{"no-such-folder/screens.txt", ENOENT}, {"folder", EISDIR}};
    for (const auto& c : cases) {
        EXPECT_EQ(headless({"--answer", "no", "--screens", c.file}), 2) << c.file;
        EXPECT_EQ(dir.read("stderr.txt"), std::string("zel-headless: --screens ") + c.file + ": " +
                                              std::strerror(c.error) + "\n");
        EXPECT_EQ(dir.read("stdout.txt"), "");
    }
}

// The screens go after what the file holds, run after run: none is written over.
TEST_F(Driver, ScreensAreAppendedToWhatTheFileHolds) {
    ASSERT_EQ(headless({"--keys", "0", "--screens", "alone.txt"}), 0);
    const std::string run = dir.read("alone.txt");
    ASSERT_EQ(run.find("--- screen 1 ---\n"), 0u);
    dir.write("screens.txt", "an earlier run\n");
    for (int n = 0; n < 2; ++n) ASSERT_EQ(headless({"--keys", "0", "--screens", "screens.txt"}), 0);
    EXPECT_EQ(dir.read("screens.txt"), "an earlier run\n" + run + run);
}

// Screens that cannot all be written are said on standard error, and the status 4 shows it,
// also over the status of a run that a No answer ended.
TEST_F(Driver, ScreensThatCannotBeWrittenAreSaidWithStatus4) {
    if (!std::filesystem::exists("/dev/full")) GTEST_SKIP() << "this system has no /dev/full";
    const std::string said = std::string(
                                 "zel-headless: --screens /dev/full: not every screen was "
                                 "written: ") +
                             std::strerror(ENOSPC) + "\n";
    EXPECT_EQ(headless({"--keys", "0", "--screens", "/dev/full"}), 4);
    EXPECT_EQ(dir.read("stderr.txt"), said);

    std::filesystem::remove(dir.path() / "VERSION.TXT");
    EXPECT_EQ(headless({"--answer", "no", "--screens", "/dev/full"}), 4);
    const std::string errors = dir.read("stderr.txt");
    EXPECT_EQ(errors.find("Unhandled Error #53\n"), 0u) << errors;
    ASSERT_GE(errors.size(), said.size());
    EXPECT_EQ(errors.substr(errors.size() - said.size()), said);
}

// Help that cannot be written is said on standard error, with the status 4.
TEST_F(Driver, HelpThatCannotBeWrittenIsSaidWithStatus4) {
    const struct {
        StandardOutput output;
        int error;
    } cases[] = {{StandardOutput::Closed, EBADF}, {StandardOutput::Full, ENOSPC}};
    for (const auto& c : cases) {
        if (c.output == StandardOutput::Full && !std::filesystem::exists("/dev/full")) {
            ADD_FAILURE() << "this system has no /dev/full: not tried";
            continue;
        }
        EXPECT_EQ(headless({"--help"}, c.output), 4) << c.error;
        EXPECT_EQ(dir.read("stderr.txt"), std::string("zel-headless: --help: standard output: ") +
                                              std::strerror(c.error) + "\n");
    }
}

// A named pipe that nobody reads is refused at once: a driver that waited there for a reader
// would outlast the runner's time limit and fail here.
TEST_F(Driver, ScreensToANamedPipeThatNobodyReadsAreRefusedAtOnce) {
    ASSERT_EQ(::mkfifo("screens.fifo", 0600), 0) << std::strerror(errno);
    EXPECT_EQ(headless({"--keys", "0", "--screens", "screens.fifo"}), 2);
    EXPECT_EQ(dir.read("stderr.txt"),
              "zel-headless: --screens screens.fifo: a named pipe that nobody reads\n");
}

// Whether the process waits for room in a full pipe (in a poll: nothing else it waits on
// there can hold it), as /proc shows it.
bool waitsForRoom(pid_t pid) {
    const std::optional<long> call = testing::systemCallOf(pid);
#ifdef SYS_poll
    if (call == SYS_poll) return true;
#endif
    return call == SYS_ppoll;
}

// Whether the process has ended, or waits for room in a full pipe. A process that is gone
// has ended.
bool endedOrWaitsForRoom(pid_t pid) {
    const std::string proc = "/proc/" + std::to_string(pid);
    std::ifstream stat(proc + "/stat");
    std::string line;
    if (!std::getline(stat, line)) return true;
    // The state follows the name, which stands in parentheses and may hold any of them.
    const std::size_t nameEnd = line.rfind(')');
    if (nameEnd == std::string::npos || nameEnd + 2 >= line.size() || line[nameEnd + 2] == 'Z')
        return true;
    return waitsForRoom(pid);
}

// A named pipe with a reader takes every screen, however slowly it is read: the driver's
// writes wait for room, as they do on a file. The pipe is full before the run starts, and
// nothing is read from it until the driver waits for room (or has ended, its screens
// turned away).
TEST_F(Driver, ScreensToANamedPipeWaitForItsReader) {
    if (const std::string& hidden = testing::systemCallsHidden(); !hidden.empty())
        GTEST_SKIP() << hidden;
    const std::vector<std::string> keys = {"--keys", "0"};
    std::vector<std::string> args = keys;
    args.insert(args.end(), {"--screens", "screens.txt"});
    ASSERT_EQ(headless(args), 0);
    const std::string screens = dir.read("screens.txt");

    ASSERT_EQ(::mkfifo("screens.fifo", 0600), 0) << std::strerror(errno);
    // The reading end opens without a writer when it does not wait, and the writing end then
    // opens at once.
    const int fd = ::open("screens.fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    std::string read;
    {
        const int filler = ::open("screens.fifo", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(filler, 0) << std::strerror(errno);
        const std::string block(512, '.');
        for (ssize_t n; (n = ::write(filler, block.data(), block.size())) > 0;)
            read.append(block, 0, static_cast<std::size_t>(n));
        ::close(filler);
    }
    args = keys;
    args.insert(args.end(), {"--screens", "screens.fifo"});
    HeadlessRun run(args);
    const std::string expected = read + screens;
    read.clear();
    const auto deadline = std::chrono::steady_clock::now() + testing::CHILD_TIME_LIMIT;
    while (!endedOrWaitsForRoom(run.pid()) && std::chrono::steady_clock::now() < deadline)
        ::poll(nullptr, 0, 10);
    // Everything, up to the end the driver's close makes.
    char buffer[4096];
    for (pollfd ready{fd, POLLIN, 0}; std::chrono::steady_clock::now() < deadline;) {
        if (::poll(&ready, 1, 10) <= 0) continue;
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
        if (n <= 0) break;
        read.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(fd);
    EXPECT_EQ(run.awaitStatus(), 0);
    EXPECT_EQ(dir.read("stderr.txt"), "");
    EXPECT_TRUE(read == expected) << read.size() << " bytes read of " << expected.size();
}

// A reader that stops reading holds the driver only until a stop signal: SIGTERM then ends
// the run, and the driver by that signal, as at any other moment.
TEST_F(Driver, StopSignalEndsTheWaitForAScreensReader) {
    if (const std::string& hidden = testing::systemCallsHidden(); !hidden.empty())
        GTEST_SKIP() << hidden;
    ASSERT_EQ(::mkfifo("screens.fifo", 0600), 0) << std::strerror(errno);
    const int fd = ::open("screens.fifo", O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(fd, 0) << std::strerror(errno);
    {
        const int filler = ::open("screens.fifo", O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        ASSERT_GE(filler, 0) << std::strerror(errno);
        const std::string block(512, '.');
        while (::write(filler, block.data(), block.size()) > 0) {
        }
        ::close(filler);
    }
    HeadlessRun run({"--keys", "0", "--screens", "screens.fifo"});
    const auto deadline = std::chrono::steady_clock::now() + testing::CHILD_TIME_LIMIT;
    while (!waitsForRoom(run.pid()) && std::chrono::steady_clock::now() < deadline)
        ::poll(nullptr, 0, 10);
    const bool waited = waitsForRoom(run.pid());
    run.signal(SIGTERM);
    const testing::ChildRun end = run.awaitEnd();
    ::close(fd);
    ASSERT_TRUE(waited) << "the driver never waited for the reader";
    ASSERT_TRUE(end.finished) << "the signal did not end the wait";
    EXPECT_EQ(end.signal, SIGTERM) << "status " << end.status;
}

// "--screens /dev/stdout" writes to the standard output the driver was handed, which a
// driver run as another user could not open again when it is a pipe its parent made: the
// pipe belongs to root, open to its owner alone.
TEST_F(Driver, ScreensGoToAStandardOutputPipeOfAnotherUser) {
    if (::geteuid() != 0)
        GTEST_SKIP() << "the driver runs as another user only when the test runs as root";
    // The ground of the test: nobody, handed root's pipe as its standard output, writes to
    // it but cannot open it again.
    const testing::ChildRun ground = testing::runInChild([] {
        int ends[2];
        if (::pipe(ends) != 0 || ::dup2(ends[1], 1) < 0) return 1;
        if (::setgroups(0, nullptr) != 0 || ::setgid(testing::NOBODY) != 0 ||
            ::setuid(testing::NOBODY) != 0)
            return 2;
        if (::write(1, "x", 1) != 1) return 3;
        const int again = ::open("/dev/stdout", O_WRONLY);
        return again < 0 && errno == EACCES ? 0 : 4;
    });
    ASSERT_EQ(ground.status, 0) << "1: no pipe, 2: not nobody, 3: no write to the pipe, 4: nobody "
                                   "opens root's pipe again";

    testing::ChildOptions options;
    options.keepScreens = true;
    options.unprivileged = true;
    const testing::ChildRun run = testing::ChildDriver("0", options).awaitEnd();
    ASSERT_TRUE(run.startFailure.empty() && run.finished);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    EXPECT_EQ(run.screens.find("--- screen 1 ---\n" + std::string(22, ' ') + "Z E L  R P G"), 0u);
    EXPECT_NE(run.screens.find("--- screen 2 ---\n"), std::string::npos);
}

}  // namespace
}  // namespace zel
