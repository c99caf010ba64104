#include "report_open.h"

#include <fcntl.h>
#include <sys/stat.h>

#include <cerrno>
#include <optional>

#include "file_attributes.h"
#include "file_errors.h"

namespace zel {

namespace {

OpenedReport refused(int error) { return {{}, errorFor(error, FileStep::OpenReport)}; }

// A new file under a hidden name while it is written: its owner's alone.
constexpr mode_t PRIVATE_MODE = 0600;

struct NewFile {
    int fd = -1;
    std::string hidden;  // "" while it has no name
    int error = 0;
};

// A new file in the directory open on `dir`, beside the file `name`: without a name where
// the file system makes such
// files, made as a plain open makes one (the system gives it the directory's access; only
// a process allowed to trace this one can open it, and a kill leaves nothing), else, unless
// `unnamedOnly`, under a hidden name made for it alone (an existing file of that name is
// never opened), its owner's alone: the earlier sheet it replaces may have been nobody
// else's to read.
NewFile makeBeside(const FileSystemCalls& calls, int dir, const std::string& name,
                   bool unnamedOnly) {
    const int fd = calls.open(dir, ".", O_TMPFILE | O_RDWR | O_CLOEXEC, NEW_FILE_MODE);
    if (fd >= 0) return {fd, "", 0};
    if (refusalOf(errno) != Refusal::NotSupported) return {-1, "", errno};
    if (unnamedOnly) return {-1, "", EOPNOTSUPP};
    NewFile made;
    made.error = claimHiddenName(
        calls, name,
        [&](const char* hidden) {
            made.fd = calls.open(dir, hidden, O_CREAT | O_EXCL | O_RDWR | O_CLOEXEC | O_NOFOLLOW,
                                 PRIVATE_MODE);
            return made.fd >= 0 ? 0 : errno;
        },
        made.hidden);
    return made;
}

// The name opened where it stands, as the plain open would (made when missing; a regular
// file is written over at the close).
OpenedReport openWhereItStands(const FileSystemCalls& calls, const std::string& name) {
    // Not waiting: a FIFO that came under the name since the first look would hold the
    // open for ever (no reader) and is refused as the first look refuses one.
    const int fd =
        calls.open(AT_FDCWD, name.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK,
                   NEW_FILE_MODE);
    if (fd < 0) {
        const int error = errno;
        struct stat st {};
        if (error == ENXIO && calls.status(name.c_str(), &st) == 0 && S_ISFIFO(st.st_mode))
            return {{}, ErrorCode::PathFileAccessError};
        return refused(error);
    }
    struct stat st {};
    if (calls.openStatus(fd, &st) == 0 && S_ISREG(st.st_mode))
        return {ReportInProgress::heldFor(fd, calls), std::nullopt};
    if (S_ISFIFO(st.st_mode)) {
        calls.close(fd);
        return {{}, ErrorCode::PathFileAccessError};
    }
    // Left without waiting: a device that takes nothing for now is waited for in pieces a
    // stop signal ends (writeAll).
    return {ReportInProgress::streamed(fd, calls), std::nullopt};
}

}  // namespace

OpenedReport openReport(const FileSystemCalls& calls, const std::string& name) {
    struct stat st {};
    const bool exists = calls.status(name.c_str(), &st) == 0;
    if (exists && S_ISFIFO(st.st_mode)) {
        // A FIFO under the report's name would keep the program waiting for a reader for ever.
        return {{}, ErrorCode::PathFileAccessError};
    }
    // A device, a directory, a socket: what the plain open makes of them. A name the
    // system cannot look at: the plain open's own error.
    if ((exists && !S_ISREG(st.st_mode)) || (!exists && errno != ENOENT))
        return openWhereItStands(calls, name);
    const std::optional<std::string> target = followLinks(calls, name);
    struct stat found {};
    const bool targetExists = target && calls.linkStatus(target->c_str(), &found) == 0;
    // A link that leads somewhere its text does not say (a process's descriptor under
    // /proc), or a file that changed under our eyes: only the plain open knows the file.
    if (!target || targetExists != exists ||
        (exists && (found.st_dev != st.st_dev || found.st_ino != st.st_ino)))
        return openWhereItStands(calls, name);
    if (exists) {
        // An existing file the plain open could not write is refused as it would be.
        const int earlier =
            calls.open(AT_FDCWD, target->c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY, 0);
        if (earlier < 0) return refused(errno);
        calls.close(earlier);
    }
    // The directory the report goes into, opened once: its new file is made, named and
    // renamed there, whatever becomes of the path meanwhile.
    const Directory dir = openDirectoryOf(calls, *target);
    if (dir.fd < 0) return refused(errno);
    // A directory that lets no entry go would keep a hidden name for ever: there the new
    // file can only be one without a name, linked in where nothing stands at the close.
    const bool keepsEntries = directoryKeepsEntries(calls, dir.fd);
    if (keepsEntries && exists) return {ReportInProgress::held(dir, *target, calls), std::nullopt};
    NewFile made = makeBeside(calls, dir.fd, baseName(*target), keepsEntries);
    if (made.fd < 0) {
        // A directory that takes no new file, or a disk without a free inode for one, may
        // still hold a file that can be written; a directory that keeps its entries without
        // unnamed files gets the report's name at the close.
        const Refusal refusal = refusalOf(made.error);
        if ((exists && (refusal == Refusal::NoRoom || refusal == Refusal::NotHere)) ||
            (keepsEntries && made.error == EOPNOTSUPP))
            return {ReportInProgress::held(dir, *target, calls), std::nullopt};
        calls.close(dir.fd);
        return refused(made.error);
    }
    return {ReportInProgress::beside(made.fd, dir, std::move(made.hidden), *target, calls),
            std::nullopt};
}

}  // namespace zel
