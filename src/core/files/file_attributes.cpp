#include "file_attributes.h"

#include <fcntl.h>
#include <linux/capability.h>
#include <linux/fs.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace zel {

namespace {

constexpr const char* ACCESS_ACL = "system.posix_acl_access";
constexpr const char* DEFAULT_ACL = "system.posix_acl_default";
// Dropped by any write to the file, so never carried to a replacement.
constexpr const char* FILE_CAPABILITY = "security.capability";

// The inode flags a file's owner changes with chattr, which a plain write leaves as they
// were. Append-only and immutable are not among them: a file with those cannot be written.
constexpr int OWNER_FLAGS = FS_SECRM_FL | FS_UNRM_FL | FS_COMPR_FL | FS_SYNC_FL | FS_NODUMP_FL |
                            FS_NOATIME_FL | FS_JOURNAL_DATA_FL | FS_NOTAIL_FL | FS_NOCOW_FL |
                            FS_PROJINHERIT_FL | FS_NOCOMP_FL;

// What a file system without inode flags answers when asked for them.
bool noFlags(int error) { return error == ENOTTY || error == ENOTSUP || error == EINVAL; }

// The kernel's ACL value: a 4-byte version, then 8-byte entries (tag, permissions, id),
// little-endian throughout.
constexpr std::uint32_t ACL_VERSION = 2;
constexpr std::size_t ACL_HEADER_BYTES = 4;
constexpr std::size_t ACL_ENTRY_BYTES = 8;
enum AclTag : std::uint16_t {
    OWNER = 0x01,
    NAMED_USER = 0x02,
    OWNING_GROUP = 0x04,
    NAMED_GROUP = 0x08,
    MASK = 0x10,
    OTHERS = 0x20,
};

std::uint16_t read16(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint16_t>(static_cast<unsigned char>(bytes[at]) |
                                      static_cast<unsigned char>(bytes[at + 1]) << 8);
}

std::uint32_t read32(const std::string& bytes, std::size_t at) {
    return static_cast<std::uint32_t>(read16(bytes, at)) |
           static_cast<std::uint32_t>(read16(bytes, at + 2)) << 16;
}

void write16(std::string& bytes, std::size_t at, std::uint16_t value) {
    bytes[at] = static_cast<char>(value & 0xFF);
    bytes[at + 1] = static_cast<char>(value >> 8);
}

// An attribute's value, or the error number (ENODATA where the file has none of that name).
int attribute(const FileSystemCalls& calls, int fd, const char* name, std::string& value) {
    while (true) {
        const ssize_t size = calls.getAttribute(fd, name, nullptr, 0);
        if (size < 0) return errno;
        value.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = calls.getAttribute(fd, name, value.data(), value.size());
        if (got >= 0) {
            value.resize(static_cast<std::size_t>(got));
            return 0;
        }
        // It grew between the two looks: look again.
        if (errno != ERANGE) return errno;
    }
}

// The names of a file's extended attributes: 0, or the error number. A file system without
// them has none.
int attributeNames(const FileSystemCalls& calls, int fd, std::vector<std::string>& names) {
    std::string list;
    while (true) {
        const ssize_t size = calls.listAttributes(fd, nullptr, 0);
        if (size < 0) return errno == ENOTSUP ? 0 : errno;
        list.assign(static_cast<std::size_t>(size), '\0');
        const ssize_t got = calls.listAttributes(fd, list.data(), list.size());
        if (got >= 0) {
            list.resize(static_cast<std::size_t>(got));
            break;
        }
        if (errno != ERANGE) return errno;
    }
    for (std::size_t at = 0; at < list.size();) {
        const std::size_t end = std::min(list.find('\0', at), list.size());
        if (end > at) names.push_back(list.substr(at, end - at));
        at = end + 1;
    }
    return 0;
}

// The process's umask, read without changing it (setting it to read it would give any
// file made meanwhile on another thread the wrong permissions).
mode_t currentUmask(const FileSystemCalls& calls) {
    const int fd = calls.open("/proc/self/status", O_RDONLY | O_CLOEXEC, 0);
    if (fd >= 0) {
        char text[4096];
        const ssize_t n = calls.read(fd, text, sizeof text - 1);
        calls.close(fd);
        if (n > 0) {
            text[n] = '\0';
            if (const char* line = std::strstr(text, "\nUmask:"))
                return static_cast<mode_t>(std::strtoul(line + 7, nullptr, 8)) & 0777;
        }
    }
    // A kernel without that line: the only way left is to set it and set it back.
    const mode_t mask = calls.setUmask(022);
    calls.setUmask(mask);
    return mask;
}

// What a directory's default ACL makes of a new file that asks for `mode`, as the kernel
// makes it: each of the owner's, the others' and the mask's (or, without a mask, the
// owning group's) permissions cut to what the mode asks, and the mode cut to them. The ACL
// stays only where it says more than the bits (named users or groups, a mask). Nothing
// when the value is not an ACL.
bool accessFromDefault(std::string acl, mode_t mode, NewFileAccess& access) {
    if (acl.size() < ACL_HEADER_BYTES || (acl.size() - ACL_HEADER_BYTES) % ACL_ENTRY_BYTES != 0 ||
        read32(acl, 0) != ACL_VERSION)
        return false;
    bool extended = false;
    std::size_t groupAt = 0, maskAt = 0;
    for (std::size_t at = ACL_HEADER_BYTES; at < acl.size(); at += ACL_ENTRY_BYTES) {
        const std::uint16_t perm = read16(acl, at + 2);
        switch (read16(acl, at)) {
            case OWNER: {
                const auto cut = static_cast<std::uint16_t>(perm & (mode >> 6 & 07));
                write16(acl, at + 2, cut);
                mode &= static_cast<mode_t>(cut << 6) | ~static_cast<mode_t>(S_IRWXU);
                break;
            }
            case OTHERS: {
                const auto cut = static_cast<std::uint16_t>(perm & (mode & 07));
                write16(acl, at + 2, cut);
                mode &= static_cast<mode_t>(cut) | ~static_cast<mode_t>(S_IRWXO);
                break;
            }
            case OWNING_GROUP:
                groupAt = at;
                break;
            case MASK:
                maskAt = at;
                extended = true;
                break;
            case NAMED_USER:
            case NAMED_GROUP:
                extended = true;
                break;
            default:
                return false;
        }
    }
    const std::size_t cutAt = maskAt != 0 ? maskAt : groupAt;
    if (cutAt == 0) return false;
    const auto cut = static_cast<std::uint16_t>(read16(acl, cutAt + 2) & (mode >> 3 & 07));
    write16(acl, cutAt + 2, cut);
    mode &= static_cast<mode_t>(cut << 3) | ~static_cast<mode_t>(S_IRWXG);
    access.mode = mode & 0777;
    access.acl = extended ? std::move(acl) : std::string();
    return true;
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
        if (!noFlags(errno)) return errno;
        earlier = 0;
    }
    // The new file may have taken flags of its own from the directory: those go too.
    if (calls.fileFlags(to, &made) != 0)
        return noFlags(errno) && (earlier & OWNER_FLAGS) == 0 ? 0 : errno;
    const int wanted = (made & ~OWNER_FLAGS) | (earlier & OWNER_FLAGS);
    if (wanted == made) return 0;
    return calls.setFileFlags(to, wanted) == 0 ? 0 : errno;
}

