#pragma once
// An input file while it is read: its bytes come from the system a block at a time, as the
// reads ask for them, so reading stops where the program stops reading. A record or the
// rule options followed by a tail of any size cost no more than the record itself, and the
// bytes already read are let go at the start of the next read.
#include <cstddef>
#include <optional>
#include <string>

#include "console/error_code.h"
#include "file_system_calls.h"

namespace zel {

struct InputLimits {
    // The bytes asked of the system at once: a whole record or options file in one call.
    std::size_t blockSize = 65536;
    // The most bytes one read may cover: the blanks before its item, the item, and what is
    // skipped behind it up to its separator. The program's own record lines are a few
    // dozen bytes and no item it reads means anything beyond a few hundred; a read that
    // needs more than this is no record, and following it on could hold the program up
    // for minutes and take all its memory.
    std::size_t longestRead = 1 << 20;
};

class InputFile {
public:
    InputFile() = default;
    // Takes over a descriptor just opened for reading, read through `calls`.
    InputFile(int fd, InputLimits limits, const FileSystemCalls& calls = {});
    InputFile(InputFile&& other) noexcept;
    InputFile& operator=(InputFile&& other) noexcept;
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile();

    // Starts a read at the read position: the bytes before it are let go, so that index 0
    // of bytes() is the read's first byte.
    void beginRead();
    // Whether the file has a byte at `index` of bytes(), fetching blocks until it does or
    // the file ends (at a Ctrl-Z, which ends a text file, or at its last byte). A read
    // that would go beyond its limit, or a fetch the system fails, stops the file: this
    // and every later call say there is nothing more, takeStop() says why, and the next
    // read begins at the end of the file.
    bool has(std::size_t index);
    // The bytes fetched and not yet let go; only what has() confirmed is there.
    const std::string& bytes() const { return window_; }
    // The next byte to read, an index into bytes().
    std::size_t position = 0;
    // The next byte to read, counted from the start of the file.
    std::size_t offset() const { return released_ + position; }
    // The bytes fetched from the system so far.
    std::size_t fetched() const { return released_ + window_.size(); }

    // The file's size when it was opened: its blocks are then asked for no more than what
    // is left of it, where a record of a few hundred bytes would take a whole block each.
    void expectSize(std::size_t size) { expected_ = size; }

    // The error that stopped the file, once; later calls give nothing, so that only the
    // read that met the stop raises it.
    std::optional<ErrorCode> takeStop();

private:
    void stop(ErrorCode why);
    void release() noexcept;

    int fd_ = -1;  // open until the last block is fetched
    std::function<ssize_t(int fd, void* bytes, std::size_t count)> read_;
    std::function<int(int fd)> close_;
    InputLimits limits_;
    std::string window_;
    std::size_t released_ = 0;  // the bytes let go before the window
    std::size_t expected_ = 0;  // the size the file had at its open; 0 when not known
    bool stopped_ = false;
    std::optional<ErrorCode> stop_;
};

}  // namespace zel
