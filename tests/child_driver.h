#pragma once
// The tests' child processes, all started here: the headless driver run in the current
// directory, for faults that live outside the process (a limit on its address space or its
// files' size, the file system's permissions, its peak memory, a report held open while the
// test acts), and a body of the test's own run in a child for what is the process's (its
// limits, its signals' handlers, its user, its mounts). Only the driver's own command line
// is tried through the shell, in headless_driver_test.cpp. Every wait on a child is bounded
// by its time limit, so a program that waits for ever fails the test instead of holding it.
#include <cxxabi.h>
#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest-spi.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <typeinfo>
#include <utility>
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

// The time CTest gives each test (CMakeLists.txt). A test's own limits stay well inside it,
// so that a run that hangs is reported by the test, in its words, before CTest stops it.
inline constexpr std::chrono::seconds TEST_TIME_LIMIT{ZEL_TEST_TIMEOUT};
// A child's, from its start to its end: a third of the test's own, so that a test may wait
// out more than one child.
inline constexpr std::chrono::seconds CHILD_TIME_LIMIT = TEST_TIME_LIMIT / 3;

struct ChildRun {
    // Why the child never got to its work (no pipe or fork; for the driver, the child could
    // not become nobody, reach the driver or its working directory, or exec it), in words;
    // empty when it ran.
    std::string startFailure;
    bool finished = false;   // ended by itself within the time limit
    int status = -1;         // its exit status when it exited
    int signal = 0;          // the signal that ended it, if one did
    std::string screens;     // every screen it recorded, when they were kept
    std::string errors;      // its standard error: the driver's dialogs
    long peakKilobytes = 0;  // its largest resident size
    std::chrono::steady_clock::duration took{};
};

// How the child runs.
struct ChildOptions {
    std::string answer = "yes";  // to every dialog
    double timer = 3600;         // the clock, in seconds after midnight
    // Its screens taken through a pipe into ChildRun::screens (a file-size limit must not
    // cut them short); else discarded.
    bool keepScreens = false;
    // --hold-report: the run's first write of a report to the system waits until
    // ChildDriver::release() or a signal; the driver says so on standard error.
    bool holdReport = false;
    std::optional<rlim_t> addressSpace;
    // The limit's signal is left as a shell leaves it: the program itself must ignore it,
    // so that a write past the limit fails the way a full disk does.
    std::optional<rlim_t> fileSize;
    // A test run by root runs the driver as nobody, whom the file system's permissions bind.
    bool unprivileged = false;
    // From the start to the end of the child.
    std::chrono::seconds timeLimit = CHILD_TIME_LIMIT;
};

// The user and group ids of nobody.
inline constexpr uid_t NOBODY = 65534;

// A copy of the driver in a directory of its own under the system's temporary directory,
// open to every user, removed again afterwards. The build may lie where only its owner may
// enter (a home directory, a private temporary directory): nobody runs this copy instead.
class DriverCopy {
public:
    DriverCopy() {
        namespace fs = std::filesystem;
        std::error_code ec;
        const fs::path base = fs::temp_directory_path(ec);
        for (int n = 0; !ec && n < 1000; ++n) {
            const fs::path dir =
                base / ("zel-driver-" + std::to_string(::getpid()) + "-" + std::to_string(n));
            if (fs::create_directory(dir, ec)) {
                dir_ = dir;
                break;
            }
        }
        if (dir_.empty()) {
            failure_ = "no directory for a copy of the driver under " + base.string() + ": " +
                       ec.message();
            return;
        }
        // Whatever the umask: every user may enter the directory and run the copy.
        fs::permissions(dir_, fs::perms(0755), ec);
        const fs::path copy = dir_ / fs::path(ZEL_HEADLESS).filename();
        if (!ec) fs::copy_file(ZEL_HEADLESS, copy, ec);
        if (!ec) fs::permissions(copy, fs::perms(0755), ec);
        if (ec)
            failure_ = "the driver could not be copied to " + copy.string() + ": " + ec.message();
        else
            path_ = copy.string();
    }
    ~DriverCopy() {
        std::error_code ec;
        if (!dir_.empty()) std::filesystem::remove_all(dir_, ec);
    }
    DriverCopy(const DriverCopy&) = delete;
    DriverCopy& operator=(const DriverCopy&) = delete;

