#include "file_system_calls.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "signals/stop_signals.h"

namespace zel {

int systemOpen(int dir, const char* name, int flags, mode_t mode) {
    return ::openat(dir, name, flags, mode);
}

int systemLinkDescriptor(int fd, int dir, const char* name) {
    // The descriptor's entry under /proc names the file for any process that may write
    // the directory; the empty path of the descriptor itself is the way without /proc.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), dir, name, AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return -1;
    return ::linkat(fd, "", dir, name, AT_EMPTY_PATH);
}

int systemRename(int dir, const char* from, const char* to) {
    return ::renameat(dir, from, dir, to);
}

int systemUnlink(int dir, const char* name) { return ::unlinkat(dir, name, 0); }

// The kernel reads and writes an int, but the calls are declared for a long, which is what
// checkers of memory (valgrind) expect to be there.
int systemFileFlags(int fd, int* flags) {
    long value = 0;
    if (::ioctl(fd, FS_IOC_GETFLAGS, &value) != 0) return -1;
    *flags = static_cast<int>(value);
    return 0;
}

int systemSetFileFlags(int fd, int flags) {
    long value = flags;
    return ::ioctl(fd, FS_IOC_SETFLAGS, &value);
}

int systemAwaitRoom(int fd, int milliseconds) {
    pollfd room{fd, POLLOUT, 0};
    // A descriptor that says it failed (POLLERR, POLLHUP) is ready too: its write tells why.
    return ::poll(&room, 1, milliseconds) < 0 ? -1 : room.revents != 0 ? 1 : 0;
}

void systemPause(int milliseconds) {
    // Not resumed after a signal: the caller looks at once whether it asked for the end.
    const timespec wait{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000};
    ::nanosleep(&wait, nullptr);
}

bool systemStopAsked() { return stopSignal() != 0; }

}  // namespace zel
