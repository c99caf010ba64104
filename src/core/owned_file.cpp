#include "owned_file.h"

#include <unistd.h>

#include <cerrno>
#include <utility>

namespace zel {

OwnedFile::OwnedFile(std::FILE* stream) : stream_(stream) {
    // The bytes go to the descriptor directly: the stream's own buffer would hold some back
    // where neither a write nor the close could tell which of them the system refused.
    if (stream_) std::setvbuf(stream_, nullptr, _IONBF, 0);
}

OwnedFile::OwnedFile(OwnedFile&& other) noexcept
    : stream_(std::exchange(other.stream_, nullptr)), pending_(std::move(other.pending_)) {}

OwnedFile& OwnedFile::operator=(OwnedFile&& other) noexcept {
    if (this != &other) {
        close();
        stream_ = std::exchange(other.stream_, nullptr);
        pending_ = std::move(other.pending_);
    }
    return *this;
}

OwnedFile::~OwnedFile() { close(); }

int OwnedFile::write(std::string_view bytes) {
    pending_.append(bytes);
    return pending_.size() >= BLOCK_SIZE ? flush() : 0;
}

int OwnedFile::flush() {
    if (!stream_) return EBADF;
    const int fd = ::fileno(stream_);
    std::size_t done = 0;
    int failure = 0;
    while (done < pending_.size()) {
        const ssize_t n = ::write(fd, pending_.data() + done, pending_.size() - done);
        if (n > 0) {
            done += static_cast<std::size_t>(n);
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A write that takes nothing without saying why is a failure all the same.
            failure = n < 0 ? errno : EIO;
            break;
        }
    }
    pending_.erase(0, done);
    return failure;
}

int OwnedFile::close() noexcept {
    if (!stream_) return 0;
    int failure = flush();
    std::FILE* stream = std::exchange(stream_, nullptr);
    pending_.clear();
    // An interrupted close has closed the descriptor all the same (and its bytes were
    // handed over by the flush): only a real failure counts.
    if (std::fclose(stream) != 0 && failure == 0 && errno != EINTR) failure = errno;
    return failure;
}

}  // namespace zel
