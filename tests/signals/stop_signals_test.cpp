// The process's stop signals, each case in a child process of its own (the handlers and the
// note are the process's): the first signal decides how the process ends, a signal ignored
// at the start stays ignored, and one that comes after the run has ended still ends the
// process by itself. Signals are raised on the child's own thread, so each is handled
// before the next line runs.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <functional>
#include <string>

#include "signals/stop_signals.h"

namespace zel {
namespace {

// How a child that runs `body` and then exits with 0 ended: its wait status.
int endOf(const std::function<void()>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        body();
        ::_exit(0);
    }
    int raw = 0;
    ::waitpid(child, &raw, 0);
    return raw;
}

std::string describe(int raw) {
    if (WIFSIGNALED(raw)) return std::string("ended by ") + strsignal(WTERMSIG(raw));
    return "exited with " + std::to_string(WEXITSTATUS(raw));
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
        const int raw = endOf(c.body);
        if (c.signal == 0)
            EXPECT_TRUE(WIFEXITED(raw) && WEXITSTATUS(raw) == 0) << describe(raw);
        else
            EXPECT_TRUE(WIFSIGNALED(raw) && WTERMSIG(raw) == c.signal) << describe(raw);
    }
}

}  // namespace
}  // namespace zel
