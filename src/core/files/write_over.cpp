#include "write_over.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>

#include <cerrno>

namespace zel {

namespace {

// Waits for the file's lock: 0, or the error number. A file system that keeps no locks
// cannot be locked, and is written all the same.
int lockFile(const FileSystemCalls& calls, int fd) {
    while (calls.lock(fd, LOCK_EX) != 0) {
        if (errno == EINTR) continue;
        return errno == ENOLCK || errno == EOPNOTSUPP || errno == EINVAL ? 0 : errno;
    }
    return 0;
}

int writeAt(const FileSystemCalls& calls, int fd, off_t offset, std::string_view bytes) {
    if (calls.seek(fd, offset, SEEK_SET) != offset) return errno;
    return writeAll(calls, fd, bytes);
}

// Room for `size` bytes in the file open on `fd` whose size is `earlier`, without changing
// it: 0 when it is certain, -1 when the file system cannot be asked, else the error number.
int reserveRoom(const FileSystemCalls& calls, int fd, off_t size) {
    if (size == 0 || calls.reserve(fd, FALLOC_FL_KEEP_SIZE, 0, size) == 0) return 0;
    return errno == EOPNOTSUPP || errno == ENOSYS || errno == EINVAL ? -1 : errno;
}

int writeOverLocked(const FileSystemCalls& calls, int fd, std::string_view bytes) {
    struct stat st {};
    if (calls.openStatus(fd, &st) != 0) return errno;
    const off_t earlier = st.st_size;
    const auto size = static_cast<off_t>(bytes.size());
    // A file-size limit the report would cross refuses it here, as the write would there,
    // before the file's first byte changes. A report of exactly the limit fits.
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur)
        return EFBIG;
    const int room = reserveRoom(calls, fd, size);
    if (room > 0) return room;
    if (room < 0 && size > earlier) {
        // Blocks the file has are written over in place; only what goes beyond its end
        // needs new ones. Those are written first, and given back when they do not fit, so
        // the earlier bytes stay as they were.
        const auto tail = static_cast<std::size_t>(earlier);
        if (const int failure = writeAt(calls, fd, earlier, bytes.substr(tail))) {
            calls.truncate(fd, earlier);
            return failure;
        }
        bytes = bytes.substr(0, tail);
    }
    if (const int failure = writeAt(calls, fd, 0, bytes)) return failure;
    if (calls.truncate(fd, size) != 0) return errno;
    return syncFile(calls, fd);
}

}  // namespace

int writeAll(const FileSystemCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = calls.write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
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

int writeOver(const FileSystemCalls& calls, int fd, std::string_view bytes) noexcept {
    if (const int failure = lockFile(calls, fd)) return failure;
    const int failure = writeOverLocked(calls, fd, bytes);
    calls.lock(fd, LOCK_UN);
    return failure;
}

}  // namespace zel
