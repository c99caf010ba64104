#include "stop_signals.h"

#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdint>

namespace zel {

namespace {

// A handler reaches nothing but these: one lock-free atomic each, set and read without a
// lock, which is all a handler may touch.
std::atomic<int> noted{0};
std::atomic<int> wakeDescriptor{-1};
static_assert(std::atomic<int>::is_always_lock_free);

constexpr int STOP_SIGNALS[] = {SIGTERM, SIGINT, SIGHUP};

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
    for (const int s : STOP_SIGNALS) ::sigaction(s, &action, nullptr);
}

int stopSignal() { return noted.load(); }

void endByStopSignal() {
    const int s = noted.load();
    if (s == 0) return;
    std::signal(s, SIG_DFL);
    std::raise(s);
}

}  // namespace zel
