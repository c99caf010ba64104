#pragma once
// The headless driver run as a child process in the current directory, for faults that live
// outside the process: a limit on its address space, its peak memory. The child runs under
// a time limit, so a program that waits for ever fails the test instead of holding it.
#include <fcntl.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <optional>
#include <string>

namespace zel::testing {

// The address-space limit of a child means nothing under the sanitizers, which reserve
// terabytes of it for themselves, and their bookkeeping swells every run's memory.
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
inline constexpr bool SANITIZED = true;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || \
    __has_feature(memory_sanitizer)
inline constexpr bool SANITIZED = true;
#else
inline constexpr bool SANITIZED = false;
#endif
#else
inline constexpr bool SANITIZED = false;
#endif

struct ChildRun {
    bool finished = false;  // ended by itself within the time limit
    int status = -1;        // its exit status when it exited
    int signal = 0;         // the signal that ended it, if one did
    std::string errors;     // its standard error
    long peakKilobytes = 0; // its largest resident size
    std::chrono::steady_clock::duration took{};
};

// Runs zel-headless with the keys, every dialog answered Yes, its screens discarded.
inline ChildRun runHeadlessChild(const std::string& keys, std::optional<rlim_t> addressSpace,
                                 std::chrono::seconds timeLimit) {
    int err[2];
    ChildRun result;
    if (::pipe2(err, O_CLOEXEC) != 0) return result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], 2);
        const int devNull = ::open("/dev/null", O_WRONLY);
        ::dup2(devNull, 1);
        if (addressSpace) {
            const rlimit limit{*addressSpace, *addressSpace};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(120);
        }
        ::execl(ZEL_HEADLESS, ZEL_HEADLESS, "--keys", keys.c_str(), "--timer", "3600", "--answer",
                "yes", static_cast<char*>(nullptr));
        ::_exit(121);
    }
    ::close(err[1]);
    const auto deadline = start + timeLimit;
    bool overdue = false;
    char buffer[4096];
    while (true) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            overdue = true;
            break;
        }
        pollfd fd{err[0], POLLIN, 0};
        if (::poll(&fd, 1, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        const ssize_t n = ::read(err[0], buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        result.errors.append(buffer, static_cast<std::size_t>(n));
    }
    ::close(err[0]);
    if (overdue) ::kill(child, SIGKILL);
    int raw = 0;
    rusage usage{};
    while (::wait4(child, &raw, 0, &usage) < 0 && errno == EINTR) {
    }
    result.took = std::chrono::steady_clock::now() - start;
    result.finished = !overdue;
    if (WIFEXITED(raw)) result.status = WEXITSTATUS(raw);
    if (WIFSIGNALED(raw)) result.signal = WTERMSIG(raw);
    result.peakKilobytes = usage.ru_maxrss;
    return result;
}

}  // namespace zel::testing
