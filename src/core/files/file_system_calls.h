#pragma once
// The file system's calls behind the program's files, one pointer each, all on descriptors,
// so that a test can make one of them fail the way a real disk does (no free inode, an
// input/output error at the sync, a refused rename, an owner that cannot be kept) without
// a disk that fails, and the fuzz targets can look at every name a file is written under.
// A program uses the real calls; a test or the headless driver's hold (--hold-report) may
// wrap one in a function of its own, with whatever that function needs to know.
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <functional>

namespace zel {

// The system's open, with the mode always given (the real call takes it only with O_CREAT
// or O_TMPFILE).
int systemOpen(const char* name, int flags, mode_t mode);
// Gives the file open on `fd` the name `name` (a file made without one, O_TMPFILE).
int systemLinkDescriptor(int fd, const char* name);

struct FileSystemCalls {
    std::function<int(const char* name, int flags, mode_t mode)> open = systemOpen;
    std::function<ssize_t(int fd, void* bytes, std::size_t count)> read = ::read;
    std::function<ssize_t(int fd, const void* bytes, std::size_t count)> write = ::write;
    // Makes a file's bytes durable.
    std::function<int(int fd)> sync = ::fdatasync;
    // Gives a file the owner and group of the file it replaces.
    std::function<int(int fd, uid_t owner, gid_t group)> changeOwner = ::fchown;
    std::function<int(int fd, mode_t mode)> changeMode = ::fchmod;
    std::function<int(int fd, const char* name)> linkDescriptor = systemLinkDescriptor;
    std::function<int(const char* from, const char* to)> rename = std::rename;
    // Makes a directory's entries durable.
    std::function<int(int fd)> syncDirectory = ::fsync;
};

}  // namespace zel
