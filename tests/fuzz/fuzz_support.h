#pragma once
// What the fuzz targets share: a fresh working directory for every input, a scripted
// platform that answers dialogs quietly, the files that stand beside the program, and a
// watch on every file the program opens for writing.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <dirent.h>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>
#include <vector>

#include "app/run.h"
#include "platform/headless/headless_platform.h"
#include "core/program.h"
#include "files_in.h"

namespace zel::fuzz {

namespace fs = std::filesystem;

// Set while the program logic runs: only then are written file names checked, so the
// fuzzer's own corpus and crash files are left alone.
inline bool& watchingWrites() {
    static bool on = false;
    return on;
}

// Stops the fuzzer with a message; libFuzzer keeps the input as a crash.
[[noreturn]] inline void finding(const std::string& what) {
    std::fprintf(stderr, "FUZZ FINDING: %s\n", what.c_str());
    std::fflush(stderr);
    watchingWrites() = false;  // libFuzzer writes the input out next
    std::abort();
}

// Whether a name opened for writing, taken relative to the working directory, stays
// inside it.
inline bool staysInside(const char* name) {
    const fs::path path = fs::path(name).lexically_normal();
    if (path.empty() || path.is_absolute() || path.has_root_name()) return false;
    for (const fs::path& part : path)
        if (part == "..") return false;
    return true;
}

// Whether a name is that of a report's temporary file: "." + name + "." + six letters +
// ".tmp"; no input of a target has such a name.
inline bool isReportTemporary(const std::string& name) {
    const std::string tail = ".tmp";
    return name.size() > 1 + 7 + tail.size() && name.front() == '.' &&
           name.compare(name.size() - tail.size(), tail.size(), tail) == 0 &&
           name[name.size() - tail.size() - 7] == '.';
}

// The file system's calls of a fuzzed program: the real ones, with every name written to
// checked to stay inside the working directory (write_watch.cpp).
FileSystemCalls watchedFileCalls();

// The files of data/workdir/: the rule options, the 34 templates and the own record.
inline const std::map<std::string, std::string>& workdirFiles() {
    static const std::map<std::string, std::string> files =
        testing::filesIn(fs::path(ZEL_SOURCE_DIR) / "data" / "workdir");
    return files;
}

// The working directory of one input, inside a folder of its own (so that a file written
// beside it shows), inside this process's temporary folder: it holds exactly the files the
// input names, with exactly their bytes, and nothing else. While it lives the process works
// in it and written files are watched; afterwards it is checked and the process is back
// where it was.
//
// The folder is kept from one input to the next: what a run wrote is removed, and a file
// whose bytes a run changed is written anew, so each input still starts from exactly its
// own files. Writing and removing the same three dozen files for every input cost the
// whole-run targets more time than the program itself (creating and unlinking files on a
// journalling file system), for nothing the run could tell apart. Which files a run
// changed the kernel tells (inotify): a run reads nearly all of them and writes one or
// two, and reading every file back after every run took a tenth of a whole run's time.
// Where the kernel cannot tell (no watch to be had, or its queue overflowed), every file
// is read back.
class InputDir {
public:
    using Files = std::map<std::string, std::string>;

