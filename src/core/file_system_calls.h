#pragma once
// The file system's calls a report makes on its way to the disk, one pointer each, so that
// a test can make one of them fail the way a real disk does (an input/output error at the
// sync, a refused rename) without a disk that fails. A program uses the real calls.
#include <sys/types.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>

namespace zel {

struct FileSystemCalls {
    // Opens a file as fopen does ("wbx" makes a new one, never an existing one).
    std::FILE* (*open)(const char* name, const char* mode) = std::fopen;
    ssize_t (*write)(int fd, const void* bytes, std::size_t count) = ::write;
    // Makes a file's bytes durable.
    int (*sync)(int fd) = ::fdatasync;
    int (*rename)(const char* from, const char* to) = std::rename;
    // Makes a directory's entries durable.
    int (*syncDirectory)(int fd) = ::fsync;
};

}  // namespace zel
