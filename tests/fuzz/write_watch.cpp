// Every name the program opens for writing, links a report's file under, renames a report
// to or removes passes this check while the program logic runs: the fuzz targets give their
// programs these calls through the program's own seam for the file system.
#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "fuzz_support.h"

namespace zel::fuzz {

namespace {

// A name in the directory open on `dir` as a path from the working directory ("../" where
// it lies outside it).
std::string placeOf(int dir, const char* name) {
    if (dir == AT_FDCWD) return name;
    std::error_code ignored;
    const std::filesystem::path place =
        std::filesystem::read_symlink("/proc/self/fd/" + std::to_string(dir), ignored) / name;
    return place.lexically_relative(std::filesystem::current_path(ignored)).string();
}

int watchedOpen(int dir, const char* name, int flags, mode_t mode) {
    const bool writes = (flags & O_ACCMODE) != O_RDONLY || (flags & (O_CREAT | O_TRUNC));
    const std::string place = placeOf(dir, name);
    if (watchingWrites() && writes && !staysInside(place.c_str()))
        finding("a file was opened for writing outside the working directory: " + place);
    return systemOpen(dir, name, flags, mode);
}

int watchedLink(int fd, int dir, const char* name) {
    const std::string place = placeOf(dir, name);
    if (watchingWrites() && !staysInside(place.c_str()))
        finding("a report was named outside the working directory: " + place);
    return systemLinkDescriptor(fd, dir, name);
}

int watchedRename(int dir, const char* from, const char* to) {
    const std::string place = placeOf(dir, to);
    if (watchingWrites() && !staysInside(place.c_str()))
        finding("a report was renamed to a name outside the working directory: " + place);
    return systemRename(dir, from, to);
}

int watchedUnlink(int dir, const char* name) {
    const std::string place = placeOf(dir, name);
    if (watchingWrites() && !staysInside(place.c_str()))
        finding("a file was removed outside the working directory: " + place);
    return systemUnlink(dir, name);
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
