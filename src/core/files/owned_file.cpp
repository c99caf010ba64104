#include "owned_file.h"

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/random.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <utility>

namespace zel {

namespace {

// The longest file name a directory takes.
constexpr std::size_t NAME_LIMIT = 255;
// Hidden names tried before the report gives up on naming its file.
constexpr int NAME_ATTEMPTS = 100;

// Six letters or digits: fresh ones at every call.
std::string uniqueLetters() {
    static constexpr char LETTERS[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    unsigned char random[6] = {};
    if (::getrandom(random, sizeof random, GRND_NONBLOCK) != static_cast<ssize_t>(sizeof random)) {
        // Without the system's random bytes the process and the moment still tell two
        // writers apart; the exclusive create or link settles any clash left.
        std::uint64_t mix = static_cast<std::uint64_t>(::getpid()) * 0x9E3779B97F4A7C15u ^
                            static_cast<std::uint64_t>(
                                std::chrono::steady_clock::now().time_since_epoch().count());
        for (unsigned char& r : random) {
            r = static_cast<unsigned char>(mix);
            mix = mix >> 8 | mix << 56;
        }
    }
    std::string letters;
    for (const unsigned char r : random) letters += LETTERS[r % (sizeof LETTERS - 1)];
    return letters;
}

// Every byte handed to the descriptor; 0 or the error number.
int writeAll(const FileSystemCalls& calls, int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = calls.write(fd, bytes.data(), bytes.size());
        if (n > 0) {
            bytes.remove_prefix(static_cast<std::size_t>(n));
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A write that takes nothing without saying why is a failure all the same.
            return n < 0 ? errno : EIO;
        }
    }
    return 0;
}

int syncFile(const FileSystemCalls& calls, int fd) {
    int synced = 0;
    while ((synced = calls.sync(fd)) != 0 && errno == EINTR) {
    }
    return synced == 0 ? 0 : errno;
}

// The whole content of the file open on `fd`, read from its start.
int readBack(const FileSystemCalls& calls, int fd, std::string& bytes) {
    if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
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

// A rename the directory refuses though the report could be written there: another user's
// file in a directory with the sticky bit, say.
bool renameRefused(int error) { return error == EPERM || error == EACCES; }

}  // namespace

std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

int claimHiddenName(const std::string& target, const std::function<int(const char*)>& claim,
                    std::string& hidden) {
    const std::size_t slash = target.rfind('/');
    const std::string directory = slash == std::string::npos ? "" : target.substr(0, slash + 1);
    std::string name = slash == std::string::npos ? target : target.substr(slash + 1);
    const std::string tail = ".XXXXXX.tmp";
    if (name.size() + 1 + tail.size() > NAME_LIMIT) name.resize(NAME_LIMIT - 1 - tail.size());
    for (int attempt = 0; attempt < NAME_ATTEMPTS; ++attempt) {
        std::string candidate = directory + "." + name + "." + uniqueLetters() + ".tmp";
        const int failure = claim(candidate.c_str());
        if (failure == 0) {
            hidden = std::move(candidate);
            return 0;
        }
        if (failure != EEXIST) return failure;
    }
    return EEXIST;
}

int writeOver(int fd, std::string_view bytes, const FileSystemCalls& calls) noexcept {
    const auto size = static_cast<off_t>(bytes.size());
    // A file-size limit the report would cross refuses it here, as the write would there,
    // before the file's first byte changes.
    rlimit limit{};
    if (::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY &&
        static_cast<rlim_t>(size) > limit.rlim_cur)
        return EFBIG;
    // Room first, without changing the file as anyone sees it: a file system that cannot
    // give it fails here with the file as it was. Not every file system can be asked;
    // there the write itself finds out.
    if (size > 0 && ::fallocate(fd, FALLOC_FL_KEEP_SIZE, 0, size) != 0 && errno != EOPNOTSUPP &&
        errno != ENOSYS && errno != EINVAL)
        return errno;
    if (::lseek(fd, 0, SEEK_SET) != 0) return errno;
    if (const int failure = writeAll(calls, fd, bytes)) return failure;
    if (::ftruncate(fd, size) != 0) return errno;
    return syncFile(calls, fd);
}

OwnedFile::OwnedFile(Kind kind, int fd, std::string hidden, std::string target, mode_t mode,
                     const FileSystemCalls& calls)
    : kind_(kind),
      fd_(fd),
      hidden_(std::move(hidden)),
      target_(std::move(target)),
      mode_(mode),
      calls_(calls) {}

OwnedFile OwnedFile::beside(int fd, std::string hidden, std::string target, mode_t mode,
                            const FileSystemCalls& calls) {
    return OwnedFile(Kind::Beside, fd, std::move(hidden), std::move(target), mode, calls);
}

OwnedFile OwnedFile::heldInPlace(int fd, std::string target, const FileSystemCalls& calls) {
    return OwnedFile(Kind::HeldInPlace, fd, "", std::move(target), 0, calls);
}

OwnedFile OwnedFile::streamed(int fd, const FileSystemCalls& calls) {
    return OwnedFile(Kind::Streamed, fd, "", "", 0, calls);
}

OwnedFile::OwnedFile(OwnedFile&& other) noexcept
    : kind_(std::exchange(other.kind_, Kind::None)),
      fd_(std::exchange(other.fd_, -1)),
      pending_(std::move(other.pending_)),
      hidden_(std::exchange(other.hidden_, {})),
      target_(std::move(other.target_)),
      mode_(other.mode_),
      calls_(other.calls_) {}

OwnedFile& OwnedFile::operator=(OwnedFile&& other) noexcept {
    if (this != &other) {
        discard();
        kind_ = std::exchange(other.kind_, Kind::None);
        fd_ = std::exchange(other.fd_, -1);
        pending_ = std::move(other.pending_);
        hidden_ = std::exchange(other.hidden_, {});
        target_ = std::move(other.target_);
        mode_ = other.mode_;
        calls_ = other.calls_;
    }
    return *this;
}

OwnedFile::~OwnedFile() { discard(); }

int OwnedFile::write(std::string_view bytes) {
    if (fd_ < 0) return 0;
    pending_.append(bytes);
    // A report held for the earlier file goes there only at its close.
    if (kind_ == Kind::HeldInPlace || pending_.size() < BLOCK_BYTES) return 0;
    return flush();
}

int OwnedFile::flush() {
    if (const int failure = writeAll(calls_, fd_, pending_)) return fail(failure);
    pending_.clear();
    return 0;
}

int OwnedFile::close() {
    if (fd_ < 0) return 0;
    switch (kind_) {
        case Kind::Beside:
            return closeBeside();
        case Kind::HeldInPlace:
            if (const int failure = writeOver(fd_, pending_, calls_)) return fail(failure);
            break;
        case Kind::Streamed:
            if (const int failure = flush()) return failure;
            break;
        case Kind::None:
            break;
    }
    discard();
    return 0;
}

int OwnedFile::closeBeside() {
    if (const int failure = flush()) return failure;
    if (const int failure = syncFile(calls_, fd_)) return fail(failure);
    // Private while it was written; from here on it is the report.
    if (calls_.changeMode(fd_, mode_) != 0) return fail(errno);
    if (hidden_.empty())
        if (const int failure = nameBeside()) return fail(failure);
    if (calls_.rename(hidden_.c_str(), target_.c_str()) != 0) {
        if (!renameRefused(errno)) return fail(errno);
        if (const int failure = replaceInPlace()) return fail(failure);
        discard();
        return 0;
    }
    hidden_.clear();
    discard();
    // The rename is durable only with the directory's entries: a crash now must find the
    // report or the earlier file under the name, never neither. A directory this process
    // may not read cannot be synced, and some file systems sync no directory (EINVAL):
    // there the rename is as durable as the system makes it.
    const int dir = calls_.open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC, 0);
    if (dir < 0) return 0;
    int failure = 0;
    if (calls_.syncDirectory(dir) != 0 && errno != EINVAL) failure = errno;
    ::close(dir);
    return failure;
}

int OwnedFile::nameBeside() {
    return claimHiddenName(
        target_,
        [this](const char* name) { return calls_.linkDescriptor(fd_, name) == 0 ? 0 : errno; },
        hidden_);
}

int OwnedFile::replaceInPlace() {
    std::string bytes;
    if (const int failure = readBack(calls_, fd_, bytes)) return failure;
    // The hidden file goes first: the report is in memory now.
    ::unlink(hidden_.c_str());
    hidden_.clear();
    const int fd = calls_.open(target_.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY, 0);
    if (fd < 0) return errno;
    const int failure = writeOver(fd, bytes, calls_);
    ::close(fd);
    return failure;
}

int OwnedFile::fail(int error) noexcept {
    discard();
    return error;
}

void OwnedFile::discard() noexcept {
    // An interrupted close has closed the descriptor all the same.
    if (fd_ >= 0) ::close(std::exchange(fd_, -1));
    kind_ = Kind::None;
    pending_.clear();
    if (!hidden_.empty()) ::unlink(hidden_.c_str());
    hidden_.clear();
}

}  // namespace zel
