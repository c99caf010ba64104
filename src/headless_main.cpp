// zel-headless: the program logic on the scripted platform, for tests and for checking
// the program from outside.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <memory>
#include <new>
#include <string>
#include <string_view>

#include "app/run.h"
#include "core/memory_reserve.h"
#include "core/program.h"
#include "platform/headless/headless_platform.h"
#include "signals/stop_signals.h"

namespace {

constexpr const char* USAGE =
    "usage: zel-headless [--keys TEXT] [--timer SECONDS] [--answer yes|no] [--screens FILE]\n";

int wrongArguments() {
    std::cerr << USAGE << "zel-headless --help tells more.\n";
    return 2;
}

// The key names of --keys, from the key scripts' own list, a few to a line.
std::string keyNamesHelp() {
    std::string lines, line = " ";
    for (const std::string_view name : zel::keyScriptNames()) {
        if (line.size() + name.size() + 3 > 80) {
            lines += line + "\n";
            line = " ";
        }
        line += " {" + std::string(name) + "}";
    }
    return lines + line + "\n";
}

int help() {
    std::cout
        << USAGE << "       zel-headless --help\n"
        << "Runs the program in the current directory with no window: keys from a script, a\n"
           "fixed clock, and the same answer to every error dialog, whose texts go to standard\n"
           "error.\n"
           "\n"
           "Options:\n"
           "  --keys TEXT      the keys typed: each character itself, or a name in braces (below)\n"
           "  --timer SECONDS  the clock, in seconds after midnight (default 0)\n"
           "  --answer yes|no  the answer to every error dialog (default yes)\n"
           "  --screens FILE   every screen (before each key, and the last) appended to FILE\n"
           "  --help           this help, and nothing run\n"
           "\n"
           "Key names in --keys:\n"
        << keyNamesHelp() << "  {" << zel::CLOSE_KEY_NAME
        << "} closes the window, and {{ types \"{\". After the last key the window closes.\n"
           "\n"
           "Exit status:\n"
           "  0  the run ended\n"
           "  1  memory ran out (\"Critical Error #1\")\n"
           "  2  wrong arguments\n"
           "  3  a No answer to an error dialog ended the run\n"
           "SIGTERM, SIGINT or SIGHUP ends the run as a closed window does (a report in\n"
           "progress is dropped), then the driver by that signal; one ignored when the driver\n"
           "starts stays ignored.\n"
           "\n"
           "For tests only:\n"
           "  --hold-report    the run's first write of a report waits for a line on standard "
           "input\n";
    return 0;
}

// The descriptor the screens go to, opened once before the run, or -1 when the file cannot
// be opened for appending, said on standard error: the run would lose every screen in
// silence. "/dev/stdout" is the standard output the driver was given, not opened again: a
// driver run as another user may not open anew a pipe it was handed (the pipe belongs to
// whoever made it).
int openScreens(const std::string& path) {
    if (path == "/dev/stdout") return STDOUT_FILENO;
    const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0666);
    if (fd < 0) {
        const int error = errno;
        std::cerr << "zel-headless: --screens " << path << ": " << std::strerror(error) << "\n";
    }
    return fd;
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

// The driver's run: its arguments, the program, its last screen; returns the exit status.
int run(int argc, char** argv, zel::MemoryReserve& reserve) {
    std::string keys, screens;
    double timer = 0;
    bool answerYes = true;
    bool holdReport = false;
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--help") return help();
        if (arg == "--hold-report") {
            holdReport = true;
            continue;
        }
        if (i + 1 >= argc) return wrongArguments();
        const std::string value = argv[++i];
        if (arg == "--keys") {
            keys = value;
        } else if (arg == "--timer") {
            char* end = nullptr;
            timer = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || timer < 0) return wrongArguments();
        } else if (arg == "--answer") {
            if (value == "yes")
                answerYes = true;
            else if (value == "no")
                answerYes = false;
            else
                return wrongArguments();
        } else if (arg == "--screens") {
            screens = value;
        } else {
            return wrongArguments();
        }
    }
    auto script = zel::parseKeyScript(keys);
    if (!script) {
        std::cerr << "zel-headless: unknown key name in --keys\n";
        return 2;
    }
    const int screensFd = screens.empty() ? -1 : openScreens(screens);
    if (!screens.empty() && screensFd < 0) return 2;
    zel::installStopSignals();
    zel::HeadlessPlatform platform(std::move(*script), timer, answerYes);
    platform.setScreensOutput(screensFd);
    zel::Program program(platform);
    if (holdReport) holdFirstReport(program.fileCalls);
    const int status = zel::runProgram(program, reserve);
    platform.finish();
    zel::endByStopSignal();
    return status;
}

}  // namespace

// The parts around the run: the key script, the last screen kept after the run.
int main(int argc, char** argv) {
    return zel::runWithinMemory(
        [argc, argv](zel::MemoryReserve& reserve) { return run(argc, argv, reserve); });
}