    explicit InputDir(const Files& files) {
        Files& kept = keptFiles();
        for (auto it = kept.begin(); it != kept.end();) {
            if (files.count(it->first)) {
                ++it;
                continue;
            }
            removeFile(it->first);
            it = kept.erase(it);
        }
        for (const auto& [name, bytes] : files) {
            const auto it = kept.find(name);
            if (it != kept.end() && it->second == bytes) continue;
            writeFile(name, bytes);
            kept[name] = bytes;
        }
        // The events of these writes are not the run's.
        changedByRun();
        previous_ = ::open(".", O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (previous_ < 0 || ::fchdir(workFd()) != 0) finding("cannot enter the working directory");
        watchingWrites() = true;
    }
    ~InputDir() {
        watchingWrites() = false;
        if (::fchdir(previous_) != 0) finding("cannot leave the working directory");
        ::close(previous_);
        for (const Entry& entry : entries(sandbox()))
            if (entry.name != "work")
                finding("a file was written beside the working directory: " + (sandbox() / entry.name).string());
        const std::optional<std::set<std::string>> changed = changedByRun();
        // Only the input's own files stay, and only those that still hold their bytes.
        Files& kept = keptFiles();
        Files unchanged;
        for (const Entry& entry : entries(work())) {
            if (!entry.plainFile)
                finding("the working directory holds more than plain files: " + (work() / entry.name).string());
            // However the run ended, a report was either made whole under its name or
            // dropped: the hidden file it was written to beside its name is gone.
            if (isReportTemporary(entry.name))
                finding("a report's temporary file was left: " + (work() / entry.name).string());
            const auto it = kept.find(entry.name);
            if (it != kept.end() && ((changed && !changed->count(entry.name)) || holds(entry.name, it->second)))
                unchanged.insert(kept.extract(it));
            else
                removeFile(entry.name);
        }
        kept = std::move(unchanged);
    }
    InputDir(const InputDir&) = delete;
    InputDir& operator=(const InputDir&) = delete;

private:
    struct Entry {
        std::string name;
        bool plainFile;
    };

    static const fs::path& base() {
        static const fs::path path = [] {
            std::atexit([] {
                std::error_code ec;
                fs::remove_all(base(), ec);
            });
            return fs::temp_directory_path() / ("zel-fuzz-" + std::to_string(::getpid()));
        }();
        return path;
    }
    static const fs::path& sandbox() {
        static const fs::path path = base() / "input";
        return path;
    }
    static const fs::path& work() {
        static const fs::path path = [] {
            std::error_code ec;
            fs::remove_all(sandbox(), ec);
            fs::create_directories(sandbox() / "work");
            return sandbox() / "work";
        }();
        return path;
    }
    static int workFd() {
        static const int fd = ::open(work().c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0) finding("cannot open the working directory " + work().string());
        return fd;
    }
    // The watch on the working directory: every name whose file was made, written,
    // truncated, renamed, removed or had its attributes changed there; -1 without one.
    static int watchFd() {
        static const int fd = [] {
            const int inotify = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
            if (inotify < 0) return -1;
            constexpr std::uint32_t events = IN_MODIFY | IN_ATTRIB | IN_CLOSE_WRITE | IN_CREATE | IN_DELETE |
                                             IN_MOVED_FROM | IN_MOVED_TO | IN_DELETE_SELF | IN_MOVE_SELF;
            if (::inotify_add_watch(inotify, work().c_str(), events) < 0) {
                ::close(inotify);
                return -1;
            }
            return inotify;
        }();
        return fd;
    }
    // The names the watch reported since it was last asked; nothing when it cannot tell
    // (no watch, an overflowed queue, the directory itself moved or removed).
    static std::optional<std::set<std::string>> changedByRun() {
        const int fd = watchFd();
        if (fd < 0) return std::nullopt;
        std::set<std::string> names;
        bool known = true;
        alignas(inotify_event) char buffer[16384];
        while (true) {
            const ssize_t n = ::read(fd, buffer, sizeof buffer);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            for (ssize_t at = 0; at < n;) {
                const auto* event = reinterpret_cast<const inotify_event*>(buffer + at);
                if (event->mask & (IN_Q_OVERFLOW | IN_DELETE_SELF | IN_MOVE_SELF | IN_IGNORED)) known = false;
                if (event->len) names.insert(event->name);
                at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
            }
        }
        if (!known) return std::nullopt;
        return names;
    }
    // The entries of a directory, without "." and "..".
    static std::vector<Entry> entries(const fs::path& directory) {
        std::vector<Entry> found;
        DIR* dir = ::opendir(directory.c_str());
        if (!dir) finding("cannot list " + directory.string());
        while (const dirent* entry = ::readdir(dir)) {
            const std::string name = entry->d_name;
            if (name == "." || name == "..") continue;
            bool plainFile = entry->d_type == DT_REG;
            if (entry->d_type == DT_UNKNOWN) {
                struct stat status {};
                plainFile = ::fstatat(::dirfd(dir), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
                            S_ISREG(status.st_mode);
            }
            found.push_back({name, plainFile});
        }
        ::closedir(dir);
        return found;
    }
    // The files in the working directory now, by name, with the bytes they hold.
    static Files& keptFiles() {
        static Files files;
        return files;
    }
    static void writeFile(const std::string& name, const std::string& bytes) {
        const int fd = ::openat(workFd(), name.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
        if (fd < 0) finding("cannot write the input file " + name);
        for (std::size_t done = 0; done < bytes.size();) {
            const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) finding("cannot write the input file " + name);
            done += static_cast<std::size_t>(n);
        }
        ::close(fd);
    }
    static void removeFile(const std::string& name) {
        if (::unlinkat(workFd(), name.c_str(), 0) != 0 && errno != ENOENT)
            finding("cannot remove " + name + " from the working directory");
    }
    // Whether the file holds exactly these bytes.
    static bool holds(const std::string& name, const std::string& bytes) {
        const int fd = ::openat(workFd(), name.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0) return false;
        std::string now(bytes.size() + 1, '\0');
        std::size_t got = 0;
        while (got < now.size()) {
            const ssize_t n = ::read(fd, now.data() + got, now.size() - got);
            if (n < 0 && errno == EINTR) continue;
            if (n <= 0) break;
            got += static_cast<std::size_t>(n);
        }
        ::close(fd);
        return got == bytes.size() && now.compare(0, bytes.size(), bytes) == 0;
    }

    int previous_ = -1;
};

// The headless platform without the dialog text on standard error and without screen
// records: the fuzzer runs the same logic many thousand times.
class QuietPlatform : public HeadlessPlatform {
public:
    QuietPlatform(std::vector<ScriptStep> script, double timerSeconds = 0, bool answerYes = true)
        : HeadlessPlatform(std::move(script), timerSeconds, answerYes), yes_(answerYes) {
        setRecording(false);
    }
    bool askYesNo(const std::string&, const std::string&) override {
        ++questions;
        return yes_;
    }
    void showFatal(const std::string&, const std::string&) override {}

    // Error dialogs asked so far.
    unsigned questions = 0;

private:
    bool yes_;
};

// Keys in the headless driver's notation; a text that is no valid script is typed as it
// stands, one byte one key.
inline std::vector<ScriptStep> scriptOf(const std::string& keys) {
    if (auto steps = parseKeyScript(keys)) return std::move(*steps);
    std::vector<ScriptStep> steps;
    for (const char c : keys) steps.push_back({false, Key::character(static_cast<std::uint8_t>(c))});
    return steps;
}

// AddressSanitizer's options for the whole-run targets, which define
// __asan_default_options with them (the environment's ASAN_OPTIONS still override them).
// A whole run restarts the program at every stray key of the main menu, so one input makes
// hundreds of thousands of calls and allocations; with the defaults these options cost more
// than the program itself:
// - no fake stack frames (detect_stack_use_after_return): a frame for nearly every call; the
//   other targets and the sanitizer test suite keep checking stack use after return;
// - two frames of allocation and free stacks instead of thirty (malloc_context_size): each
//   allocation walked and stored its whole stack; a finding still shows the faulting
//   access's full stack, and a rerun of its input with ASAN_OPTIONS=malloc_context_size=30
//   shows the rest;
// - a 16 MB quarantine instead of 256 (quarantine_size_mb): a use after free is still caught
//   for memory freed within the last several runs, while the large one made nearly every
//   allocation touch fresh pages.
constexpr const char* WHOLE_RUN_ASAN_OPTIONS =
    "detect_stack_use_after_return=0:malloc_context_size=2:quarantine_size_mb=16";

// One whole run of the program from start-up; it ends when the keys run out. Its input
// files are fetched in blocks of the size given.
inline int runScript(const std::string& keys, double timer = 0, bool answerYes = true,
                     InputLimits limits = {}) {
    QuietPlatform platform(scriptOf(keys), timer, answerYes);
    Program program(platform);
    program.fileCalls = watchedFileCalls();
    program.inputLimits = limits;
    return runProgram(program);
}

}  // namespace zel::fuzz
