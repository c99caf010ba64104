#include "file_system_calls.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <string>

namespace zel {

int systemOpen(const char* name, int flags, mode_t mode) { return ::open(name, flags, mode); }

int systemLinkDescriptor(int fd, const char* name) {
    // The descriptor's entry under /proc is how a process without special rights names a
    // file made without a name; the empty path of the descriptor itself needs those rights,
    // so it is only the second try (a system without /proc).
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name, AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return -1;
    return ::linkat(fd, "", AT_FDCWD, name, AT_EMPTY_PATH);
}

}  // namespace zel
