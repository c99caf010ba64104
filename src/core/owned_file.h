#pragma once
// The report file while it is written. Its bytes are gathered and handed to the system a
// block at a time; every hand-over and the close say whether the system took them, so a
// report the file system cut short is never taken for a whole one. Whichever way the run
// leaves the file (the restart after the sheet, an end from deep inside a step, an
// exception nobody catches), the file is closed and what the system takes reaches the disk.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

namespace zel {

class OwnedFile {
public:
    // Bytes gathered before they are handed to the system: a sheet goes out in a few
    // system calls rather than one per print item.
    static constexpr std::size_t BLOCK_SIZE = 4096;

    OwnedFile() = default;
    // Takes over a stream just opened for writing; nothing is ever written through its
    // own buffer.
    explicit OwnedFile(std::FILE* stream);
    OwnedFile(OwnedFile&& other) noexcept;
    OwnedFile& operator=(OwnedFile&& other) noexcept;
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    // Closes the file. A failure here has nobody left to be told: the program closes the
    // file itself (closeFile) wherever it can still report one.
    ~OwnedFile();

    explicit operator bool() const { return stream_ != nullptr; }

    // Adds the bytes; once a block is gathered, hands everything gathered to the system.
    // Returns 0, or the system's error number when it did not take them all. Bytes not
    // taken stay gathered and go first at the next hand-over, so the file never gets a gap:
    // if the system takes them later (space freed on a full disk), the file is whole after
    // all.
    int write(std::string_view bytes);
    // Hands every gathered byte to the system: 0 or the error number.
    int flush();
    // Flushes and closes: 0 or the error number of the first failure. The file is closed
    // either way and the bytes not taken are dropped.
    int close() noexcept;

private:
    std::FILE* stream_ = nullptr;
    std::string pending_;
};

}  // namespace zel
