#include "memory_reserve.h"

#include <cerrno>
#include <string_view>
#include <sys/mman.h>
#include <unistd.h>

namespace zel {

// Straight from the system, as the allocator itself takes a block this large: address
// space that nothing touches until it is given back, for the allocator to map again. Not
// from operator new, whose nothrow form is the throwing one inside a catch (the throw itself
// needs memory, which is just what may be missing here); and not from malloc, which under
// the memory checkers of the test builds poisons and quarantines the whole block at every
// run for a block that is never read or written.
MemoryReserve::MemoryReserve(std::size_t size) noexcept {
    void* block = ::mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) return;
    block_ = block;
    size_ = size;
}

MemoryReserve::~MemoryReserve() { release(); }

void MemoryReserve::release() noexcept {
    if (block_) ::munmap(block_, size_);
    spent_ = spent_ || block_ != nullptr;
    block_ = nullptr;
    size_ = 0;
}

namespace {

void writeAll(const char* text) noexcept {
    std::string_view bytes(text);
    while (!bytes.empty()) {
        const ssize_t n = ::write(STDERR_FILENO, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
}

}  // namespace

void writeOutOfMemoryToStandardError() noexcept {
    writeAll(OUT_OF_MEMORY_CAPTION);
    writeAll("\n");
    writeAll(OUT_OF_MEMORY_TEXT);
    writeAll("\n");
}

}  // namespace zel
