#pragma once
// The headless driver run as a child process in the current directory, for faults that live
// outside the process: a limit on its address space or its files' size, the file system's
// permissions, its peak memory. The child runs under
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
#include <vector>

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
    std::string screens;    // every screen it recorded, when they were kept
    std::string errors;     // its standard error: the dialogs
    long peakKilobytes = 0; // its largest resident size
    std::chrono::steady_clock::duration took{};
};

// How the child runs; the clock reads 3600 seconds after midnight.
struct ChildOptions {
    std::string answer = "yes";  // to every dialog
    // Its screens taken through a pipe into ChildRun::screens (a file-size limit must not
    // cut them short); else discarded.
    bool keepScreens = false;
    std::optional<rlim_t> addressSpace;
    // The limit's signal is left as a shell leaves it: the program itself must ignore it,
    // so that a write past the limit fails the way a full disk does.
    std::optional<rlim_t> fileSize;
    // A test run by root runs the driver as nobody, whom the file system's permissions bind.
    bool unprivileged = false;
    std::chrono::seconds timeLimit{60};
};

// The user and group ids of nobody.
inline constexpr uid_t NOBODY = 65534;

// Runs zel-headless with the keys in the current directory. A child still running after
// the time limit is killed.
inline ChildRun runHeadlessChild(const std::string& keys, const ChildOptions& options = {}) {
    ChildRun result;
    std::vector<const char*> argv = {ZEL_HEADLESS, "--keys", keys.c_str(), "--timer", "3600", "--answer",
                                     options.answer.c_str()};
    if (options.keepScreens) argv.insert(argv.end(), {"--screens", "/dev/stdout"});
    argv.push_back(nullptr);
    int out[2] = {-1, -1}, err[2] = {-1, -1};
    if (::pipe2(err, O_CLOEXEC) != 0 || (options.keepScreens && ::pipe2(out, O_CLOEXEC) != 0)) return result;
    const auto start = std::chrono::steady_clock::now();
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(err[1], 2);
        ::dup2(options.keepScreens ? out[1] : ::open("/dev/null", O_WRONLY), 1);
        std::signal(SIGXFSZ, SIG_DFL);
        if (options.unprivileged && ::geteuid() == 0 && (::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0))
            ::_exit(122);
        if (options.addressSpace) {
            const rlimit limit{*options.addressSpace, *options.addressSpace};
            if (::setrlimit(RLIMIT_AS, &limit) != 0) ::_exit(120);
        }
        if (options.fileSize) {
            const rlimit limit{*options.fileSize, *options.fileSize};
            if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) ::_exit(120);
        }
        ::execv(ZEL_HEADLESS, const_cast<char* const*>(argv.data()));
        ::_exit(121);
    }
    ::close(err[1]);
    if (out[1] >= 0) ::close(out[1]);
    const auto deadline = start + options.timeLimit;
    pollfd fds[2] = {{err[0], POLLIN, 0}, {out[0], POLLIN, 0}};
    std::string* sinks[2] = {&result.errors, &result.screens};
    int open = out[0] >= 0 ? 2 : 1;
    bool overdue = false;
    char buffer[65536];
    while (open > 0) {
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline - std::chrono::steady_clock::now());
        if (left.count() <= 0) {
            overdue = true;
            break;
        }
        if (::poll(fds, 2, static_cast<int>(left.count())) < 0 && errno != EINTR) break;
        for (int i = 0; i < 2; ++i) {
            if (fds[i].fd < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(fds[i].fd, buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(fds[i].fd);
                fds[i].fd = -1;
                --open;
            }
        }
    }
    for (const pollfd& f : fds)
        if (f.fd >= 0) ::close(f.fd);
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
