#pragma once
// What the report tests look at in a directory, the sheet they write, the program's calls
// made to fail as a file system does, and a small file system of a test's own.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "child_driver.h"
#include "core/file_statements.h"
#include "files/file_system_calls.h"
#include "scenario.h"

namespace zel::testing {

// A path as one word for a shell, whatever it holds (a blank, a quote).
inline std::string quoted(const std::filesystem::path& path) {
    std::string word = "'";
    for (const char c : path.string()) word += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return word + "'";
}

// How many descriptors this process has open.
inline long openDescriptors() {
    return static_cast<long>(std::distance(std::filesystem::directory_iterator("/proc/self/fd"),
                                           std::filesystem::directory_iterator{}));
}

// The entries of a directory other than the given names.
inline std::vector<std::string> othersIn(const std::filesystem::path& dir,
                                         const std::vector<std::string>& known) {
    std::vector<std::string> out;
    for (const auto& entry : std::filesystem::directory_iterator(dir)) {
        const std::string name = entry.path().filename().string();
        if (std::find(known.begin(), known.end(), name) == known.end()) out.push_back(name);
    }
    return out;
}

// What stands under a name itself (a link, not what it leads to).
inline struct stat statOf(const std::filesystem::path& path) {
    struct stat st {};
    EXPECT_EQ(::lstat(path.c_str(), &st), 0) << path;
    return st;
}

// The whole of a file ("" where it cannot be read), by a name relative to the current
// directory, for a child that works in a volume of its own.
inline std::string bytesOf(const std::string& name) {
    std::ifstream in(name, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The caption of a dialog as the platform records it ("caption|message").
inline std::string captionOf(const std::string& dialog) {
    return dialog.substr(0, dialog.find('|'));
}

// The captions of dialogs, in their order.
inline std::vector<std::string> captionsOf(const std::vector<std::string>& dialogs) {
    std::vector<std::string> captions;
    for (const std::string& d : dialogs) captions.push_back(captionOf(d));
    return captions;
}

// The dialogs of a run of the driver, "caption|message" each, from its standard error (four
// lines each: caption, "Line: ...", message, "Continue?").
inline std::vector<std::string> dialogsIn(const std::string& errors) {
    std::vector<std::string> lines, out;
    std::size_t start = 0;
    for (std::size_t nl; (nl = errors.find('\n', start)) != std::string::npos; start = nl + 1)
        lines.push_back(errors.substr(start, nl - start));
    for (std::size_t i = 0; i + 3 < lines.size(); i += 4) {
        EXPECT_EQ(lines[i + 1].find("Line: "), 0u) << lines[i + 1];
        EXPECT_EQ(lines[i + 3], "Continue?");
        out.push_back(lines[i] + "|" + lines[i + 2]);
    }
    EXPECT_EQ(lines.size() % 4, 0u) << errors;
    return out;
}

// A call of the file system that fails with `error`, whatever it is given, as the real one
// does.
inline auto failingWith(int error) {
    return [error](auto&&...) {
        errno = error;
        return -1;
    };
}

using OpenCall = std::function<int(int dir, const char* name, int flags, mode_t mode)>;

// `open` refusing with `error` the opens that `refused` picks by their name and flags;
// every other open is left to `open`.
inline OpenCall refusingOpen(std::function<bool(const char* name, int flags)> refused, int error,
                             OpenCall open = systemOpen) {
    return [refused = std::move(refused), error, open = std::move(open)](int dir, const char* name,
                                                                         int flags, mode_t mode) {
        if (refused(name, flags)) {
            errno = error;
            return -1;
        }
        return open(dir, name, flags, mode);
    };
}

// Whether an open asks for a new file beside a report (unnamed, or under a hidden name).
inline bool makesNewFile(const char* /*name*/, int flags) {
    return (flags & O_TMPFILE) == O_TMPFILE || ((flags & O_CREAT) && (flags & O_EXCL));
}

using WriteCall = std::function<ssize_t(int fd, const void* bytes, std::size_t count)>;

// `write` as on a disk about to be full, for the files `limited` picks (every file when it is
// empty): such a file may grow to `room` bytes and no further; a write that would pass that
// takes what fits, and the next one is refused with `error` (ENOSPC, or EDQUOT for a quota),
// as a full disk does. Other files are written as they are.
inline WriteCall fillingUp(off_t room, int error = ENOSPC,
                           std::function<bool(int fd)> limited = {}) {
    return [room, error, limited = std::move(limited)](int fd, const void* bytes,
                                                       std::size_t count) -> ssize_t {
        if (limited && !limited(fd)) return ::write(fd, bytes, count);
        const off_t at = ::lseek(fd, 0, SEEK_CUR);
        if (at >= room) {
            errno = error;
            return -1;
        }
        const auto fits = static_cast<std::size_t>(room - at);
        return ::write(fd, bytes, count < fits ? count : fits);
    };
}

// Runs `body` in a child process of its own (runInChild) with a small volume mounted at
// `volume` by `mount`, in a mount namespace of the child's own so that nothing it mounts
// outlives it: "" when it ran (a failure recorded in it, or a status other than 0, is the
// test's failure), else why no such volume can be mounted here, for the test to skip.
inline std::string runInOwnVolume(const std::filesystem::path& volume,
                                  const std::function<bool()>& mount,
                                  const std::function<int()>& body) {
    constexpr int NO_VOLUME = 77;
    std::filesystem::create_directory(volume);
    const ChildRun run = runInChild([&] {
        if (::unshare(CLONE_NEWNS) != 0 ||
            ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 || !mount()) {
            const std::string why =
                std::string("cannot mount a small file system here: ") + std::strerror(errno);
            [[maybe_unused]] const ssize_t n = ::write(2, why.data(), why.size());
            return NO_VOLUME;
        }
        return body();
    });
    if (!run.finished || run.signal != 0) {
        ADD_FAILURE() << "the child did not end by itself (signal " << run.signal
                      << "): " << run.errors;
        return "";
    }
    if (run.status == NO_VOLUME) return run.errors;
    EXPECT_EQ(run.status, 0) << run.errors;
    return "";
}

// `open` as on a file system without files made without a name: it refuses them as such a
// file system does, and a report then waits under a hidden name.
inline OpenCall withoutUnnamedFiles(OpenCall open = systemOpen) {
    return [open = std::move(open)](int dir, const char* name, int flags, mode_t mode) {
        if ((flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return open(dir, name, flags, mode);
    };
}

// The sheet the report tests write: one block on a line of its own (more than the program
// gathers before it hands bytes to the system, so that part of the report is on the disk
// before its close), then a last line without its end.
inline const std::string BLOCK(ReportInProgress::BLOCK_BYTES, 'x');
inline const std::string REPORT = BLOCK + "\r\nlast line";

// Opens the report `name` and writes REPORT into it, without closing it.
inline void writeReport(Program& program, const std::string& name = "r.doc") {
    openFile(program, name, FileMode::Output);
    writeToFile(program, 1, BLOCK, true);
    writeToFile(program, 1, "last line", false);
}

// How writeSheet writes its sheet.
struct SheetWrite {
    std::string name = "r.doc";
    // As on a file system that makes files without a name; else the report waits under a
    // hidden name.
    bool unnamedFiles = true;
    // Changes the program's calls, after unnamedFiles has.
    std::function<void(FileSystemCalls&)> arrange = {};
    // Done while the report is written and not yet closed.
    std::function<void()> meanwhile = {};
};

// REPORT written and closed under its name by a program of its own: the captions of the
// dialogs it showed.
inline std::vector<std::string> writeSheet(const SheetWrite& how = {}) {
    HeadlessPlatform quiet({});
    Program program(quiet);
    if (!how.unnamedFiles) program.fileCalls.open = withoutUnnamedFiles();
    if (how.arrange) how.arrange(program.fileCalls);
    writeReport(program, how.name);
    if (how.meanwhile) how.meanwhile();
    closeFile(program);
    return captionsOf(quiet.dialogs());
}

}  // namespace zel::testing
