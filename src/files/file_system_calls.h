#pragma once
// The file system's calls behind the program's files, one pointer each, so that a test can
// make any one of them fail the way a real disk does (no free inode, an input/output error
// at the sync, a refused rename, an owner that cannot be kept, a file system that cannot
// reserve room) without a disk that fails, and the fuzz targets can look at every name a
// file is written, named, renamed or removed under. The file layer makes no call to the
// system but through these, the process-wide ones it asks too (its file-size limit, random
// bytes for a hidden name). A program uses the real calls; a test or the headless
// driver's hold (--hold-report) may wrap one in a function of its own, with whatever that function
// needs to know.
#include <fcntl.h>
#include <sys/file.h>
#include <sys/random.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/types.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cstddef>
#include <cstdio>
#include <functional>

namespace zel {

// The system's open of a name in the directory open on `dir` (AT_FDCWD: the current one, or
// none for an absolute name), with the mode always given (the real call takes it only with
// O_CREAT or O_TMPFILE).
int systemOpen(int dir, const char* name, int flags, mode_t mode);
// Gives the file open on `fd` the name `name` in the directory open on `dir` (a file made
// without one, O_TMPFILE).
int systemLinkDescriptor(int fd, int dir, const char* name);
int systemRename(int dir, const char* from, const char* to);
int systemUnlink(int dir, const char* name);
// The inode flags of what is open on `fd` (FS_APPEND_FL and the like) into `flags`, and
// the flags given to it.
int systemFileFlags(int fd, int* flags);
int systemSetFileFlags(int fd, int flags);
// Waits until the descriptor takes more bytes, for `milliseconds` at most: 1 when it does,
// 0 when the time ran out, -1 and errno on a failure or a signal (EINTR).
int systemAwaitRoom(int fd, int milliseconds);
// Sleeps for `milliseconds`, or less when a signal comes.
void systemPause(int milliseconds);
// Whether a stop signal (SIGTERM, SIGINT, SIGHUP) asked the run to end.
bool systemStopAsked();

struct FileSystemCalls {
    // A report's files are made, named, renamed and removed in the directory open on `dir`,
    // which the report opened once; every other name is opened from the current directory.
    std::function<int(int dir, const char* name, int flags, mode_t mode)> open = systemOpen;
    std::function<int(int fd)> close = ::close;
    std::function<ssize_t(int fd, void* bytes, std::size_t count)> read = ::read;
    std::function<ssize_t(int fd, const void* bytes, std::size_t count)> write = ::write;
    std::function<off_t(int fd, off_t offset, int whence)> seek = ::lseek;
    // Makes a file's bytes and its attributes (mode, owner) durable.
    std::function<int(int fd)> sync = ::fsync;
    // Asks for room for the bytes in [offset, offset + length) of the file, without
    // changing its size as anyone sees it when `mode` says so (fallocate).
    std::function<int(int fd, int mode, off_t offset, off_t length)> reserve = ::fallocate;
    std::function<int(int fd, off_t length)> truncate = ::ftruncate;
    // An exclusive or shared lock on the whole file, or its release (flock).
    std::function<int(int fd, int operation)> lock = ::flock;
    // What a wait for another process does between two looks: sleeps a little, and asks
    // whether the run is to end meanwhile. No wait of the file layer is longer than a few
    // of these, nor deaf to a stop signal.
    std::function<void(int milliseconds)> pause = systemPause;
    std::function<bool()> stopAsked = systemStopAsked;
    // What a write waits for first: room in the descriptor (always there in a file; a pipe,
    // a terminal or a device may have none for now).
    std::function<int(int fd, int milliseconds)> awaitRoom = systemAwaitRoom;

    // What stands under a name, after its links (stat) or the name itself (lstat), and what
    // is open on a descriptor.
    std::function<int(const char* name, struct stat* st)> status = ::stat;
    std::function<int(const char* name, struct stat* st)> linkStatus = ::lstat;
    std::function<int(int fd, struct stat* st)> openStatus = ::fstat;
    std::function<ssize_t(const char* name, char* text, std::size_t size)> readLink = ::readlink;
    std::function<int(int fd, int* flags)> fileFlags = systemFileFlags;
    std::function<int(int fd, int flags)> setFileFlags = systemSetFileFlags;

    // Gives a file the owner and group of the file it replaces.
    std::function<int(int fd, uid_t owner, gid_t group)> changeOwner = ::fchown;
    std::function<int(int fd, mode_t mode)> changeMode = ::fchmod;
    // A file's extended attributes, its access ACL among them ("system.posix_acl_access").
    std::function<ssize_t(int fd, char* names, std::size_t size)> listAttributes = ::flistxattr;
    std::function<ssize_t(int fd, const char* name, void* value, std::size_t size)> getAttribute =
        ::fgetxattr;
    std::function<int(int fd, const char* name, const void* value, std::size_t size)> setAttribute =
        [](int fd, const char* name, const void* value, std::size_t size) {
            return ::fsetxattr(fd, name, value, size, 0);
        };
    std::function<int(int fd, const char* name)> removeAttribute = ::fremovexattr;

    std::function<int(int fd, int dir, const char* name)> linkDescriptor = systemLinkDescriptor;
    std::function<int(int dir, const char* from, const char* to)> rename = systemRename;
    std::function<int(int dir, const char* name)> unlink = systemUnlink;
    // Makes a directory's entries durable.
    std::function<int(int fd)> syncDirectory = ::fsync;

    // The process's file-size limit (RLIMIT_FSIZE), which a write must not cross.
    std::function<int(rlimit* limit)> fileSizeLimit = [](rlimit* limit) {
        return ::getrlimit(RLIMIT_FSIZE, limit);
    };
    // Random bytes without waiting for the system's pool (getrandom, GRND_NONBLOCK).
    std::function<ssize_t(void* bytes, std::size_t count)> randomBytes =
        [](void* bytes, std::size_t count) { return ::getrandom(bytes, count, GRND_NONBLOCK); };
};

}  // namespace zel
