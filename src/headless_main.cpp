// zel-headless: the program logic on the scripted platform, for tests and for checking
// the program from outside.
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

#include "app/run.h"
#include "files/write_over.h"
#include "core/memory_reserve.h"
#include "core/program.h"
#include "platform/headless/headless_platform.h"
#include "signals/stop_signals.h"

namespace {

constexpr const char* USAGE =
    "usage: zel-headless [--keys TEXT] [--timer SECONDS] [--answer yes|no] [--screens FILE]\n";

// The statuses the driver itself ends with; the run's own are 0, 1 and 3.
constexpr int WRONG_ARGUMENTS = 2;
constexpr int OUTPUT_LOST = 4;

// The clock shows the seconds of one day.
constexpr double SECONDS_PER_DAY = 86400;

// A wrong argument, named on standard error before how the driver is called.
int wrongArgument(const std::string& what) {
    std::cerr << "zel-headless: " << what << "\n" << USAGE << "zel-headless --help tells more.\n";
    return WRONG_ARGUMENTS;
}

// An argument as the messages name it, in quotes: an empty one is seen, too.
std::string quoted(const std::string& text) { return "'" + text + "'"; }

// The key names of --keys, from the key scripts' own list, a few to a line. The text is
// built by appending to it alone: gcc 12 takes a string assigned there in an optimized
// build for an overlapping copy, and warns.
std::string keyNamesHelp() {
    std::string text = " ";
    std::size_t lineStart = 0;
    for (const std::string_view name : zel::keyScriptNames()) {
        if (text.size() - lineStart + name.size() + 3 > 80) {
            text.append("\n");
            lineStart = text.size();
            text.append(" ");
        }
        text.append(" {").append(name).append("}");
    }
    return text.append("\n");
}

std::string helpText() {
    std::string text = USAGE;
    text.append(
        "       zel-headless --help\n"
        "Runs the program in the current directory with no window: keys from a script, a\n"
        "fixed clock, and the same answer to every error dialog, whose texts go to standard\n"
        "error.\n"
        "\n"
        "Options:\n"
        "  --keys TEXT      the keys typed: each character itself, or a name in braces (below)\n"
        "  --timer SECONDS  the clock, in seconds after midnight, below 86400 (default 0)\n"
        "  --answer yes|no  the answer to every error dialog (default yes)\n"
        "  --screens FILE   every screen (before each key, and the last) appended to FILE\n"
        "  --help           this help, and nothing run\n"
        "\n"
        "Key names in --keys:\n");
    text.append(keyNamesHelp());
    text.append("  {").append(zel::CLOSE_KEY_NAME);
    text.append(
        "} closes the window, and {{ types \"{\". After the last key the window closes.\n"
        "\n"
        "Exit status:\n"
        "  0  the run ended\n"
        "  1  memory ran out (\"Critical Error #1\")\n"
        "  2  wrong arguments\n"
        "  3  a No answer to an error dialog ended the run\n"
        "  4  the screens, or this help, could not all be written (said on standard error)\n"
        "4 stands before 1 and 3: the screens of such a run are not all there.\n"
        "SIGTERM, SIGINT or SIGHUP ends the run as a closed window does (a report in\n"
        "progress is dropped), then the driver by that signal; one ignored when the driver\n"
        "starts stays ignored. A reader of the screens or of this help that goes away ends\n"
        "the driver by SIGPIPE, as it ends other command-line tools.\n"
        "\n"
        "For tests only:\n"
        "  --hold-report    the run's first write of a report waits for a line on standard "
        "input\n");
    return text;
}

// The help on standard output. Its close, too, may be the first to learn that the text
// found no room (a file system that writes back late).
int help() {
    int error = zel::writeAll(zel::FileSystemCalls{}, STDOUT_FILENO, helpText());
    if (::close(STDOUT_FILENO) != 0 && error == 0) error = errno;
    if (error == 0) return 0;
    std::cerr << "zel-headless: --help: standard output: " << std::strerror(error) << "\n";
    return OUTPUT_LOST;
}

// The descriptor the screens go to, opened once before the run, or -1 when the file cannot
// be opened for appending, said on standard error: the run would lose every screen in
// silence. "/dev/stdout" is the standard output the driver was given, not opened again: a
// driver run as another user may not open anew a pipe it was handed (the pipe belongs to
// whoever made it).
//
// The open does not wait (O_NONBLOCK): that of a named pipe that nobody reads would wait
// for a reader, for ever when none comes, and the run with it; it fails at once instead
// (ENXIO). A pipe that someone reads is taken, since a watcher may follow the screens as
// the run makes them. Once open, the writes wait again as they do on a file: a write that
// a slow reader's full pipe turned away (EAGAIN) would lose the screens.
int openScreens(const std::string& path) {
    if (path == "/dev/stdout") return STDOUT_FILENO;
    const int fd =
        ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC | O_NONBLOCK, 0666);
    int error = fd < 0 ? errno : 0;
    if (fd >= 0) {
        const int flags = ::fcntl(fd, F_GETFL);
        if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0) {
            error = errno;
            ::close(fd);
        }
    }
    if (error == 0) return fd;
    struct stat info {};
    const bool unreadPipe =
        error == ENXIO && ::stat(path.c_str(), &info) == 0 && S_ISFIFO(info.st_mode);
    std::cerr << "zel-headless: --screens " << path << ": "
              << (unreadPipe ? "a named pipe that nobody reads" : std::strerror(error)) << "\n";
    return -1;
}

