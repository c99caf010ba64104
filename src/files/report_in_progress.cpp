#include "report_in_progress.h"

#include <fcntl.h>
#include <linux/fs.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <optional>
#include <utility>

#include "file_attributes.h"
#include "write_over.h"

namespace zel {

namespace {

// The longest file name a directory takes.
constexpr std::size_t NAME_LIMIT = 255;
// Hidden names tried before the report gives up on naming its file.
constexpr int NAME_ATTEMPTS = 100;
// Looks at the name tried at the close while other processes keep making a file under it
// between the look and the naming, or a link that leads on.
constexpr int CLOSE_ATTEMPTS = 10;
// Links followed one by one: as many as the system itself follows before it gives up.
constexpr int LINK_LIMIT = 40;

// Six letters or digits: fresh ones at every call, from the system's random bytes; without
// them the process and the moment still tell two writers apart, and the exclusive create or
// link settles any clash left.
std::string uniqueLetters(const FileSystemCalls& calls) {
    static constexpr char LETTERS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    std::uint64_t mix = 0;
    if (calls.randomBytes(&mix, sizeof mix) != static_cast<ssize_t>(sizeof mix))
        mix =
            static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u ^
            static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count());
    std::string letters;
    for (int i = 0; i < 6; ++i, mix /= sizeof LETTERS - 1)
        letters += LETTERS[mix % (sizeof LETTERS - 1)];
    return letters;
}

// The whole content of the file open on `fd`, read from its start.
int readBack(const FileSystemCalls& calls, int fd, std::string& bytes) {
    if (calls.seek(fd, 0, SEEK_SET) != 0) return errno;
    char buffer[65536];
    while (true) {
        const ssize_t n = calls.read(fd, buffer, sizeof buffer);
        if (n == 0) return 0;
        if (n < 0) {
            if (errno == EINTR) continue;
            return errno;
        }
        bytes.append(buffer, static_cast<std::size_t>(n));
    }
}

// A step beside the earlier file that the earlier file itself can still take: no room for
// a second copy, or a directory that will not take the new file's name there.
bool overEarlier(int error) {
    const Refusal refusal = refusalOf(error);
    return refusal == Refusal::NoRoom || refusal == Refusal::NotHere;
}

// The file a name leads to after every link of its last part: the name itself when it is no
// link. A relative link leads on from the link's own directory. Nothing when the links run
// on beyond the system's own limit or cannot be read.
std::optional<std::string> followLinks(const FileSystemCalls& calls, std::string path) {
    for (int i = 0; i < LINK_LIMIT; ++i) {
        struct stat st {};
        if (calls.linkStatus(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
        std::string link(static_cast<std::size_t>(st.st_size > 0 ? st.st_size : 256) + 1, '\0');
        const ssize_t n = calls.readLink(path.c_str(), link.data(), link.size());
        if (n < 0 || static_cast<std::size_t>(n) >= link.size()) return std::nullopt;
        link.resize(static_cast<std::size_t>(n));
        const std::size_t slash = path.rfind('/');
        const bool absolute = !link.empty() && link.front() == '/';
        path = absolute || slash == std::string::npos ? link : path.substr(0, slash + 1) + link;
    }
    return std::nullopt;
}

// The directory a path names its file in, and the file's name there.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string baseName(const std::string& path) { return path.substr(path.rfind('/') + 1); }

// The directory a path names its file in, opened for reading where this process may, else
// as a place alone.
Directory openDirectoryOf(const FileSystemCalls& calls, const std::string& path) {
    const std::string directory = directoryOf(path);
    const int dir = calls.open(AT_FDCWD, directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir >= 0 || errno != EACCES) return {dir, dir >= 0};
    return {calls.open(AT_FDCWD, directory.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC, 0), false};
}

// Gives a report's new file a hidden name beside the file `name` of its directory: "." +
// the name + "." + six letters or digits + ".tmp", a name no report (they end in ".doc")
// can have, hidden from a plain listing. `claim` makes the file under the name it is given,
// never over an existing one (an exclusive create, a link), and returns 0 or the error
// number; fresh names are tried while a name is taken. 0 with the name in `hidden`, or the
// error number.
int claimHiddenName(const FileSystemCalls& calls, std::string name,
                    const std::function<int(const char*)>& claim, std::string& hidden) {
    const std::string tail = ".XXXXXX.tmp";
    if (name.size() + 1 + tail.size() > NAME_LIMIT) name.resize(NAME_LIMIT - 1 - tail.size());
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        std::string candidate = "." + name + "." + uniqueLetters(calls) + ".tmp";
        const int failure = claim(candidate.c_str());
        if (failure == 0) {
            hidden = std::move(candidate);
            return 0;
        }
        if (failure != EEXIST) return failure;
    }
    return EEXIST;
}

// Whether the directory open on `dir` lets entries be added but none removed or renamed
// (append-only or immutable).
bool directoryKeepsEntries(const FileSystemCalls& calls, int dir) {
    int flags = 0;
    return calls.fileFlags(dir, &flags) == 0 && (flags & (FS_APPEND_FL | FS_IMMUTABLE_FL)) != 0;
}

}  // namespace

struct ReportInProgress::Earlier {
    const FileSystemCalls& calls;
    int fd = -1;  // the file under the name, open for writing; -1 where nothing stands
    struct stat status {};
    bool device() const { return S_ISCHR(status.st_mode) || S_ISBLK(status.st_mode); }
    explicit Earlier(const FileSystemCalls& c) : calls(c) {}
    Earlier(const Earlier&) = delete;
    Earlier& operator=(const Earlier&) = delete;
    ~Earlier() {
        if (fd >= 0) calls.close(fd);
    }
};

ReportInProgress::ReportInProgress(Road road, int fd, Directory dir, std::string hidden,
                                   std::string target, int found, const FileSystemCalls& calls)
    : road_(road),
      fd_(fd),
      dir_(dir),
      hidden_(std::move(hidden)),
      target_(std::move(target)),
      found_(found),
      calls_(calls) {}

const char* ReportInProgress::name() const {
    const std::size_t slash = target_.rfind('/');
    return target_.c_str() + (slash == std::string::npos ? 0 : slash + 1);
}

ReportInProgress::ReportInProgress(ReportInProgress&& other) noexcept
    : road_(std::exchange(other.road_, Road::Dropped)),
      fd_(std::exchange(other.fd_, -1)),
      dir_(std::exchange(other.dir_, {})),
      pending_(std::move(other.pending_)),
      hidden_(std::exchange(other.hidden_, {})),
      target_(std::move(other.target_)),
      found_(std::exchange(other.found_, -1)),
      written_(std::exchange(other.written_, 0)),
      calls_(other.calls_) {}

ReportInProgress& ReportInProgress::operator=(ReportInProgress&& other) noexcept {
    if (this != &other) {
        discard();
        road_ = std::exchange(other.road_, Road::Dropped);
        fd_ = std::exchange(other.fd_, -1);
        dir_ = std::exchange(other.dir_, {});
        pending_ = std::move(other.pending_);
        hidden_ = std::exchange(other.hidden_, {});
        target_ = std::move(other.target_);
        found_ = std::exchange(other.found_, -1);
        written_ = std::exchange(other.written_, 0);
        calls_ = other.calls_;
    }
    return *this;
}

ReportInProgress::~ReportInProgress() { discard(); }

int ReportInProgress::write(std::string_view bytes) {
    if (road_ == Road::Dropped) return 0;
    pending_.append(bytes);
    // A held report goes to the disk only at its close.
    if (road_ == Road::Held || pending_.size() < BLOCK_BYTES) return 0;
    return flush();
}

int ReportInProgress::flush() {
    if (const int failure = writeAll(calls_, fd_, pending_)) {
        // No room for a second copy beside the earlier file: a plain write would still
        // have gone over the earlier file's own blocks, and so does the report, from memory.
        if (road_ == Road::Beside && refusalOf(failure) == Refusal::NoRoom && earlierStands()) {
            if (const int held = holdInMemory()) return fail(held);
            return 0;
        }
        return fail(failure);
    }
    written_ += pending_.size();
    pending_.clear();
    return 0;
}

bool ReportInProgress::earlierStands() const {
    struct stat st {};
    return calls_.status(target_.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

int ReportInProgress::holdInMemory() {
    std::string bytes;
    if (const int failure = readBack(calls_, fd_, bytes)) return failure;
    // What the last write took of its bytes before it failed is in `pending_` still.
    if (bytes.size() < written_) return EIO;
    bytes.resize(written_);
    bytes += pending_;
    pending_ = std::move(bytes);
    dropNew();
    road_ = Road::Held;
    return 0;
}

int ReportInProgress::close() {
    if (road_ == Road::Dropped) return 0;
    if (road_ != Road::Held)
        if (const int failure = flush()) return failure;
    // A device took its last bytes; a file held for the file no name leads to goes there.
    if (road_ == Road::Streamed) {
        discard();
        return 0;
    }
    if (found_ >= 0) {
        const int failure = writeOver(calls_, found_, pending_);
        discard();
        return failure;
    }
    int failure = EEXIST;
    for (int attempt = 0; attempt < CLOSE_ATTEMPTS && failure == EEXIST; ++attempt)
        failure = closeOnce();
    if (failure != 0) return fail(failure);
    failure = syncDirectory();
    discard();
    return failure;
}

int ReportInProgress::closeOnce() {
    Earlier earlier{calls_};
    const int failure = lookAtTarget(earlier);
    if (failure == ELOOP) return followNewLink();
    if (failure != 0) return failure;
    if (earlier.fd < 0) return road_ == Road::Held ? createHeld() : nameNew();
    if (earlier.device()) return writeIntoDevice(earlier.fd);
    if (road_ == Road::Held) return writeOver(calls_, earlier.fd, pending_);
    return replaceBeside(earlier);
}

int ReportInProgress::lookAtTarget(Earlier& earlier) {
    // Opened for writing, as the plain open of the name would be, so that a report that
    // must go over the file can; not waiting, should the name have become a FIFO.
    earlier.fd =
        calls_.open(dir_.fd, name(), O_WRONLY | O_NOFOLLOW | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, 0);
    if (earlier.fd < 0) return errno == ENOENT ? 0 : errno;
    if (calls_.openStatus(earlier.fd, &earlier.status) != 0) return errno;
    // Something else than a file or a device came under the name meanwhile.
    if (!S_ISREG(earlier.status.st_mode) && !earlier.device()) return NOT_A_FILE;
    return 0;
}

int ReportInProgress::followNewLink() {
    struct stat st {};
    if (calls_.linkStatus(target_.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return ELOOP;
    const std::optional<std::string> followed = followLinks(calls_, target_);
    if (!followed) return ELOOP;
    // A file beside the name can take a name in its own directory only: for another one,
    // the report goes on from memory, to be written into whatever stands there.
    if (directoryOf(*followed) != directoryOf(target_)) {
        if (road_ == Road::Beside)
            if (const int failure = holdInMemory()) return failure;
        const Directory other = openDirectoryOf(calls_, *followed);
        if (other.fd < 0) return errno;
        calls_.close(std::exchange(dir_, other).fd);
    }
    target_ = *followed;
    return EEXIST;
}

int ReportInProgress::nameNew() {
    // A file under a hidden name was its owner's alone: the report is made under the name
    // as a plain open makes it, so that the system gives it its access.
    if (!hidden_.empty()) {
        if (const int failure = holdInMemory()) return failure;
        return createHeld();
    }
    // Made as a plain open makes a new file, it needs only its name; never over a file that
    // came under the name meanwhile (EEXIST): the close looks again.
    if (const int failure = syncFile(calls_, fd_)) return failure;
    return calls_.linkDescriptor(fd_, dir_.fd, name()) == 0 ? 0 : errno;
}

int ReportInProgress::createHeld() {
    // A plain open's new file: the directory gives it its access.
    const int fd =
        calls_.open(dir_.fd, name(),
                    O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_NOCTTY | O_CLOEXEC, NEW_FILE_MODE);
    if (fd < 0) return errno;
    const int failure = writeOver(calls_, fd, pending_);
    calls_.close(fd);
    // Not a cut report under the name: an empty file at most, where the directory lets no
    // entry go.
    if (failure != 0) calls_.unlink(dir_.fd, name());
    return failure;
}

int ReportInProgress::replaceBeside(const Earlier& earlier) {
    // Another name of the file must show the new report too, and a directory that lets no
    // entry go would keep the new file's hidden name: only the file itself can take it.
    // An owner (only root may give a file away; an owner a user namespace does not map),
    // an attribute or an inode flag the new file cannot take stays with the earlier file the
    // same way.
    const bool over = earlier.status.st_nlink > 1 || directoryKeepsEntries(calls_, dir_.fd) ||
                      keepOwner(calls_, fd_, earlier.status) != 0 ||
                      copyAttributes(calls_, earlier.fd, fd_) != 0 ||
                      keepFlags(calls_, earlier.fd, fd_) != 0;
    if (over) return writeOverEarlier(earlier.fd);
    // The earlier file's mode, then a change by this process that the kernel judges as it
    // judges a write: it clears the set-ID bits this process may not keep through one.
    if (calls_.changeMode(fd_, earlier.status.st_mode & 07777) != 0) return errno;
    if (calls_.truncate(fd_, static_cast<off_t>(written_)) != 0) return errno;
    if (const int failure = syncFile(calls_, fd_))
        return refusalOf(failure) == Refusal::NoRoom ? writeOverEarlier(earlier.fd) : failure;
    if (hidden_.empty())
        if (const int failure = nameBeside())
            return overEarlier(failure) ? writeOverEarlier(earlier.fd) : failure;
    if (calls_.rename(dir_.fd, hidden_.c_str(), name()) != 0) {
        if (!overEarlier(errno)) return errno;
        return writeOverEarlier(earlier.fd);
    }
    hidden_.clear();
    return 0;
}

int ReportInProgress::nameBeside() {
    return claimHiddenName(
        calls_, name(),
        [this](const char* hidden) {
            return calls_.linkDescriptor(fd_, dir_.fd, hidden) == 0 ? 0 : errno;
        },
        hidden_);
}

int ReportInProgress::writeOverEarlier(int fd) {
    // The new file goes first: the report is in memory now.
    if (const int failure = holdInMemory()) return failure;
    return writeOver(calls_, fd, pending_);
}

int ReportInProgress::writeIntoDevice(int fd) {
    // As a plain write would: the report's bytes handed to it as it takes them.
    if (road_ == Road::Beside)
        if (const int failure = holdInMemory()) return failure;
    return writeAll(calls_, fd, pending_);
}

int ReportInProgress::syncDirectory() {
    // The naming is durable only with the directory's entries: a crash now must find the
    // report or the earlier file under the name, never neither. A directory this process
    // may not read cannot be synced, and some file systems sync no directory (EINVAL):
    // there the naming is as durable as the system makes it.
    if (!dir_.readable) return 0;
    if (calls_.syncDirectory(dir_.fd) != 0 && refusalOf(errno) != Refusal::NotSupported)
        return errno;
    return 0;
}

void ReportInProgress::dropNew() noexcept {
    // An interrupted close has closed the descriptor all the same.
    if (fd_ >= 0) calls_.close(std::exchange(fd_, -1));
    if (!hidden_.empty()) calls_.unlink(dir_.fd, hidden_.c_str());
    hidden_.clear();
}

int ReportInProgress::fail(int error) noexcept {
    discard();
    return error;
}

void ReportInProgress::discard() noexcept {
    dropNew();
    if (found_ >= 0) calls_.close(std::exchange(found_, -1));
    if (dir_.fd >= 0) calls_.close(std::exchange(dir_, {}).fd);
    road_ = Road::Dropped;
    pending_.clear();
    written_ = 0;
}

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
// the file system makes such files, made as a plain open makes one (the system gives it the
// directory's access; only a process allowed to trace this one can open it, and a kill leaves
// nothing), else, unless `unnamedOnly`, under a hidden name made for it alone (an existing file of
// that name is never opened), its owner's alone: the earlier sheet it replaces may have been nobody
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

}  // namespace

// The name opened where it stands, as the plain open would (made when missing; a regular
// file is written over at the close).
OpenedReport ReportInProgress::openWhereItStands(const FileSystemCalls& calls,
                                                 const std::string& name) {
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
        return {ReportInProgress(Road::Held, -1, {}, "", "", fd, calls), std::nullopt};
    if (S_ISFIFO(st.st_mode)) {
        calls.close(fd);
        return {{}, ErrorCode::PathFileAccessError};
    }
    // Left without waiting: a device that takes nothing for now is waited for in pieces a
    // stop signal ends (writeAll).
    return {ReportInProgress(Road::Streamed, fd, {}, "", "", -1, calls), std::nullopt};
}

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
        return ReportInProgress::openWhereItStands(calls, name);
    const std::optional<std::string> target = followLinks(calls, name);
    struct stat found {};
    const bool targetExists = target && calls.linkStatus(target->c_str(), &found) == 0;
    // A link that leads somewhere its text does not say (a process's descriptor under
    // /proc), or a file that changed under our eyes: only the plain open knows the file.
    if (!target || targetExists != exists ||
        (exists && (found.st_dev != st.st_dev || found.st_ino != st.st_ino)))
        return ReportInProgress::openWhereItStands(calls, name);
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
    using Road = ReportInProgress::Road;
    if (keepsEntries && exists)
        return {ReportInProgress(Road::Held, -1, dir, "", *target, -1, calls), std::nullopt};
    NewFile made = makeBeside(calls, dir.fd, baseName(*target), keepsEntries);
    if (made.fd < 0) {
        // A directory that takes no new file, or a disk without a free inode for one, may
        // still hold a file that can be written; a directory that keeps its entries without
        // unnamed files gets the report's name at the close.
        const Refusal refusal = refusalOf(made.error);
        if ((exists && (refusal == Refusal::NoRoom || refusal == Refusal::NotHere)) ||
            (keepsEntries && made.error == EOPNOTSUPP))
            return {ReportInProgress(Road::Held, -1, dir, "", *target, -1, calls), std::nullopt};
        calls.close(dir.fd);
        return refused(made.error);
    }
    return {
        ReportInProgress(Road::Beside, made.fd, dir, std::move(made.hidden), *target, -1, calls),
        std::nullopt};
}

}  // namespace zel
