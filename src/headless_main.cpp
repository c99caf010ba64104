// zel-headless: the program logic on the scripted platform, for tests and for checking
// the program from outside.
#include <poll.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <string>

#include "app/run.h"
#include "signals/stop_signals.h"
#include "core/memory_reserve.h"
#include "core/program.h"
#include "platform/headless/headless_platform.h"

namespace {

int usage() {
    std::cerr << "usage: zel-headless [--keys TEXT] [--timer SECONDS] [--answer yes|no] "
                 "[--screens FILE] [--hold-report]\n";
    return 2;
}

// --hold-report, a hook for tests: the run's first write of a report to the system (its
// first block; for a report held for the earlier file, its one write at the close) waits
// until a line (or the end) comes on standard input or a signal asks the run to end, and
// says so on standard error first. A test can so act on a run that holds its report open,
// at a moment it sees, instead of hoping to catch one.
void holdFirstReport(zel::FileSystemCalls& calls) {
    calls.write = [held = false](int fd, const void* bytes, std::size_t count) mutable {
        if (!held) {
            held = true;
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
        if (arg == "--hold-report") {
            holdReport = true;
            continue;
        }
        if (i + 1 >= argc) return usage();
        const std::string value = argv[++i];
        if (arg == "--keys") {
            keys = value;
        } else if (arg == "--timer") {
            char* end = nullptr;
            timer = std::strtod(value.c_str(), &end);
            if (value.empty() || *end != '\0' || timer < 0) return usage();
        } else if (arg == "--answer") {
            if (value == "yes")
                answerYes = true;
            else if (value == "no")
                answerYes = false;
            else
                return usage();
        } else if (arg == "--screens") {
            screens = value;
        } else {
            return usage();
        }
    }
    auto script = zel::parseKeyScript(keys);
    if (!script) {
        std::cerr << "zel-headless: unknown key name in --keys\n";
        return 2;
    }
    zel::installStopSignals();
    zel::HeadlessPlatform platform(std::move(*script), timer, answerYes);
    if (!screens.empty()) platform.setScreensFile(screens);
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
