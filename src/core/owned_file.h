#pragma once
// The report file while it is written. A report is written beside its name, into a new
// temporary file of the same directory, and becomes the report only when it is closed
// whole: every byte handed to the system, the bytes synced to the disk, the file renamed
// over the report's name and the directory synced. Until then an earlier file of that name
// stays exactly as it was, and whichever other way the run leaves the report (a No answer,
// a closed window, a signal, an exception, memory run out) the temporary file is removed.
//
// The first failure drops the report: its temporary file goes, and its later writes and
// its close go nowhere and say nothing, so one failed report costs the user one question.
//
// A file that cannot be replaced that way is written where it stands, as it was before:
// a device under the report's name, or a name whose directory takes no new file.
#include <cstddef>
#include <cstdio>
#include <string>
#include <string_view>

#include "file_system_calls.h"

namespace zel {

class OwnedFile {
public:
    // Bytes gathered before they are handed to the system: a sheet goes out in a few
    // system calls rather than one per print item.
    static constexpr std::size_t BLOCK_SIZE = 4096;

    OwnedFile() = default;
    // A report written into the new temporary file `temporary` (its stream just made),
    // which the close renames to `target`.
    static OwnedFile beside(std::FILE* stream, std::string temporary, std::string target,
                            const FileSystemCalls& calls);
    // A file written where it stands; `regular` when it is a regular file, whose bytes the
    // close syncs (a device has nothing to sync).
    static OwnedFile inPlace(std::FILE* stream, bool regular, const FileSystemCalls& calls);
    OwnedFile(OwnedFile&& other) noexcept;
    OwnedFile& operator=(OwnedFile&& other) noexcept;
    OwnedFile(const OwnedFile&) = delete;
    OwnedFile& operator=(const OwnedFile&) = delete;
    // Drops the report: leaving it any way but its close leaves no part of it.
    ~OwnedFile();

    // Adds the bytes; once a block is gathered, hands everything gathered to the system.
    // Returns 0, or the system's error number when it did not take them all; the report is
    // then dropped, and later writes return 0.
    int write(std::string_view bytes);
    // Makes the report whole under its name: 0, or the error number of the first failure,
    // the report dropped then (the earlier file of the name stays as it was). A dropped
    // report's close returns 0.
    int close() noexcept;
    // Drops the report without a word: its temporary file is removed.
    void discard() noexcept;
    // The temporary file while the report is written beside its name; "" otherwise.
    const std::string& temporaryName() const { return temporary_; }

private:
    OwnedFile(std::FILE* stream, std::string temporary, std::string target, bool syncs,
              const FileSystemCalls& calls);
    int flush();
    // Drops the report after this failure and returns it.
    int fail(int error) noexcept;

    std::FILE* stream_ = nullptr;
    std::string pending_;
    std::string temporary_;  // "" for a file written where it stands
    std::string target_;
    bool syncs_ = false;
    FileSystemCalls calls_;
};

}  // namespace zel