// The screens' descriptor, closed before the driver exits, also when memory running out
// carries the run off past the close that looks at the result.
struct ScreensClosedAtExit {
    int fd = -1;
    ScreensClosedAtExit() = default;
    ~ScreensClosedAtExit() {
        if (fd >= 0) ::close(fd);
    }
    ScreensClosedAtExit(const ScreensClosedAtExit&) = delete;
    ScreensClosedAtExit& operator=(const ScreensClosedAtExit&) = delete;
};

// Closes the screens' descriptor after the run; says on standard error when a write of
// the screens, or the close, failed (a file system that writes back late learns of a full
// disk only then), and returns whether every screen was written.
bool closeScreens(ScreensClosedAtExit& screens, const std::string& path, int writeError) {
    int error = writeError;
    if (::close(std::exchange(screens.fd, -1)) != 0 && error == 0) error = errno;
    if (error == 0) return true;
    std::cerr << "zel-headless: --screens " << path
              << ": not every screen was written: " << std::strerror(error) << "\n";
    return false;
}

// --hold-report, a hook for tests: the run's first write of a report to the system (its
// first block; for a report written over the earlier file, its one write at the close)
// waits until a line (or the end) comes on standard input or a signal asks the run to end,
// and says so on standard error first. A test can so act on a run that holds its report
// open, at a moment it sees, instead of hoping to catch one. Every report takes its own
// copy of the calls: the note that the hold is spent is shared by them all, so that only
// the run's first report waits.
void holdFirstReport(zel::FileSystemCalls& calls) {
    calls.write = [held = std::make_shared<bool>(false)](int fd, const void* bytes,
                                                         std::size_t count) {
        if (!*held) {
            *held = true;
            std::cerr << "zel-headless: report held" << std::endl;
            pollfd input{STDIN_FILENO, POLLIN, 0};
            // A signal that comes after the look at the note but before the poll begins
            // does not cut the poll short: the note is looked at again every tenth of a
            // second.
            while (zel::stopSignal() == 0 && ::poll(&input, 1, 100) == 0) {
            }
        }
        return ::write(fd, bytes, count);
    };
}

struct Arguments {
    std::string keys;
    std::optional<std::string> screens;
    double timer = 0;
    bool answerYes = true;
    bool holdReport = false;
};

// Whether `value` is a clock the program can show: a number of seconds in a day, from 0
// up to and without 86400. Not a negative zero either: the random seed is taken from the
// clock's bits, and no clock shows one.
bool readClock(const std::string& value, double& seconds) {
    if (value.empty()) return false;
    char* end = nullptr;
    seconds = std::strtod(value.c_str(), &end);
    return *end == '\0' && seconds >= 0 && seconds < SECONDS_PER_DAY && !std::signbit(seconds);
}

// Reads the driver's arguments; returns the status to end with when the driver ends here
// (the help shown, or a wrong argument said).
std::optional<int> readArguments(int argc, char** argv, Arguments& args) {
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") return help();
        if (arg == "--hold-report") {
            args.holdReport = true;
            continue;
        }
        if (arg != "--keys" && arg != "--timer" && arg != "--answer" && arg != "--screens") {
            return wrongArgument(arg.starts_with("-") ? "unknown option " + quoted(arg)
                                                      : "unexpected argument " + quoted(arg));
        }
        if (i + 1 >= argc) return wrongArgument(arg + " needs a value");
        const std::string value = argv[++i];
        if (arg == "--keys") {
            args.keys = value;
        } else if (arg == "--timer") {
            if (!readClock(value, args.timer))
                return wrongArgument("--timer " + quoted(value) +
                                     " is not a number of seconds in a day");
        } else if (arg == "--answer") {
            if (value != "yes" && value != "no")
                return wrongArgument("--answer " + quoted(value) + " is not yes or no");
            args.answerYes = value == "yes";
        } else {
            if (value.empty()) return wrongArgument("--screens '' names no file");
            args.screens = value;
        }
    }
    return std::nullopt;
}

// The driver's run: its arguments, the program, its last screen; returns the exit status.
int run(int argc, char** argv, zel::MemoryReserve& reserve) {
    Arguments args;
    if (const std::optional<int> status = readArguments(argc, argv, args)) return *status;
    zel::KeyScriptFault fault;
    auto script = zel::parseKeyScript(args.keys, &fault);
    if (!script) {
        return wrongArgument(fault.unclosed
                                 ? "unclosed brace " + quoted(fault.text) + " in --keys"
                                 : "unknown key name " + quoted(fault.text) + " in --keys");
    }
    // Standard input, output and error held open, on /dev/null where the driver was started
    // without one, before the run opens a file: none may take their numbers, or the dialogs
    // written to standard error would land in the screens or a report.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd)
        if (::fcntl(fd, F_GETFD) < 0 && ::open("/dev/null", O_RDWR) < 0) return OUTPUT_LOST;
    ScreensClosedAtExit screens;
    if (args.screens) {
        screens.fd = openScreens(*args.screens);
        if (screens.fd < 0) return WRONG_ARGUMENTS;
    }
    zel::installStopSignals();
    zel::HeadlessPlatform platform(std::move(*script), args.timer, args.answerYes);
    platform.setScreensOutput(screens.fd);
    zel::Program program(platform);
    if (args.holdReport) holdFirstReport(program.fileCalls);
    int status = zel::runProgram(program, reserve);
    platform.finish();
    // Before a stop signal ends the driver: the screens' last write may still fail at the
    // close, and whoever follows them learns their end.
    if (args.screens && !closeScreens(screens, *args.screens, platform.screensError()))
        status = OUTPUT_LOST;
    zel::endByStopSignal();
    return status;
}

}  // namespace

// The parts around the run: the key script, the last screen kept after the run.
int main(int argc, char** argv) {
    return zel::runWithinMemory(
        [argc, argv](zel::MemoryReserve& reserve) { return run(argc, argv, reserve); });
}
