#include "owned_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace zel {

namespace {

// The directory a path names its file in.
std::string directoryOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

}  // namespace

OwnedFile::OwnedFile(std::FILE* stream, std::string temporary, std::string target, bool syncs,
                     const FileSystemCalls& calls)
    : stream_(stream),
      temporary_(std::move(temporary)),
      target_(std::move(target)),
      syncs_(syncs),
      calls_(calls) {
    // The bytes go to the descriptor directly: the stream's own buffer would hold some back
    // where neither a write nor the close could tell which of them the system refused.
    if (stream_) std::setvbuf(stream_, nullptr, _IONBF, 0);
}

OwnedFile OwnedFile::beside(std::FILE* stream, std::string temporary, std::string target,
                            const FileSystemCalls& calls) {
    return OwnedFile(stream, std::move(temporary), std::move(target), true, calls);
}

OwnedFile OwnedFile::inPlace(std::FILE* stream, bool regular, const FileSystemCalls& calls) {
    return OwnedFile(stream, "", "", regular, calls);
}

OwnedFile::OwnedFile(OwnedFile&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)),
      pending_(std::move(other.pending_)),
      temporary_(std::move(other.temporary_)),
      target_(std::move(other.target_)),
      syncs_(other.syncs_),
      calls_(other.calls_) {
    other.temporary_.clear();
}

OwnedFile& OwnedFile::operator=(OwnedFile&& other) noexcept {
    if (this != &other) {
        discard();
        stream_ = std::exchange(other.stream_, nullptr);
        pending_ = std::move(other.pending_);
        temporary_ = std::move(other.temporary_);
        other.temporary_.clear();
        target_ = std::move(other.target_);
        syncs_ = other.syncs_;
        calls_ = other.calls_;
    }
    return *this;
}

OwnedFile::~OwnedFile() { discard(); }

int OwnedFile::write(std::string_view bytes) {
    if (!stream_) return 0;
    pending_.append(bytes);
    return pending_.size() >= BLOCK_SIZE ? flush() : 0;
}

int OwnedFile::flush() {
    const int fd = ::fileno(stream_);
    std::size_t done = 0;
    while (done < pending_.size()) {
        const ssize_t n = calls_.write(fd, pending_.data() + done, pending_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A write that takes nothing without saying why is a failure all the same.
            return fail(n < 0 ? errno : EIO);
        }
    }
    pending_.clear();
    return 0;
}

int OwnedFile::close() noexcept {
    if (!stream_) return 0;
    if (const int failure = flush()) return failure;
    int synced = 0;
    while (syncs_ && (synced = calls_.sync(::fileno(stream_))) != 0 && errno == EINTR) {
    }
    if (synced != 0) return fail(errno);
    // An interrupted close has closed the descriptor all the same, its bytes handed over
    // and synced: only a real failure counts.
    std::FILE* stream = std::exchange(stream_, nullptr);
    if (std::fclose(stream) != 0 && errno != EINTR) return fail(errno);
    if (temporary_.empty()) return 0;
    if (calls_.rename(temporary_.c_str(), target_.c_str()) != 0) return fail(errno);
    temporary_.clear();
    // The rename is durable only with the directory's entries: a crash now must find the
    // report or the earlier file under the name, never neither. A directory this process
    // may not read cannot be synced, and some file systems sync no directory (EINVAL):
    // there the rename is as durable as the system makes it.
    const int dir = ::open(directoryOf(target_).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir < 0) return 0;
    int failure = 0;
    if (calls_.syncDirectory(dir) != 0 && errno != EINVAL) failure = errno;
    ::close(dir);
    return failure;
}

int OwnedFile::fail(int error) noexcept {
    discard();
    return error;
}

void OwnedFile::discard() noexcept {
    if (stream_) std::fclose(std::exchange(stream_, nullptr));
    pending_.clear();
    if (!temporary_.empty()) ::unlink(temporary_.c_str());
    temporary_.clear();
}

}  // namespace zel
