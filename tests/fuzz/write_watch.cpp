// Every name the program opens for writing, links a report's file under, renames a report
// to or removes passes this check while the program logic runs: the fuzz targets give their programs
// these calls through the program's own seam for the file system.
#include <fcntl.h>
#include <unistd.h>

#include <string>

#include "fuzz_support.h"

namespace zel::fuzz {

namespace {

int watchedOpen(const char* name, int flags, mode_t mode) {
    const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC));
    if (watchingWrites() && writes && !staysInside(name))
        finding(std::string("a file was opened for writing outside the working directory: ") + name);
    return systemOpen(name, flags, mode);
}

int watchedLink(int fd, const char* name) {
    if (watchingWrites() && !staysInside(name))
        finding(std::string("a report was named outside the working directory: ") + name);
    return systemLinkDescriptor(fd, name);
}

int watchedRename(const char* from, const char* to) {
    if (watchingWrites() && !staysInside(to))
        finding(std::string("a report was renamed to a name outside the working directory: ") + to);
    return std::rename(from, to);
}

int watchedUnlink(const char* name) {
    if (watchingWrites() && !staysInside(name))
        finding(std::string("a file was removed outside the working directory: ") + name);
    return ::unlink(name);
}

}  // namespace

FileSystemCalls watchedFileCalls() {
    FileSystemCalls calls;
    calls.open = watchedOpen;
    calls.linkDescriptor = watchedLink;
    calls.rename = watchedRename;
    calls.unlink = watchedUnlink;
    return calls;
}

}  // namespace zel::fuzz
