#pragma once
// Memory set aside at the start of a run for its way out when the rest has run out: the
// out-of-memory dialog needs a little of its own (its texts, the last screen under it), and
// a second failure there would end the program without it.
#include <cstddef>
#include <string_view>

namespace zel {

// Enough for the out-of-memory dialog on every platform: its texts, the last screen, the
// hand-off to the window.
constexpr std::size_t FATAL_PATH_RESERVE = std::size_t{1} << 20;

class MemoryReserve {
public:
    // Sets `size` bytes aside, if the system has them.
    explicit MemoryReserve(std::size_t size) noexcept;
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;
    ~MemoryReserve();

    // Whether the bytes were set aside.
    bool held() const { return block_ != nullptr; }
    // Gives the bytes back for the way out to use.
    void release() noexcept;

private:
    void* block_ = nullptr;
    std::size_t size_ = 0;
};

// Whether a run can start at all: where not even the reserve can be set aside, so close to
// the limit, a thrown exception may find no memory either (the runtime's own emergency
// store for exceptions may be missing), and nothing that could throw is tried.
bool roomToStart() noexcept;

// The last resort of a fatal dialog that could not be shown: its caption and text on
// standard error, where every dialog's text also goes, written without taking any memory.
void writeFatalToStandardError(std::string_view caption, std::string_view text) noexcept;

}  // namespace zel
