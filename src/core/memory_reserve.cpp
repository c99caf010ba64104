#include "memory_reserve.h"

#include <cerrno>
#include <cstdlib>
#include <unistd.h>

namespace zel {

// From malloc: the library's nothrow operator new is the throwing one inside a catch, and
// the throw itself needs memory, which is just what may be missing here.
MemoryReserve::MemoryReserve(std::size_t size) noexcept : block_(std::malloc(size)) {}

MemoryReserve::~MemoryReserve() { release(); }

void MemoryReserve::release() noexcept {
    std::free(block_);
    block_ = nullptr;
}

bool roomToStart() noexcept { return MemoryReserve(FATAL_PATH_RESERVE).held(); }

namespace {

void writeAll(std::string_view bytes) noexcept {
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

void writeFatalToStandardError(std::string_view caption, std::string_view text) noexcept {
    writeAll(caption);
    writeAll("\n");
    writeAll(text);
    writeAll("\n");
}

}  // namespace zel