mode_t modeAfterWrite(const FileSystemCalls& calls, mode_t mode) {
    mode &= 07777;
    std::uint64_t effective = 0;
    if (calls.capabilities(&effective) == 0 && (effective >> CAP_FSETID & 1) != 0) return mode;
    mode &= ~static_cast<mode_t>(S_ISUID);
    if ((mode & S_IXGRP) != 0) mode &= ~static_cast<mode_t>(S_ISGID);
    return mode;
}

NewFileAccess newFileAccess(const FileSystemCalls& calls, const std::string& directory) {
    NewFileAccess access;
    const int dir = calls.open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0) {
        std::string acl;
        const bool hasDefault = attribute(calls, dir, DEFAULT_ACL, acl) == 0;
        calls.close(dir);
        if (hasDefault && accessFromDefault(std::move(acl), NEW_FILE_MODE, access)) return access;
    }
    access.mode = NEW_FILE_MODE & ~currentUmask(calls);
    return access;
}

int giveAccess(const FileSystemCalls& calls, int fd, const NewFileAccess& access) {
    if (!access.acl.empty()) {
        if (calls.setAttribute(fd, ACCESS_ACL, access.acl.data(), access.acl.size()) != 0)
            return errno;
    } else if (calls.removeAttribute(fd, ACCESS_ACL) != 0 && errno != ENODATA && errno != ENOTSUP) {
        return errno;
    }
    return calls.changeMode(fd, access.mode) == 0 ? 0 : errno;
}

}  // namespace zel
