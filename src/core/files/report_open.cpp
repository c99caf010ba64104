#include "report_open.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>

namespace zel {

namespace {

// Links followed one by one: as many as the system itself follows before it gives up.
constexpr int LINK_LIMIT = 40;
// The report's new file while it is written: its owner's alone.
constexpr mode_t PRIVATE_MODE = 0600;
// What a new file asks for before the umask takes its part.
constexpr mode_t NEW_FILE_MODE = 0666;

// The file a name leads to after every link of its last part: the name itself when it is no
// link. A relative link leads on from the link's own directory. Nothing when the links run
// on beyond the limit or cannot be read.
std::optional<std::string> followLinks(std::string path) {
    for (int i = 0; i < LINK_LIMIT; ++i) {
        struct stat st{};
        if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = ::readlink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return std::nullopt;
        link.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        const bool absolute = !link.empty() && link.front() == '/';
        path = absolute || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
    }
    return std::nullopt;
}

// The process's umask, read without changing it (setting it to read it would give any
// file made meanwhile on another thread the wrong permissions).
mode_t currentUmask() {
    const int fd = ::open("/proc/self/status", O_RDONLY | O_CLOEXEC);
    if (fd >= 0) {
        char text[4096];
        const ssize_t n = ::read(fd, text, sizeof text - 1);
        ::close(fd);
        if (n > 0) {
            text[n] = '\0';
            if (const char* line = std::strstr(text, "\nUmask:"))
                return static_cast<mode_t>(std::strtoul(line + 7, nullptr, 8)) & 0777;
        }
    }
    // A kernel without that line: the only way left is to set it and set it back.
    const mode_t mask = ::umask(022);
    ::umask(mask);
    return mask;
}

struct NewFile {
    int fd = -1;
    std::string hidden;  // "" while it has no name
    int error = 0;
};

// A new file in the directory of `target`, its owner's alone: without a name where the file
// system makes such files (a kill then leaves nothing), else under a hidden name made for
// it alone (an existing file of that name is never opened).
NewFile makeBeside(const FileSystemCalls& calls, const std::string& target) {
    const int fd = calls.open(directoryOf(target).c_str(), O_TMPFILE | O_RDWR | O_CLOEXEC, PRIVATE_MODE);
    if (fd >= 0) return {fd, "", 0};
    // A file system or kernel without unnamed files says so in one of these ways.
    if (errno != EOPNOTSUPP && errno != EISDIR && errno != EINVAL) return {-1, "", errno};
    NewFile made;
    made.error = claimHiddenName(
        target,
        [&](const char* name) {
            made.fd = calls.open(name, O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW, PRIVATE_MODE);
            return made.fd >= 0 ? 0 : errno;
        },
        made.hidden);
    return made;
}

void closeNew(NewFile& made) {
    ::close(made.fd);
    if (!made.hidden.empty()) ::unlink(made.hidden.c_str());
}

// Gives the new file the owner and group of the file it replaces: 0, or the error number.
int keepOwner(const FileSystemCalls& calls, int fd, const struct stat& earlier) {
    struct stat made{};
    if (::fstat(fd, &made) != 0) return errno;
    if (made.st_uid == earlier.st_uid && made.st_gid == earlier.st_gid) return 0;
    const uid_t owner = made.st_uid == earlier.st_uid ? static_cast<uid_t>(-1) : earlier.st_uid;
    const gid_t group = made.st_gid == earlier.st_gid ? static_cast<gid_t>(-1) : earlier.st_gid;
    return calls.changeOwner(fd, owner, group) == 0 ? 0 : errno;
}

// The name opened where it stands, as the plain open would (made when missing; emptied only
// at the close, for a regular file).
OpenedReport openWhereItStands(const FileSystemCalls& calls, const std::string& name) {
    const int fd = calls.open(name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY, NEW_FILE_MODE);
    if (fd < 0) return {{}, errno, std::nullopt};
    struct stat st{};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode))
        return {OwnedFile::heldInPlace(fd, name, calls), 0, std::nullopt};
    return {OwnedFile::streamed(fd, calls), 0, std::nullopt};
}

}  // namespace

OpenedReport openReport(const FileSystemCalls& calls, const std::string& name) {
    struct stat st{};
    const bool exists = ::stat(name.c_str(), &st) == 0;
    if (exists && S_ISFIFO(st.st_mode)) {
        // A FIFO under the report's name would keep the program waiting for a reader for ever.
        return {{}, 0, ErrorCode::PathFileAccessError};
    }
    // A device, a directory, a socket: what the plain open makes of them. A name the
    // system cannot look at: the plain open's own error.
    if ((exists && !S_ISREG(st.st_mode)) || (!exists && errno != ENOENT))
        return openWhereItStands(calls, name);
    const std::optional<std::string> target = followLinks(name);
    struct stat found{};
    const bool targetExists = target && ::lstat(target->c_str(), &found) == 0;
    // A link that leads somewhere its text does not say (a process's descriptor under
    // /proc), or a file that changed under our eyes: only the plain open knows the file.
    if (!target || targetExists != exists ||
        (exists && (found.st_dev != st.st_dev || found.st_ino != st.st_ino)))
        return openWhereItStands(calls, name);
    int earlier = -1;
    // The report written over the earlier file, open on `earlier`, at the close.
    const auto overEarlier = [&] {
        return OpenedReport{OwnedFile::heldInPlace(earlier, *target, calls), 0, std::nullopt};
    };
    if (exists) {
        // An existing file the plain open could not write is refused as it would be.
        earlier = calls.open(target->c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY, 0);
        if (earlier < 0) return {{}, errno, std::nullopt};
        // Another name of the file must show the new report too: only the file itself can.
        if (st.st_nlink > 1) return overEarlier();
    }
    NewFile made = makeBeside(calls, *target);
    if (made.fd < 0) {
        // A directory that takes no new file may still hold a file that can be written.
        if (exists && (made.error == EACCES || made.error == EPERM)) return overEarlier();
        if (earlier >= 0) ::close(earlier);
        return {{}, made.error, std::nullopt};
    }
    if (exists) {
        if (const int failure = keepOwner(calls, made.fd, st)) {
            closeNew(made);
            // Only root may give a file away: the earlier file keeps its owner by being
            // written where it stands.
            if (failure == EPERM) return overEarlier();
            ::close(earlier);
            return {{}, failure, std::nullopt};
        }
        ::close(earlier);
    }
    const mode_t mode = exists ? (st.st_mode & 0777) : (NEW_FILE_MODE & ~currentUmask());
    return {OwnedFile::beside(made.fd, std::move(made.hidden), *target, mode, calls), 0,
            std::nullopt};
}

}  // namespace zel
