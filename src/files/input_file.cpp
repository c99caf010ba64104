/*
 * InputFile keeps a growing window of bytes fetched from its descriptor: has() reads blocks into
 * the window only when an index past its end is asked for, and beginRead() erases the bytes before
 * position, adding their count to released_ so that offset() and fetched() still count from the
 * file's start. The descriptor closes at end of file, at a Ctrl-Z, or at a stop; a stop also
 * records its error for takeStop() to hand out once.
 */
#include "input_file.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

namespace zel {

namespace {

constexpr char END_OF_TEXT = '\x1a';  // Ctrl-Z: the end of a text file
// The least asked of the system at once when the size is known: enough for the call that
// finds the end, or for a file that has grown since its open.
constexpr std::size_t LEAST_FETCH = 512;

}  // namespace

InputFile::InputFile(int fd, InputLimits limits, const FileSystemCalls& calls)
    : fd_(fd), read_(calls.read), close_(calls.close), limits_(limits) {}

InputFile::InputFile(InputFile&& other) noexcept
    : position(std::exchange(other.position, 0)),
      fd_(std::exchange(other.fd_, -1)),
      read_(std::move(other.read_)),
      close_(std::move(other.close_)),
      limits_(other.limits_),
      window_(std::move(other.window_)),
      released_(std::exchange(other.released_, 0)),
      expected_(std::exchange(other.expected_, 0)),
      stopped_(std::exchange(other.stopped_, false)),
      stop_(std::exchange(other.stop_, std::nullopt)) {}

InputFile& InputFile::operator=(InputFile&& other) noexcept {
    if (this != &other) {
        // The descriptor this object held is closed before it takes over the other's.
        release();
        position = std::exchange(other.position, 0);
        fd_ = std::exchange(other.fd_, -1);
        read_ = std::move(other.read_);
        close_ = std::move(other.close_);
        limits_ = other.limits_;
        window_ = std::move(other.window_);
        released_ = std::exchange(other.released_, 0);
        expected_ = std::exchange(other.expected_, 0);
        stopped_ = std::exchange(other.stopped_, false);
        stop_ = std::exchange(other.stop_, std::nullopt);
    }
    return *this;
}

InputFile::~InputFile() { release(); }

void InputFile::release() noexcept {
    // fd_ is set to -1 afterwards, so a second release closes nothing.
    if (fd_ >= 0) close_(fd_);
    fd_ = -1;
}

void InputFile::beginRead() {
    released_ += position;
    if (stopped_) {
        // Nothing after the stop is read: the file is at its end.
        released_ += window_.size() - position;
        window_.clear();
    } else {
        window_.erase(0, position);
        // A window that once held a long read gives its memory back.
        if (window_.capacity() > 2 * limits_.blockSize) window_.shrink_to_fit();
    }
    position = 0;
}

void InputFile::stop(ErrorCode why) {
    stopped_ = true;
    stop_ = why;
    release();
}

bool InputFile::has(std::size_t index) {
    if (stopped_) return false;
    // Checked before any fetch, so even bytes already in the window past the limit stop the file.
    if (index >= limits_.longestRead) {
        stop(ErrorCode::PathFileAccessError);
        return false;
    }
    while (index >= window_.size() && fd_ >= 0) {
        const std::size_t before = window_.size();
        std::size_t ask = limits_.blockSize;
        if (expected_ > 0) {
            // Example: expected 1000, fetched 600 gives left 401, and ask = min(65536, max(401,
            // 512)) = 512; once fetched reaches 1000, left is 0 and 512 is asked.
            const std::size_t left = expected_ > fetched() ? expected_ - fetched() + 1 : 0;
            ask = std::min(ask, std::max(left, LEAST_FETCH));
        }
        window_.resize(before + ask);
        const ssize_t n = read_(fd_, window_.data() + before, ask);
        // Saved before the resize below, which may allocate.
        const int failure = errno;
        // A failed read leaves the window at its earlier size.
        window_.resize(before + (n > 0 ? static_cast<std::size_t>(n) : 0));
        if (n < 0 && failure == EINTR) continue;
        if (n < 0) {
            stop(ErrorCode::PathFileAccessError);
            return false;
        }
        if (n == 0) {
            release();
            break;
        }
        const char* fetched = window_.data() + before;
        // Bytes from the Ctrl-Z on are cut off and the descriptor closed, so nothing after it is
        // ever read.
        if (const void* eof = std::memchr(fetched, END_OF_TEXT, static_cast<std::size_t>(n))) {
            window_.resize(before +
                           static_cast<std::size_t>(static_cast<const char*>(eof) - fetched));
            release();
        }
    }
    return index < window_.size();
}

std::optional<ErrorCode> InputFile::takeStop() { return std::exchange(stop_, std::nullopt); }

}  // namespace zel
