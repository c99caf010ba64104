#include "write_over.h"

#include <fcntl.h>
#include <limits.h>
#include <linux/falloc.h>
#include <sys/file.h>

#include <algorithm>
#include <cerrno>
#include <string>
#include <vector>

namespace zel {

namespace {

// Another process's lock on a file written over is waited for this many pauses of this
// length, a few seconds in all: long enough for another program's save to finish, short
// enough that nobody takes the program for hung.
constexpr int LOCK_PAUSES = 60;
constexpr int LOCK_PAUSE_MS = 50;
// A descriptor without room for now is looked at this often for a stop signal.
constexpr int ROOM_WAIT_MS = 100;

// Takes the file's lock: 0, or the error number (LOCK_HELD when another process kept it
// through the whole wait, STOPPED when a stop signal came during it). A file system that
// keeps no locks cannot be locked, and is written all the same.
int lockFile(const FileSystemCalls& calls, int fd) {
    for (int pause = 0;; ++pause) {
        if (calls.lock(fd, LOCK_EX | LOCK_NB) == 0) return 0;
        if (refusalOf(errno) == Refusal::NotSupported) return 0;
        if (errno != EWOULDBLOCK && errno != EINTR) return errno;
        if (calls.stopAsked()) return STOPPED;
        if (pause == LOCK_PAUSES) return LOCK_HELD;
        calls.pause(LOCK_PAUSE_MS);
    }
}

int writeAt(const FileSystemCalls& calls, int fd, off_t offset, std::string_view bytes) {
    if (calls.seek(fd, offset, SEEK_SET) != offset) return errno;
    return writeAll(calls, fd, bytes);
}

// Room for `size` bytes in the file open on `fd` whose size is `earlier`, without changing
// it: 0 when it is certain, -1 when the file system cannot be asked, else the error number.
int reserveRoom(const FileSystemCalls& calls, int fd, off_t size) {
    if (size == 0 || calls.reserve(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return 0;
    return refusalOf(errno) == Refusal::NotSupported ? -1 : errno;
}

struct Range {
    off_t from, to;
};

// The holes of the file open on `fd` in [0, end), as the file system tells them. A file
// system that cannot tell holes (the seek refused, or every byte told as data) has, as
// far as any program can know, none.
std::vector<Range> holesBefore(const FileSystemCalls& calls, int fd, off_t end) {
    std::vector<Range> holes;
    for (off_t at = 0; at < end;) {
        const off_t hole = calls.seek(fd, at, SEEK_HOLE);
        if (hole < 0 || hole >= end) break;
        off_t data = calls.seek(fd, hole, SEEK_DATA);
        // No data after the hole: it runs to the file's end.
        if (data < 0) data = end;
        holes.push_back({hole, std::min(data, end)});
        at = data;
    }
    return holes;
}

// Writes zeros over [from, to), a hole of the file: its bytes read as zeros already, and
// its blocks are the file's own from then on. 0 or the error number.
int fillHole(const FileSystemCalls& calls, int fd, Range range) {
    static constexpr char ZEROS[65536] = {};
    for (off_t at = range.from; at < range.to;) {
        const auto count = static_cast<std::size_t>(std::min<off_t>(range.to - at, sizeof ZEROS));
        if (const int failure = writeAt(calls, fd, at, {ZEROS, count})) return failure;
        at += static_cast<off_t>(count);
    }
    return 0;
}

// Where the file system cannot reserve room: the blocks the report will need made the
// file's own before its first byte changes, its content as it was. Those are what goes
// beyond the file's end (written first, the report's own bytes there) and the holes the
// report will cover (written with the zeros they read as). When they do not fit, what
// was taken is given back: the part beyond the end cut off, the holes punched again where
// the file system can punch them (where it cannot, they stay zeros the file owns). On
// success, `bytes` is cut to what is still to be written from the file's start.
int takeRoom(const FileSystemCalls& calls, int fd, off_t earlier, std::string_view& bytes) {
    const auto size = static_cast<off_t>(bytes.size());
    const off_t covered = std::min(size, earlier);
    const std::vector<Range> holes = holesBefore(calls, fd, covered);
    auto giveBack = [&](std::size_t filled) {
        if (size > earlier) calls.truncate(fd, earlier);
        for (std::size_t i = 0; i < filled; ++i)
            calls.reserve(fd, FALLOC_FL_PUNCH_HOLE | FALLOC_FL_KEEP_SIZE, holes[i].from,
                          holes[i].to - holes[i].from);
    };
    if (size > earlier) {
        const auto tail = static_cast<std::size_t>(earlier);
        if (const int failure = writeAt(calls, fd, earlier, bytes.substr(tail))) {
            giveBack(0);
            return failure;
        }
        bytes = bytes.substr(0, tail);
    }
    for (std::size_t i = 0; i < holes.size(); ++i) {
        if (const int failure = fillHole(calls, fd, holes[i])) {
            // The hole being filled counts too: part of it may be the file's now.
            giveBack(i + 1);
            return failure;
        }
    }
    return 0;
}

int writeOverLocked(const FileSystemCalls& calls, int fd, std::string_view bytes) {
    struct stat st {};
    if (calls.openStatus(fd, &st) != 0) return errno;
    const auto size = static_cast<off_t>(bytes.size());
    // A file-size limit the report would cross refuses it here, as the write would there,
    // before the file's first byte changes. A report of exactly the limit fits.
    rlimit limit{};
    if (calls.fileSizeLimit(&limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur)
        return EFBIG;
    const int room = reserveRoom(calls, fd, size);
    if (room > 0) return room;
    if (room < 0)
        if (const int failure = takeRoom(calls, fd, st.st_size, bytes)) return failure;
    if (const int failure = writeAt(calls, fd, 0, bytes)) return failure;
    if (calls.truncate(fd, size) != 0) return errno;
    return syncFile(calls, fd);
}

}  // namespace

int writeAll(const FileSystemCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        // Only once there is room, and never more than a pipe takes at once then, so that
        // no write itself can wait: a signal would not cut it short. Only a wait looks for a
        // stop signal: a file, always ready, is written whole.
        const int ready = calls.awaitRoom(fd, ROOM_WAIT_MS);
        if (ready < 0 && errno != EINTR) return errno;
        if (ready <= 0) {
            if (calls.stopAsked()) return STOPPED;
            continue;
        }
        const ssize_t n =
            calls.write(fd, bytes.data(), std::min<std::size_t>(bytes.size(), PIPE_BUF));
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n == 0 || (errno != EINTR && errno != EAGAIN)) {
            // A write that takes nothing without saying why is a failure all the same.
            return n < 0 ? errno : EIO;
        }
    }
    return 0;
}

int syncFile(const FileSystemCalls& calls, int fd) {
    while (calls.sync(fd) != 0)
        if (errno != EINTR) return errno;
    return 0;
}

int writeOver(const FileSystemCalls& calls, int fd, std::string_view bytes) {
    if (const int failure = lockFile(calls, fd)) return failure;
    // Let go however the write ends, memory running out included.
    struct Unlock {
        const FileSystemCalls& calls;
        int fd;
        ~Unlock() { calls.lock(fd, LOCK_UN); }
    } unlock{calls, fd};
    return writeOverLocked(calls, fd, bytes);
}

}  // namespace zel
