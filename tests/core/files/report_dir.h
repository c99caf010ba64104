#pragma once
// What the report tests look at in a directory, and a program's open made to work as on a
// file system that makes no file without a name.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <filesystem>
#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "core/files/file_system_calls.h"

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

using OpenCall = std::function<int(const char* name, int flags, mode_t mode)>;

// `open` as on a file system without files made without a name: it refuses them as such a
// file system does, and a report then waits under a hidden name.
inline OpenCall withoutUnnamedFiles(OpenCall open = systemOpen) {
    return [open = std::move(open)](const char* name, int flags, mode_t mode) {
        if ((flags & O_TMPFILE) == O_TMPFILE) {
            errno = EOPNOTSUPP;
            return -1;
        }
        return open(name, flags, mode);
    };
}

}  // namespace zel::testing