    const std::string& path() const { return path_; }        // empty when it failed
    const std::string& failure() const { return failure_; }  // why, in words

private:
    std::filesystem::path dir_;
    std::string path_, failure_;
};

// A child process of the test under a time limit counted from its start: its standard error
// (and its standard output, when kept) is read while the test waits on it, every wait is
// bounded by the limit, and a child still running at the limit, or when the object goes, is
// killed. The driver's runs and runInChild's bodies both start theirs here.
class ChildProcess {
public:
    // `who` names the child in a failure: "the driver", "the child".
    ChildProcess(std::string who, std::chrono::seconds timeLimit)
        : who_(std::move(who)),
          start_(std::chrono::steady_clock::now()),
          deadline_(start_ + timeLimit) {}
    ~ChildProcess() {
        closeAll();
        if (pid_ > 0 && !reaped_) {
            ::kill(pid_, SIGKILL);
            while (::waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
            }
        }
    }
    ChildProcess(const ChildProcess&) = delete;
    ChildProcess& operator=(const ChildProcess&) = delete;

    // Forks. The child gets its standard error on a pipe to this object, its standard output
    // too when `keepOutput`, its standard input from writeInput() when `takeInput`; then it
    // runs `inChild`, which never returns, given the descriptor on which it says why it could
    // not start (those words become ChildRun::startFailure).
    void start(bool keepOutput, bool takeInput, const std::function<void(int told)>& inChild) {
        int in[2] = {-1, -1}, out[2] = {-1, -1}, err[2] = {-1, -1}, told[2] = {-1, -1};
        if (::pipe2(err, O_CLOEXEC) != 0 || ::pipe2(told, O_CLOEXEC) != 0 ||
            (keepOutput && ::pipe2(out, O_CLOEXEC) != 0) ||
            (takeInput && ::pipe2(in, O_CLOEXEC) != 0)) {
            failStart(std::string("pipe: ") + std::strerror(errno));
            for (int fd : {in[0], in[1], out[0], out[1], err[0], err[1], told[0], told[1]})
                if (fd >= 0) ::close(fd);
            return;
        }
        pid_ = ::fork();
        if (pid_ == 0) {
            if (takeInput) ::dup2(in[0], 0);
            ::dup2(err[1], 2);
            if (keepOutput) ::dup2(out[1], 1);
            inChild(told[1]);
            ::_exit(127);
        }
        const int forkError = errno;
        for (int fd : {in[0], out[1], err[1], told[1]})
            if (fd >= 0) ::close(fd);
        if (pid_ < 0) {
            for (int fd : {in[1], out[0], err[0], told[0]})
                if (fd >= 0) ::close(fd);
            failStart(std::string("fork: ") + std::strerror(forkError));
            return;
        }
        input_ = in[1];
        pipes_ = {err[0], out[0], told[0]};
    }
    // Why the child was never started, in words.
    void failStart(const std::string& why) { result_.startFailure = why; }

