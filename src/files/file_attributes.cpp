#include "file_attributes.h"

#include <fcntl.h>
#include <linux/fs.h>

#include <algorithm>
#include <cerrno>
#include <functional>
#include <vector>

#include "file_errors.h"

namespace zel {

namespace {

// Dropped by any write to the file, so never carried to a replacement.
constexpr const char* FILE_CAPABILITY = "security.capability";

// The inode flags a file's owner changes with chattr, which a plain write leaves as they
// were. Append-only and immutable are not among them: a file with those cannot be written.
constexpr int OWNER_FLAGS = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                            FS_NOATIME_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL | FS_NOCOW_FL |
                            FS_PROJINHERIT_FL | FS_NOCOMP_FL;

// What a call that fills a buffer of the size it tells gives (an attribute's value, the
// list of names), into `bytes`: 0, or the error number. `fill(nullptr, 0)` tells the size.
int sized(const std::function<ssize_t(char*, std::size_t)>& fill, std::string& bytes) {
    while (true) {
        const ssize_t size = fill(nullptr, 0);
        if (size < 0) return errno;
        bytes.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = fill(bytes.data(), bytes.size());
        if (got >= 0) {
            bytes.resize(static_cast<std::size_t>(got));
            return 0;
        }
        // It grew between the two looks: look again.
        if (errno != ERANGE) return errno;
    }
}

// An attribute's value, or the error number (ENODATA where the file has none of that name).
int attribute(const FileSystemCalls& calls, int fd, const char* name, std::string& value) {
    return sized([&](char* to, std::size_t size) { return calls.getAttribute(fd, name, to, size); },
                 value);
}

// The names of a file's extended attributes: 0, or the error number. A file system without
// them has none.
int attributeNames(const FileSystemCalls& calls, int fd, std::vector<std::string>& names) {
    std::string list;
    const int failure =
        sized([&](char* to, std::size_t size) { return calls.listAttributes(fd, to, size); }, list);
    if (failure != 0) return refusalOf(failure) == Refusal::NotSupported ? 0 : failure;
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find('\0', at), list.size());
        if (end > at) names.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return 0;
}

}  // namespace

int keepOwner(const FileSystemCalls& calls, int to, const struct stat& earlier) {
    struct stat made {};
    if (calls.openStatus(to, &made) != 0) return errno;
    if (made.st_uid == earlier.st_uid && made.st_gid == earlier.st_gid) return 0;
    const uid_t owner = made.st_uid == earlier.st_uid ? static_cast<uid_t>(-1) : earlier.st_uid;
    const gid_t group = made.st_gid == earlier.st_gid ? static_cast<gid_t>(-1) : earlier.st_gid;
    return calls.changeOwner(to, owner, group) == 0 ? 0 : errno;
}

int copyAttributes(const FileSystemCalls& calls, int from, int to) {
    std::vector<std::string> wanted, present;
    if (const int failure = attributeNames(calls, from, wanted)) return failure;
    std::erase(wanted, FILE_CAPABILITY);
    if (const int failure = attributeNames(calls, to, present)) return failure;
    for (const std::string& name : wanted) {
        std::string value, own;
        if (const int failure = attribute(calls, from, name.c_str(), value)) return failure;
        // An attribute the system gave the new file already (a security label, say) is not
        // set again: only a privileged process may set some of them.
        if (attribute(calls, to, name.c_str(), own) == 0 && own == value) continue;
        if (calls.setAttribute(to, name.c_str(), value.data(), value.size()) != 0) return errno;
    }
    for (const std::string& name : present) {
        if (std::find(wanted.begin(), wanted.end(), name) != wanted.end()) continue;
        if (calls.removeAttribute(to, name.c_str()) != 0 && errno != ENODATA) return errno;
    }
    return 0;
}

int keepFlags(const FileSystemCalls& calls, int from, int to) {
    int earlier = 0, made = 0;
    if (calls.fileFlags(from, &earlier) != 0) {
        if (refusalOf(errno) != Refusal::NotSupported) return errno;
        earlier = 0;
    }
    // The new file may have taken flags of its own from the directory: those go too.
    if (calls.fileFlags(to, &made) != 0)
        return refusalOf(errno) == Refusal::NotSupported && (earlier & OWNER_FLAGS) == 0 ? 0
                                                                                         : errno;
    const int wanted = (made & ~OWNER_FLAGS) | (earlier & OWNER_FLAGS);
    if (wanted == made) return 0;
    return calls.setFileFlags(to, wanted) == 0 ? 0 : errno;
}

}  // namespace zel
