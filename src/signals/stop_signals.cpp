#include "stop_signals.h"

#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>
#include <iterator>

namespace zel {

namespace {

// A handler reaches nothing but these: one lock-free atomic each, set and read without a
// lock, which is all a handler may touch.
std::atomic<int> noted{0};
std::atomic<int> wakeDescriptor{-1};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};
constexpr std::size_t STOP_SIGNAL_COUNT = std::size(STOP_SIGNALS);
// The stop signals that whoever started the program ignored (nohup, a shell's background
// job): they stay ignored. Written before the handlers are installed, read after the run.
bool ignoredAtStart[STOP_SIGNAL_COUNT] = {};

extern "C" void noteStopSignal(int signal) {
    const int savedErrno = errno;
    int none = 0;
    noted.compare_exchange_strong(none, signal);
    if (const int fd = wakeDescriptor.load(); fd >= 0) {
        const std::uint64_t one = 1;
        // Nothing to do when it fails: the counter is far from zero, the sleeper woken.
        [[maybe_unused]] const ssize_t n = ::write(fd, &one, sizeof one);
    }
    errno = savedErrno;
}

}  // namespace

void installStopSignals(int wakeFd) {
    wakeDescriptor.store(wakeFd);
    std::signal(SIGXFSZ, SIG_IGN);
    struct sigaction action{};
    action.sa_handler = noteStopSignal;
    sigemptyset(&action.sa_mask);
    // Interrupted system calls go on: the note is looked at where the run looks for a
    // closed window, not wherever a call happened to be cut short.
    action.sa_flags = SA_RESTART;
    for (std::size_t i = 0; i < STOP_SIGNAL_COUNT; ++i) {
        struct sigaction previous{};
        ::sigaction(STOP_SIGNALS[i], nullptr, &previous);
        ignoredAtStart[i] = previous.sa_handler == SIG_IGN;
        if (!ignoredAtStart[i]) ::sigaction(STOP_SIGNALS[i], &action, nullptr);
    }
}

int stopSignal() { return noted.load(); }

void endByStopSignal() {
    // Blocked on this thread while the handlers give way to the default action, so that
    // none comes between the look at the note and the change; a signal taken by another
    // thread meanwhile is noted, and the second look sees it.
    sigset_t stops, previous;
    sigemptyset(&stops);
    for (const int s : STOP_SIGNALS) sigaddset(&stops, s);
    ::pthread_sigmask(SIG_BLOCK, &stops, &previous);
    int first = noted.load();
    if (first == 0) {
        // From here until the process exits, a stop signal ends it by itself.
        for (std::size_t i = 0; i < STOP_SIGNAL_COUNT; ++i)
            if (!ignoredAtStart[i]) std::signal(STOP_SIGNALS[i], SIG_DFL);
        first = noted.load();
    }
    if (first != 0) {
        // The first signal decides, also over one that came after it and still waits.
        for (std::size_t i = 0; i < STOP_SIGNAL_COUNT; ++i)
            if (STOP_SIGNALS[i] != first) std::signal(STOP_SIGNALS[i], SIG_IGN);
        std::signal(first, SIG_DFL);
        std::raise(first);
    }
    // A signal waiting now ends the process, by its default action.
    ::pthread_sigmask(SIG_SETMASK, &previous, nullptr);
}

}  // namespace zel