    // Reads what comes on the open pipes, waiting until the deadline; false once every
    // pipe has ended or the deadline passed.
    bool readSome() {
        std::string* sinks[3] = {&result_.errors, &result_.screens, &told_};
        pollfd fds[3];
        int open = 0;
        for (int i = 0; i < 3; ++i) {
            fds[i] = {pipes_[i], POLLIN, 0};
            if (pipes_[i] >= 0) ++open;
        }
        if (open == 0) return false;
        const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
            deadline_ - std::chrono::steady_clock::now());
        if (left.count() <= 0) return false;
        const int ready = ::poll(fds, 3, static_cast<int>(left.count()));
        if (ready < 0) return errno == EINTR;
        if (ready == 0) return false;
        char buffer[65536];
        for (int i = 0; i < 3; ++i) {
            if (pipes_[i] < 0 || fds[i].revents == 0) continue;
            const ssize_t n = ::read(pipes_[i], buffer, sizeof buffer);
            if (n > 0) {
                sinks[i]->append(buffer, static_cast<std::size_t>(n));
            } else if (n == 0 || errno != EINTR) {
                ::close(pipes_[i]);
                pipes_[i] = -1;
            }
        }
        return true;
    }

    // Bytes on the child's standard input; false when they could not all go.
    bool writeInput(const std::string& bytes) {
        return input_ >= 0 &&
               ::write(input_, bytes.data(), bytes.size()) == static_cast<ssize_t>(bytes.size());
    }
    void signal(int s) {
        if (pid_ > 0 && !reaped_) ::kill(pid_, s);
    }
    // The child's process id while it runs (-1 when it never started), for a look at its
    // state under /proc.
    pid_t pid() const { return pid_; }
    // What the child said on standard error so far.
    const std::string& errors() const { return result_.errors; }
    // Why the child could not start, as far as known so far: empty while nothing says so.
    std::string startFailure() const { return result_.startFailure + told_; }

    // The run once the child ended, everything it said read; a child still running at its
    // time limit is killed, and the run is not `finished`. A child that never got to its
    // work adds a failure that says why.
    ChildRun awaitEnd() {
        while (readSome()) {
        }
        if (pid_ > 0 && !reaped_) {
            int raw = 0;
            rusage usage{};
            bool overdue = false;
            for (;;) {
                const pid_t done = ::wait4(pid_, &raw, WNOHANG, &usage);
                if (done == pid_ || (done < 0 && errno != EINTR)) break;
                if (std::chrono::steady_clock::now() >= deadline_) {
                    overdue = true;
                    ::kill(pid_, SIGKILL);
                    while (::wait4(pid_, &raw, 0, &usage) < 0 && errno == EINTR) {
                    }
                    break;
                }
                ::poll(nullptr, 0, 10);
            }
            reaped_ = true;
            result_.took = std::chrono::steady_clock::now() - start_;
            result_.finished = !overdue;
            if (WIFEXITED(raw)) result_.status = WEXITSTATUS(raw);
            if (WIFSIGNALED(raw)) result_.signal = WTERMSIG(raw);
            result_.peakKilobytes = usage.ru_maxrss;
            // The child's words stand where it could not start, not its status.
            if (!told_.empty()) result_.startFailure = told_;
            closeAll();
        }
        if (!result_.startFailure.empty())
            ADD_FAILURE() << who_ << " did not run: " << result_.startFailure;
        return result_;
    }

private:
    void closeAll() {
        for (int& fd : pipes_)
            if (fd >= 0) ::close(std::exchange(fd, -1));
        if (input_ >= 0) ::close(std::exchange(input_, -1));
    }

    std::string who_;
    std::chrono::steady_clock::time_point start_, deadline_;
    pid_t pid_ = -1;
    bool reaped_ = false;
    int input_ = -1;
    // The child's standard error, its standard output, and the words it says when it
    // cannot start.
    std::array<int, 3> pipes_{-1, -1, -1};
    std::string told_;
    ChildRun result_;
};

