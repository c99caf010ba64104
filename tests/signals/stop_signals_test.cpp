// The process's stop signals, each case in a child process of its own (the handlers and the
// note are the process's): the first signal decides how the process ends, a signal ignored
// at the start stays ignored, and one that comes after the run has ended still ends the
// process by itself. Signals are raised on the child's own thread, so each is handled
// before the next line runs.
#include <gtest/gtest.h>
#include <unistd.h>

#include <csignal>
#include <cstring>
#include <functional>
#include <string>

#include "child_driver.h"
#include "signals/stop_signals.h"

namespace zel {
namespace {

// How a child that runs `body` and then exits with 0 ended.
testing::ChildRun endOf(const std::function<void()>& body) {
    return testing::runInChild([&body] {
        body();
        return 0;
    });
}

std::string describe(const testing::ChildRun& run) {
    if (!run.finished) return "still running at its time limit";
    if (run.signal != 0) return std::string("ended by ") + strsignal(run.signal);
    return "exited with " + std::to_string(run.status);
}

TEST(StopSignals, HowTheProcessEnds) {
    struct Case {
        const char* what;
        std::function<void()> body;
        int signal;  // 0: exits with 0
    } cases[] = {
        {"no signal", [] { installStopSignals(); endByStopSignal(); }, 0},
        {"one signal, noted during the run",
         [] {
             installStopSignals();
             std::raise(SIGINT);
             if (stopSignal() != SIGINT) ::_exit(10);
             endByStopSignal();
         },
         SIGINT},
        {"two signals: the first decides",
         [] {
             installStopSignals();
             std::raise(SIGTERM);
             std::raise(SIGINT);
             endByStopSignal();
         },
         SIGTERM},
        {"ignored at the start (nohup)",
         [] {
             std::signal(SIGHUP, SIG_IGN);
             installStopSignals();
             std::raise(SIGHUP);
             if (stopSignal() != 0) ::_exit(10);
             endByStopSignal();
             std::raise(SIGHUP);
         },
         0},
        {"after the run has ended, before the exit",
         [] {
             installStopSignals();
             endByStopSignal();
             std::raise(SIGTERM);
         },
         SIGTERM},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const testing::ChildRun run = endOf(c.body);
        if (c.signal == 0)
            EXPECT_TRUE(run.finished && run.signal == 0 && run.status == 0) << describe(run);
        else
            EXPECT_TRUE(run.finished && run.signal == c.signal) << describe(run);
    }
}

}  // namespace
}  // namespace zel
