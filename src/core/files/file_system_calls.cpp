#include "file_system_calls.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <string>

#include "signals/stop_signals.h"

namespace zel {

int systemOpen(const char* name, int flags, mode_t mode) { return ::open(name, flags, mode); }

int systemLinkDescriptor(int fd, const char* name) {
    // The descriptor's entry under /proc names the file for any process that may write
    // the directory; the empty path of the descriptor itself is the way without /proc.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return -1;
    return ::linkat(fd, "", AT_FDCWD, name, AT_EMPTY_PATH);
}

int systemFileFlags(int fd, int* flags) { return ::ioctl(fd, FS_IOC_GETFLAGS, flags); }

int systemSetFileFlags(int fd, int flags) { return ::ioctl(fd, FS_IOC_SETFLAGS, &flags); }

int systemCapabilities(std::uint64_t* effective) {
    __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
    __user_cap_data_struct data[_LINUX_CAPABILITY_U32S_3] = {};
    if (::syscall(SYS_capget, &header, data) != 0) return -1;
    *effective = static_cast<std::uint64_t>(data[1].effective) << 32 | data[0].effective;
    return 0;
}

void systemPause(int milliseconds) {
    // Not resumed after a signal: the caller looks at once whether it asked for the end.
    const timespec wait{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000};
    ::nanosleep(&wait, nullptr);
}

bool systemStopAsked() { return stopSignal() != 0; }

}  // namespace zel