// zel-headless with the keys, started in the current directory. Its standard error (and
// its screens, when kept) are read while the test waits on it; a child still running when
// the object goes is killed.
class ChildDriver {
public:
    explicit ChildDriver(const std::string& keys, const ChildOptions& options = {})
        : process_("the driver", options.timeLimit) {
        const bool asNobody = options.unprivileged && ::geteuid() == 0;
        std::string driver = ZEL_HEADLESS;
        if (asNobody) {
            copy_.emplace();
            if (copy_->path().empty()) {
                process_.failStart(copy_->failure());
                return;
            }
            driver = copy_->path();
        }
        const std::string clock = std::to_string(options.timer);
        std::vector<const char*> argv = {
            driver.c_str(), "--keys",   keys.c_str(),          "--timer",
            clock.c_str(),  "--answer", options.answer.c_str()};
        if (options.keepScreens) argv.insert(argv.end(), {"--screens", "/dev/stdout"});
        if (options.holdReport) argv.push_back("--hold-report");
        argv.push_back(nullptr);
        // What the child says, before it would exec, when it cannot: these words, then the
        // system's.
        const std::string asWhom = asNobody ? " as nobody" : "";
        const std::string cannotBecome = "cannot become nobody: ";
        const std::string cannotEnter = "nobody cannot search its working directory " +
                                        std::filesystem::current_path().string() + ": ";
        const std::string cannotLimit = "cannot set the resource limit: ";
        const std::string cannotExec = "cannot run " + driver + asWhom + ": ";

        process_.start(options.keepScreens, options.holdReport, [&](int told) {
            // The words were made before the fork; the child only writes them, and the
            // system's reason after them.
            auto fail = [&](const std::string& words, int status) {
                const char* system = std::strerror(errno);
                [[maybe_unused]] ssize_t n = ::write(told, words.data(), words.size());
                n = ::write(told, system, std::strlen(system));
                ::_exit(status);
            };
            if (!options.keepScreens) ::dup2(::open("/dev/null", O_WRONLY), 1);
            std::signal(SIGXFSZ, SIG_DFL);
            if (asNobody) {
                // The screens' pipe stays root's, open to root alone: the driver writes to
                // the standard output it was given and never opens it again by its name.
                // Root's supplementary groups would otherwise stay with the child and open
                // what is closed to nobody.
                if (::setgroups(0, nullptr) != 0 || ::setgid(NOBODY) != 0 || ::setuid(NOBODY) != 0)
                    fail(cannotBecome, 122);
                if (::access(".", X_OK) != 0) fail(cannotEnter, 123);
            }
            if (options.addressSpace) {
                const rlimit limit{*options.addressSpace, *options.addressSpace};
                if (::setrlimit(RLIMIT_AS, &limit) != 0) fail(cannotLimit, 120);
            }
            if (options.fileSize) {
                const rlimit limit{*options.fileSize, *options.fileSize};
                if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) fail(cannotLimit, 120);
            }
            ::execv(driver.c_str(), const_cast<char* const*>(argv.data()));
            fail(cannotExec, 121);
        });
    }
    ChildDriver(const ChildDriver&) = delete;
    ChildDriver& operator=(const ChildDriver&) = delete;

    // Whether the driver said, within its time limit, that it holds its report.
    bool awaitHeld() {
        while (process_.errors().find("zel-headless: report held\n") == std::string::npos) {
            if (process_.readSome()) continue;
            if (!process_.startFailure().empty())
                ADD_FAILURE() << "the driver did not run: " << process_.startFailure();
            return false;
        }
        return true;
    }
    // A line on the driver's standard input: the held report goes on.
    void release() {
        if (!process_.writeInput("\n")) ADD_FAILURE() << "the driver took no line";
    }
    void signal(int s) { process_.signal(s); }
    pid_t pid() const { return process_.pid(); }
    // What the driver said on standard error so far.
    const std::string& errors() const { return process_.errors(); }

    // The run once the driver ended (see ChildProcess::awaitEnd).
    ChildRun awaitEnd() { return process_.awaitEnd(); }

private:
    // Declared first, so that it goes after the driver run from it was killed.
    std::optional<DriverCopy> copy_;
    ChildProcess process_;
};

// Runs zel-headless with the keys in the current directory, to its end or its time limit.
inline ChildRun runHeadlessChild(const std::string& keys, const ChildOptions& options = {}) {
    return ChildDriver(keys, options).awaitEnd();
}

// The statuses with which a child of runInChild ends when its body did not end as it should:
// an exception left the body, or the body recorded a test failure (an EXPECT in it), which
// the child's own copy of the test would otherwise keep to itself.
inline constexpr int CHILD_THREW = 124;
inline constexpr int CHILD_FAILED = 125;

// The type of the exception being handled, readable.
inline std::string thrownType() {
    const std::type_info* type = abi::__cxa_current_exception_type();
    if (!type) return "unknown";
    int status = 0;
    char* readable = abi::__cxa_demangle(type->name(), nullptr, nullptr, &status);
    const std::string name = status == 0 && readable ? readable : type->name();
    std::free(readable);
    return name;
}

// The number of the system call the process `pid` waits in, as /proc shows it: -1 while it
// runs (the kernel says "running"), nothing when it is gone or shows none. A test that
// looks asks systemCallsHidden() first.
inline std::optional<long> systemCallOf(pid_t pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/syscall");
    std::string word;
    if (!(in >> word)) return std::nullopt;
    char* end = nullptr;
    const long call = std::strtol(word.c_str(), &end, 10);
    return *end == '\0' ? call : -1;
}

