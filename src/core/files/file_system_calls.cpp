#include "file_system_calls.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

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

}  // namespace zel
