#pragma once
// The way out of a run that has run out of memory: its dialog's texts, and address space set
// aside at the start for that dialog when the rest has run out. The dialog needs a little
// memory of its own (its texts, the last screen under it), and a second failure there would
// end the program without it. Only address space is held (no page of it is touched): it is
// what runs out under an address-space limit, and given back it lets the allocator map
// what the dialog needs.
#include <cstddef>

namespace zel {

// The fatal dialog of a run that has run out of memory.
inline constexpr char OUT_OF_MEMORY_CAPTION[] = "Critical Error #1";
inline constexpr char OUT_OF_MEMORY_TEXT[] = "Out of memory";

// Enough for the out-of-memory dialog on every platform: its texts, the last screen, the
// hand-off to the window.
constexpr std::size_t FATAL_PATH_RESERVE = std::size_t{1} << 20;

class MemoryReserve {
public:
    // Sets `size` bytes of address space aside, if the system has them.
    explicit MemoryReserve(std::size_t size) noexcept;
    MemoryReserve(const MemoryReserve&) = delete;
    MemoryReserve& operator=(const MemoryReserve&) = delete;
    ~MemoryReserve();

    // Whether the bytes are set aside.
    bool held() const { return block_ != nullptr; }
    // Whether they were given back for the way out: the out-of-memory dialog has been
    // shown (or its text written) then.
    bool spent() const { return spent_; }
    // Gives the bytes back for the way out to use.
    void release() noexcept;

private:
    void* block_ = nullptr;
    std::size_t size_ = 0;
    bool spent_ = false;
};

// The last resort of the out-of-memory dialog where it cannot be shown: its caption and
// text on standard error, where every dialog's text also goes, written without taking any
// memory.
void writeOutOfMemoryToStandardError() noexcept;

}  // namespace zel