// Why this test cannot see the system call a child of its own waits in, in words; empty
// when it can. The kernel shows it only to a process that may trace the child: a kernel
// built without that file shows it to nobody, and one that forbids tracing (yama's
// ptrace_scope 3, or 2 for a process without CAP_SYS_PTRACE) refuses the read. Asked once,
// of a child that waits for input that never comes.
inline const std::string& systemCallsHidden() {
    static const std::string why = []() -> std::string {
        if (!std::filesystem::exists("/proc/self/syscall"))
            return "this system shows no process's system call in /proc";
        ChildProcess child("a child whose system call is looked at", CHILD_TIME_LIMIT);
        child.start(false, true, [](int) {
            char c;
            while (::read(0, &c, 1) > 0) {
            }
            ::_exit(0);
        });
        if (child.pid() <= 0) return "no child to look at: " + child.startFailure();
        const std::string path = "/proc/" + std::to_string(child.pid()) + "/syscall";
        const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        char buffer[256];
        const ssize_t n = fd >= 0 ? ::read(fd, buffer, sizeof buffer) : -1;
        const int error = errno;
        if (fd >= 0) ::close(fd);
        // The child is killed as the object goes.
        if (n > 0) return "";
        const std::string cause = n == 0 ? "the file is empty" : std::strerror(error);
        return "the system call a child of this test waits in cannot be read under /proc (" +
               cause +
               "): the kernel lets this process trace no other (yama's ptrace_scope, or no "
               "CAP_SYS_PTRACE)";
    }();
    return why;
}

// Runs a shell command line, whose words the caller quoted, to its end or its time limit,
// as every child of a test runs: true when it exited with status 0.
inline bool runCommand(const std::string& command,
                       std::chrono::seconds timeLimit = CHILD_TIME_LIMIT) {
    ChildProcess child("a command", timeLimit);
    child.start(false, false, [&](int) {
        ::execl("/bin/sh", "sh", "-c", command.c_str(), static_cast<char*>(nullptr));
        ::_exit(127);
    });
    const ChildRun run = child.awaitEnd();
    return run.finished && run.signal == 0 && run.status == 0;
}

// Runs `body` in a child process of its own, in the current directory, to its end or its
// time limit; the child exits with what `body` returns, and its standard error comes back
// in ChildRun::errors. The child never goes back into the test suite: an exception that
// leaves `body` is named on its standard error and ends it with CHILD_THREW, a test failure
// recorded in it ends it with CHILD_FAILED, and either adds a failure here with the child's
// words. Whether it finished in time, its exit status or its signal are the run's.
inline ChildRun runInChild(const std::function<int()>& body,
                           std::chrono::seconds timeLimit = CHILD_TIME_LIMIT) {
    ChildProcess child("the child", timeLimit);
    child.start(false, false, [&](int) {
        auto say = [](const std::string& words) {
            const std::string line = "zel-tests child: " + words + "\n";
            [[maybe_unused]] const ssize_t n = ::write(2, line.data(), line.size());
        };
        int status = CHILD_THREW;
        ::testing::TestPartResultArray recorded;
        try {
            const ::testing::ScopedFakeTestPartResultReporter reporter(
                ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD,
                &recorded);
            status = body();
        } catch (const std::exception& e) {
            say("exception " + thrownType() + ": " + e.what());
        } catch (...) {
            say("exception " + thrownType());
        }
        for (int i = 0; i < recorded.size(); ++i) {
            const ::testing::TestPartResult& result = recorded.GetTestPartResult(i);
            if (!result.failed()) continue;
            say(std::string(result.file_name() ? result.file_name() : "") + ":" +
                std::to_string(result.line_number()) + ": " + result.message());
            if (status != CHILD_THREW) status = CHILD_FAILED;
        }
        ::_exit(status);
    });
    const ChildRun run = child.awaitEnd();
    if (run.finished && run.signal == 0 && run.status == CHILD_THREW)
        ADD_FAILURE() << "an exception ended the child:\n" << run.errors;
    if (run.finished && run.signal == 0 && run.status == CHILD_FAILED)
        ADD_FAILURE() << "the child recorded a failure:\n" << run.errors;
    return run;
}

}  // namespace zel::testing
